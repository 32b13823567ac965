// `kestrune-cli cad` and `run --cad` on a fake home with a Wine prefix and a fake PATH whose
// `wine` and `bricscad` are the stand-in CAD program: found, started, stored on request.
#include "CliSandbox.h"
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "script/ConsoleCommand.h"
#include "settings/WorkingState.h"
#include "support/FakeMessageBoxes.h"
#include "support/StandInRecord.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QDir>
#include <QFileInfo>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Strips a leading date-time stamp and its space from every line; (?m) lets ^ match at each line
// start, and \S* takes any fraction or zone suffix.
static const QRegularExpression kDated(QStringLiteral("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\S* "));

// Each test gets a fresh sandbox, a fake home whose ~/.wine holds acad.exe, and a bin directory
// whose wine and bricscad are copies of the fake CAD program.
class CadCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        home = cli.tempPath(QStringLiteral("home"));
        bin = cli.tempPath(QStringLiteral("bin"));
        acadExe = home + QStringLiteral("/.wine/drive_c/Program Files/Autodesk/AutoCAD 2018/acad.exe");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(acadExe).path()) && QDir().mkpath(bin));
        writeBytes(acadExe, "MZ");
        for (const char* name : {"wine", "bricscad"}) {
            const QString copy = bin + u'/' + QString::fromLatin1(name);
            // Both copies are made owner-executable so a PATH lookup can start them.
            ASSERT_TRUE(QFile::copy(fakeAcadProgram(), copy));
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        scriptPath = cli.tempPath(QStringLiteral("kestrune.scr"));
        writeBytes(cli.tempPath(QStringLiteral("a.dwg")), "AC1015");
        // The queue holds the single drawing a.dwg, and the script is one _AUDIT line.
        writeBytes(cli.files().queue, queueFileBytes({cli.tempPath(QStringLiteral("a.dwg"))}));
        writeBytes(cli.files().script, "_AUDIT\r\n");
        set("Paths", "OutputNorm", scriptPath);
        set("Startup", "VerifyFiles", QStringLiteral("0"));
        // The program sees the fake places; the tests start everything by its full path.
        for (const char* name : {"HOME", "PATH", "WINEPREFIX"})
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        // The old values were recorded just above, with whether each was set at all, so TearDown
        // can unset a variable instead of setting it empty.
        qputenv("HOME", home.toLocal8Bit());
        qputenv("PATH", bin.toLocal8Bit());
        // Unset so that detection finds the Wine prefix only under the fake home.
        qunsetenv("WINEPREFIX");
    }

    void TearDown() override {
        for (const Saved& s : saved) {
            if (s.set)
                qputenv(s.name, s.value);
            else
                qunsetenv(s.name);
        }
    }

    // Writes one key through the program's own `settings set` command, so the value reaches the
    // store the way a user's would.
    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"),
                                  QString::fromUtf8(section), QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    // Reads every key back from the sandbox store into a new Settings, with throwaway message
    // boxes.
    Settings stored() const {
        FakeMessageBoxes boxes;
        Settings settings;
        readAllKeys(cli.store(), boxes, cli.env().host, settings);
        return settings;
    }

    struct Saved {
        const char* name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved;
    CliSandbox cli;
    QString home;
    QString bin;
    QString acadExe;
    QString scriptPath;
};

