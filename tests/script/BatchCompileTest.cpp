/*
 * Covers writing the batch script: writeBatchScript builds the script from CompileInputs and
 * writes it to a path, returning a CompileOutcome with a status, the count of drawings written, an
 * optional message box and whether the options window should open. The tests require that any
 * failure, whether opening, filling a drawing, encoding or writing, leaves the previous script's
 * bytes unchanged and no other file in the folder. compileInputsFromSettings turns stored Settings
 * into inputs, and scrOutputPath picks the script path. reportCompileOutcome shows the outcome,
 * and the totals helpers update the counters after a run. A fixed clock keeps every build of the
 * same inputs byte-identical, so a written file can be compared with BuildBatchScript's bytes.
 */
#include "script/BatchCompile.h"

#include "settings/Settings.h"
#include "platform/TextFile.h"
#include "ScriptTestSupport.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace kestrune;
using namespace kestrune::test;
using namespace kestrune::compiletexts;

namespace {

// Written before most runs; finding these bytes unchanged afterwards proves a failed write left
// the previous script in place.
const QByteArray kOldScript = "; the previous batch script\r\n_QSAVE\r\n";

// Each test gets its own temporary folder; clock is declared before inputs and handed to
// exampleInputs in SetUp, so the inputs build with the same fixed time.
class BatchCompileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        scriptPath = dir.filePath(QStringLiteral("kestrune.scr"));
        inputs = exampleInputs(PathStyle::Posix, clock);
    }
    // Hidden files are listed too, so a leftover hidden temporary file would fail the single-name
    // checks.
    QStringList filesInDir() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QString scriptPath;
    FixedClock clock{exampleTime()};
    CompileInputs inputs;
};

TEST_F(BatchCompileTest, WritesTheBuiltScriptOverThePreviousOne) {
    writeBytes(scriptPath, kOldScript);
    const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
    ASSERT_TRUE(outcome.written());
    // Two drawings are expected from the example inputs.
    EXPECT_EQ(outcome.drawingsWritten, 2);
    EXPECT_EQ(outcome.path, scriptPath);
    EXPECT_FALSE(outcome.box.has_value());
    EXPECT_EQ(readBytes(scriptPath), BuildBatchScript(inputs).bytes);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kestrune.scr")}); // no temporary file left behind
}

// The defaults with debug comments off, the same tags, two drawings and an audit script build the
// same bytes as the example inputs, tying those inputs to what the stored settings produce.
TEST_F(BatchCompileTest, ExampleOneFromTheStoredSettings) {
    Settings s = Settings::defaults(HostDefaults{});
    s.setFlag(Key::DebugComments, false);
    TagContext tags = inputs.Tags;
    const CompileInputs fromSettings =
        compileInputsFromSettings(s, {QStringLiteral("/DWG/A-101.dwg"), QStringLiteral("/DWG/A-102.dwg")},
                                  QStringLiteral("_AUDIT\r\n_Y"), tags, exampleTime());
    EXPECT_EQ(fromSettings.VersionText, QStringLiteral("6.0 Build 101"));
    EXPECT_EQ(BuildBatchScript(fromSettings).bytes, BuildBatchScript(inputs).bytes);
}

// With both SAVEAS and TrialRun set the mode is SaveAs; an original-location value of 0 means
// false; DebugComments is not set here and is expected on.
TEST_F(BatchCompileTest, SettingsPickTheSaveAsFields) {
    Settings s = Settings::defaults(HostDefaults{});
    s.setFlag(Key::SAVEAS, true);
    s.setFlag(Key::TrialRun, true);
    s.setNumber(Key::SaveAsOriginalLocation, 0);
    s.setText(Key::DWGOutFolder, QStringLiteral("/OUT/"));
    s.setText(Key::SaveAsType, QStringLiteral("R14"));
    s.setText(Key::NamePrefix, QStringLiteral("NEW-"));
    s.setFlag(Key::OverWriteFiles, false);
    s.setFlag(Key::R14, true);
    const CompileInputs in = compileInputsFromSettings(s, {}, {}, inputs.Tags, exampleTime());
    EXPECT_EQ(in.Mode, SaveMode::SaveAs);
    EXPECT_FALSE(in.SaveAsOriginalLocation);
    EXPECT_EQ(in.DWGOutFolder, QStringLiteral("/OUT/"));
    EXPECT_EQ(in.SaveAsType, QStringLiteral("R14"));
    EXPECT_EQ(in.NamePrefix, QStringLiteral("NEW-"));
    EXPECT_FALSE(in.OverWriteFiles);
    EXPECT_TRUE(in.R14Compatible);
    EXPECT_TRUE(in.DebugComments);
}

