// `run --job FILE` of a job whose run is `console`: the job's drawings, user script and console
// settings run through the stand-in console program, the stored queue, script and settings are
// neither used nor changed, and `runs resume` goes on with the job, not with the store.
#include "ConsoleCliFixture.h"

#include <algorithm>
#include <csignal>
#include <map>
#include <QDirIterator>
#include <QRegularExpression>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Runs `run --job` against a store that points elsewhere. SetUp queues stored.dwg and names a
// console program that does not exist, so any use of the stored queue or program would show up as
// a start of stored.dwg or as a failed run.
class ConsoleJobCliTest : public ConsoleCliFixture {
  protected:
    void SetUp() override {
        ConsoleCliFixture::SetUp();
        jobs = cli.tempPath(QStringLiteral("jobs"));
        // The jobs name their drawings as DWG/name, and the tests expect these to be the files
        // under jobs/DWG that dwg() returns.
        ASSERT_TRUE(QDir().mkpath(jobs + QStringLiteral("/DWG")));
        // The store names a queue and a console program the job must not run.
        queue({QStringLiteral("stored.dwg")});
        set("Console", "ConsoleEXE", cli.tempPath(QStringLiteral("no such console")));
    }

    /// A console job over `names` in jobs/DWG, its console program the stand-in.
    QByteArray job(const QStringList& names, const QByteArray& more = {}) const {
        QByteArray text = "kestrune-job: 1\nrun: console\nsave: no-save\nconsole-executable: " + console.toUtf8() +
                          "\n" + more + "user-script:\n| _PURGE\n| ; job $FILENAME$\n";
        // Drawing lines follow the user script, so the block of "| " lines has ended before them.
        for (const QString& name : names)
            text += "drawing: DWG/" + name.toUtf8() + "\n";
        return text;
    }
    QString dwg(const QString& name) const { return jobs + QStringLiteral("/DWG/") + name; }

    /// Every file of the store, and the queue, user script and script name files.
    std::map<QString, QByteArray> storeFiles() const {
        std::map<QString, QByteArray> files;
        // Hidden is included so the store's dot files are compared too. Keying by path lets the
        // final comparison catch added or removed files as well as changed bytes.
        QDirIterator it(cli.configFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            files[path] = readBytes(path);
        }
        // The queue, script and script name files are read by path as well; where one already lies
        // in the config folder, the map keeps a single entry for it.
        for (const QString& path : {cli.files().queue, cli.files().script, cli.files().scriptName})
            files[path] = readBytes(path);
        return files;
    }

    QString jobs;
};

TEST_F(ConsoleJobCliTest, RunsTheJobsDrawingsAndLeavesTheStoreByteForByte) {
    for (const char* name : {"a.dwg", "b.dwg"})
        writeBytes(dwg(QString::fromLatin1(name)), "AC1015");
    const QString file = jobs + QStringLiteral("/night.kjob");
    writeBytes(file, job({QStringLiteral("a.dwg"), QStringLiteral("b.dwg")}, "console-timeout: 60\n"));
    const std::map<QString, QByteArray> before = storeFiles();
    // Guards the final comparison: if the snapshot held none of the store's own files, an
    // unchanged map would prove nothing.
    ASSERT_TRUE(std::any_of(before.begin(), before.end(),
                            [this](const auto& file) { return file.first.startsWith(cli.configFolder()); }))
        << "the store's files were not found";

    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--job"), file});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData() << r.out.constData();
    // The kept job below shows two console jobs at once, so the two drawings may start in either
    // order.
    EXPECT_EQ(sortedStarts(), (QStringList{dwg(QStringLiteral("a.dwg")), dwg(QStringLiteral("b.dwg"))}));
    // The script is the job's user script alone, with CRLF line ends and $FILENAME$ replaced by
    // "a". Nothing of the store's _AUDIT script appears, and it ends without the _QSAVE line a
    // stored run adds.
    EXPECT_EQ(readBytes(record + QStringLiteral("/a.dwg.scr")), QByteArray("_PURGE\r\n; job a\r\n"));
    EXPECT_EQ(readBytes(record + QStringLiteral("/b.dwg.scr")), QByteArray("_PURGE\r\n; job b\r\n"));
    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = runFolder(runFolders().first());
    // endsWith is used because the earlier output lines report each drawing with its time.
    EXPECT_TRUE(r.out.endsWith("2 drawings: 2 done, 0 failed, 0 timed out, 0 cancelled, 0 not started; report: " +
                               folder.toUtf8() + "/report.csv\n"))
        << r.out.constData();
    // Compared byte for byte, including the queue and script files the job never read.
    EXPECT_TRUE(storeFiles() == before) << "the job's run changed the store";

    // The run keeps what it ran on, every entry written, for a resume.
    const QByteArray kept = "kestrune-job: 1\n"
                            "run: console\n"
                            "save: no-save\n"
                            "saveas-folder: \n"
                            "console-jobs: 2\n"
                            "console-timeout: 60\n"
                            "saveas-release: Don't Change\n"
                            "saveas-prefix: \n"
                            "saveas-suffix: \n"
                            "overwrite: yes\n"
                            "debug-comments: yes\n"
                            "initialize:\n"
                            "| SDI 1\n"
                            "pre-user-script:\n"
                            "post-user-script:\n"
                            "uninitialize:\n"
                            "| SDI 0\n"
                            "cad-executable: \n"
                            "cad-switches: \n"
                            "script-switch: /b\n"
                            "path-map: \n"
                            "console-executable: " + console.toUtf8() + "\n"
                            "console-arguments: /i \"{drawing}\" /s \"{script}\"\n"
                            "user-script:\n"
                            "| _PURGE\n"
                            "| ; job $FILENAME$\n"
                            "drawing: " + dwg(QStringLiteral("a.dwg")).toUtf8() + "\n"
                            "drawing: " + dwg(QStringLiteral("b.dwg")).toUtf8() + "\n";
    // Defaults are filled in and the drawings made absolute, so the kept file alone describes the
    // run. Comparing std::string prints both texts on a failure.
    EXPECT_EQ(readBytes(folder + QStringLiteral("/job.kjob")).toStdString(), kept.toStdString());
}

