/*
 * Checks the progress lines that BuildBatchScript adds when CompileInputs carries a progress file
 * and a run tag. After each drawing's open line and save line it adds a LISP expression that
 * appends tag,number,stage,path to the file. The first test compares a whole two-drawing script
 * byte for byte, with a path map turning /home/ into H:\. The second checks the stage word for
 * each save mode, that dropping the progress lines gives back the plain script, and that an
 * unreachable progress file fails the compile. The third checks that writeSessionScripts gives
 * each session script its own numbered progress file.
 */
#include "script/BatchCompile.h"
#include "script/BatchScript.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The whole script of two drawings with progress on and a path map in effect: each drawing
// reports after its open line and after its save line, paths as the CAD program sees them.
TEST(ProgressLines, TwoMappedDrawingsReportOpenAndSaveByteForByte) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings = {QStringLiteral("/home/cad/A-101.dwg"), QStringLiteral("/home/cad/Plan, A&B.dwg")};
    in.PathMap = CadPathMap::parse(QStringLiteral("/home/=H:\\")).map.value();
    in.Progress = {QStringLiteral("/home/cad/.kes/runs/20021215-222233/progress.txt"),
                   QStringLiteral("20021215-222233")};
    // Inside the LISP string, each backslash of the mapped path is doubled, and the whole file
    // name is quoted.
    const QString file = QStringLiteral("\"H:\\\\cad\\\\.kes\\\\runs\\\\20021215-222233\\\\progress.txt\"");
    // head and tail wrap each entry. The expression opens the file for appending, writes one line
    // and closes it, and does nothing when the open fails.
    const QString head = QStringLiteral("((lambda (/ f) (if (setq f (open ") + file +
                         QStringLiteral(" \"a\")) (progn (write-line \"20021215-222233,");
    const QString tail = QStringLiteral("\" f) (close f)))))");
    const BatchScriptText out = BuildBatchScript(in);
    ASSERT_TRUE(out.ok());
    // Expected lines: the header and SDI 1, then for each drawing its open line with single
    // backslashes, an opened entry with doubled ones, the commands, the save and a saved entry,
    // ending with SDI 0. Entry numbers count drawings from 1.
    const QByteArray expected = crlfLines({
        kExampleStarLine,
        kExampleHeaderLine,
        kExampleStarLine,
        QStringLiteral("SDI 1"),
        QStringLiteral("_OPEN \"H:\\cad\\A-101.dwg\""),
        head + QStringLiteral("1,opened,H:\\\\cad\\\\A-101.dwg") + tail,
        QStringLiteral("ZOOM E"),
        QStringLiteral("BLIPMODE OFF"),
        QStringLiteral("_AUDIT"),
        QStringLiteral("_Y"),
        QStringLiteral("_QSAVE"),
        head + QStringLiteral("1,saved,H:\\\\cad\\\\A-101.dwg") + tail,
        QStringLiteral("_OPEN \"H:\\cad\\Plan, A&B.dwg\""),
        head + QStringLiteral("2,opened,H:\\\\cad\\\\Plan, A&B.dwg") + tail,
        QStringLiteral("ZOOM E"),
        QStringLiteral("BLIPMODE OFF"),
        QStringLiteral("_AUDIT"),
        QStringLiteral("_Y"),
        QStringLiteral("_QSAVE"),
        head + QStringLiteral("2,saved,H:\\\\cad\\\\Plan, A&B.dwg") + tail,
        QStringLiteral("SDI 0"),
    }).toUtf8();
    EXPECT_EQ(out.bytes, expected);
}

// Modes that do not save report "done"; progress off adds nothing; a progress file the map
// cannot reach stops the compile at the first drawing.
TEST(ProgressLines, StageWordFollowsTheModeAndAnUnmappedFileStops) {
    FixedClock clock(exampleTime());
    const struct {
        SaveMode mode;
        const char* last;
    } rows[] = {{SaveMode::QSave, "saved"}, {SaveMode::SaveAs, "saved"}, {SaveMode::NoSave, "done"}, {SaveMode::Trial, "done"}};
    for (const auto& row : rows) {
        CompileInputs in = exampleInputs(PathStyle::Posix, clock);
        in.Mode = row.mode;
        const QString plain = BuildBatchScript(in).text();
        in.Progress = {QStringLiteral("/runs/r/progress.txt"), QStringLiteral("r")};
        const QString text = BuildBatchScript(in).text();
        // Four lines means one after the open and one after the save for each of the example's two
        // drawings.
        EXPECT_EQ(text.count(QStringLiteral("(write-line")), 4);
        EXPECT_TRUE(text.contains(QStringLiteral("\"r,2,%1,/DWG/A-102.dwg\"").arg(QLatin1String(row.last))))
            << int(row.mode);
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Removing every progress line must leave exactly the plain script, so progress only adds
        // lines and changes none.
        lines.removeIf([](const QString& l) { return l.startsWith(QStringLiteral("((lambda (/ f)")); });
        EXPECT_EQ(lines.join(QStringLiteral("\r\n")), plain) << int(row.mode);
    }
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings = {QStringLiteral("/home/cad/A-101.dwg")};
    in.PathMap = CadPathMap::parse(QStringLiteral("/home/=H:\\")).map.value();
    // /var/ lies outside the /home/ mapping, so the progress file has no mapped path and drawing 1
    // fails with that reason.
    in.Progress = {QStringLiteral("/var/runs/r/progress.txt"), QStringLiteral("r")};
    const BatchScriptText out = BuildBatchScript(in);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure->number, 1);
    EXPECT_TRUE(out.failure->reason.startsWith(QStringLiteral("The progress file cannot be written: ")));
}

// Sessions: each script reports to its own file, the numbers counting on across them.
TEST(ProgressLines, EachSessionWritesItsOwnProgressFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings = {QStringLiteral("/d/1.dwg"), QStringLiteral("/d/2.dwg"), QStringLiteral("/d/3.dwg")};
    in.Progress = {dir.path() + QStringLiteral("/progress.txt"), QStringLiteral("r")};
    // With 2 as the third argument, three drawings give two scripts: two drawings in the first and
    // one in the second.
    const SessionsOutcome out = writeSessionScripts(dir.path() + QStringLiteral("/k.scr"), in, 2);
    ASSERT_TRUE(out.written());
    ASSERT_EQ(out.paths.size(), 2);
    const struct {
        int session;
        QStringList entries;
    } rows[] = {{1, {"r,1,opened,/d/1.dwg", "r,1,saved,/d/1.dwg", "r,2,opened,/d/2.dwg", "r,2,saved,/d/2.dwg"}},
                {2, {"r,3,opened,/d/3.dwg", "r,3,saved,/d/3.dwg"}}};
    for (const auto& row : rows) {
        QFile script(out.paths.at(row.session - 1));
        ASSERT_TRUE(script.open(QIODevice::ReadOnly));
        // Each session's progress file gets its number before .txt, while the entry numbers go on
        // from 1 to 3 across the sessions.
        const QString progress = dir.path() + QStringLiteral("/progress-%1.txt").arg(row.session);
        QStringList found;
        for (const QString& line : QString::fromUtf8(script.readAll()).split(QStringLiteral("\r\n")))
            if (line.startsWith(QStringLiteral("((lambda"))) {
                EXPECT_TRUE(line.contains(u'"' + progress + u'"')) << line.toStdString();
                // Splitting at quote characters, section 5 is the entry text; sections 1 and 3 are
                // the file name and the mode a.
                found << line.section(u'"', 5, 5);
            }
        EXPECT_EQ(found, row.entries) << row.session;
    }
}

} // namespace
