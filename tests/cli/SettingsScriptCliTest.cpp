/*
 * Drives the settings and script commands of kestrune-cli in a sandbox and checks their output,
 * their exit codes and what ends up in the store or in the working-state script file. The settings
 * tests cover defaults, section and key names given in any case, the tab-separated list, exact
 * storing, warnings, refused delays, reset, and usage errors with their hints. The script tests
 * cover how `script set` rewrites line ends, how `script show` round-trips, and how an unreadable
 * source is handled. Each test gets a fresh CliSandbox from the fixture, and ScriptCliTest reuses
 * that fixture unchanged. Across these tests, exit code 0 is success, 1 is a refused or failed
 * action, and 2 is a usage error.
 */
#include "settings/SettingsSchema.h"
#include "CliSandbox.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QSet>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Turns C string literals into a QStringList by reading each one as UTF-8, so a command line can
// be written as a brace list.
QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

// The assertion in SetUp stops a test before any run if the sandbox could not be built.
class SettingsCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }
    CliSandbox cli;
};

// Section and key names are matched in any case ("startup", "PREUSERSCRIPT"). A multi-line default
// is printed with its CR LF kept and one LF added after it. A key with an empty default prints a
// bare newline.
TEST_F(SettingsCliTest, GetGivesTheDefaultUntilAValueIsStored) {
    struct Row {
        QStringList get;
        QByteArray out;
    } rows[] = {
        {args({"settings", "get", "Startup", "Initialize"}), "SDI 1\n"},
        {args({"settings", "get", "startup", "PREUSERSCRIPT"}), "ZOOM E\r\nBLIPMODE OFF\n"},
        {args({"settings", "get", "UserTags", "TAG1"}), "GADGETS && CO.\n"},
        {args({"settings", "get", "Compatible", "R14"}), "0\n"},
        {args({"settings", "get", "Paths", "Application Path"}), "\n"},
    };
    for (const Row& row : rows) {
        const CliRun r = cli.run(row.get);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, row.out) << qPrintable(row.get.join(u' '));
    }
}

// A user finds a key without the source: every key of the table, its section, and the value
// `settings get` would give, one line each.
TEST_F(SettingsCliTest, ListShowsEveryKeyWithItsStoredValueOrDefault) {
    // One stored value holds a space and one holds a tab, so the list has to show both as stored
    // and has to escape the tab.
    ASSERT_EQ(cli.run(args({"settings", "set", "Paths", "OutputNorm", "/srv/a b.scr"})).exitCode, 0);
    ASSERT_EQ(cli.run(args({"settings", "set", "UserTags", "TAG7", "x\ty"})).exitCode, 0);
    const CliRun all = cli.run(args({"settings", "list"}));
    ASSERT_EQ(all.exitCode, 0) << all.err.constData();
    // The output ends in '\n', so split leaves an empty last element, and the loop drops it with
    // mid(0, size - 1).
    const QList<QByteArray> lines = all.out.split('\n');
    ASSERT_TRUE(all.out.endsWith('\n'));
    QSet<QByteArray> sections;
    int keys = 0;
    for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
        const QList<QByteArray> fields = line.split('\t');
        // Exactly three fields per line only holds if a tab inside a value is escaped; TAG7's
        // "x\ty" checks that.
        ASSERT_EQ(fields.size(), 3) << line.constData();
        sections.insert(fields.at(0));
        ++keys;
        // Each line agrees with `settings get`, line breaks shown as \r and \n (asked for two
        // sections only: a process per key is slow under the sanitizers).
        if (fields.at(0) != "Paths" && fields.at(0) != "Console")
            continue;
        const CliRun got = cli.run({QStringLiteral("settings"), QStringLiteral("get"), QString::fromUtf8(fields.at(0)),
                                    QString::fromUtf8(fields.at(1))});
        ASSERT_EQ(got.exitCode, 0) << line.constData();
        // chopped(1) removes the newline that `get` adds, and the replacements escape the value
        // the same way `list` does. For example, the PreUserScript default "ZOOM E\r\nBLIPMODE
        // OFF" becomes ZOOM E\r\nBLIPMODE OFF with literal backslashes.
        QByteArray shown = got.out.chopped(1);
        shown.replace("\r", "\\r").replace("\n", "\\n").replace("\t", "\\t");
        EXPECT_EQ(fields.at(2), shown) << line.constData();
    }
    EXPECT_EQ(keys, kKeyCount + kOtherKeyCount); // those read at start-up and those the windows keep
    // The set must equal these six sections exactly, so a stray or missing section fails.
    EXPECT_EQ(sections, (QSet<QByteArray>{"Startup", "Paths", "Programs", "Compatible", "UserTags", "Console"}));
    EXPECT_TRUE(all.out.contains("Paths\tOutputNorm\t/srv/a b.scr\n"));
    EXPECT_TRUE(all.out.contains("Startup\tPreUserScript\tZOOM E\\r\\nBLIPMODE OFF\n"));
    EXPECT_TRUE(all.out.contains("UserTags\tTAG7\tx\\ty\n"));
    // A key with an empty value still ends with a tab, so that it keeps three fields.
    EXPECT_TRUE(all.out.contains("Paths\tApplication Path\t\n"));
    EXPECT_TRUE(all.out.contains("Startup\tTrackProgress\t0\n"));

    // The section filter also accepts the lowercase name, and only Paths lines may appear.
    const CliRun paths = cli.run(args({"settings", "list", "paths"}));
    ASSERT_EQ(paths.exitCode, 0);
    for (const QByteArray& line : paths.out.split('\n'))
        EXPECT_TRUE(line.isEmpty() || line.startsWith("Paths\t")) << line.constData();
    EXPECT_TRUE(paths.out.contains("Paths\tScriptSwitch\t/b\n"));

    // An unknown section is a usage error that prints nothing on standard output, and so is an
    // extra argument after the section.
    const CliRun unknown = cli.run(args({"settings", "list", "Nowhere"}));
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.isEmpty());
    EXPECT_EQ(cli.run(args({"settings", "list", "Paths", "extra"})).exitCode, 2);
}

