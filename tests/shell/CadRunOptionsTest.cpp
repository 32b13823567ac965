/*
 * Tests the checks and storing of the CAD-run options on the options form: session count, script
 * switch, path map, trial-run delay, the on/off switches, the watch of tracked runs, and the note
 * on trusting the Lisp folder. Each field check returns an optional fault, and an empty optional
 * means the text is accepted. ApplyOptions copies a form into Settings and into an in-memory
 * store. Each fixture test starts from Settings::defaults and the form OptionsFormFrom builds from
 * them, so only the boxes a test edits differ. Store checks use changeCount for the number of
 * changes and writeLog for the section/key pairs written.
 */
#include "shell/Options.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::MemorySettingsStore;

namespace {

// One table row: three form texts and whether CadRunFieldsFault must accept them together.
struct FieldsCase {
    const char* name;
    const char* sessions;
    const char* scriptSwitch;
    const char* map;
    bool accepted;
};
// Gives gtest the row's name to print instead of the raw bytes of the struct.
void PrintTo(const FieldsCase& c, std::ostream* os) {
    *os << c.name;
}
class CadRunFieldsTest : public testing::TestWithParam<FieldsCase> {};

TEST_P(CadRunFieldsTest, AcceptsOnlyWhatTheStartCanUse) {
    const FieldsCase& c = GetParam();
    OptionsForm f;
    f.sessions = QString::fromUtf8(c.sessions);
    f.scriptSwitch = QString::fromUtf8(c.scriptSwitch);
    f.cadPathMap = QString::fromUtf8(c.map);
    // A fault comes back as an optional, so an empty optional means all three texts pass.
    EXPECT_EQ(!CadRunFieldsFault(f).has_value(), c.accepted);
}

// The rows show the rules. Sessions must be a whole number from 1 to 16, and blanks around it are
// trimmed. The switch must be exactly /b or -b, so upper case and extra words are refused. An
// empty map and "/=Z:\" pass, while a bare "/srv" is refused.
INSTANTIATE_TEST_SUITE_P(Cases, CadRunFieldsTest,
                         testing::Values(FieldsCase{"Defaults", "1", "/b", "", true},
                                         FieldsCase{"Sixteen", "16", "-b", "/=Z:\\", true},
                                         FieldsCase{"BlanksAroundTheNumber", " 4 ", "/b", "", true},
                                         FieldsCase{"Zero", "0", "/b", "", false},
                                         FieldsCase{"Seventeen", "17", "/b", "", false},
                                         FieldsCase{"NotANumber", "two", "/b", "", false},
                                         FieldsCase{"Empty", "", "/b", "", false},
                                         FieldsCase{"UpperCaseSwitch", "1", "/B", "", false},
                                         FieldsCase{"SwitchWithMore", "1", "/b /nologo", "", false},
                                         FieldsCase{"BadMap", "1", "/b", "/srv", false}));

class ApplyCadRunTest : public testing::Test {
  protected:
    // Builds settings from empty host defaults and mirrors them into the form, so applying the
    // form without edits changes nothing in this group.
    void SetUp() override {
        settings = Settings::defaults(HostDefaults{});
        form = OptionsFormFrom(settings);
    }
    Settings settings;
    OptionsForm form;
    // A fresh in-memory store for each test, so change counts and write logs start from nothing.
    MemorySettingsStore store;
};

TEST_F(ApplyCadRunTest, TheFormShowsTheDefaults) {
    EXPECT_EQ(form.sessions, QStringLiteral("1"));
    EXPECT_EQ(form.scriptSwitch, QStringLiteral("/b"));
    EXPECT_EQ(form.cadPathMap, QString());
}

TEST_F(ApplyCadRunTest, ChangedValuesAreStoredInTheSameWrite) {
    form.sessions = QStringLiteral(" 3");
    form.scriptSwitch = QStringLiteral("-b");
    form.cadPathMap = QStringLiteral("/=Z:\\");
    // " 3" is stored as "3": the session count is trimmed and written as its number. All three
    // keys go into the store in a single change, as the change count of 1 shows.
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.changeCount(), 1);
    EXPECT_EQ(store.read("Startup", "Sessions", {}), QStringLiteral("3"));
    EXPECT_EQ(store.read("Paths", "ScriptSwitch", {}), QStringLiteral("-b"));
    EXPECT_EQ(store.read("Paths", "CADPathMap", {}), QStringLiteral("/=Z:\\"));
    EXPECT_EQ(settings.number(Key::Sessions), 3);
    EXPECT_EQ(settings.text(Key::ScriptSwitch), QStringLiteral("-b"));
    EXPECT_EQ(settings.text(Key::CADPathMap), QStringLiteral("/=Z:\\"));
}

