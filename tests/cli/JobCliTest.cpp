// Saved jobs from a terminal: `job save` and `job show`, and `run --job` / `compile --job`
// running a job beside the stored queue and settings without changing them.
#include "CliSandbox.h"
#include "settings/Settings.h"
#include "settings/SettingsIO.h"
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

static const QRegularExpression kDated(QStringLiteral("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\S* "));

// Fixture: each test gets a CliSandbox with a jobs folder holding DWG/a.dwg, b.dwg and c.dwg, a
// stored queue of one drawing outside that folder, a stored user script, and settings that point
// the output script and the CAD executable inside the sandbox.
class JobCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Stops the test at once if the sandbox could not be made, since every later path comes
        // from cli.tempPath.
        ASSERT_TRUE(cli.isValid());
        jobs = cli.tempPath(QStringLiteral("jobs"));
        // mkpath makes both jobs and jobs/DWG in one call.
        ASSERT_TRUE(QDir().mkpath(jobs + QStringLiteral("/DWG")));
        ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("stored"))));
        acad = cli.tempPath(QStringLiteral("acad"));
        // The settings point at this copy, so nothing outside the sandbox is launched.
        ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
        // Leaves only owner read, write and execute, so the copy can be started.
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        scriptPath = cli.tempPath(QStringLiteral("kestrune.scr"));
        // Jobs name these drawings relative to the jobs folder; one test removes b.dwg to get a
        // gone drawing.
        for (const char* name : {"DWG/a.dwg", "DWG/b.dwg", "DWG/c.dwg"})
            writeBytes(jobs + u'/' + QString::fromLatin1(name), "AC1015");
        // The stored queue holds only stored/s.dwg, outside jobs, so a script that mentions s.dwg
        // shows the stored queue leaking into a job run.
        stored = {cli.tempPath(QStringLiteral("stored/s.dwg"))};
        writeBytes(stored.first(), "AC1015");
        writeBytes(cli.files().queue, queueFileBytes(stored));
        // _REGEN marks the stored user script; a job's script must never carry it.
        writeBytes(cli.files().script, "_REGEN\r\n");
        set("Paths", "OutputNorm", scriptPath);
        set("Paths", "AutoCADEXE", acad);
        set("Startup", "VerifyFiles", QStringLiteral("0"));
    }

    // Changes a stored setting through the CLI's own `settings set`, so the store is written the
    // way the program writes it. ASSERT in a void helper only returns from the helper: the failure
    // is reported, but the calling test goes on.
    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"),
                                  QString::fromUtf8(section), QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    /// Every stored setting as text, the queue and the user script files.
    QStringList storedState() const {
        // Catches any message the settings read would otherwise show.
        FakeMessageBoxes boxes;
        Settings settings;
        // A fresh Settings filled from the store, so the snapshot reflects what is on disk and not
        // any value held in memory.
        readAllKeys(cli.store(), boxes, cli.env().host, settings);
        QStringList state;
        // One "name=text" entry per key from 0 to kKeyCount - 1, so a changed key shows up in a
        // list comparison.
        for (int k = 0; k < kKeyCount; ++k)
            state << nameOf(Key(k)) + u'=' + settings.storeText(Key(k));
        // Queue and script are compared as hex, so line ends and encodings count byte for byte.
        state << QString::fromUtf8(readBytes(cli.files().queue).toHex())
              << QString::fromUtf8(readBytes(cli.files().script).toHex());
        return state;
    }

    // Each name gets its own folder; the tests hand it to the launched program through
    // KESTRUNE_FAKE_ACAD_RECORD and then read script.scr and the done marker from it.
    QString record(const QString& name) const { return cli.tempPath(QStringLiteral("record-") + name); }

    CliSandbox cli;
    QString jobs;
    QString acad;
    QString scriptPath;
    QStringList stored;
};

