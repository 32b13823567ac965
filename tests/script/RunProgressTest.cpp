/*
 * Tests how a tracked batch run is recorded and read back. The run list is tab-separated text
 * naming each drawing with its number, its session, its local path and its CAD-side path. Progress
 * files, one per session, hold comma-separated lines from the CAD program, and these are checked
 * against that list. parseRunList and parseProgress each refuse damaged input with a reason,
 * stagesOf folds sound readings into one stage per drawing, drawingsToResume picks what still
 * needs work, and readTrackedRun ties these together over the files of one run folder.
 */
#include "script/RunProgress.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

// Three drawings in two sessions, mapped to a drive the CAD program sees.
RunList exampleList() {
    // The map turns the local prefix /home/ into the drive H:\, so /home/a/1.dwg becomes
    // H:\a\1.dwg with backslashes, as the expected bytes show.
    const CadPathMap map = CadPathMap::parse(QStringLiteral("/home/=H:\\")).map.value();
    // The counts {2, 1} put drawings 1 and 2 in session 1 and drawing 3 in session 2, which gives
    // the session column 1, 1, 2 below.
    return runListOf(QStringLiteral("20261213-223500"),
                     {QStringLiteral("/home/a/1.dwg"), QStringLiteral("/home/a/Plan, 2.dwg"),
                      QStringLiteral("/home/a/3.dwg")},
                     {2, 1}, map);
}

TEST(RunProgress, TheRunListIsWrittenByteForByteAndReadBack) {
    const RunList list = exampleList();
    const QByteArray bytes = runListBytes(list);
    // The layout is a version line, the run id, the session count, then one line per drawing with
    // its number, session, local path and mapped path. Fields are split by tabs and lines end in
    // LF, so the comma in 'Plan, 2.dwg' is plain text here.
    EXPECT_EQ(bytes, QByteArray("kestrune run 1\n"
                                "run\t20261213-223500\n"
                                "sessions\t2\n"
                                "1\t1\t/home/a/1.dwg\tH:\\a\\1.dwg\n"
                                "2\t1\t/home/a/Plan, 2.dwg\tH:\\a\\Plan, 2.dwg\n"
                                "3\t2\t/home/a/3.dwg\tH:\\a\\3.dwg\n"));
    const std::optional<RunList> back = parseRunList(bytes);
    ASSERT_TRUE(back);
    // Writing the parsed list again must give the same bytes, so the round trip loses nothing.
    EXPECT_EQ(runListBytes(*back), bytes);
}

TEST(RunProgress, ADamagedRunListIsRefusedWithItsReason) {
    const QByteArray good = runListBytes(exampleList());
    const struct {
        const char* what;
        QByteArray bytes;
        const char* reason;
    } rows[] = {
        {"cut short", good.chopped(3), "whole line"},
        {"other file", QByteArray("1,opened,x\n"), "no run list"},
        {"number skipped", QByteArray(good).replace("3\t2\t", "4\t2\t"), "line 6"},
        {"session back", QByteArray(good).replace("3\t2\t", "3\t0\t"), "line 6"},
        {"too many sessions", QByteArray(good).replace("sessions\t2", "sessions\t17"), "line 3"},
        {"missing field", QByteArray(good).replace("\tH:\\a\\3.dwg", ""), "line 6"},
        {"not UTF-8", QByteArray(good).replace("Plan", "Pl\xE4n"), "UTF-8"},
    };
    for (const auto& row : rows) {
        QString error;
        EXPECT_FALSE(parseRunList(row.bytes, &error)) << row.what;
        // The reason is matched as a substring, so the wording around it can change without
        // breaking the test.
        EXPECT_TRUE(error.contains(QLatin1String(row.reason))) << row.what << ": " << error.toStdString();
    }
}