TEST_F(ApplyCadRunTest, UnchangedOrRefusedValuesAreNotWritten) {
    // A form left unchanged keeps these three keys out of the write log altogether.
    ApplyOptions(form, settings, store, {});
    for (const char* key : {"Paths/ScriptSwitch", "Paths/CADPathMap", "Startup/Sessions"})
        EXPECT_FALSE(store.writeLog().contains(QString::fromLatin1(key))) << key;

    form.sessions = QStringLiteral("40");
    form.cadPathMap = QStringLiteral("/=Z:\\");
    // Forty sessions is out of range, so the whole group is refused. The valid path map is not
    // stored either, and Settings keep 1 session and an empty map.
    ApplyOptions(form, settings, store, {});
    EXPECT_FALSE(store.contains("Paths", "CADPathMap"));
    EXPECT_EQ(settings.number(Key::Sessions), 1);
    EXPECT_EQ(settings.text(Key::CADPathMap), QString());
}

// The padded rows parse to 32767, which is accepted bare, yet they are refused, so the check looks
// at the text and not only its value. Unlike the session count, blanks around the number are
// refused here.
TEST(TrialRunDelayFault, TakesDigitsFromZeroTo32767) {
    struct Row {
        const char* text;
        bool accepted;
    } const rows[] = {{"0", true},        {"2000", true},        {"32767", true},  {"00032767", false},
                      {"0032767", false}, {"32768", false},      {"60000", false}, {"2 000", false},
                      {" 2000", false},   {"-1", false},         {"", false},      {"1.5", false},
                      {"1e3", false},     {"99999999999", false}};
    for (const Row& row : rows) {
        // A fresh form for each row, so only the delay box varies.
        OptionsForm f;
        f.trialRunDelay = QString::fromUtf8(row.text);
        EXPECT_EQ(!TrialRunDelayFault(f).has_value(), row.accepted) << row.text;
    }
}

TEST_F(ApplyCadRunTest, ARefusedDelayIsNeitherStoredNorTaken) {
    form.trialRunDelay = QStringLiteral("60000");
    // 60000 is refused, so neither the store nor Settings take it and the default 2000 stays. A
    // valid 5000 applied next is both stored and taken.
    ApplyOptions(form, settings, store, {});
    EXPECT_FALSE(store.writeLog().contains(QStringLiteral("Startup/TrialRunDelay")));
    EXPECT_EQ(settings.text(Key::TrialRunDelay), QStringLiteral("2000"));
    form.trialRunDelay = QStringLiteral("5000");
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.read("Startup", "TrialRunDelay", {}), QStringLiteral("5000"));
    EXPECT_EQ(settings.text(Key::TrialRunDelay), QStringLiteral("5000"));
}

TEST_F(ApplyCadRunTest, TheSafetySwitchesAreWrittenOnlyWhenTheyChange) {
    EXPECT_FALSE(form.trustLispFolder);
    EXPECT_FALSE(form.discardByDbmod);
    EXPECT_FALSE(form.trackProgress);
    // All three switches start off and, while unchanged, are not written at all.
    ApplyOptions(form, settings, store, {});
    for (const char* key : {"Startup/TrustLispFolder", "Startup/DiscardByDBMOD", "Startup/TrackProgress"})
        EXPECT_FALSE(store.writeLog().contains(QString::fromLatin1(key))) << key;
    form.trustLispFolder = true;
    form.discardByDbmod = true;
    form.trackProgress = true;
    // Once turned on, each is stored as "1" and set in Settings, and a form rebuilt from Settings
    // shows it on again.
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.read("Startup", "TrackProgress", {}), QStringLiteral("1"));
    EXPECT_TRUE(settings.flag(Key::TrackProgress));
    EXPECT_EQ(store.read("Startup", "TrustLispFolder", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "DiscardByDBMOD", {}), QStringLiteral("1"));
    EXPECT_TRUE(settings.flag(Key::TrustLispFolder));
    EXPECT_TRUE(settings.flag(Key::DiscardByDBMOD));
    EXPECT_TRUE(OptionsFormFrom(settings).trustLispFolder);
}

