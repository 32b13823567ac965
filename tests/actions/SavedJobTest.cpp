// The `.kjob` file: what is written byte for byte, that it reads back to the same job, that
// relative paths start at the job's folder, and that every unknown key or value is named.

#include "actions/SavedJob.h"
#include "platform/CadPathMap.h"
#include "script/BatchCompile.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Every read in these tests starts from these default settings, so any entry a file leaves out
// keeps its default value.
Settings base() {
    return Settings::defaults(HostDefaults{});
}

// The values are picked to show how they are written: the leading space of " new-" survives after
// "saveas-prefix: ", and the blank and indented lines of the post user script become "|" and "|
// PURGE A".
SavedJob sampleJob() {
    SavedJob job;
    job.settings = base();
    job.kind = JobRunKind::Sessions;
    job.settings.setNumber(Key::Sessions, 3);
    job.settings.setFlag(Key::SAVEAS, true);
    job.settings.setText(Key::SaveAsType, QStringLiteral("2013"));
    job.settings.setNumber(Key::SaveAsOriginalLocation, 0);
    job.settings.setText(Key::DWGOutFolder, QStringLiteral("/srv/jobs/out/"));
    job.settings.setText(Key::NamePrefix, QStringLiteral(" new-"));
    job.settings.setFlag(Key::DebugComments, false);
    // "REGEN\r\n\r\n  PURGE A\r\n" splits into REGEN, an empty line, "  PURGE A" and a last empty
    // line after the final CRLF, which gives the four "|" lines in kSampleBytes.
    job.settings.setText(Key::PostUserScript, QStringLiteral("REGEN\r\n\r\n  PURGE A\r\n"));
    job.settings.setText(Key::AutoCADEXE, QStringLiteral("/usr/bin/wine"));
    job.settings.setText(Key::Switches, QStringLiteral("\"C:\\Program Files\\acad.exe\" /nologo"));
    job.settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    job.userScript = QStringLiteral("(setq a \"Ünïcode\")\r\n ZOOM E\r\n");
    // The first two drawings lie below /srv/jobs and are written relative to it; /elsewhere/d.dwg
    // is not below it and stays absolute.
    job.drawings = {QStringLiteral("/srv/jobs/a.dwg"), QStringLiteral("/srv/jobs/sub/b c.dwg"),
                    QStringLiteral("/elsewhere/d.dwg")};
    return job;
}

// The exact bytes of sampleJob() written against /srv/jobs: the header comes first and the
// drawings last, and entries sampleJob does not set (console jobs, time-out, initialize, pre-user
// script and others) carry the defaults of base(). DWGOutFolder /srv/jobs/out/ is written as
// "out/".
const char* const kSampleBytes = "kestrune-job: 1\n"
                                 "run: sessions 3\n"
                                 "save: saveas\n"
                                 "saveas-folder: out/\n"
                                 "console-jobs: 2\n"
                                 "console-timeout: 300\n"
                                 "saveas-release: 2013\n"
                                 "saveas-prefix:  new-\n"
                                 "saveas-suffix: \n"
                                 "overwrite: yes\n"
                                 "debug-comments: no\n"
                                 "initialize:\n"
                                 "| SDI 1\n"
                                 "pre-user-script:\n"
                                 "| ZOOM E\n"
                                 "| BLIPMODE OFF\n"
                                 "post-user-script:\n"
                                 "| REGEN\n"
                                 "|\n"
                                 "|   PURGE A\n"
                                 "|\n"
                                 "uninitialize:\n"
                                 "| SDI 0\n"
                                 "cad-executable: /usr/bin/wine\n"
                                 "cad-switches: \"C:\\Program Files\\acad.exe\" /nologo\n"
                                 "script-switch: /b\n"
                                 "path-map: /=Z:\\\n"
                                 "console-executable: \n"
                                 "console-arguments: /i \"{drawing}\" /s \"{script}\"\n"
                                 "user-script:\n"
                                 "| (setq a \"\xC3\x9Cn\xC3\xAF" "code\")\n"
                                 "|  ZOOM E\n"
                                 "|\n"
                                 "drawing: a.dwg\n"
                                 "drawing: sub/b c.dwg\n"
                                 "drawing: /elsewhere/d.dwg\n";

// Settings are compared key by key through storeText, so a setting that changes in a round trip
// shows up under its own name from nameOf.
void expectSameJob(const SavedJob& a, const SavedJob& b) {
    EXPECT_EQ(a.kind, b.kind);
    EXPECT_EQ(a.cadProfile, b.cadProfile);
    EXPECT_EQ(a.userScript, b.userScript);
    EXPECT_EQ(a.drawings, b.drawings);
    for (int k = 0; k < kKeyCount; ++k)
        EXPECT_EQ(a.settings.storeText(Key(k)), b.settings.storeText(Key(k))) << nameOf(Key(k)).toStdString();
}