// The normal path is chosen under the defaults; turning OutputToDefaultPath off switches to the
// alternate one.
TEST(ScriptOutputPath, NormalOrAlternate) {
    Settings s = Settings::defaults(HostDefaults{});
    s.setText(Key::OutputNorm, QStringLiteral("/a/kestrune.scr"));
    s.setText(Key::OutputAlt, QStringLiteral("/b/kestrune.scr"));
    EXPECT_EQ(scrOutputPath(s), QStringLiteral("/a/kestrune.scr"));
    s.setFlag(Key::OutputToDefaultPath, false);
    EXPECT_EQ(scrOutputPath(s), QStringLiteral("/b/kestrune.scr"));
}

// path prepares the folder and returns the path to write; the remaining fields are the expected
// status, box title, box text and whether the options window opens.
struct OpenFailureCase {
    const char* name;
    std::function<QString(const QTemporaryDir&)> path; // makes the situation, returns the script path
    CompileStatus status;
    QString title;
    QString text;
    bool opensOptions;
};

// Lets GoogleTest print a case by its name instead of its raw bytes.
void PrintTo(const OpenFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class OpenFailureTest : public ::testing::TestWithParam<OpenFailureCase> {};

// Every case starts with an existing script in a fresh folder; the outcome must carry an OK-only
// box without icon and zero drawings written, and the folder must still hold only that script,
// unchanged.
TEST_P(OpenFailureTest, ReportsAndLeavesEveryFileAlone) {
    const OpenFailureCase& c = GetParam();
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("kestrune.scr"));
    writeBytes(existing, kOldScript);
    const QString path = c.path(dir);

    FixedClock clock(exampleTime());
    const CompileOutcome outcome = writeBatchScript(path, exampleInputs(PathStyle::Posix, clock));
    EXPECT_EQ(outcome.status, c.status);
    ASSERT_TRUE(outcome.box.has_value());
    EXPECT_EQ(outcome.box->title, c.title);
    EXPECT_EQ(outcome.box->text, c.text);
    EXPECT_EQ(outcome.box->icon, MsgIcon::None);
    EXPECT_EQ(outcome.box->buttons, MsgButtons::Ok);
    EXPECT_EQ(outcome.openOptionsWindow, c.opensOptions);
    EXPECT_EQ(outcome.drawingsWritten, 0);
    EXPECT_EQ(readBytes(existing), kOldScript);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kestrune.scr")});
}

INSTANTIATE_TEST_SUITE_P(
    Open, OpenFailureTest,
    ::testing::Values(
        OpenFailureCase{
            "ReadOnlyScript",
            [](const QTemporaryDir& d) {
                const QString p = d.filePath(QStringLiteral("kestrune.scr"));
                // The existing script is made read-only for its owner and group before its path is
                // returned.
                QFile::setPermissions(p, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
                return p;
            },
            CompileStatus::ReadOnly, QStringLiteral("Kestrune Alert"),
            QStringLiteral("The Output SCRipt file is Read-Only.\rPlease wait for AutoCAD to finish using "
                           "the Script,\rbefore you try overwriting it with anoth another."),
            false},
        OpenFailureCase{
            "FolderMissing",
            [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("SUPPORT/kestrune.scr")); },
            CompileStatus::FolderMissing, QStringLiteral("Kestrune Setup Alert"),
            QStringLiteral("Kestrune script output path not found, please confirm this location.\r\n"
                           "(Please use AutoCAD SUPPORT directory)"),
            true},
        OpenFailureCase{
            "FolderIsAFile",
            [](const QTemporaryDir& d) { return d.filePath(QStringLiteral("kestrune.scr/kestrune.scr")); },
            CompileStatus::FolderMissing, QStringLiteral("Kestrune Setup Alert"),
            QStringLiteral("Kestrune script output path not found, please confirm this location.\r\n"
                           "(Please use AutoCAD SUPPORT directory)"),
            true},
        OpenFailureCase{"EmptyPath", [](const QTemporaryDir&) { return QString(); }, CompileStatus::BadPath,
                        QStringLiteral("Kestrune Alert"),
                        QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r"),
                        true},
        OpenFailureCase{"PathNamesAFolder", [](const QTemporaryDir& d) { return d.path(); },
                        CompileStatus::BadPath, QStringLiteral("Kestrune Alert"),
                        QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r"),
                        true},
        OpenFailureCase{"PathEndsWithASeparator", [](const QTemporaryDir& d) { return d.path() + u'/'; },
                        CompileStatus::BadPath, QStringLiteral("Kestrune Alert"),
                        QStringLiteral("Please confirm your Kestrune Script Location (path and filename).\r"),
                        true}),
    [](const ::testing::TestParamInfo<OpenFailureCase>& info) { return std::string(info.param.name); });

