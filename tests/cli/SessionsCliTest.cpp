// `kestrune-cli run --sessions N` and the CAD path map against the stand-in CAD program: the
// queue dealt into whole scripts, one program per script, and the script path the program
// is given written as the CAD program sees it.
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "support/QtPrinters.h"
#include "support/StandInRecord.h"
#include "support/TestPaths.h"

#include <cctype>
#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class SessionsCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        // The folder name holds a space, so the session paths and the arguments expected below
        // hold one too.
        scriptPath = cli.tempPath(QStringLiteral("Support Files/kestrune.scr"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(scriptPath).path()));
        ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("DWG"))));
        acad = cli.tempPath(QStringLiteral("acad"));
        ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
        // The copy must be executable by its owner so that the run can start it as the CAD
        // program.
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (int n = 1; n <= 5; ++n) {
            drawings << cli.tempPath(QStringLiteral("DWG/D%1.dwg").arg(n));
            writeBytes(drawings.last(), "AC1015");
        }
        writeBytes(cli.files().queue, queueFileBytes(drawings));
        // The single script line is a comment holding $COUNTER$. The first test reads back the
        // digits each compiled copy shows to see how the counter runs across the sessions.
        writeBytes(cli.files().script, "; $COUNTER$\r\n");
        set("Paths", "OutputNorm", scriptPath);
        set("Paths", "AutoCADEXE", acad);
        set("Startup", "DebugComments", QStringLiteral("0"));
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", cli.tempPath(QStringLiteral("record")).toLocal8Bit());
        qputenv("KESTRUNE_FAKE_ACAD_PER_SCRIPT", "1");
    }
    void TearDown() override {
        qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
        qunsetenv("KESTRUNE_FAKE_ACAD_PER_SCRIPT");
    }

    // A failing ASSERT here returns only from this helper, as fatal gtest assertions do in a
    // subroutine; the calling test goes on and shows the failure.
    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"),
                                  QString::fromUtf8(section), QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    QString record(const QString& script, const char* file) const {
        return cli.tempPath(QStringLiteral("record/") + script + u'/' + QString::fromLatin1(file));
    }
    // For example, session(2) is ".../Support Files/kestrune-2.scr", beside the configured script.
    QString session(int k) const {
        return QFileInfo(scriptPath).path() + QStringLiteral("/kestrune-%1.scr").arg(k);
    }

    CliSandbox cli;
    QString acad;
    QString scriptPath;
    QStringList drawings;
};

TEST_F(SessionsCliTest, DealsTheQueueAndStartsOneProgramPerScript) {
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--sessions"), QStringLiteral("2")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, (session(1) + u'\n' + session(2) + u'\n').toUtf8());
    // With two sessions, only the numbered session scripts are written; the configured script path
    // itself is not.
    EXPECT_FALSE(QFileInfo::exists(scriptPath));
    QStringList opened;
    QStringList counters;
    for (int k = 1; k <= 2; ++k) {
        const QString name = QStringLiteral("kestrune-%1.scr").arg(k);
        // The started programs may still be running when the CLI returns, so each record is read
        // only after its done marker appears.
        ASSERT_TRUE(waitForFile(record(name, "done"))) << k;
        // args.txt holds one argument per line: the default script switch /b, then the session
        // script's own path.
        EXPECT_EQ(readBytes(record(name, "args.txt")), ("/b\n" + session(k) + u'\n').toUtf8());
        const QByteArray script = readBytes(record(name, "script.scr"));
        EXPECT_EQ(script, readBytes(session(k)));
        for (const QByteArray& line : script.split('\n')) {
            // "_OPEN \"" is 7 bytes, and size - 9 also drops the closing quote and the CR left by
            // splitting on LF. For example, the 18-byte line _OPEN "/t/D1.dwg" followed by CR
            // yields the 9 bytes /t/D1.dwg.
            if (line.startsWith("_OPEN \""))
                opened << QString::fromUtf8(line.mid(7, line.size() - 9));
            // A counter line is "; " followed by a digit. The cast to unsigned char keeps
            // std::isdigit defined for bytes above 127, and trimmed() drops the CR.
            if (line.startsWith("; ") && line.size() > 2 &&
                std::isdigit(static_cast<unsigned char>(line.at(2))))
                counters << QString::fromUtf8(line.mid(2).trimmed());
        }
    }
    // The opened drawings from session 1 followed by those from session 2 must equal the queue, so
    // each drawing goes to exactly one session and the queue order is kept.
    EXPECT_EQ(opened, drawings);
    // The numbers go on from one session into the next instead of starting again at 1.
    EXPECT_EQ(counters, (QStringList{"1", "2", "3", "4", "5"}));
    // The Totals count the whole queue once.
    const CliRun totals = cli.run({QStringLiteral("settings"), QStringLiteral("get"),
                                   QStringLiteral("Startup"), QStringLiteral("Counter")});
    // Five drawings give a stored Counter of 5, so running two sessions does not count any drawing
    // twice.
    EXPECT_EQ(totals.out, QByteArray("5\n"));
}

