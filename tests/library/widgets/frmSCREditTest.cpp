/*
 * Tests the script editor window on its own and when opened from a started main window. The
 * parameterized cases load text, set a selection with a text cursor and pick a tag from the Combo1
 * drop-down, then compare the editor's text. The frmMain cases use whenModalShown callbacks to act
 * inside the modal editor while the opening click or signal waits. They then check the panel's
 * script, changed mark and name, and the position values in the settings store.
 */
#include "library/widgets/frmSCREdit.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "support/QtPrinters.h"
#include "wizards/widgets/frmLispSelector.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QDir>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros can only return from void
// functions; a missing entry records a failure and gives -1.
int pickRow(QComboBox* combo, const QString& text) {
    const int row = combo->findText(text);
    EXPECT_GE(row, 0) << text.toStdString();
    return row;
}

/// A pick as the list makes it: the entry chosen from the drop-down.
void pick(QWidget* editor, const QString& tag) {
    auto* combo = control<QComboBox>(editor, "Combo1");
    const int row = pickRow(combo, tag);
    // QComboBox emits activated only for user choices, not for setCurrentIndex, so the signal is
    // emitted by hand to run the editor's insert.
    combo->setCurrentIndex(row);
    emit combo->activated(row);
}

QPlainTextEdit* textBox(QWidget* editor) {
    return control<QPlainTextEdit>(editor, "txtSCREdit");
}

// The text to load, the selection from selStart (the anchor) to selEnd (the caret), the tag picked
// and the expected text.
struct InsertCase {
    const char* name;
    const char* before;
    int selStart;
    int selEnd;
    const char* tag;
    const char* after;
};
void PrintTo(const InsertCase& c, std::ostream* os) {
    *os << c.name;
}

class EditorInsertTest : public testing::TestWithParam<InsertCase> {};

TEST_P(EditorInsertTest, PickedTagGoesInAtTheCaretOrOverTheSelection) {
    MemorySettingsStore store;
    Settings settings = Settings::defaults(HostDefaults{});
    frmSCREdit editor(store, settings);
    editor.load(QString::fromLatin1(GetParam().before));
    editor.show();
    QTextCursor cursor = textBox(&editor)->textCursor();
    cursor.setPosition(GetParam().selStart);
    // KeepAnchor leaves the anchor at selStart, so equal positions give a bare caret.
    cursor.setPosition(GetParam().selEnd, QTextCursor::KeepAnchor);
    textBox(&editor)->setTextCursor(cursor);

    pick(&editor, QString::fromLatin1(GetParam().tag));

    EXPECT_EQ(editor.text(), QString::fromLatin1(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorInsertTest,
    testing::Values(InsertCase{"caret inside a word", "ABC", 2, 2, "$DATE$", "AB$DATE$C"},
                    InsertCase{"selection replaced", "ZOOM OLD\r\nQSAVE", 5, 8, "$TAG3$",
                               "ZOOM $TAG3$\r\nQSAVE"},
                    InsertCase{"second line, CR LF kept", "A\r\nB", 2, 2, "$TAG40$", "A\r\n$TAG40$B"},
                    InsertCase{"empty entry inserts nothing", "ABC", 1, 2, "", "ABC"}));

TEST(frmSCREdit, LtDisablesLoadLispOnlyAndTheTagListHoldsFiftyFiveEntries) {
    for (bool lt : {false, true}) {
        MemorySettingsStore store;
        Settings settings = Settings::defaults(HostDefaults{});
        settings.setFlag(Key::LT, lt);
        frmSCREdit editor(store, settings);
        editor.load(QString());
        editor.show();
        // Only Load Lisp follows the flag; the other button and the tag list stay enabled in both
        // passes.
        EXPECT_EQ(control<QPushButton>(&editor, "cmdLoadLisp")->isEnabled(), !lt);
        EXPECT_TRUE(control<QPushButton>(&editor, "cmdSETUPVARS")->isEnabled());
        auto* combo = control<QComboBox>(&editor, "Combo1");
        EXPECT_TRUE(combo->isEnabled());
        // 55 entries, with an empty first one and $TAG40$ as the last.
        EXPECT_EQ(combo->count(), 55);
        EXPECT_EQ(combo->itemText(0), QString());
        EXPECT_EQ(combo->itemText(54), QStringLiteral("$TAG40$"));
    }
}

TEST(frmSCREditFromProgram, OkWithoutTypingMarksTheScriptChangedAndStoresThePosition) {
    MainWindowHarness h;
    // Stored values scale by 15 against pixels in this setup: 1500 and 2250 place the window at
    // (100, 150), and the move to (200, 120) is written back as 3000 and 1800.
    h.put(QStringLiteral("Startup"), QStringLiteral("SCREditLeft"), QStringLiteral("1500"));
    h.put(QStringLiteral("Startup"), QStringLiteral("SCREditTop"), QStringLiteral("2250"));
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    auto* panel = part<ScriptPanel>(w);
    panel->setScriptText(QStringLiteral("ZOOM E\r\nQSAVE"));
    panel->setScriptName(QStringLiteral("tidy"));
    panel->markUnchanged();
    QPoint placed;
    QString shownText;
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            placed = modal->pos();
            shownText = textBox(modal)->toPlainText();
            modal->move(200, 120);
            control<QPushButton>(modal, "cmdSCROk")->click();
        });
        control<QPushButton>(w, "cmdSCREditOpen")->click();
    }
    EXPECT_EQ(placed, QPoint(100, 150));
    // The box holds single line breaks, while the script handed back keeps CR LF.
    EXPECT_EQ(shownText, QStringLiteral("ZOOM E\nQSAVE"));
    EXPECT_EQ(panel->scriptText(), QStringLiteral("ZOOM E\r\nQSAVE"));
    // OK marks the script changed even with no typing, and the name is untouched.
    EXPECT_TRUE(panel->isChanged());
    EXPECT_EQ(panel->scriptName(), QStringLiteral("tidy"));
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("SCREditLeft"), {}),
              QStringLiteral("3000"));
    EXPECT_EQ(h.store.read(QStringLiteral("Startup"), QStringLiteral("SCREditTop"), {}),
              QStringLiteral("1800"));
}