TEST_F(JobCliTest, SaveWritesTheStoredStateAndShowReadsItBack) {
    set("Startup", "SAVEAS", QStringLiteral("1"));
    set("Startup", "SaveAsType", QStringLiteral("2018"));
    set("Startup", "DebugComments", QStringLiteral("0"));
    // One queued drawing lies under the job file's folder and one outside it. With --relative the
    // first is written as DWG/a.dwg, while stored/s.dwg keeps its absolute path.
    writeBytes(cli.files().queue, queueFileBytes({jobs + QStringLiteral("/DWG/a.dwg"), stored.first()}));
    const QString file = jobs + QStringLiteral("/night.kjob");
    // --sessions 2 shows up as "run: sessions 2"; with no run option the output further down shows
    // "run: window".
    const CliRun saved = cli.run({QStringLiteral("job"), QStringLiteral("save"), file, QStringLiteral("--relative"),
                                  QStringLiteral("--sessions"), QStringLiteral("2")});
    ASSERT_EQ(saved.exitCode, 0) << saved.err.constData();
    // Saving to a file prints nothing on standard output.
    EXPECT_TRUE(saved.out.isEmpty());
    // The whole job file: header, the settings just set, multi-line values as "| " lines, the
    // executable, the stored user script and then the drawings.
    const QByteArray expected = "kestrune-job: 1\n"
                                "run: sessions 2\n"
                                "save: saveas\n"
                                "saveas-folder: \n"
                                "console-jobs: 2\n"
                                "console-timeout: 300\n"
                                "saveas-release: 2018\n"
                                "saveas-prefix: \n"
                                "saveas-suffix: \n"
                                "overwrite: yes\n"
                                "debug-comments: no\n"
                                "initialize:\n"
                                "| SDI 1\n"
                                "pre-user-script:\n"
                                "| ZOOM E\n"
                                "| BLIPMODE OFF\n"
                                "post-user-script:\n"
                                "uninitialize:\n"
                                "| SDI 0\n"
                                "cad-executable: " + acad.toUtf8() + "\n"
                                "cad-switches: \n"
                                "script-switch: /b\n"
                                "path-map: \n"
                                "console-executable: \n"
                                "console-arguments: /i \"{drawing}\" /s \"{script}\"\n"
                                "user-script:\n"
                                "| _REGEN\n"
                                "drawing: DWG/a.dwg\n"
                                "drawing: " + stored.first().toUtf8() + "\n";
    EXPECT_EQ(readBytes(file).toStdString(), expected.toStdString());

    // "-" writes to standard output, with the paths as they are.
    const CliRun out = cli.run({QStringLiteral("job"), QStringLiteral("save"), QStringLiteral("-")});
    ASSERT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.out.startsWith("kestrune-job: 1\nrun: window\nsave: saveas\n")) << out.out.constData();
    // Without --relative the drawing under jobs keeps its absolute path.
    EXPECT_TRUE(out.out.endsWith("drawing: " + jobs.toUtf8() + "/DWG/a.dwg\ndrawing: " + stored.first().toUtf8() + "\n"));

    // show prints it as it runs: every path absolute. From standard input too, relative
    // paths taken from the folder the command runs in.
    const QByteArray absolute = QByteArray(expected).replace("drawing: DWG/", "drawing: " + jobs.toUtf8() + "/DWG/");
    const CliRun shown = cli.run({QStringLiteral("job"), QStringLiteral("show"), file});
    EXPECT_EQ(shown.exitCode, 0) << shown.err.constData();
    EXPECT_EQ(shown.out.toStdString(), absolute.toStdString());
    // The job text goes in on standard input and the command runs in jobs, so DWG/a.dwg resolves
    // to the same file as it does when read from the file.
    const CliRun piped = cli.run({QStringLiteral("job"), QStringLiteral("show"), QStringLiteral("-")}, expected, jobs);
    EXPECT_EQ(piped.exitCode, 0) << piped.err.constData();
    EXPECT_EQ(piped.out.toStdString(), absolute.toStdString());

    // Moved away from its drawings, the job names the one that is gone.
    const QString moved = cli.tempPath(QStringLiteral("moved.kjob"));
    // The copy sits at the sandbox root, so DWG/a.dwg now resolves to tempPath("DWG/a.dwg"), which
    // does not exist.
    ASSERT_TRUE(QFile::copy(file, moved));
    const CliRun gone = cli.run({QStringLiteral("job"), QStringLiteral("show"), moved});
    // Status 3, and standard error names the resolved absolute path of the missing drawing.
    EXPECT_EQ(gone.exitCode, 3);
    EXPECT_EQ(gone.err, "kestrune-cli job: gone: " + cli.tempPath(QStringLiteral("DWG/a.dwg")).toUtf8() + "\n");
}