// The mended fault: a drawing that cannot be written no longer leaves half a script behind.
TEST_F(BatchCompileTest, DrawingFailureKeepsThePreviousScriptAndNamesTheDrawing) {
    writeBytes(scriptPath, kOldScript);
    // "three" is not a whole number, so the first drawing's $SHEET$ tag cannot be filled and
    // nothing is written.
    inputs.UserScript = QStringLiteral("_AUDIT $SHEET$");
    inputs.Tags.SheetChars = QStringLiteral("three");
    const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
    EXPECT_EQ(outcome.status, CompileStatus::DrawingFailed);
    EXPECT_FALSE(outcome.openOptionsWindow);
    ASSERT_TRUE(outcome.box.has_value());
    EXPECT_EQ(outcome.box->title, QStringLiteral("Kestrune Alert"));
    EXPECT_EQ(
        outcome.box->text,
        QStringLiteral("The batch script was not written.\r\nDrawing 1 of the queue, /DWG/A-101.dwg:\r\n"
                       "The $SHEET$ tag cannot be filled: its number of characters \"three\" is not a whole "
                       "number.\r\nThe previous batch script, if any, was left as it was."));
    EXPECT_EQ(readBytes(scriptPath), kOldScript);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kestrune.scr")});
}

TEST_F(BatchCompileTest, FailureWhileWritingKeepsThePreviousScript) {
    writeBytes(scriptPath, kOldScript);
    AtomicWriteHooks interrupt;
    // A hook returning false before the replacing step makes the write fail there.
    interrupt.beforeReplace = [](const QString&) { return false; };
    const CompileOutcome outcome = writeBatchScript(scriptPath, inputs, &interrupt);
    EXPECT_EQ(outcome.status, CompileStatus::WriteFailed);
    ASSERT_TRUE(outcome.box.has_value());
    EXPECT_EQ(outcome.box->title, QStringLiteral("Kestrune Alert"));
    EXPECT_TRUE(outcome.box->text.startsWith(QStringLiteral("Kestrune could not write the batch script\r\n") +
                                             scriptPath));
    // Every failure text closes with the same sentence that the previous script was kept.
    EXPECT_TRUE(outcome.box->text.endsWith(kPreviousKept));
    EXPECT_EQ(readBytes(scriptPath), kOldScript);
}

