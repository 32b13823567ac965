/*
 * Tests drive the title-block wizard window through its named child controls. A harness supplies
 * services, a temporary directory and a message-box stub whose answers are queued before each
 * click. The fixture opens a window with a fixed English preview locale, fills rows by object name
 * and captures the script sent out through userScriptCreated. Cases cover the four-tab layout, the
 * script and working-file formats, refusal on No, and saving, listing, loading and deleting
 * templates. They also cover tag previews, fields outliving the window, clearing, and opening the
 * wizard from the main window's menu action.
 */
#include "wizards/widgets/frmTBWiz.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace kestrune;
using namespace kestrune::test;

namespace {

const QString kSep = QStringLiteral(";-------------");

// Joins with CRLF and adds no trailing break, so an expected script ends on its last line exactly
// as the wizard's output must.
QString crlf(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

class frmTBWizTest : public testing::Test {
  protected:
    // Settings start from defaults so tag texts are the same in every test; a test may change them
    // before open() or before a refresh.
    frmTBWizTest() : settings(Settings::defaults(HostDefaults{})) {}

    // The fixed US English locale makes date previews comparable to one literal string, and the
    // window is shown so visibility checks mean something.
    std::unique_ptr<frmTBWiz> open() {
        auto w = std::make_unique<frmTBWiz>(h.services, settings);
        w->setPreviewLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        w->show();
        return w;
    }
    // This is the expected first script line, built per test because the harness directory path
    // differs each time.
    QString loadLine() const { return QStringLiteral("(LOAD \"%1/LISP/TB_WIZ1.LSP\")").arg(h.dir.path()); }
    // Rows are addressed as Text1_i and Combo1_i for i from 0 to 39; the value goes in as edit
    // text, so values outside the pick list can be typed.
    static void setRow(QWidget* w, int i, const QString& name, const QString& value) {
        control<QLineEdit>(w, ("Text1_" + QByteArray::number(i)).constData())->setText(name);
        control<QComboBox>(w, ("Combo1_" + QByteArray::number(i)).constData())->setEditText(value);
    }
    static QComboBox* selector(QWidget* w) { return control<QComboBox>(w, "cmbTBWSelector"); }
    // Queues Yes so the confirmation asked on Command1 lets the script through, expects exactly
    // one emitted script, and returns an empty string if none came.
    QString created(frmTBWiz& w) {
        QStringList handed;
        QObject::connect(&w, &WizardWindow::userScriptCreated, [&](const QString& s) { handed << s; });
        h.boxes.queueAnswer(MsgAnswer::Yes);
        control<QPushButton>(&w, "Command1")->click();
        EXPECT_EQ(handed.size(), 1);
        return handed.value(0);
    }

    MainWindowHarness h;
    Settings settings;
};

// Every field different, a few empty, so a shifted or dropped line shows.
TitleBlockSet sampleSet() {
    // Names stay empty at rows 3, 10, 17, 24, 31 and 38 (i % 7 == 3), and values at rows 1, 6, 11,
    // …, 36 (i % 5 == 1); row 31 is fully empty and row 0 holds "ATTR0" with "v0 $TAG1$".
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE A1");
    for (int i = 0; i < TitleBlockSet::kRows; ++i) {
        if (i % 7 != 3)
            set.names[std::size_t(i)] = QStringLiteral("ATTR%1").arg(i);
        if (i % 5 != 1)
            set.values[std::size_t(i)] = QStringLiteral("v%1 $TAG%2$").arg(i).arg(i + 1);
    }
    return set;
}

// Combo1_i must sit on tab i / 10, so Combo1_23 is on tab 2, and each combo carries a 55-entry
// pick list with nothing chosen.
TEST_F(frmTBWizTest, FortyRowsOnFourTabsWithTheTagPickList) {
    auto w = open();
    auto* tabs = control<QTabWidget>(w.get(), "SSTab1");
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tags 1-10"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("Tags 31-40"));
    for (int i = 0; i < 40; ++i) {
        auto* combo = control<QComboBox>(w.get(), ("Combo1_" + QByteArray::number(i)).constData());
        ASSERT_NE(combo, nullptr) << i;
        EXPECT_EQ(tabs->indexOf(combo->parentWidget()), i / 10) << i;
        EXPECT_EQ(combo->count(), 55);
        EXPECT_TRUE(combo->currentText().isEmpty());
    }
    EXPECT_EQ(w->windowTitle(), QStringLiteral(" Title-Block Update Wizard"));
    EXPECT_TRUE(control<QPushButton>(w.get(), "Command1")->isDefault());
    EXPECT_EQ(control<QPushButton>(w.get(), "Command1")->text(), QStringLiteral("&Create Script"));
    EXPECT_FALSE(control<QPushButton>(w.get(), "cmdSaveTBW")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(w.get(), "cmdDeleteTBW")->isEnabled());
}

// Only named rows become chunks of TB_WIZ1, block name, attribute name and value. Chunks are split
// by separator lines, and REGEN plus a final separator close the script: 1 LOAD + 1 separator + 5
// + 4 + REGEN + separator = 13 lines.
TEST_F(frmTBWizTest, CreateScriptWritesTheThirteenLinesAndTheWorkingFile) {
    auto w = open();
    control<QLineEdit>(w.get(), "tbBlockName")->setText(QStringLiteral("TITLE"));
    setRow(w.get(), 0, QStringLiteral("DATE"), QStringLiteral("$DATE$"));
    setRow(w.get(), 5, QStringLiteral("SHEET"), QStringLiteral("$SHEET$"));
    const QString script = created(*w);
    EXPECT_EQ(script.toUtf8(), crlf({loadLine(), kSep, "TB_WIZ1", "TITLE", "DATE", "$DATE$", kSep, "TB_WIZ1",
                                     "TITLE", "SHEET", "$SHEET$", "REGEN", kSep})
                                   .toUtf8());
    // The working file holds the block name, then all 40 name lines, then all 40 value lines, each
    // ending in CRLF. Empty rows 1-4 give the four blank lines between DATE and SHEET, and the
    // loops add rows 6-39.
    QByteArray expected = "TITLE\r\nDATE\r\n\r\n\r\n\r\n\r\nSHEET\r\n";
    for (int i = 6; i < 40; ++i)
        expected += "\r\n";
    expected += "$DATE$\r\n\r\n\r\n\r\n\r\n$SHEET$\r\n";
    for (int i = 6; i < 40; ++i)
        expected += "\r\n";
    EXPECT_EQ(readBytes(h.dir.dataFile(QStringLiteral("tbw_temp"))), expected);
}

// With no named row there is no leading separator after LOAD, only REGEN and the closing
// separator.
TEST_F(frmTBWizTest, AllRowsEmptyGiveTheLoadLineRegenAndTheSeparator) {
    auto w = open();
    control<QLineEdit>(w.get(), "tbBlockName")->setText(QStringLiteral("TITLE"));
    EXPECT_EQ(created(*w), crlf({loadLine(), "REGEN", kSep}));
}

// Answering No must stop everything: no signal, the window stays open and no working file appears,
// so the file is written only after Yes.
TEST_F(frmTBWizTest, NoToTheQuestionWritesNeitherScriptNorWorkingFile) {
    auto w = open();
    setRow(w.get(), 2, QStringLiteral("REV"), QStringLiteral("B"));
    int handed = 0;
    QObject::connect(w.get(), &WizardWindow::userScriptCreated, [&] { ++handed; });
    h.boxes.queueAnswer(MsgAnswer::No);
    control<QPushButton>(w.get(), "Command1")->click();
    EXPECT_EQ(handed, 0);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(QFile::exists(h.dir.dataFile(QStringLiteral("tbw_temp"))));
}

// The name is listed as typed right after the save and upper-cased only after a refresh.
// Activating index 0 over different fields must restore every field, empty ones included.
TEST_F(frmTBWizTest, SavedTemplateIsListedUpperCasedAndLoadsBackEveryField) {
    auto w = open();
    w->setFields(sampleSet());
    selector(w.get())->setEditText(QStringLiteral("Lot 7"));
    ASSERT_TRUE(control<QPushButton>(w.get(), "cmdSaveTBW")->isEnabled());
    control<QPushButton>(w.get(), "cmdSaveTBW")->click();
    EXPECT_TRUE(QFile::exists(h.dir.dataFile(QStringLiteral("Lot 7.TBW"))));
    EXPECT_EQ(w->templateNames(), QStringList{QStringLiteral("Lot 7")});
    w->refreshTemplateList();
    EXPECT_EQ(w->templateNames(), QStringList{QStringLiteral("LOT 7")});

    TitleBlockSet other;
    other.blockName = QStringLiteral("OTHER");
    other.names.fill(QStringLiteral("N"));
    other.values.fill(QStringLiteral("V"));
    w->setFields(other);
    emit selector(w.get())->activated(0);
    EXPECT_EQ(w->fields(), sampleSet());
}

TEST_F(frmTBWizTest, NameLeavingDataIsRefusedAndNothingIsWrittenOrListed) {
    // A fresh window per name keeps earlier messages and list entries from leaking into the next
    // check; each name must give exactly one message and write nothing in DATA or its parent.
    for (const char* name : {"../evil", "sub/evil", "a\\b", ".."}) {
        auto w = open();
        h.boxes.clear();
        selector(w.get())->setEditText(QString::fromLatin1(name));
        control<QPushButton>(w.get(), "cmdSaveTBW")->click();
        ASSERT_EQ(h.boxes.shown().size(), 1) << name;
        EXPECT_TRUE(h.boxes.shown()[0].text.startsWith(QStringLiteral("/DATA/ directory does not exist")))
            << name;
        EXPECT_TRUE(w->templateNames().isEmpty()) << name;
        EXPECT_TRUE(QDir(h.dir.path() + QStringLiteral("/DATA"))
                        .entryList({QStringLiteral("*.TBW")}, QDir::Files)
                        .isEmpty());
        EXPECT_FALSE(QFile::exists(h.dir.path() + QStringLiteral("/evil.TBW"))) << name;
    }
}

// The file is removed behind the window's back, so the delete finds it listed but gone. The list
// stays as it was until refresh rebuilds it from the directory.
TEST_F(frmTBWizTest, DeleteOfAVanishedTemplateSaysFileNotFoundAndTheNextRefreshDropsIt) {
    writeBytes(h.dir.dataFile(QStringLiteral("Gone.TBW")), "G\r\n");
    writeBytes(h.dir.dataFile(QStringLiteral("Kept.TBW")), "K\r\n");
    auto w = open();
    EXPECT_EQ(w->templateNames().size(), 2);
    ASSERT_TRUE(QFile::remove(h.dir.dataFile(QStringLiteral("Gone.TBW"))));
    selector(w.get())->setCurrentIndex(selector(w.get())->findText(QStringLiteral("GONE")));
    control<QPushButton>(w.get(), "cmdDeleteTBW")->click();
    EXPECT_EQ(h.boxes.texts(), QStringList{QStringLiteral("File not found!!")});
    EXPECT_EQ(w->templateNames().size(), 2);
    w->refreshTemplateList();
    EXPECT_EQ(w->templateNames(), QStringList{QStringLiteral("KEPT")});

    // A typed name reaches the listed template of that name, whatever its case.
    selector(w.get())->setEditText(QStringLiteral("kept"));
    // The lower-case typed name matches listed KEPT, and the delete removes the mixed-case file on
    // disk and empties the list.
    control<QPushButton>(w.get(), "cmdDeleteTBW")->click();
    EXPECT_FALSE(QFile::exists(h.dir.dataFile(QStringLiteral("Kept.TBW"))));
    EXPECT_TRUE(w->templateNames().isEmpty());
}

// A preview appears only when the whole value is one upper-case tag: "$date$" and "see $TAG3$"
// stay empty. $TAG3$ shows the settings text stored under tagKey(3).
TEST_F(frmTBWizTest, PreviewFollowsTheValueTheUserTagsAndIgnoresLowerCaseTags) {
    settings.setText(tagKey(3), QStringLiteral("REV C"));
    auto w = open();
    setRow(w.get(), 0, {}, QStringLiteral("$date$"));
    setRow(w.get(), 1, {}, QStringLiteral("$DATE$"));
    setRow(w.get(), 2, {}, QStringLiteral("$TAG3$"));
    setRow(w.get(), 12, {}, QStringLiteral("$TAG3$"));
    setRow(w.get(), 3, {}, QStringLiteral("see $TAG3$"));
    QStringList shown = w->previews();
    EXPECT_EQ(shown[0], QString());
    EXPECT_EQ(shown[1], QStringLiteral("Friday, Mar 15, 2002"));
    EXPECT_EQ(shown[2], QStringLiteral("REV C"));
    EXPECT_EQ(shown[3], QString());

    // The settings change and the new tag are seen only after refreshOnActivation. Row 12 on the
    // second tab must update as well, and a file-dependent tag shows a placeholder.
    setRow(w.get(), 1, {}, QStringLiteral("$FIRSTFILECHARS$"));
    settings.setText(tagKey(3), QStringLiteral("REV D"));
    w->refreshOnActivation();
    shown = w->previews();
    EXPECT_EQ(shown[1], QStringLiteral("(Output depends on file)"));
    EXPECT_EQ(shown[2], QStringLiteral("REV D"));
    EXPECT_EQ(shown[12], QStringLiteral("REV D"));
}

// The second window, opened with the same harness and settings, must show the fields set in the
// first after that one is destroyed.
TEST_F(frmTBWizTest, DestroyedWindowKeepsItsFieldsForTheNextOne) {
    {
        auto w = open();
        w->setFields(sampleSet());
    }
    auto again = open();
    EXPECT_EQ(again->fields(), sampleSet());
}

// Clear must empty every name and value while keeping the block name.
TEST_F(frmTBWizTest, ClearEmptiesTheRowsButKeepsTheBlockName) {
    auto w = open();
    w->setFields(sampleSet());
    control<QPushButton>(w.get(), "cmdClear")->click();
    TitleBlockSet expected;
    expected.blockName = sampleSet().blockName;
    EXPECT_EQ(w->fields(), expected);
}

// From the program, the menu action opens the wizard as a modal. Creating the script must set the
// script panel's text and write the working file.
TEST(frmTBWizFromProgram, ToolsMenuOpensItAndCreateReplacesTheUserScript) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    h.boxes.queueAnswer(MsgAnswer::Yes);
    {
        // The watcher is armed before the trigger so it can fill the block name and click create
        // once the modal appears; its scope ends after the trigger returns.
        auto watch = whenModalShown([](QWidget* modal) {
            control<QLineEdit>(modal, "tbBlockName")->setText(QStringLiteral("TB"));
            control<QPushButton>(modal, "Command1")->click();
        });
        w->findChild<QAction*>(QStringLiteral("mnuTBWiz"))->trigger();
    }
    EXPECT_EQ(part<ScriptPanel>(w)->scriptText(),
              QStringLiteral("(LOAD \"%1/LISP/TB_WIZ1.LSP\")\r\nREGEN\r\n;-------------").arg(h.dir.path()));
    EXPECT_TRUE(QFile::exists(h.dir.dataFile(QStringLiteral("tbw_temp"))));
}

} // namespace