// Detection lists the Wine profile first and the PATH profile after it.
TEST_F(CadCliTest, DetectPrintsEveryProfileFound) {
    const CliRun r = cli.run({QStringLiteral("cad"), QStringLiteral("detect")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The Wine profile starts /usr/bin/env with a WINEPREFIX assignment, the wine path and the
    // quoted exe as switches, and maps / to Z:\.
    const QByteArray wine = "AutoCAD 2018 (~/.wine)\n"
                            "  program: " + acadExe.toUtf8() + "\n"
                            "  Wine prefix: " + home.toUtf8() + "/.wine\n"
                            "  AutoCADEXE: /usr/bin/env\n"
                            "  Switches: WINEPREFIX=" + home.toUtf8() + "/.wine " + bin.toUtf8() + "/wine \"" +
                            acadExe.toUtf8() + "\"\n"
                            "  ScriptSwitch: /b\n"
                            "  CADPathMap: /=Z:\\\n";
    const QByteArray native = "bricscad (PATH)\n"
                              "  program: " + bin.toUtf8() + "/bricscad\n"
                              "  AutoCADEXE: " + bin.toUtf8() + "/bricscad\n"
                              "  Switches: \n"
                              "  ScriptSwitch: -b\n"
                              "  CADPathMap: \n";
    // startsWith lets further output follow the two profiles.
    EXPECT_TRUE(r.out.startsWith(wine + native)) << r.out.constData();
}

TEST_F(CadCliTest, RunWithAProfileStartsItThroughWineAndLeavesTheStoreAlone) {
    // The Wine run gets the exe, /b and the script path moved onto Z: with backslashes; the native
    // run gets -b and the plain path.
    const struct {
        const char* profile;
        const char* record;
        QByteArray args;
    } cases[] = {
        {"AutoCAD 2018 (~/.wine)", "wine",
         acadExe.toUtf8() + "\n/b\nZ:" + QByteArray(scriptPath.toUtf8()).replace('/', '\\') + "\n"},
        {"bricscad (PATH)", "native", "-b\n" + scriptPath.toUtf8() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        const QString record = cli.tempPath(QString::fromLatin1(c.record));
        // The fake program records its arguments in the directory this variable names and writes
        // done there when finished.
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
        const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--cad"), QString::fromUtf8(c.profile)});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        ASSERT_TRUE(waitForFile(record + QStringLiteral("/done")));
        EXPECT_EQ(readBytes(record + QStringLiteral("/args.txt")), c.args);
    }
    // `run --cad` uses the profile for that run only: AutoCADEXE stays unset in the store.
    EXPECT_EQ(stored().text(Key::AutoCADEXE), QString());

    // An unknown name exits with 1 and lists every profile that was found.
    const CliRun unknown = cli.run({QStringLiteral("run"), QStringLiteral("--cad"), QStringLiteral("AutoCAD 2030")});
    EXPECT_EQ(unknown.exitCode, 1);
    // Every line `run` writes on standard error starts with its date and time.
    EXPECT_EQ(QString::fromUtf8(unknown.err).remove(kDated).toUtf8(), "kestrune-cli run: no CAD program named 'AutoCAD 2030' was found; found:\n"
                           "  AutoCAD 2018 (~/.wine)\n  bricscad (PATH)\n");
}

TEST_F(CadCliTest, UseStoresTheProfileSettings) {
    // The profile name is matched regardless of case.
    const CliRun r = cli.run({QStringLiteral("cad"), QStringLiteral("use"), QStringLiteral("autocad 2018 (~/.WINE)")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    const Settings settings = stored();
    EXPECT_EQ(settings.text(Key::AutoCADEXE), QStringLiteral("/usr/bin/env"));
    EXPECT_EQ(settings.text(Key::Switches),
              QStringLiteral("WINEPREFIX=%1/.wine %2/wine \"%3\"").arg(home, bin, acadExe));
    EXPECT_EQ(settings.text(Key::ScriptSwitch), QStringLiteral("/b"));
    EXPECT_EQ(settings.text(Key::CADPathMap), QStringLiteral("/=Z:\\"));

    // A job naming a profile runs it the same way.
    const QString record = cli.tempPath(QStringLiteral("job"));
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
    // The job is read from standard input ("-"), and its cad line selects the native profile.
    const CliRun job = cli.run({QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("-")},
                               "kestrune-job: 1\ncad: bricscad (PATH)\nuser-script:\n| _AUDIT\ndrawing: a.dwg\n",
                               cli.program().path());
    ASSERT_EQ(job.exitCode, 0) << job.err.constData();
    ASSERT_TRUE(waitForFile(record + QStringLiteral("/done")));
    EXPECT_EQ(readBytes(record + QStringLiteral("/args.txt")), "-b\n" + scriptPath.toUtf8() + "\n");
}

// With neither the prefix nor anything on PATH, detect exits with 1, help exits with 0 and each
// malformed command exits with 2.
TEST_F(CadCliTest, NothingFoundAndUsageErrors) {
    QDir(home + QStringLiteral("/.wine")).removeRecursively();
    qputenv("PATH", cli.tempPath(QStringLiteral("empty")).toLocal8Bit());
    const CliRun none = cli.run({QStringLiteral("cad"), QStringLiteral("detect")});
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, "kestrune-cli cad: no CAD program was found\n");
    const CliRun help = cli.run({QStringLiteral("cad"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith("Usage: kestrune-cli cad detect\n"));
    for (const QStringList& args : {QStringList{"cad"}, QStringList{"cad", "find"}, QStringList{"cad", "use"},
                                    QStringList{"cad", "detect", "x"}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(cli.run(args).exitCode, 2);
    }
    const CliRun console = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--cad"), QStringLiteral("x")});
    EXPECT_EQ(console.exitCode, 1);
    EXPECT_TRUE(console.err.contains("no CAD program named 'x' was found (none was found at all)\n")) << console.err.constData();
}

// A console run through the Wine profile must pass Windows paths on drive Z to the console
// program.
TEST_F(CadCliTest, ConsoleRunWithAWineProfileGivesItsConsoleProgramWindowsPaths) {
    const QString console = QFileInfo(acadExe).path() + QStringLiteral("/accoreconsole.exe");
    writeBytes(console, "MZ");
    const QString profile = QStringLiteral("AutoCAD 2018 (~/.wine)");
    set("Startup", "DebugComments", QStringLiteral("0"));
    writeBytes(cli.files().script, "_AUDIT\r\n; $FILEPATH$\r\n");
    const QString data = cli.tempPath(QStringLiteral("DATA/runs/"));
    auto onDriveZ = [](const QString& local) { return QStringLiteral("Z:") + QString(local).replace(u'/', u'\\'); };
    const QStringList winePart{QStringLiteral("WINEPREFIX=") + home + QStringLiteral("/.wine"), bin + QStringLiteral("/wine"),
                               console};

    // What --print-commands shows is what the console program gets.
    const CliRun printed = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--cad"), profile,
                                    QStringLiteral("--print-commands")});
    ASSERT_EQ(printed.exitCode, 0) << printed.err.constData();
    // Each run makes one folder under DATA/runs, and the first drawing's script is 0001.scr.
    QStringList runs = QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1);
    const QString printedScript = data + runs.first() + QStringLiteral("/0001.scr");
    EXPECT_EQ(QString::fromUtf8(printed.out),
              PosixCommandLine(QStringLiteral("/usr/bin/env"),
                               winePart + QStringList{QStringLiteral("/i"), onDriveZ(cli.tempPath(QStringLiteral("a.dwg"))),
                                                      QStringLiteral("/s"), onDriveZ(printedScript)}) +
                  u'\n');
    // The WINEPREFIX assignment appears once in the printed line.
    EXPECT_EQ(QString::fromUtf8(printed.out).count(QStringLiteral("'WINEPREFIX=") + home), 1) << printed.out.constData();

    // Cleared so the real run's folder is the only one found afterwards.
    QDir(data).removeRecursively();
    const QString record = cli.tempPath(QStringLiteral("console record"));
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--cad"), profile});
    // Unset so later runs in this test leave no record.
    qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
    ASSERT_EQ(r.exitCode, 0) << r.err.constData() << r.out.constData();
    runs = QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1);
    const QString folder = data + runs.first();
    EXPECT_EQ(readBytes(record + QStringLiteral("/a.dwg.args")),
              (console + QStringLiteral("\n/i\n") + onDriveZ(cli.tempPath(QStringLiteral("a.dwg"))) +
               QStringLiteral("\n/s\n") + onDriveZ(folder + QStringLiteral("/0001.scr")) + u'\n')
                  .toUtf8());
    // Wine's Z: drive led the stand-in to the script.
    EXPECT_EQ(readBytes(record + QStringLiteral("/a.dwg.scr")),
              "ZOOM E\r\nBLIPMODE OFF\r\n_AUDIT\r\n; " + onDriveZ(cli.tempPath(QString())).toUtf8() + "\r\n_QSAVE\r\n");
    // The run keeps the profile's settings for a resume; the store keeps its own.
    const QByteArray kept = readBytes(folder + QStringLiteral("/job.kjob"));
    // The run's job file keeps the profile's path map and console program for a resume.
    EXPECT_TRUE(kept.contains("\npath-map: /=Z:\\\nconsole-executable: /usr/bin/env\n")) << kept.constData();
    EXPECT_EQ(stored().text(Key::ConsoleEXE), QString());
    EXPECT_EQ(stored().text(Key::CADPathMap), QString());

    const CliRun native = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--cad"),
                                   QStringLiteral("bricscad (PATH)")});
    // The PATH profile has no console program, so the run exits with 1 and creates no run folder.
    EXPECT_EQ(native.exitCode, 1);
    EXPECT_TRUE(native.err.contains("kestrune-cli run: the CAD program 'bricscad (PATH)' has no console program\n"))
        << native.err.constData();
    EXPECT_EQ(QDir(data).entryList(QDir::Dirs | QDir::NoDotAndDotDot), runs) << "nothing was run";
}

} // namespace