// The script reaches the disk while it is built: megabytes of a long queue are in the
// temporary file when the fault comes, and still the previous script stays and nothing is left.
TEST_F(BatchCompileTest, AFaultAfterMegabytesWereWrittenKeepsThePreviousScript) {
    QStringList longQueue;
    for (int i = 0; i < 60000; ++i)
        longQueue.append(QStringLiteral("/archive/P-%1/A-%2.dwg").arg(i / 500).arg(i, 6, 10, QLatin1Char('0')));
    inputs.UserScript = QStringLiteral("_AUDIT $SHEET$\r\n_Y");
    // A valid width, so each of the 60000 drawings fills its tag.
    inputs.Tags.SheetChars = QStringLiteral("3");

    struct Fault {
        const char* name;
        std::function<void()> arrange;
        std::function<void()> undo;
        CompileStatus status;
        const char* textPart;
    };
    rlimit before{};
    // The current file size limit is kept so the second fault can restore it.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    const Fault faults[] = {
        {"a drawing late in the queue", [&] { inputs.Drawings = longQueue + QStringList{QStringLiteral("a.dwg")}; },
         [] {}, CompileStatus::DrawingFailed, "Drawing 60001 of the queue, a.dwg"},
        // The process may write no file beyond 1 MiB: the disk refuses the rest, as a full one would.
        {"the disk refusing the rest",
         [&] {
             inputs.Drawings = longQueue;
             // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
             // the process.
             std::signal(SIGXFSZ, SIG_IGN);
             rlimit small = before;
             // 1 << 20 is 1 MiB; the built script is more than 2 MiB (checked below), so the write
             // must fail partway through.
             small.rlim_cur = 1 << 20;
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
         },
         [&] {
             ::setrlimit(RLIMIT_FSIZE, &before);
             std::signal(SIGXFSZ, SIG_DFL);
         },
         CompileStatus::WriteFailed, "Kestrune could not write the batch script"},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        writeBytes(scriptPath, kOldScript);
        fault.arrange();
        const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
        // Undone right after the write, so the checks and later writes in this test run without
        // the limit.
        fault.undo();
        EXPECT_EQ(outcome.status, fault.status);
        ASSERT_TRUE(outcome.box.has_value());
        EXPECT_TRUE(outcome.box->text.contains(QString::fromUtf8(fault.textPart))) << qPrintable(outcome.box->text);
        EXPECT_TRUE(outcome.box->text.endsWith(kPreviousKept)) << qPrintable(outcome.box->text);
        EXPECT_EQ(readBytes(scriptPath), kOldScript);
        EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kestrune.scr")});
    }
    // And the same queue without a fault is written whole, as the in-memory build makes it.
    inputs.Drawings = longQueue;
    ASSERT_TRUE(writeBatchScript(scriptPath, inputs).written());
    const QByteArray built = BuildBatchScript(inputs).bytes;
    // 2 << 20 is 2 MiB, proving the queue is large enough that the 1 MiB limit above cut the write
    // short.
    EXPECT_GT(built.size(), 2 << 20);
    EXPECT_EQ(readBytes(scriptPath), built);
}

// A folder that takes no new files while the script itself may be written: the script is
// rewritten in place, as an ordinary open would.
TEST_F(BatchCompileTest, FolderWithoutNewFilesRewritesTheScriptInPlace) {
    writeBytes(scriptPath, kOldScript);
    // Read and execute only: the folder refuses new files while the script keeps its own write
    // permission.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const UnprivilegedRun run = runUnprivileged({dir.path()}, [&] {
        const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
        // Records whether the folder really refused new files in the run, so the summary proves
        // the in-place path was the one taken.
        const bool takesNewFiles = ::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0;
        return QByteArray(outcome.written() ? "written" : "not written") +
               (outcome.box ? ", box: " + outcome.box->text.toUtf8() : QByteArray(", no box")) +
               (takesNewFiles ? ", new files taken" : ", new files refused");
    });
    // Write permission is given back so the temporary folder can be removed.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    // The whole summary is compared as one string: written, no box, and new files refused.
    EXPECT_EQ(run.saw(), QStringLiteral("written, no box, new files refused"));
    EXPECT_EQ(readBytes(scriptPath), BuildBatchScript(inputs).bytes);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kestrune.scr")});
}

TEST(CompileReport, OptionsWindowOpensBeforeTheBox) {
    FakeMessageBoxes boxes;
    CompileOutcome outcome;
    outcome.status = CompileStatus::FolderMissing;
    outcome.openOptionsWindow = true;
    outcome.box = MessageBoxRequest{kSetupAlertTitle, kFolderMissing, MsgIcon::None, MsgButtons::Ok, {}};
    qsizetype boxesWhenOpened = -1;
    // The opener counts the boxes shown so far; 0 means it ran before the box was shown.
    reportCompileOutcome(outcome, boxes, [&] { boxesWhenOpened = boxes.shown().size(); });
    EXPECT_EQ(boxesWhenOpened, 0);
    EXPECT_EQ(boxes.titles(), QStringList{kSetupAlertTitle});

    boxes.clear();
    // A default outcome counts as written: no box, and the opener must not be called.
    reportCompileOutcome(CompileOutcome{}, boxes, [] { FAIL() << "a written script opens nothing"; });
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(Totals, CaptionAndStoredCounter) {
    struct Row {
        const char* caption;
        qint64 drawings;
        const char* after;
    } rows[] = {{"0", 2, "2"}, {"40", 0, "40"}, {"abc", 3, "3"}, {"32767", 1, "32768"}, {"", 5, "5"}};
    for (const Row& row : rows)
        EXPECT_EQ(totalsCaptionAfter(QString::fromUtf8(row.caption), row.drawings),
                  QString::fromUtf8(row.after))
            << row.caption;
    EXPECT_EQ(counterAfter(5, 2), 7);
    // The stored counter stops at 32767: 32766 + 1 reaches it, and 32767 + 1 stays there.
    EXPECT_EQ(counterAfter(32766, 1), 32767);
    EXPECT_EQ(counterAfter(32767, 1), 32767); // the save keeps the value it had
    EXPECT_TRUE(countsTowardTotals(SaveMode::QSave));
    EXPECT_TRUE(countsTowardTotals(SaveMode::NoSave));
    EXPECT_TRUE(countsTowardTotals(SaveMode::SaveAs));
    // Every save mode but Trial adds to the totals.
    EXPECT_FALSE(countsTowardTotals(SaveMode::Trial));
}

} // namespace