TEST_F(ConsoleJobCliTest, GoneDrawingsAreListedAndTheRestRunWithStatusThree) {
    writeBytes(dwg(QStringLiteral("a.dwg")), "AC1015");
    writeBytes(dwg(QStringLiteral("c.dwg")), "AC1015");
    const QByteArray text = job({QStringLiteral("a.dwg"), QStringLiteral("b.dwg"), QStringLiteral("c.dwg")});
    // Strips a leading timestamp from any line of standard error ((?m) makes ^ match at every line
    // start), so the message can be compared from its first word.
    static const QRegularExpression dated(QStringLiteral("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\S* "));
    const QByteArray goneText =
        "kestrune-cli run: 1 drawing of the job is gone and left out:\n  " + dwg(QStringLiteral("b.dwg")).toUtf8() + "\n";

    // The job comes on standard input ("-") with jobs as the working folder, so its relative DWG/
    // names resolve there. b.dwg was never written.
    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("-")}, text, jobs);
    // Status 3: the run went ahead, but not every drawing of the job ran.
    EXPECT_EQ(r.exitCode, 3) << r.err.constData();
    EXPECT_TRUE(QString::fromUtf8(r.err).remove(dated).toUtf8().startsWith(goneText)) << r.err.constData();
    EXPECT_EQ(sortedStarts(), (QStringList{dwg(QStringLiteral("a.dwg")), dwg(QStringLiteral("c.dwg"))}));

    // Printed commands leave it out the same way.
    const CliRun printed = cli.run(
        {QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("-"), QStringLiteral("--print-commands")}, text,
        jobs);
    EXPECT_EQ(printed.exitCode, 3) << printed.err.constData();
    // One command line per remaining drawing gives two lines, and neither of them names b.dwg.
    EXPECT_EQ(printed.out.count('\n'), 2);
    EXPECT_FALSE(printed.out.contains("b.dwg")) << printed.out.constData();

    // With every drawing gone the run has nothing to do, and it fails with status 1 rather than 3.
    QFile::remove(dwg(QStringLiteral("a.dwg")));
    QFile::remove(dwg(QStringLiteral("c.dwg")));
    const CliRun none = cli.run({QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("-")}, text, jobs);
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_TRUE(none.err.endsWith("every drawing of the job is gone; nothing was run\n")) << none.err.constData();
    // Still only the two starts of the first run, so printing commands started nothing either.
    EXPECT_EQ(starts().size(), 2) << "nothing more was started";
}