TEST_F(JobCliTest, TwoJobsRunOneAfterAnotherLeaveTheStoreAsItWas) {
    // Snapshot taken before either job runs; it is compared after both.
    const QStringList before = storedState();
    const QString first = jobs + QStringLiteral("/first.kjob");
    const QString second = cli.tempPath(QStringLiteral("second.kjob"));
    // First job: LF line ends, no-save, a two-line user script, and drawings relative to
    // first.kjob's folder (jobs).
    writeBytes(first, "kestrune-job: 1\nrun: window\nsave: no-save\nuser-script:\n| _AUDIT\n| _Y\n"
                      "drawing: DWG/a.dwg\ndrawing: DWG/b.dwg\n");
    // Second job: CR LF line ends and qsave. It lives at the sandbox root, so its drawing is given
    // as an absolute path.
    writeBytes(second, "kestrune-job: 1\r\nsave: qsave\r\ndebug-comments: no\r\nuser-script:\r\n| _PURGE\r\n"
                       "drawing: " + jobs.toUtf8() + "/DWG/c.dwg\r\n");
    // Per job: the record folder name, bytes the recorded script must contain, and bytes it must
    // not. no-save must add no _QSAVE, qsave must follow _PURGE with _QSAVE, and the second job
    // must not pick up the first job's a.dwg.
    struct Run {
        QString job;
        const char* record;
        QByteArray has;
        QByteArray hasNot;
    } runs[] = {
        {first, "first", "\r\n_AUDIT\r\n_Y\r\n", "_QSAVE"},
        {second, "second", "\r\n_PURGE\r\n_QSAVE\r\n", "a.dwg"},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.record);
        // Set before the launch so the started program inherits it; each job records into its own
        // folder.
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record(QString::fromLatin1(run.record)).toLocal8Bit());
        const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--job"), run.job});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        // run prints the path of the script it wrote, which is the OutputNorm path.
        EXPECT_EQ(r.out, (scriptPath + u'\n').toUtf8());
        // The launched program may still be working when run returns, so the test waits for its
        // done marker before reading the script.
        ASSERT_TRUE(waitForFile(record(QString::fromLatin1(run.record)) + QStringLiteral("/done")));
        const QByteArray script = readBytes(record(QString::fromLatin1(run.record)) + QStringLiteral("/script.scr"));
        EXPECT_TRUE(script.contains(run.has)) << script.constData();
        EXPECT_FALSE(script.contains(run.hasNot)) << script.constData();
        EXPECT_FALSE(script.contains("s.dwg")) << "the stored queue is not the job's";
        EXPECT_FALSE(script.contains("_REGEN")) << "the stored user script is not the job's";
    }
    // The relative DWG/b.dwg of the first job reaches the script as an absolute, quoted path
    // ending in CR LF.
    EXPECT_TRUE(readBytes(record(QStringLiteral("first")) + QStringLiteral("/script.scr"))
                    .contains("_OPEN \"" + jobs.toUtf8() + "/DWG/b.dwg\"\r\n"));
    // Two job runs leave every setting, the queue and the user script as they were.
    EXPECT_EQ(storedState(), before);
}