// The script is built as UTF-8 and written in the encoding of the setting, byte for byte.
TEST_F(BatchCompileTest, WritesTheScriptInTheChosenEncoding) {
    // Text outside ASCII, so the encodings give different bytes.
    inputs.UserScript = QStringLiteral("_-TEXT 0,0 2.5 0 Café €5");
    const QByteArray utf8 = BuildBatchScript(inputs).bytes;
    // Checks the built bytes hold the text in its UTF-8 form before the cases compare encodings.
    ASSERT_TRUE(utf8.contains("Caf\xC3\xA9 \xE2\x82\xAC" "5"));
    struct Case {
        ScriptEncoding encoding;
        QByteArray expected;
    };
    QByteArray cp1252 = utf8;
    // The Windows-1252 expectation is the UTF-8 build with only that span swapped for its
    // single-byte form; all else is ASCII and identical.
    cp1252.replace("Caf\xC3\xA9 \xE2\x82\xAC" "5", "Caf\xE9 \x80" "5");
    const Case cases[] = {
        {ScriptEncoding::Utf8, utf8},
        {ScriptEncoding::Utf8Bom, "\xEF\xBB\xBF" + utf8},
        {ScriptEncoding::Windows1252, cp1252},
    };
    for (const Case& c : cases) {
        inputs.Encoding = c.encoding;
        const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
        ASSERT_TRUE(outcome.written()) << scriptEncodingName(c.encoding).toStdString();
        EXPECT_EQ(readBytes(scriptPath), c.expected) << scriptEncodingName(c.encoding).toStdString();
    }
}

TEST_F(BatchCompileTest, ACharacterTheEncodingCannotHoldKeepsThePreviousScript) {
    writeBytes(scriptPath, kOldScript);
    // Omega has no place in Windows-1252.
    inputs.UserScript = QStringLiteral("_-TEXT 0,0 2.5 0 Ω");
    inputs.Encoding = ScriptEncoding::Windows1252;
    const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
    // Failing to encode a character is reported with the DrawingFailed status; the text names the
    // encoding, its setting, the line, and the character with its code point.
    EXPECT_EQ(outcome.status, CompileStatus::DrawingFailed);
    ASSERT_TRUE(outcome.box.has_value());
    EXPECT_TRUE(outcome.box->text.startsWith(
        QStringLiteral("The batch script was not written: it is to be written as Windows-1252 (Startup "
                       "Encoding).\r\nLine ")));
    EXPECT_TRUE(outcome.box->text.contains(QStringLiteral("\"Ω\" (U+03A9)")));
    EXPECT_TRUE(outcome.box->text.endsWith(kPreviousKept));
    EXPECT_EQ(readBytes(scriptPath), kOldScript);
    EXPECT_EQ(filesInDir(), QStringList{QStringLiteral("kestrune.scr")});
}

// The default Encoding text "UTF-8" maps to Utf8, and the lower-case "windows-1252" maps to
// Windows1252.
TEST_F(BatchCompileTest, TheEncodingComesFromTheStartupSetting) {
    Settings s = Settings::defaults(HostDefaults{});
    EXPECT_EQ(s.text(Key::Encoding), QStringLiteral("UTF-8"));
    EXPECT_EQ(compileInputsFromSettings(s, {}, {}, inputs.Tags, exampleTime()).Encoding, ScriptEncoding::Utf8);
    s.setText(Key::Encoding, QStringLiteral("windows-1252"));
    EXPECT_EQ(compileInputsFromSettings(s, {}, {}, inputs.Tags, exampleTime()).Encoding,
              ScriptEncoding::Windows1252);
}