// Leading and trailing blanks, CR LF, quotes, && and a non-ASCII letter must all come back
// unchanged. The lowercase names still store under Startup/Initialize, as the direct read of the
// store shows.
TEST_F(SettingsCliTest, SetStoresTheValueExactly) {
    const QString value = QStringLiteral(" _SDI 1 \r\n; a=b && \"c\" ü ");
    const CliRun set = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("startup"),
                                QStringLiteral("initialize"), value});
    ASSERT_EQ(set.exitCode, 0) << set.err.constData();
    // An empty standard error shows that an acceptable value gets no warning.
    EXPECT_TRUE(set.err.isEmpty());
    EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("Initialize"), {}), value);
    const CliRun get = cli.run(args({"settings", "get", "Startup", "Initialize"}));
    EXPECT_EQ(get.out, (value + u'\n').toUtf8());
}

// A Counter that is not a number is stored as given, exit 0, with only a warning that names the
// value and the key.
TEST_F(SettingsCliTest, SetWarnsAboutAValueTheProgramWillRefuseButStoresIt) {
    const CliRun set = cli.run(args({"settings", "set", "Startup", "Counter", "abc"}));
    EXPECT_EQ(set.exitCode, 0);
    EXPECT_TRUE(set.err.contains("will not accept \"abc\" for Counter"));
    EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}),
              QStringLiteral("abc"));
}

// The delay is written into DELAY as it is: DELAY asks again for anything but 0 to 32767 and
// takes the script's next lines as answers.
TEST_F(SettingsCliTest, SetRefusesATrialDelayTheCadProgramDoesNotTake) {
    // These are refused: values above 32767, an inner blank, an empty value, an exponent, a sign,
    // a negative value and full-width digits. Each gives exit 1 with the range in the message.
    for (const char* bad : {"60000", "32768", "2 000", "-1", "", "1e3", "+5", "２０"}) {
        const CliRun set = cli.run(args({"settings", "set", "Startup", "TrialRunDelay", bad}));
        EXPECT_EQ(set.exitCode, 1) << bad;
        EXPECT_TRUE(set.err.contains("from 0 to 32767")) << bad << ": " << set.err.constData();
        EXPECT_TRUE(set.err.contains("Nothing was stored")) << bad;
        // Reading with the fallback "none" returns the fallback, which shows that no value for the
        // key was written.
        EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("TrialRunDelay"),
                                   QStringLiteral("none")),
                  QStringLiteral("none"))
            << bad;
    }
    // Leading zeros are accepted and "00500" is stored as typed, not normalized.
    for (const char* good : {"0", "32767", "00500"}) {
        const CliRun set = cli.run(args({"settings", "set", "startup", "trialrundelay", good}));
        EXPECT_EQ(set.exitCode, 0) << good << ": " << set.err.constData();
        EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("TrialRunDelay"), {}),
                  QString::fromUtf8(good));
    }
}

// Each switch reads 0 by default. After `set 1` it reads 1, and the second `get` also checks the
// lowercase section name.
TEST_F(SettingsCliTest, TheBatchSafetySwitchesAreOffUntilSet) {
    for (const char* key : {"TrustLispFolder", "DiscardByDBMOD", "TrackProgress"}) {
        EXPECT_EQ(cli.run(args({"settings", "get", "Startup", key})).out, QByteArray("0\n")) << key;
        ASSERT_EQ(cli.run(args({"settings", "set", "Startup", key, "1"})).exitCode, 0) << key;
        EXPECT_EQ(cli.run(args({"settings", "get", "startup", key})).out, QByteArray("1\n")) << key;
    }
}

