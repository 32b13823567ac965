/*
 * Tests how the console-run options form becomes settings and back. ApplyConsoleOptions takes the
 * form's four texts (program, arguments, time-out and job count), copies the accepted ones into
 * Settings and writes the changes to the store. ConsoleOptionsFormFrom shows Settings as texts
 * again. Each table row starts from default settings and an empty in-memory store, and gives the
 * settings expected afterwards and the number of store changes.
 */
#include "shell/ConsoleOptions.h"

#include "support/MemorySettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::MemorySettingsStore;

namespace {

// One table row: the form as typed, the Settings values expected after applying it, and the
// expected store change count.
struct ConsoleCase {
    const char* name;
    ConsoleOptionsForm form;
    const char* exe;
    const char* args;
    qint16 timeout;
    qint16 jobs;
    int writes; ///< store changes
};
void PrintTo(const ConsoleCase& c, std::ostream* os) {
    *os << c.name;
}

class ConsoleOptionsCase : public ::testing::TestWithParam<ConsoleCase> {};

TEST_P(ConsoleOptionsCase, StoresWhatChangedAndKeepsBadNumbers) {
    const ConsoleCase& c = GetParam();
    Settings settings = Settings::defaults(HostDefaults{});
    MemorySettingsStore store;
    ApplyConsoleOptions(c.form, settings, store);
    EXPECT_EQ(settings.text(Key::ConsoleEXE), QString::fromUtf8(c.exe));
    EXPECT_EQ(settings.text(Key::ConsoleArgs), QString::fromUtf8(c.args));
    EXPECT_EQ(settings.number(Key::ConsoleTimeout), c.timeout);
    EXPECT_EQ(settings.number(Key::ConsoleJobs), c.jobs);
    EXPECT_EQ(store.changeCount(), c.writes);
    if (c.writes > 0) {
        // Reads fall back to the default values, so a key that kept its default reads the same
        // whether or not the change wrote it.
        EXPECT_EQ(store.read("Console", "ConsoleTimeout", QStringLiteral("300")), QString::number(c.timeout));
        EXPECT_EQ(store.read("Console", "ConsoleJobs", QStringLiteral("2")), QString::number(c.jobs));
        EXPECT_EQ(store.read("Console", "ConsoleEXE", {}), QString::fromUtf8(c.exe));
    }
}

// Same text as the default arguments, so rows using it leave the arguments unchanged.
const QString kDefaultArgs = QStringLiteral("/i \"{drawing}\" /s \"{script}\"");

// The rows show the time-out takes 0 to 32767 and the jobs 1 to 64, with blanks trimmed. A refused
// number keeps its old value without blocking the other fields, so "/x" is still taken in the "bad
// numbers" row. All accepted changes together make one store change, and when the only edits are
// refused numbers nothing is written.
INSTANTIATE_TEST_SUITE_P(Fields, ConsoleOptionsCase,
                         ::testing::Values(ConsoleCase{"unchanged writes nothing",
                                                       {"", kDefaultArgs, "300", "2"},
                                                       "",
                                                       "/i \"{drawing}\" /s \"{script}\"",
                                                       300,
                                                       2,
                                                       0},
                                           ConsoleCase{"everything new",
                                                       {"/opt/acad/accoreconsole", "-i {drawing} -s {script}",
                                                        " 60 ", "8"},
                                                       "/opt/acad/accoreconsole",
                                                       "-i {drawing} -s {script}",
                                                       60,
                                                       8,
                                                       1},
                                           ConsoleCase{"zero time-out means none",
                                                       {"", kDefaultArgs, "0", "2"},
                                                       "",
                                                       "/i \"{drawing}\" /s \"{script}\"",
                                                       0,
                                                       2,
                                                       1},
                                           ConsoleCase{"bad numbers keep their values",
                                                       {"/x", kDefaultArgs, "ten", "0"},
                                                       "/x",
                                                       "/i \"{drawing}\" /s \"{script}\"",
                                                       300,
                                                       2,
                                                       1},
                                           ConsoleCase{"out of range keeps",
                                                       {"", kDefaultArgs, "-5", "65"},
                                                       "",
                                                       "/i \"{drawing}\" /s \"{script}\"",
                                                       300,
                                                       2,
                                                       0},
                                           ConsoleCase{"highest values",
                                                       {"", kDefaultArgs, "32767", "64"},
                                                       "",
                                                       "/i \"{drawing}\" /s \"{script}\"",
                                                       32767,
                                                       64,
                                                       1}));

// Numbers come back as decimal text, and arguments left at their default show the default text.
TEST(ConsoleOptions, FormShowsTheSettings) {
    Settings settings = Settings::defaults(HostDefaults{});
    settings.setText(Key::ConsoleEXE, QStringLiteral("/opt/a b/acc"));
    settings.setNumber(Key::ConsoleTimeout, 45);
    const ConsoleOptionsForm f = ConsoleOptionsFormFrom(settings);
    EXPECT_EQ(f.exe, QStringLiteral("/opt/a b/acc"));
    EXPECT_EQ(f.args, kDefaultArgs);
    EXPECT_EQ(f.timeout, QStringLiteral("45"));
    EXPECT_EQ(f.jobs, QStringLiteral("2"));
}

} // namespace