// The watch of tracked runs: the time-out and the restarts are whole numbers a 16-bit setting
// holds, stored only when they change; going on is a flag like the safety switches.
TEST_F(ApplyCadRunTest, TheWatchSettingsAreCheckedAndWrittenOnlyWhenTheyChange) {
    EXPECT_EQ(form.drawingTimeOut, QStringLiteral("0"));
    EXPECT_EQ(form.goOnRestarts, QStringLiteral("10"));
    EXPECT_FALSE(form.goOnAfterStop);
    const struct {
        const char* timeOut;
        const char* restarts;
        bool accepted;
    } rows[] = {{"0", "0", true},     {"32767", "32767", true}, {" 90 ", "3", true}, {"-1", "10", false},
                {"32768", "10", false}, {"1.5", "10", false},   {"", "10", false},   {"30", "-2", false},
                {"30", "many", false},  {"30", "", false}};
    for (const auto& row : rows) {
        // Copies the default form so every other box stays valid and only the time-out and restart
        // boxes decide the result. For example, " 90 " is trimmed and accepted, while "32768" is
        // one past the 16-bit top and refused.
        OptionsForm f = form;
        f.drawingTimeOut = QString::fromUtf8(row.timeOut);
        f.goOnRestarts = QString::fromUtf8(row.restarts);
        EXPECT_EQ(!CadRunFieldsFault(f).has_value(), row.accepted) << row.timeOut << " " << row.restarts;
    }
    ApplyOptions(form, settings, store, {});
    for (const char* key : {"Startup/DrawingTimeOut", "Startup/GoOnAfterStop", "Startup/GoOnRestarts"})
        EXPECT_FALSE(store.writeLog().contains(QString::fromLatin1(key))) << key;
    form.drawingTimeOut = QStringLiteral(" 90 ");
    form.goOnAfterStop = true;
    form.goOnRestarts = QStringLiteral("3");
    // The trimmed " 90 " is stored as "90" and the flag as "1".
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.read("Startup", "DrawingTimeOut", {}), QStringLiteral("90"));
    EXPECT_EQ(store.read("Startup", "GoOnAfterStop", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "GoOnRestarts", {}), QStringLiteral("3"));
    EXPECT_EQ(settings.number(Key::DrawingTimeOut), 90);
    EXPECT_TRUE(settings.flag(Key::GoOnAfterStop));
    EXPECT_EQ(settings.number(Key::GoOnRestarts), 3);
    // A refused box keeps what was stored.
    form.drawingTimeOut = QStringLiteral("-5");
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.read("Startup", "DrawingTimeOut", {}), QStringLiteral("90"));
    EXPECT_EQ(settings.number(Key::DrawingTimeOut), 90);
}

// Each row sets the two compatibility flags, a path map and a program folder with its path style.
// The check is only that the note contains the expected words.
TEST(LispTrustNote, SaysWhetherTheLispFolderMustBeTrusted) {
    struct Row {
        const char* what;
        bool lt, r14;
        const char* programDir;
        PathStyle style;
        const char* map;
        const char* says;
    } const rows[] = {
        {"LT", true, false, "/opt/k", PathStyle::Posix, "", "runs no Lisp"},
        {"R14", false, true, "/opt/k", PathStyle::Posix, "", "any folder"},
        {"elsewhere", false, false, "D:\\Tools\\Kestrune", PathStyle::Windows, "",
         "D:\\Tools\\Kestrune\\LISP must be trusted"},
        {"Program Files", false, false, "C:\\Program Files\\Kestrune", PathStyle::Windows, "",
         "lies under Program Files"},
        {"Program Files (x86)", false, false, "c:\\program files (x86)\\K", PathStyle::Windows, "",
         "lies under Program Files"},
        {"look-alike", false, false, "C:\\Program Files Old\\K", PathStyle::Windows, "", "must be trusted"},
        {"mapped", false, false, "/opt/k", PathStyle::Posix, "/=Z:\\", "Z:\\opt\\k\\LISP must be trusted"},
        {"mapped to Program Files", false, false, "/opt/k", PathStyle::Posix, "/opt/=C:\\Program Files\\",
         "lies under Program Files"},
    };
    for (const Row& row : rows) {
        OptionsForm f;
        f.lt = row.lt;
        f.r14 = row.r14;
        f.cadPathMap = QString::fromUtf8(row.map);
        const QString note = LispTrustNote(f, QString::fromUtf8(row.programDir), row.style);
        EXPECT_TRUE(note.contains(QString::fromUtf8(row.says))) << row.what << ": " << note.toStdString();
    }
}

} // namespace
