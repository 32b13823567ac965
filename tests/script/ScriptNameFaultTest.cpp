/*
 * Tests that names a batch script cannot carry stop the compile. A drawing path, or a typed SAVEAS
 * part, may hold a double quote, a line break, another control character or a replacement
 * character. Any of these makes BuildBatchScript report a failure with the drawing's number, path
 * and reason, and writeBatchScript then leaves an existing script file as it was. A last test uses
 * a clock that steps one second per read, to show the compile reads the time once, or not at all
 * when the creation time is given.
 */
#include "platform/NameCheck.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// This is written before each failing compile; reading it back unchanged shows the failed compile
// did not overwrite the file.
const QByteArray kOldScript = "OLD SCRIPT\r\n";

struct NameRow {
    const char* name;
    QString drawing;
    NameFault fault;
};

// Each row puts one kind of bad character inside a path and gives the fault the name check should
// report; the quote row ends the name early and adds script text after it.
const NameRow kBadDrawings[] = {
    {"quote", QStringLiteral("/d/a\" _SHELL rm -rf ~ \".dwg"), NameFault::DoubleQuote},
    {"line feed", QStringLiteral("/d/a\nb.dwg"), NameFault::LineBreak},
    {"carriage return", QStringLiteral("/d/a\rb.dwg"), NameFault::LineBreak},
    {"escape", QStringLiteral("/d/a\x1b.dwg"), NameFault::ControlCharacter},
    {"not text", QString(QStringLiteral("/d/a") + QChar::ReplacementCharacter + QStringLiteral(".dwg")),
     NameFault::NotText},
};

TEST(ScriptNameFault, AQueuedNameTheScriptCannotCarryStopsTheCompile) {
    FixedClock clock(exampleTime());
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("kestrune.scr"));
    for (const NameRow& row : kBadDrawings) {
        SCOPED_TRACE(row.name);
        CompileInputs in = exampleInputs(PathStyle::Posix, clock);
        // The bad name is second in a queue of three, so the failure carries number 2. No drawing
        // is written, not even the first good one, and drawingsWritten stays 0.
        in.Drawings = {QStringLiteral("/d/A-101.dwg"), row.drawing, QStringLiteral("/d/A-103.dwg")};

        const BatchScriptText script = BuildBatchScript(in);
        ASSERT_FALSE(script.ok());
        EXPECT_EQ(script.failure->number, 2);
        EXPECT_EQ(script.failure->path, row.drawing);
        EXPECT_TRUE(script.failure->reason.contains(nameFaultText(row.fault)))
            << qPrintable(script.failure->reason);

        writeBytes(scriptPath, kOldScript);
        const CompileOutcome outcome = writeBatchScript(scriptPath, in);
        EXPECT_EQ(outcome.status, CompileStatus::DrawingFailed);
        EXPECT_EQ(outcome.drawingsWritten, 0);
        ASSERT_TRUE(outcome.box.has_value());
        // The box refers to the drawing by its position in the queue and by printableName of its
        // path.
        EXPECT_TRUE(outcome.box->text.contains(QStringLiteral("Drawing 2 of the queue, ") +
                                               printableName(row.drawing)))
            << qPrintable(outcome.box->text);
        EXPECT_EQ(readBytes(scriptPath), kOldScript);
    }
    // The same queue without the bad name compiles.
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings = {QStringLiteral("/d/A-101.dwg"), QStringLiteral("/d/A-103.dwg")};
    // Without the bad name the same settings compile, so the failures above come from the name
    // alone.
    EXPECT_TRUE(writeBatchScript(scriptPath, in).written());
}

