/*
 * Tests how a batch of drawings is split across several CAD sessions. sessionScriptPath names each
 * session's script, dealIntoSessions sizes the runs, and writeSessionScripts writes one complete
 * script per session. The fixture builds compile inputs with seven drawings and a counter tag, and
 * rebuilds the exact bytes each session file must hold, so a test can compare whole files. The
 * failure tests check that drawings and counters are checked before any file changes. An error
 * must leave every existing session file as it was and name the drawing by its place in the whole
 * queue.
 */
#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// One parameter row: name labels the case in test output through PrintTo, path is the configured
// script path, session the number inserted and expected the full result.
struct SessionPathCase {
    const char* name;
    QString path;
    int session;
    QString expected;
};
void PrintTo(const SessionPathCase& c, std::ostream* os) {
    *os << c.name;
}
class SessionScriptPathTest : public testing::TestWithParam<SessionPathCase> {};

TEST_P(SessionScriptPathTest, PutsTheNumberBeforeTheExtension) {
    const SessionPathCase& c = GetParam();
    EXPECT_EQ(sessionScriptPath(c.path, c.session), c.expected);
}

// The number goes before the last dot of the file name only. A dot in a folder name is ignored, so
// v1.2/script becomes script-2, and a name whose only dot comes first, like .scr, takes the number
// at its end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SessionScriptPathTest,
    testing::Values(SessionPathCase{"Plain", "/acad/support/kestrune.scr", 1, "/acad/support/kestrune-1.scr"},
                    SessionPathCase{"TwoDigits", "/acad/kestrune.scr", 16, "/acad/kestrune-16.scr"},
                    SessionPathCase{"LastDotOnly", "/acad/night.run.scr", 3, "/acad/night.run-3.scr"},
                    SessionPathCase{"DotInFolderOnly", "/acad/v1.2/script", 2, "/acad/v1.2/script-2"},
                    SessionPathCase{"DotFile", "/acad/.scr", 1, "/acad/.scr-1"},
                    SessionPathCase{"CaseKept", "/Acad/KESTRUNE.SCR", 2, "/Acad/KESTRUNE-2.SCR"}));

