#include "CliSandbox.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

QStringList args(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

class SettingsCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }
    CliSandbox cli;
};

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

TEST_F(SettingsCliTest, SetStoresTheValueExactly) {
    const QString value = QStringLiteral(" _SDI 1 \r\n; a=b && \"c\" ü ");
    const CliRun set = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("startup"),
                                QStringLiteral("initialize"), value});
    ASSERT_EQ(set.exitCode, 0) << set.err.constData();
    EXPECT_TRUE(set.err.isEmpty());
    EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("Initialize"), {}), value);
    const CliRun get = cli.run(args({"settings", "get", "Startup", "Initialize"}));
    EXPECT_EQ(get.out, (value + u'\n').toUtf8());
}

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
    for (const char* bad : {"60000", "32768", "2 000", "-1", "", "1e3", "+5", "２０"}) {
        const CliRun set = cli.run(args({"settings", "set", "Startup", "TrialRunDelay", bad}));
        EXPECT_EQ(set.exitCode, 1) << bad;
        EXPECT_TRUE(set.err.contains("from 0 to 32767")) << bad << ": " << set.err.constData();
        EXPECT_TRUE(set.err.contains("Nothing was stored")) << bad;
        EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("TrialRunDelay"),
                                   QStringLiteral("none")),
                  QStringLiteral("none"))
            << bad;
    }
    for (const char* good : {"0", "32767", "00500"}) {
        const CliRun set = cli.run(args({"settings", "set", "startup", "trialrundelay", good}));
        EXPECT_EQ(set.exitCode, 0) << good << ": " << set.err.constData();
        EXPECT_EQ(cli.store().read(QStringLiteral("Startup"), QStringLiteral("TrialRunDelay"), {}),
                  QString::fromUtf8(good));
    }
}

TEST_F(SettingsCliTest, TheBatchSafetySwitchesAreOffUntilSet) {
    for (const char* key : {"TrustLispFolder", "DiscardByDBMOD"}) {
        EXPECT_EQ(cli.run(args({"settings", "get", "Startup", key})).out, QByteArray("0\n")) << key;
        ASSERT_EQ(cli.run(args({"settings", "set", "Startup", key, "1"})).exitCode, 0) << key;
        EXPECT_EQ(cli.run(args({"settings", "get", "startup", key})).out, QByteArray("1\n")) << key;
    }
}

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
        EXPECT_TRUE(r.err.contains("\nTry 'kestrune-cli " + a.first().toUtf8() + " --help' for more information.\n"))
            << qPrintable(a.join(u' ')) << r.err.constData();
    }
    for (const char* command : {"settings", "script", "compile"}) {
        const CliRun r = cli.run({QString::fromUtf8(command), QStringLiteral("--help")});
        EXPECT_EQ(r.exitCode, 0) << command;
        EXPECT_TRUE(r.out.startsWith("Usage: kestrune-cli " + QByteArray(command))) << command;
    }
}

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

TEST_F(ScriptCliTest, ShowPrintsTheStoredScriptAndRoundTrips) {
    writeBytes(cli.files().script, "ZOOM E\r\n\r\n_Y \r\n");
    const CliRun shown = cli.run(args({"script", "show"}));
    EXPECT_EQ(shown.exitCode, 0);
    EXPECT_EQ(shown.out, QByteArray("ZOOM E\r\n\r\n_Y \r\n"));
    ASSERT_EQ(cli.run(args({"script", "set", "-"}), shown.out).exitCode, 0);
    EXPECT_EQ(readBytes(cli.files().script), QByteArray("ZOOM E\r\n\r\n_Y \r\n"));
}

TEST_F(ScriptCliTest, UnreadableSourceFailsAndKeepsTheStoredScript) {
    writeBytes(cli.files().script, "KEEP\r\n");
    const CliRun r =
        cli.run({QStringLiteral("script"), QStringLiteral("set"), cli.tempPath(QStringLiteral("none.scr"))});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("cannot read"));
    EXPECT_EQ(readBytes(cli.files().script), QByteArray("KEEP\r\n"));
}

} // namespace