TEST_F(JobCliTest, AGoneDrawingIsListedAndTheRestCompiledWithStatusThree) {
    // b.dwg is gone before the job that lists it is compiled.
    QFile::remove(jobs + QStringLiteral("/DWG/b.dwg"));
    const QByteArray job = "kestrune-job: 1\nsave: no-save\nuser-script:\n| _AUDIT\n"
                           "drawing: DWG/a.dwg\ndrawing: DWG/b.dwg\ndrawing: DWG/c.dwg\n";
    const QString out = cli.tempPath(QStringLiteral("job.scr"));
    // "-" reads the job from standard input, and the working folder jobs anchors its relative
    // drawings.
    const CliRun r = cli.run({QStringLiteral("compile"), QStringLiteral("--job"), QStringLiteral("-"),
                              QStringLiteral("--output"), out},
                             job, jobs);
    // Status 3 means a script was written without some of the drawings.
    EXPECT_EQ(r.exitCode, 3) << r.err.constData();
    EXPECT_EQ(r.out, (out + u'\n').toUtf8());
    // Standard error gives the count and each left-out drawing as an indented absolute path.
    EXPECT_EQ(r.err, "kestrune-cli compile: 1 drawing of the job is gone and left out:\n  " + jobs.toUtf8() +
                         "/DWG/b.dwg\n");
    const QByteArray script = readBytes(out);
    EXPECT_TRUE(script.contains("_OPEN \"" + jobs.toUtf8() + "/DWG/a.dwg\"\r\n"));
    EXPECT_TRUE(script.contains("_OPEN \"" + jobs.toUtf8() + "/DWG/c.dwg\"\r\n"));
    // The gone drawing appears nowhere in the script.
    EXPECT_FALSE(script.contains("b.dwg"));

    // Every drawing gone: nothing is written.
    QFile::remove(out);
    // This job's only drawing is the removed b.dwg.
    const CliRun none = cli.run({QStringLiteral("compile"), QStringLiteral("--job"), QStringLiteral("-"),
                                 QStringLiteral("--output"), out},
                                "kestrune-job: 1\nuser-script:\n| _AUDIT\ndrawing: DWG/b.dwg\n", jobs);
    // Status 1, not 3: with no drawing left there is nothing to compile.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.endsWith("every drawing of the job is gone; nothing was written\n")) << none.err.constData();
    // The file was removed just before, so its absence shows that this compile wrote nothing.
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(JobCliTest, AFaultyJobNamesEveryFaultAndRunsNothing) {
    const QString file = jobs + QStringLiteral("/bad.kjob");
    writeBytes(file, "kestrune-job: 1\nsave: quick\nshutdown: yes\ndrawing: DWG/a.dwg\n");
    // The same faulty job goes through both commands, each expected to refuse it before doing
    // anything.
    for (const char* command : {"run", "compile"}) {
        SCOPED_TRACE(command);
        // A record folder is set, so any launch of the CAD program would leave it behind.
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record(QStringLiteral("bad")).toLocal8Bit());
        const CliRun r = cli.run({QString::fromLatin1(command), QStringLiteral("--job"), file});
        EXPECT_EQ(r.exitCode, 1);
        const QByteArray prefix = "kestrune-cli " + QByteArray(command) + ": " + file.toUtf8() + ": ";
        // `run` dates each line of its standard error; `compile` does not.
        EXPECT_EQ(QString::fromUtf8(r.err).remove(kDated).toUtf8(), prefix + "line 2: 'save' cannot be 'quick' (it takes qsave, no-save, trial or saveas)\n" +
                             prefix + "line 3: unknown key 'shutdown'\nkestrune-cli " + QByteArray(command) +
                             ": nothing was run\n");
        // No script was written at the OutputNorm path.
        EXPECT_FALSE(QFileInfo::exists(scriptPath));
        // No record folder means the CAD program was never started.
        EXPECT_FALSE(QFileInfo::exists(record(QStringLiteral("bad"))));
    }
    // show refuses the same file with status 1 and prints nothing on standard output.
    const CliRun shown = cli.run({QStringLiteral("job"), QStringLiteral("show"), file});
    EXPECT_EQ(shown.exitCode, 1);
    EXPECT_TRUE(shown.out.isEmpty());
    // A job file that does not exist also gives status 1, with a "cannot read" message.
    const CliRun missing = cli.run({QStringLiteral("job"), QStringLiteral("show"), jobs + QStringLiteral("/none.kjob")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.startsWith("kestrune-cli job: cannot read ")) << missing.err.constData();
}

TEST_F(JobCliTest, HelpAndUsageErrors) {
    const CliRun help = cli.run({QStringLiteral("job"), QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    // `job --help` prints usage on standard output with status 0.
    EXPECT_TRUE(help.out.startsWith("Usage: kestrune-cli job save FILE")) << help.out.constData();
    // Each argument list is rejected as a usage error: no action, an unknown action, show without
    // a file, show with --relative, save with --sessions 1, save with both --console and
    // --sessions, and run --job with --console.
    const QList<QStringList> usage = {
        {QStringLiteral("job")},
        {QStringLiteral("job"), QStringLiteral("load"), QStringLiteral("x")},
        {QStringLiteral("job"), QStringLiteral("show")},
        {QStringLiteral("job"), QStringLiteral("show"), QStringLiteral("x"), QStringLiteral("--relative")},
        {QStringLiteral("job"), QStringLiteral("save"), QStringLiteral("x"), QStringLiteral("--sessions"), QStringLiteral("1")},
        {QStringLiteral("job"), QStringLiteral("save"), QStringLiteral("x"), QStringLiteral("--console"),
         QStringLiteral("--sessions"), QStringLiteral("2")},
        {QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("x"), QStringLiteral("--console")},
    };
    for (const QStringList& args : usage) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun r = cli.run(args);
        // Usage errors end with 2, apart from 1 for faults and 3 for gone drawings, and standard
        // error points to the help.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains("Try 'kestrune-cli ")) << r.err.constData();
    }
}

} // namespace