TEST_F(ConsoleJobCliTest, ResumeGoesOnWithTheJobNotTheStore) {
    const QStringList names{QStringLiteral("a.dwg"), QStringLiteral("b sleep3000.dwg"), QStringLiteral("c.dwg")};
    for (const QString& name : names)
        writeBytes(dwg(name), "AC1015");
    const QString file = jobs + QStringLiteral("/night.kjob");
    // One job at a time fixes the start order: a, then b.
    writeBytes(file, job(names, "console-jobs: 1\n"));
    QProcess run;
    cli.start(run, {QStringLiteral("run"), QStringLiteral("--job"), file});
    // Two starts mean b has begun; with one job at a time, a ended before it.
    ASSERT_TRUE(waitForStarts(2));
    // The report follows the drawings within a second: a is done in it then, b running.
    QThread::msleep(1500);
    ::kill(pid_t(run.processId()), SIGKILL);
    ASSERT_TRUE(run.waitForFinished(10000));
    ASSERT_EQ(runFolders().size(), 1);
    const QString folder = runFolder(runFolders().first());
    const QByteArray kept = readBytes(folder + QStringLiteral("/job.kjob"));

    // Neither the job file nor the store are what the run ran on any more.
    writeBytes(file, "kestrune-job: 1\nrun: console\nuser-script:\n| _ERASE\n");
    writeBytes(cli.files().script, "_AUDIT\r\n; store $FILENAME$\r\n");
    // No run is named; the test expects resume to pick up the only run folder.
    const CliRun resumed = cli.run({QStringLiteral("runs"), QStringLiteral("resume")});
    EXPECT_EQ(resumed.exitCode, 0) << resumed.err.constData() << resumed.out.constData();
    QStringList started = starts();
    // Four starts: a and b from the first run, then b again and c. a, already done in the report,
    // is not run again.
    ASSERT_EQ(started.size(), 4);
    EXPECT_EQ(started.mid(0, 2), (QStringList{dwg(names.at(0)), dwg(names.at(1))}));
    EXPECT_EQ(started.mid(2), (QStringList{dwg(names.at(1)), dwg(names.at(2))})) << "one at a time, as the job said";
    // c never started: its script is made from the job's user script.
    EXPECT_EQ(readBytes(record + QStringLiteral("/c.dwg.scr")), QByteArray("_PURGE\r\n; job c\r\n"));
    // The resume leaves the kept job as it was.
    EXPECT_EQ(readBytes(folder + QStringLiteral("/job.kjob")), kept);
    EXPECT_TRUE(resumed.out.contains("3 drawings: 3 done, 0 failed")) << resumed.out.constData();

    // A kept job that cannot be read stops a resume before anything starts.
    writeBytes(cli.files().queue, queueFileBytes({dwg(names.at(0))}));
    ASSERT_EQ(cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Console"),
                       QStringLiteral("ConsoleEXE"), console}).exitCode, 0);
    // The report rows are header, a, b, c. Turning b's "done" into "failed" leaves the run a
    // drawing to resume, so the resume goes on to read the kept job.
    const QList<QByteArray> report = readBytes(folder + QStringLiteral("/report.csv")).split('\n');
    QByteArray waiting = report.at(0) + '\n' + report.at(1) + '\n';
    waiting += QByteArray(report.at(2)).replace(",done,", ",failed,") + '\n';
    waiting += report.at(3) + '\n';
    writeBytes(folder + QStringLiteral("/report.csv"), waiting);
    writeBytes(folder + QStringLiteral("/job.kjob"), "kestrune-job: 1\nrun: often\n");
    const CliRun broken = cli.run({QStringLiteral("runs"), QStringLiteral("resume")});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains("job.kjob\" cannot be read: line 2: 'run' cannot be 'often'")) << broken.err.constData();
    // Nothing new started: the count is still the four starts from before.
    EXPECT_EQ(starts().size(), 4);
}

TEST_F(ConsoleJobCliTest, OptionsThatDoNotGoWithTheJobsRunKind) {
    writeBytes(dwg(QStringLiteral("a.dwg")), "AC1015");
    const QByteArray console = job({QStringLiteral("a.dwg")});
    // A window job, used for the options that belong only to console runs.
    const QByteArray window = "kestrune-job: 1\nrun: window\nuser-script:\n| _AUDIT\ndrawing: DWG/a.dwg\n";
    const struct {
        QByteArray job;
        QStringList options;
        const char* err;
    } cases[] = {
        {console, {QStringLiteral("--sessions"), QStringLiteral("2")}, "--sessions does not go with a console job"},
        {console, {QStringLiteral("--track")}, "--track does not go with a console job"},
        {console, {QStringLiteral("--skip-read-only")}, "--skip-read-only does not go with a console job"},
        {window, {QStringLiteral("--jobs"), QStringLiteral("2")}, "--jobs goes with --console or a console job"},
        {window, {QStringLiteral("--print-commands")}, "--print-commands goes with --console or a console job"},
    };
    for (const auto& c : cases) {
        // Labels each failing case with its expected message.
        SCOPED_TRACE(c.err);
        const CliRun r =
            cli.run(QStringList{QStringLiteral("run"), QStringLiteral("--job"), QStringLiteral("-")} + c.options, c.job, jobs);
        // Status 2 is a usage error, given before anything of the job runs.
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.constData();
    }
    EXPECT_TRUE(runFolders().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(record));
}

} // namespace