// The markers are written straight to the store, so only `reset` can remove them. TAG2 coming back
// as its default shows that the value set earlier was removed too.
TEST_F(SettingsCliTest, ResetDeletesTheFiveSections) {
    for (const char* section : {"Startup", "Paths", "Programs", "Compatible", "UserTags"})
        cli.store().write(QString::fromUtf8(section), QStringLiteral("Marker"), QStringLiteral("x"));
    ASSERT_EQ(cli.run(args({"settings", "set", "UserTags", "TAG2", "MINE"})).exitCode, 0);
    EXPECT_EQ(cli.run(args({"settings", "reset"})).exitCode, 0);
    for (const char* section : {"Startup", "Paths", "Programs", "Compatible", "UserTags"})
        EXPECT_FALSE(cli.store().contains(QString::fromUtf8(section), QStringLiteral("Marker"))) << section;
    EXPECT_EQ(cli.run(args({"settings", "get", "UserTags", "TAG2"})).out, QByteArray("DOODAD DIVISION\n"));
}

TEST_F(SettingsCliTest, UsageErrorsAndHelp) {
    // Each of these is malformed: a missing or extra argument, an unknown key or subcommand, or a
    // key asked for in the wrong section.
    const QStringList wrong[] = {args({"settings"}),
                                 args({"settings", "get", "Startup"}),
                                 args({"settings", "get", "Startup", "NoSuchKey"}),
                                 args({"settings", "get", "Paths", "Initialize"}),
                                 args({"settings", "set", "Startup", "Initialize"}),
                                 args({"settings", "reset", "now"}),
                                 args({"settings", "frob"}),
                                 args({"script"}),
                                 args({"script", "set"}),
                                 args({"script", "show", "x"}),
                                 args({"compile", "--output"}),
                                 args({"compile", "extra"})};
    for (const QStringList& a : wrong) {
        const CliRun r = cli.run(a);
        EXPECT_EQ(r.exitCode, 2) << qPrintable(a.join(u' '));
        // The hint names the first word of the command line, for example "Try 'kestrune-cli script
        // --help'" for `script show x`.
        EXPECT_TRUE(r.err.contains("\nTry 'kestrune-cli " + a.first().toUtf8() + " --help' for more information.\n"))
            << qPrintable(a.join(u' ')) << r.err.constData();
    }
    // `--help` is not an error: it exits 0 and prints the usage on standard output.
    for (const char* command : {"settings", "script", "compile"}) {
        const CliRun r = cli.run({QString::fromUtf8(command), QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.startsWith("Usage: kestrune-cli " + QByteArray(command))) << command;
    }
}

// A separate fixture name for the script command tests; the set-up is the same as SettingsCliTest.
class ScriptCliTest : public SettingsCliTest {};

TEST_F(ScriptCliTest, SetStoresCrLfLinesLessOneFinalLineEnd) {
    struct Row {
        const char* name;
        QByteArray file;
        QByteArray stored; // the working-state file: the script plus one CR LF
    } rows[] = {
        {"LF lines", "_AUDIT\n_Y\n", "_AUDIT\r\n_Y\r\n"},
        {"CR LF lines", "_AUDIT\r\n_Y\r\n", "_AUDIT\r\n_Y\r\n"},
        {"no final line end", "_AUDIT\n_Y", "_AUDIT\r\n_Y\r\n"},
        {"only one final line end goes", "_AUDIT\n\n", "_AUDIT\r\n\r\n"},
        {"blanks and empty lines kept", " A \n\n B", " A \r\n\r\n B\r\n"},
        {"lone CR is a line end", "A\rB", "A\r\nB\r\n"},
        {"empty file", "", "\r\n"},
    };
    // Each row runs twice, once from a file and once with "-" and the bytes passed to run, and
    // both must store the same bytes.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString source = cli.tempPath(QStringLiteral("source.scr"));
        writeBytes(source, row.file);
        const CliRun r = cli.run({QStringLiteral("script"), QStringLiteral("set"), source});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(readBytes(cli.files().script), row.stored);

        const CliRun piped = cli.run(args({"script", "set", "-"}), row.file);
        ASSERT_EQ(piped.exitCode, 0) << piped.err.constData();
        EXPECT_EQ(readBytes(cli.files().script), row.stored);
    }
}

// The shown bytes equal the stored file, including the empty line and the trailing blank. Feeding
// them back through `set -` gives the same file, because set drops the one final CR LF and then
// writes one again.
TEST_F(ScriptCliTest, ShowPrintsTheStoredScriptAndRoundTrips) {
    writeBytes(cli.files().script, "ZOOM E\r\n\r\n_Y \r\n");
    const CliRun shown = cli.run(args({"script", "show"}));
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out, QByteArray("ZOOM E\r\n\r\n_Y \r\n"));
    ASSERT_EQ(cli.run(args({"script", "set", "-"}), shown.out).exitCode, 0);
    EXPECT_EQ(readBytes(cli.files().script), QByteArray("ZOOM E\r\n\r\n_Y \r\n"));
}

// A source that does not exist gives exit 1 and "cannot read", and the script stored before it is
// kept byte for byte.
TEST_F(ScriptCliTest, UnreadableSourceFailsAndKeepsTheStoredScript) {
    writeBytes(cli.files().script, "KEEP\r\n");
    const CliRun r =
        cli.run({QStringLiteral("script"), QStringLiteral("set"), cli.tempPath(QStringLiteral("none.scr"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("cannot read"));
    EXPECT_EQ(readBytes(cli.files().script), QByteArray("KEEP\r\n"));
}

} // namespace