// The written bytes must match kSampleBytes in full, and reading them back against the same folder
// must give a job equal to sampleJob() in every setting, the run kind, the profile, the script and
// the drawings.
TEST(SavedJob, WritesEveryEntryRelativeBelowTheJobFolderAndReadsBackTheSameJob) {
    const SavedJob job = sampleJob();
    const QByteArray bytes = jobBytes(job, QStringLiteral("/srv/jobs"));
    EXPECT_EQ(bytes, QByteArray(kSampleBytes));

    const JobRead read = readJob(bytes, base(), QStringLiteral("/srv/jobs"));
    ASSERT_TRUE(read.ok()) << read.problems.join(u'\n').toStdString();
    expectSameJob(read.job, job);
    // Moved with its drawings, the job finds them in the new place.
    const JobRead moved = readJob(bytes, base(), QStringLiteral("/mnt/copy"));
    ASSERT_TRUE(moved.ok());
    EXPECT_EQ(moved.job.drawings, (QStringList{QStringLiteral("/mnt/copy/a.dwg"), QStringLiteral("/mnt/copy/sub/b c.dwg"),
                                               QStringLiteral("/elsewhere/d.dwg")}));
    EXPECT_EQ(moved.job.settings.text(Key::DWGOutFolder), QStringLiteral("/mnt/copy/out/"));
}

// With no folder given, nothing is made relative; and although the scripts hold CRLF, the file has
// no carriage return, so lines are written with LF only.
TEST(SavedJob, WrittenWithoutAFolderKeepsEveryPathAsItIs) {
    const QByteArray bytes = jobBytes(sampleJob());
    EXPECT_TRUE(bytes.contains("\ndrawing: /srv/jobs/a.dwg\n"));
    EXPECT_TRUE(bytes.contains("\nsaveas-folder: /srv/jobs/out/\n"));
    EXPECT_FALSE(bytes.contains('\r'));
}

TEST(SavedJob, CrLfLinesCommentsAndBlankLinesReadAsTheLfFile) {
    // The prepended comment already ends in "\r\n", so the first replace turns it into "\r\r\n";
    // the second replace brings that back to "\r\n", leaving every line with one CRLF.
    QByteArray crlf = "# made by hand\r\n\r\n" + QByteArray(kSampleBytes);
    crlf.replace("\n", "\r\n");
    crlf.replace("\r\r\n", "\r\n");
    const JobRead read = readJob(crlf, base(), QStringLiteral("/srv/jobs"));
    ASSERT_TRUE(read.ok()) << read.problems.join(u'\n').toStdString();
    expectSameJob(read.job, readJob(kSampleBytes, base(), QStringLiteral("/srv/jobs")).job);
}

// The file gives only the header, save mode and one drawing, so the executable and the four
// sessions come from start, not from defaults.
TEST(SavedJob, EntriesNotGivenKeepTheSettingsItStartedFrom) {
    Settings start = base();
    start.setText(Key::AutoCADEXE, QStringLiteral("/opt/cad/bin/cad"));
    start.setNumber(Key::Sessions, 4);
    const JobRead read = readJob("kestrune-job: 1\nsave: no-save\ndrawing: /x/a.dwg\n", start, QStringLiteral("/"));
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.job.settings.text(Key::AutoCADEXE), QStringLiteral("/opt/cad/bin/cad"));
    EXPECT_EQ(saveModeOf(read.job.settings), SaveMode::NoSave);
    // Without a run line it runs as the settings deal: four sessions.
    EXPECT_EQ(read.job.kind, JobRunKind::Sessions);
    EXPECT_EQ(runKindText(read.job), QStringLiteral("sessions 4"));
    EXPECT_EQ(read.job.userScript, QString());
    // "run: window" is one CAD program even when the settings deal into sessions.
    const JobRead window = readJob("kestrune-job: 1\nrun: window\n", start, QStringLiteral("/"));
    EXPECT_EQ(window.job.settings.number(Key::Sessions), 1);
    // A console time-out of 0 is read as a value, and "cad:" sets the job's CAD profile.
    const JobRead console = readJob("kestrune-job: 1\nrun: console\nconsole-timeout: 0\ncad: AutoCAD 2018\n",
                                    start, QStringLiteral("/"));
    ASSERT_TRUE(console.ok());
    EXPECT_EQ(console.job.kind, JobRunKind::Console);
    EXPECT_EQ(console.job.settings.number(Key::ConsoleTimeout), 0);
    EXPECT_EQ(console.job.cadProfile, QStringLiteral("AutoCAD 2018"));
}

// problems holds the full list expected from readJob, in order, so a missing or an extra problem
// fails the case.
struct BadJobCase {
    const char* name;
    const char* body; ///< after the header line
    QStringList problems;
};