// What the CAD program writes: LF or CR LF line ends, commas in the path; a last line without
// its end is the CAD program's write cut off and is left unread, not a fault.
TEST(RunProgress, SoundLinesGiveEachDrawingsStage) {
    const RunList list = exampleList();
    const QByteArray one = "20261213-223500,1,opened,H:\\a\\1.dwg\r\n"
                           "20261213-223500,1,saved,H:\\a\\1.dwg\r\n"
                           "20261213-223500,2,opened,H:\\a\\Plan, 2.dwg\n"
                           "20261213-223500,2,sav";
    // Session 1 is passed, so only drawings 1 and 2 may appear. Three entries come back, and the
    // third keeps the comma inside its path, so the path field runs past further commas to the
    // line end.
    const ProgressReading first = parseProgress(one, list, 1);
    EXPECT_TRUE(first.sound()) << first.faults.join(u'\n').toStdString();
    EXPECT_TRUE(first.tornEnd);
    ASSERT_EQ(first.entries.size(), 3);
    EXPECT_EQ(first.entries.at(2).path, QStringLiteral("H:\\a\\Plan, 2.dwg"));
    const ProgressReading second = parseProgress("20261213-223500,3,opened,H:\\a\\3.dwg\n"
                                                 "20261213-223500,3,done,H:\\a\\3.dwg\n",
                                                 list, 2);
    EXPECT_TRUE(second.sound());
    EXPECT_FALSE(second.tornEnd);
    // Drawing 1 reached saved. Drawing 2 stays opened because its saved line was torn. Drawing 3's
    // 'done' counts as Saved. The summary therefore reads 2 saved, 1 opened, 0 waiting.
    const QList<DrawingStage> stages = stagesOf(list, {first, second});
    EXPECT_EQ(stages, (QList<DrawingStage>{DrawingStage::Saved, DrawingStage::Opened, DrawingStage::Saved}));
    EXPECT_EQ(stageSummary(stages), QStringLiteral("3 drawings: 2 saved, 1 opened, 0 waiting"));
    const auto numbers = [](const QList<RunDrawing>& ds) {
        QList<int> n;
        for (const RunDrawing& d : ds)
            n << d.number;
        return n;
    };
    // With the last flag false, every drawing short of Saved is resumed, which gives 2 and 3. With
    // it true, the opened drawing is left out as well, leaving only the waiting drawing 3.
    EXPECT_EQ(numbers(drawingsToResume(list, {DrawingStage::Saved, DrawingStage::Opened, DrawingStage::Waiting}, false)),
              (QList<int>{2, 3}));
    EXPECT_EQ(numbers(drawingsToResume(list, {DrawingStage::Saved, DrawingStage::Opened, DrawingStage::Waiting}, true)),
              (QList<int>{3}));
    // An empty progress file is sound, so a session that has not started yet is no fault.
    EXPECT_TRUE(parseProgress({}, list, 1).sound());
}

TEST(RunProgress, DamagedOrForeignLinesAreFaultsNotProgress) {
    const RunList list = exampleList();
    const struct {
        const char* what;
        QByteArray line;
        const char* fault;
    } rows[] = {
        {"another run", "20250101-000000,1,opened,H:\\a\\1.dwg\n", "written by the run 20250101-000000"},
        {"number out of range", "20261213-223500,4,opened,H:\\a\\1.dwg\n", "number 4"},
        {"number zero", "20261213-223500,0,opened,H:\\a\\1.dwg\n", "number 0"},
        {"not a number", "20261213-223500,x1,opened,H:\\a\\1.dwg\n", "number x1"},
        {"other session", "20261213-223500,3,opened,H:\\a\\3.dwg\n", "belongs to session 2"},
        {"other path", "20261213-223500,1,opened,H:\\a\\2.dwg\n", "drawing 1 is H:\\a\\1.dwg"},
        {"unknown stage", "20261213-223500,1,closed,H:\\a\\1.dwg\n", "\"closed\" is no stage"},
        {"saved unopened", "20261213-223500,1,saved,H:\\a\\1.dwg\n", "saved before it was opened"},
        {"garbage", "\x01\x02 nothing here\n", "no progress line"},
        {"empty line", "\n", "no progress line"},
    };
    for (const auto& row : rows) {
        const ProgressReading reading = parseProgress(row.line, list, 1);
        ASSERT_EQ(reading.faults.size(), 1) << row.what;
        EXPECT_TRUE(reading.faults.first().startsWith(QStringLiteral("line 1: "))) << row.what;
        EXPECT_TRUE(reading.faults.first().contains(QString::fromUtf8(row.fault)))
            << row.what << ": " << reading.faults.first().toStdString();
        EXPECT_TRUE(reading.entries.isEmpty()) << row.what;
    }
}

TEST(RunProgress, ATrackedRunIsReadFromItsFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path();
    // Without a run list file there is no tracked run at all, so the optional is empty rather than
    // holding a fault.
    EXPECT_FALSE(readTrackedRun(folder)) << "no drawings.txt: a console run, or none";
    auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile f(folder + u'/' + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // With the list and a sound session 1 file, drawing 1 is opened and the other two are waiting.
    write(kRunListFileName, runListBytes(exampleList()));
    write(QStringLiteral("progress-1.txt"), "20261213-223500,1,opened,H:\\a\\1.dwg\n");
    std::optional<TrackedRun> run = readTrackedRun(folder);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->fault.isEmpty()) << run->fault.toStdString();
    EXPECT_EQ(stageSummary(run->stages), QStringLiteral("3 drawings: 0 saved, 1 opened, 2 waiting"));

    // A session 2 file naming drawing 1 makes the fault end with that file's name, the line and
    // the reason, while a run is still returned.
    write(QStringLiteral("progress-2.txt"), "20261213-223500,1,opened,H:\\a\\1.dwg\n");
    run = readTrackedRun(folder);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->fault.endsWith(QStringLiteral("progress-2.txt: line 1: drawing 1 belongs to session 1")))
        << run->fault.toStdString();

    // A run list cut off after a bad run id still yields a run, with a fault naming the run list
    // file.
    write(kRunListFileName, "kestrune run 1\nrun\tx\n");
    run = readTrackedRun(folder);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->fault.contains(QStringLiteral("drawings.txt: it is no run list"))) << run->fault.toStdString();
}

} // namespace