TEST(DealIntoSessions, CutsTheQueueIntoNearlyEqualRunsInQueueOrder) {
    // Runs differ by at most one and the longer runs come first: 7 into 3 leaves a remainder of
    // one, which goes to the first session, giving 3, 2, 2.
    EXPECT_EQ(dealIntoSessions(7, 3), (QList<int>{3, 2, 2}));
    EXPECT_EQ(dealIntoSessions(6, 3), (QList<int>{2, 2, 2}));
    EXPECT_EQ(dealIntoSessions(17, 16), (QList<int>{2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // Never an empty session: fewer drawings than sessions start fewer CAD programs.
    EXPECT_EQ(dealIntoSessions(2, 3), (QList<int>{1, 1}));
    // An empty queue still yields one session of zero drawings rather than an empty list.
    EXPECT_EQ(dealIntoSessions(0, 3), (QList<int>{0}));
    EXPECT_EQ(dealIntoSessions(5, 1), (QList<int>{5}));
}

class WriteSessionScriptsTest : public testing::Test {
  protected:
    // The example inputs' two drawings are removed after D1 to D7 are appended, so the queue is
    // exactly D1..D7 in order, and the counter runs 10, 15, 20 and so on.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        in = exampleInputs(PathStyle::Posix, clock);
        in.UserScript = QStringLiteral("(setq n $COUNTER$)");
        in.Tags.CounterStart = 10;
        in.Tags.CounterStep = 5;
        for (int n = 1; n <= 7; ++n)
            in.Drawings << QStringLiteral("/dwg/D%1.dwg").arg(n);
        in.Drawings.removeFirst(); // the examples' two drawings go
        in.Drawings.removeFirst();
        path = dir.filePath(QStringLiteral("kestrune.scr"));
    }

    static QStringList drawingLines(int n, int counter) {
        return {QStringLiteral("_OPEN \"/dwg/D%1.dwg\"").arg(n), QStringLiteral("ZOOM E"),
                QStringLiteral("BLIPMODE OFF"), QStringLiteral("(setq n %1)").arg(counter),
                QStringLiteral("_QSAVE")};
    }
    // Rebuilds one session's script: the example header lines and SDI 1, five lines per drawing
    // carrying the counter value that drawing has in the whole queue, then SDI 0, joined with CR
    // LF. Drawing 4, the first of session two, gets 10 + 3 * 5 = 25, not 10.
    static QByteArray expectedScript(int first, int last) {
        QStringList lines{kExampleStarLine, kExampleHeaderLine, kExampleStarLine, QStringLiteral("SDI 1")};
        for (int n = first; n <= last; ++n)
            lines += drawingLines(n, 10 + (n - 1) * 5);
        lines << QStringLiteral("SDI 0");
        return encodeText(crlfLines(lines));
    }
    static QByteArray read(const QString& p) {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    FixedClock clock{exampleTime()};
    CompileInputs in;
    QString path;
};

TEST_F(WriteSessionScriptsTest, SevenDrawingsIntoThreeWholeScriptsWithTheCounterContinuous) {
    ASSERT_EQ(in.Drawings.size(), 7);
    const SessionsOutcome out = writeSessionScripts(path, in, 3);
    ASSERT_TRUE(out.written()) << (out.outcome.box ? out.outcome.box->text.toStdString() : "");
    const QStringList expectedPaths{dir.filePath("kestrune-1.scr"), dir.filePath("kestrune-2.scr"),
                                    dir.filePath("kestrune-3.scr")};
    EXPECT_EQ(out.paths, expectedPaths);
    EXPECT_EQ(out.outcome.drawingsWritten, 7);
    EXPECT_EQ(read(expectedPaths[0]), expectedScript(1, 3));
    EXPECT_EQ(read(expectedPaths[1]), expectedScript(4, 5));
    EXPECT_EQ(read(expectedPaths[2]), expectedScript(6, 7));
    EXPECT_FALSE(QFile::exists(path)) << "the configured script is not one of the sessions";

    // Every drawing exactly once, in queue order across the sessions.
    static const QRegularExpression open(QStringLiteral("^_OPEN \"(.*)\"\r$"),
                                         QRegularExpression::MultilineOption);
    QStringList opened;
    for (const QString& p : expectedPaths)
        for (auto it = open.globalMatch(decodeText(read(p))); it.hasNext();)
            opened << it.next().captured(1);
    EXPECT_EQ(opened, in.Drawings);
}

// Session one holds only drawings 1 to 3, which are fine, yet its old file must also stay, so the
// whole queue has to be checked before any file is touched.
TEST_F(WriteSessionScriptsTest, ABadDrawingLateInTheQueueLeavesEveryScriptAsItWas) {
    for (int k = 1; k <= 3; ++k) {
        QFile f(sessionScriptPath(path, k));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old\r\n");
    }
    // Index 5 is drawing 6, the first of session three; the quote inside its path makes compiling
    // it fail.
    in.Drawings[5] = QStringLiteral("/dwg/D\"6.dwg");
    const SessionsOutcome out = writeSessionScripts(path, in, 3);
    ASSERT_FALSE(out.written());
    EXPECT_EQ(out.outcome.status, CompileStatus::DrawingFailed);
    EXPECT_TRUE(out.paths.isEmpty());
    ASSERT_TRUE(out.outcome.box);
    // Named by its place in the whole queue, not in its session.
    EXPECT_TRUE(out.outcome.box->text.contains(QStringLiteral("Drawing 6 of the queue")))
        << out.outcome.box->text.toStdString();
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(read(sessionScriptPath(path, k)), QByteArray("old\r\n")) << k;
}

TEST_F(WriteSessionScriptsTest, ACounterLeavingItsRangeIsFoundInTheLaterSession) {
    // Drawing n gets 32761 + (n - 1), so the eighth is the first past 32767. Eight drawings dealt
    // 3, 3, 2 put it in session three, after two sessions that compile cleanly.
    in.Tags.CounterStart = 32761;
    in.Tags.CounterStep = 1;
    // Drawing 7 would get 32767, still fine; an eighth gets 32768.
    in.Drawings << QStringLiteral("/dwg/D8.dwg");
    const SessionsOutcome out = writeSessionScripts(path, in, 3);
    ASSERT_FALSE(out.written());
    ASSERT_TRUE(out.outcome.box);
    EXPECT_TRUE(out.outcome.box->text.contains(QStringLiteral("Drawing 8 of the queue")))
        << out.outcome.box->text.toStdString();
}

// A script path in a folder that does not exist gives FolderMissing, asks for the options window
// and creates no file at all in the parent folder.
TEST_F(WriteSessionScriptsTest, AMissingFolderWritesNothing) {
    const SessionsOutcome out = writeSessionScripts(dir.filePath("gone/kestrune.scr"), in, 3);
    EXPECT_EQ(out.outcome.status, CompileStatus::FolderMissing);
    EXPECT_TRUE(out.outcome.openOptionsWindow);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