TEST_F(SessionsCliTest, TheStoredSessionsApplyAndOneKeepsTheConfiguredScript) {
    set("Startup", "Sessions", QStringLiteral("3"));
    CliRun r = cli.run({QStringLiteral("run")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // With no flag, the stored Sessions value of 3 gives three printed script paths.
    EXPECT_EQ(r.out.count('\n'), 3);
    r = cli.run({QStringLiteral("run"), QStringLiteral("--sessions=1")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // --sessions=1 overrides the stored 3, and the run writes the configured script itself.
    EXPECT_EQ(r.out, (scriptPath + u'\n').toUtf8());
    ASSERT_TRUE(waitForFile(record(QStringLiteral("kestrune.scr"), "done")));
}

TEST_F(SessionsCliTest, SessionsOutsideOneToSixteenAreAUsageError) {
    // Zero, seventeen, a non-number and a negative value must each give the usage exit code 2.
    for (const char* bad : {"0", "17", "x", "-1"}) {
        const CliRun r =
            cli.run({QStringLiteral("run"), QStringLiteral("--sessions=") + QString::fromLatin1(bad)});
        EXPECT_EQ(r.exitCode, 2) << bad;
    }
    // The absence of the first session script shows that none of the refused runs wrote a script.
    EXPECT_FALSE(QFileInfo::exists(session(1)));
}

TEST_F(SessionsCliTest, TheMappedScriptPathFollowsTheSwitch) {
    set("Paths", "CADPathMap", QStringLiteral("/=Z:\\"));
    set("Paths", "ScriptSwitch", QStringLiteral("-b"));
    const CliRun r = cli.run({QStringLiteral("run")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    ASSERT_TRUE(waitForFile(record(QStringLiteral("kestrune.scr"), "done")));
    // The map entry "/=Z:\" replaces the leading slash, and every other slash becomes a backslash.
    // For example, /tmp/s/Support Files/kestrune.scr becomes Z:\tmp\s\Support Files\kestrune.scr.
    const QString windows = QStringLiteral("Z:") + QString(scriptPath).replace(u'/', u'\\');
    EXPECT_EQ(readBytes(record(QStringLiteral("kestrune.scr"), "args.txt")),
              ("-b\n" + windows + u'\n').toUtf8());
    // The drawings inside are the CAD program's too; the script itself lies where it was asked.
    const QString text = QString::fromUtf8(readBytes(scriptPath));
    // The _OPEN line carries the mapped drawing path in quotes and ends in CR LF.
    EXPECT_TRUE(text.contains(QStringLiteral("_OPEN \"Z:") + QString(drawings.first()).replace(u'/', u'\\') +
                              QStringLiteral("\"\r\n")))
        << text.toStdString();
}

TEST_F(SessionsCliTest, ADrawingOutsideTheMapFailsNamingIt) {
    const QString dwgFolder = QFileInfo(drawings.first()).path();
    set("Paths", "CADPathMap",
        dwgFolder + QStringLiteral("/D1.dwg=Z:\\D1.dwg;") + QFileInfo(scriptPath).path() +
            QStringLiteral("=S:\\"));
    const CliRun r = cli.run({QStringLiteral("run")});
    EXPECT_EQ(r.exitCode, 1);
    // The message counts drawings from 1 and names the path of the unmapped one.
    EXPECT_TRUE(r.err.contains("Drawing 2 of the queue")) << r.err.constData();
    EXPECT_TRUE(r.err.contains(drawings.at(1).toUtf8())) << r.err.constData();
    EXPECT_FALSE(QFileInfo::exists(scriptPath));
    EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("record"))));
}

TEST_F(SessionsCliTest, SettingsPathMapShowsTheMapAndHowPathsLook) {
    CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("path-map")});
    ASSERT_EQ(r.exitCode, 0);
    // An empty map prints this one explanatory line and exits 0.
    EXPECT_EQ(r.out, QByteArray("(empty: the CAD program sees the paths of this machine)\n"));

    set("Paths", "CADPathMap", QStringLiteral("/=Z:\\;/srv/projects/=P:\\"));
    r = cli.run(
        {QStringLiteral("settings"), QStringLiteral("path-map"), QStringLiteral("/srv/projects/a b.dwg")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    EXPECT_EQ(r.out, QByteArray("/ -> Z:\\\n/srv/projects/ -> P:\\\n/srv/projects/a b.dwg -> P:\\a b.dwg\n"));

    set("Paths", "CADPathMap", QStringLiteral("/srv/projects/=P:\\"));
    // A path that no entry covers gives exit 1 and a message naming the path.
    r = cli.run({QStringLiteral("settings"), QStringLiteral("path-map"), QStringLiteral("/home/x.dwg")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("/home/x.dwg")) << r.err.constData();

    r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Paths"),
                 QStringLiteral("CADPathMap"), QStringLiteral("/srv")});
    // A map with no '=' is still stored and exits 0, with a warning on standard error; `path-map`
    // then refuses it with exit 1.
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.err.contains("warning")) << r.err.constData();
    r = cli.run({QStringLiteral("settings"), QStringLiteral("path-map")});
    EXPECT_EQ(r.exitCode, 1);
}

} // namespace