TEST(frmSCREditFromProgram, CancelAfterInsertingLeavesScriptAndPositionAsTheyWere) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    auto* panel = part<ScriptPanel>(w);
    panel->setScriptText(QStringLiteral("ZOOM E"));
    panel->markUnchanged();
    // Startup writes are cleared from the log so that the check below sees only what cancel wrote.
    h.store.clearLog();
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            pick(modal, QStringLiteral("$TAG1$"));
            modal->move(300, 300);
            control<QPushButton>(modal, "cmdSCRCancel")->click();
        });
        emit w->scriptEditorRequested();
    }
    EXPECT_EQ(panel->scriptText(), QStringLiteral("ZOOM E"));
    EXPECT_FALSE(panel->isChanged());
    // Cancel throws away the inserted tag and writes no position.
    EXPECT_TRUE(h.store.writeLog().isEmpty());
    // The next opening starts from the main script again, not from the cancelled edit.
    QString reopened;
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            reopened = textBox(modal)->toPlainText();
            control<QPushButton>(modal, "cmdSCRCancel")->click();
        });
        emit w->scriptEditorRequested();
    }
    EXPECT_EQ(reopened, QStringLiteral("ZOOM E"));
}

TEST(frmSCREditFromProgram, DoubleClickInTheScriptListOpensTheEditor) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    QString opened;
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            opened = modal->objectName();
            control<QPushButton>(modal, "cmdSCRCancel")->click();
        });
        auto* list = control<QListView>(w, "File2");
        ASSERT_TRUE(list);
        // An empty index is enough: the double-click opens the editor without needing a row.
        emit list->doubleClicked(QModelIndex());
    }
    EXPECT_EQ(opened, QStringLiteral("frmSCREdit"));
}

TEST(frmSCREditFromProgram, LoadLispAppendsTheChosenFilesLineWithItsCaseKept) {
    MainWindowHarness h;
    const QString lispDir = QDir(h.dir.path()).filePath(QStringLiteral("My Lisp"));
    ASSERT_TRUE(QDir().mkpath(lispDir));
    writeBytes(QDir(lispDir).filePath(QStringLiteral("plot.LsP")), "(princ)");
    writeBytes(QDir(lispDir).filePath(QStringLiteral("notes.txt")), "x");
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    part<ScriptPanel>(w)->setScriptText(QStringLiteral("ZOOM E"));
    // The selector starts in a folder holding one Lisp file with a mixed-case extension and one
    // text file.
    h.controller->lispSelector()->setDirectory(lispDir);
    QStringList listed;
    bool okBefore = true;
    std::unique_ptr<QTimer> inner;
    {
        auto watch = whenModalShown([&](QWidget* editor) {
            // inner keeps the second watch alive after this callback returns, until the selector
            // is shown from the Load Lisp click.
            inner = whenModalShown([&](QWidget* selector) {
                auto* files = control<QListWidget>(selector, "File1");
                for (int i = 0; i < files->count(); ++i)
                    listed << files->item(i)->text();
                okBefore = control<QPushButton>(selector, "cmdOk")->isEnabled();
                files->setCurrentRow(0);
                emit files->itemClicked(files->item(0));
                control<QPushButton>(selector, "cmdOk")->click();
                // The editor's OK is clicked from a zero-delay timer, so it runs after the
                // selector has closed and control is back in the editor.
                QTimer::singleShot(0, editor,
                                   [editor] { control<QPushButton>(editor, "cmdSCROk")->click(); });
            });
            control<QPushButton>(editor, "cmdLoadLisp")->click();
        });
        emit w->scriptEditorRequested();
    }
    EXPECT_EQ(listed, QStringList{QStringLiteral("plot.LsP")});
    // OK is disabled until a file is picked.
    EXPECT_FALSE(okBefore);
    // The LOAD line, with the full path and its case kept, is appended straight after the existing
    // text with no separator and ends with its own CR LF.
    EXPECT_EQ(part<ScriptPanel>(w)->scriptText(),
              QStringLiteral("ZOOM E(LOAD \"%1/plot.LsP\")\r\n").arg(lispDir));
}

} // namespace