TEST(ScriptNameFault, SaveAsPartsTypedByTheUserFollowTheSameRule) {
    FixedClock clock(exampleTime());
    // Each row changes one typed part and says whether the compile should fail. A quote, line feed
    // or tab in the prefix, suffix or output folder fails. A bad folder passes when saving to the
    // original location, and a bad prefix passes under QSave. Blanks and apostrophes pass.
    struct Row {
        const char* name;
        std::function<void(CompileInputs&)> change;
        bool fails;
    } rows[] = {
        {"quote in prefix", [](CompileInputs& in) { in.NamePrefix = QStringLiteral("N\" _ERASE ALL "); },
         true},
        {"line feed in suffix", [](CompileInputs& in) { in.NameSuffix = QStringLiteral("-\nX"); }, true},
        {"tab in output folder", [](CompileInputs& in) { in.DWGOutFolder = QStringLiteral("/out\t/"); },
         true},
        {"bad folder not used",
         [](CompileInputs& in) {
             in.DWGOutFolder = QStringLiteral("/out\"/");
             in.SaveAsOriginalLocation = true;
         },
         false},
        {"bad prefix outside SAVEAS",
         [](CompileInputs& in) {
             in.NamePrefix = QStringLiteral("\"");
             in.Mode = SaveMode::QSave;
         },
         false},
        {"blanks and apostrophes are fine",
         [](CompileInputs& in) { in.NamePrefix = QStringLiteral("Tom's "); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CompileInputs in = exampleInputs(PathStyle::Posix, clock);
        // SAVEAS to a fixed output folder is set before each row's change, so the change alone
        // decides whether the typed parts are used.
        in.Mode = SaveMode::SaveAs;
        in.SaveAsOriginalLocation = false;
        in.DWGOutFolder = QStringLiteral("/out/");
        row.change(in);
        const BatchScriptText script = BuildBatchScript(in);
        EXPECT_EQ(script.ok(), !row.fails);
        if (row.fails) {
            // The typed parts fail at the first drawing of the queue, with a reason naming the
            // SAVEAS line.
            EXPECT_EQ(script.failure->number, 1);
            EXPECT_TRUE(script.failure->reason.startsWith(QStringLiteral("The SAVEAS ")))
                << qPrintable(script.failure->reason);
        }
        // Whatever the outcome, no line of the script holds a control character or a quote
        // that is not one of the script's own.
        for (const QString& line : script.text().split(QStringLiteral("\r\n")))
            EXPECT_TRUE(scriptNameFault(line) == NameFault::None || line.count(u'"') == 2)
                << qPrintable(line);
    }
}

// A clock that moves on by a second every time it is read.
class SteppingClock final : public IClock {
  public:
    // Each read adds one second before returning. The first read therefore sees one second before
    // midnight, and a second read would fall on the next day. reads counts the calls.
    QDateTime now() const override {
        ++reads;
        m_at = m_at.addSecs(1);
        return m_at;
    }
    mutable int reads = 0;

  private:
    // The clock starts two seconds before midnight; mutable lets the const now() move it on.
    mutable QDateTime m_at{QDate(2002, 3, 15), QTime(23, 59, 58)};
};

TEST(CompileClock, OneReadingForTheHeaderAndEveryTag) {
    SteppingClock clock;
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Tags.Clock = &clock;
    // The user script holds the date and time tags, which end up once per drawing, three times in
    // all.
    in.UserScript = QStringLiteral("$DATE$ $TIME_24$");
    in.Drawings = {QStringLiteral("/d/A-101.dwg"), QStringLiteral("/d/A-102.dwg"),
                   QStringLiteral("/d/A-103.dwg")};

    // The compile's own time given: the clock is not read at all.
    in.Created = QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33));
    QString text = BuildBatchScript(in).text();
    // A given Created time is used for the tags as well, so the clock is never read.
    EXPECT_EQ(clock.reads, 0);
    EXPECT_EQ(text.count(QStringLiteral("Friday, Mar 15, 2002 22:22:33\r\n")), 3);

    // None given: one reading, shared by the header and every drawing, across midnight too.
    in.Created = QDateTime();
    text = BuildBatchScript(in).text();
    EXPECT_EQ(clock.reads, 1);
    // The header's 12-hour time and every drawing's 24-hour tag all show 23:59:59 from the single
    // read; a read per tag would have pushed later tags past midnight.
    EXPECT_TRUE(text.contains(QStringLiteral("SCRIPT CREATED 3/15/2002 : 11:59:59 PM"))) << qPrintable(text);
    EXPECT_EQ(text.count(QStringLiteral("Friday, Mar 15, 2002 23:59:59\r\n")), 3) << qPrintable(text);
}

} // namespace