TEST(SavedJob, EveryUnknownKeyOrValueIsNamedWithItsLine) {
    const BadJobCase cases[] = {
        {"unknown key", "save: qsave\ncolour: red\n", {QStringLiteral("line 3: unknown key 'colour'")}},
        {"two faults, both named", "save: quick\nrun: sessions 1\n",
         {QStringLiteral("line 2: 'save' cannot be 'quick' (it takes qsave, no-save, trial or saveas)"),
          QStringLiteral("line 3: 'run' cannot be 'sessions 1' (it takes 'sessions N' with N from 2 to 16)")}},
        {"run word", "run: later\n", {QStringLiteral("line 2: 'run' cannot be 'later' (it takes window, sessions N or console)")}},
        {"yes or no", "overwrite: true\n", {QStringLiteral("line 2: 'overwrite' cannot be 'true' (it takes yes or no)")}},
        {"number range", "console-jobs: 65\n",
         {QStringLiteral("line 2: 'console-jobs' cannot be '65' (it takes a whole number from 1 to 64)")}},
        {"number text", "console-timeout: 3e2\n",
         {QStringLiteral("line 2: 'console-timeout' cannot be '3e2' (it takes a whole number from 0 to 32767)")}},
        {"release", "saveas-release: 2025\n",
         {QStringLiteral("line 2: 'saveas-release' cannot be '2025' (it takes Don't Change, R14, 2000, 2004, "
                         "2007, 2010, 2013, 2018, R12, R13)")}},
        {"script switch", "script-switch: /s\n",
         {QStringLiteral("line 2: 'script-switch' cannot be '/s' (it takes /b, -b)")}},
        {"key twice", "save: qsave\nsave: trial\n", {QStringLiteral("line 3: 'save' is given twice")}},
        {"lines after a one-line key", "save: qsave\n| more\n",
         {QStringLiteral("line 3: a '|' line belongs after a key that takes several lines")}},
        {"bar without space", "user-script:\n|ZOOM\n",
         {QStringLiteral("line 3: a '|' line holds '| ' and the text, or '|' alone")}},
        {"user script inline", "user-script: ZOOM E\n",
         {QStringLiteral("line 2: 'user-script' takes its lines after it, each as '| text'")}},
        {"not key value", "ZOOM E\n", {QStringLiteral("line 2: 'ZOOM E' is not 'key: value'")}},
        {"empty drawing", "drawing: \n", {QStringLiteral("line 2: 'drawing' needs a path")}},
        {"carriage return inside", "drawing: a.dwg\r\r\nuser-script:\n| A\rB\n",
         {QStringLiteral("line 2: a line holds a carriage return that does not end it"),
          QStringLiteral("line 4: a line holds a carriage return that does not end it")}},
        {"bad path map", "path-map: /=Q\n",
         {QStringLiteral("line 2: 'path-map': ") + CadPathMap::parse(QStringLiteral("/=Q")).error}},
    };
    for (const BadJobCase& c : cases) {
        const JobRead read =
            readJob(QByteArray("kestrune-job: 1\n") + c.body, base(), QStringLiteral("/srv/jobs"));
        EXPECT_EQ(read.problems, c.problems) << c.name;
    }
}

// Each of these yields a single problem and no job: a wrong first line, an unknown format number,
// an empty file (with no line number), and a 0xFF byte, which can never occur in UTF-8.
TEST(SavedJob, AFileThatIsNoJobIsRefusedWhole) {
    const std::pair<QByteArray, QString> cases[] = {
        {"save: qsave\n", QStringLiteral("line 1: the file does not start with 'kestrune-job: 1'")},
        {"kestrune-job: 2\n", QStringLiteral("line 1: job format '2' is not one this program reads (1)")},
        {"", QStringLiteral("the file does not start with 'kestrune-job: 1'")},
        {"kestrune-job: 1\ndrawing: \xFF.dwg\n", QStringLiteral("the file is not UTF-8 text")},
    };
    for (const auto& [bytes, problem] : cases)
        EXPECT_EQ(readJob(bytes, base(), QStringLiteral("/")).problems, QStringList{problem}) << bytes.toStdString();
}

// Reading does not check the drawings exist, so read.ok() holds; goneDrawings then lists, in queue
// order, each drawing that is not a file, which includes folder.dwg since it is a folder.
TEST(SavedJob, GoneDrawingsAreTheQueuedPathsWithoutAFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeBytes(dir.filePath(QStringLiteral("here.dwg")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.dwg")));
    const JobRead read = readJob("kestrune-job: 1\ndrawing: here.dwg\ndrawing: gone.dwg\ndrawing: folder.dwg\n",
                                 base(), dir.path());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(goneDrawings(read.job),
              (QStringList{dir.filePath(QStringLiteral("gone.dwg")), dir.filePath(QStringLiteral("folder.dwg"))}));
}

} // namespace
