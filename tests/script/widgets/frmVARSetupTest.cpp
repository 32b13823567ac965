/*
 * Tests the user tags setup window built over an in-memory settings store, recorded message boxes
 * and default Settings. The fixture shows the window at once; each test types into its boxes,
 * sends focus-out events or presses OK, then reads back the boxes, the recorded boxes, the store
 * and the Settings. Leaving the first-file or sheet count box by Tab or mouse checks its value,
 * while losing focus to another window does not; a bad value brings one warning box and resets the
 * box. OK writes every value to the store and Settings, and the boxes keep what they hold between
 * showings.
 */
#include "script/widgets/frmVARSetup.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace kestrune;

namespace {

class frmVARSetupTest : public testing::Test {
  protected:
    // settings is declared before window, so it exists when the window is built on it; showing the
    // window makes isVisible() start true for the OK tests.
    frmVARSetupTest() : settings(Settings::defaults(HostDefaults{})), window(store, boxes, settings) {
        window.show();
    }

    QLineEdit* box(const char* name) { return control<QLineEdit>(&window, name); }
    // Sends the focus-out a Tab key would, then processes pending events so anything the focus-out
    // queued has run before the test reads results.
    void leave(QLineEdit* edit) {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit, &out);
        QApplication::processEvents();
    }

    test::MemorySettingsStore store;
    test::FakeMessageBoxes boxes;
    Settings settings;
    frmVARSetup window;
};

TEST_F(frmVARSetupTest, FortyTagsOnFourTabsOfTen) {
    auto* tabs = control<QTabWidget>(&window, "tabTags");
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->count(), 4);
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("1-10"));
    EXPECT_EQ(tabs->tabText(3), QStringLiteral("31-40"));
    for (int n = 1; n <= 40; ++n) {
        const QByteArray name = "tbTag" + QByteArray::number(n);
        QLineEdit* edit = box(name.constData());
        ASSERT_NE(edit, nullptr) << name.constData();
        // Ten boxes per tab: (n - 1) / 10 puts tbTag10 on tab 0, tbTag11 on tab 1 and tbTag40 on
        // tab 3.
        EXPECT_EQ(tabs->indexOf(edit->parentWidget()), (n - 1) / 10) << name.constData();
        const QByteArray label = "lblTag" + QByteArray::number(n);
        EXPECT_EQ(control<QLabel>(&window, label.constData())->text(), QStringLiteral("$TAG%1$").arg(n));
    }
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" User Tags - Configuration"));
    EXPECT_EQ(box("tbTag1")->text(), QStringLiteral("GADGETS && CO."));
    EXPECT_EQ(box("tbTag6")->text(), QStringLiteral("Q. CHECKER"));
    // These are the values from Settings::defaults with empty HostDefaults.
    EXPECT_EQ(box("tbFirstFileChars")->text(), QStringLiteral("4"));
    EXPECT_EQ(box("tbSheetChars")->text(), QStringLiteral("3"));
    EXPECT_TRUE(control<QCheckBox>(&window, "chkTrimZeros")->isChecked());
}

// One rejected value: the box, what is typed, the expected box title and the value the box is
// reset to.
struct CountCase {
    const char* box;
    const char* typed;
    const char* title;
    const char* reset;
};
// GoogleTest uses this to print the parameter of a failing case.
void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.box << " '" << c.typed << "'";
}

class CountCheckTest : public frmVARSetupTest, public testing::WithParamInterface<CountCase> {};

TEST_P(CountCheckTest, BadCountIsResetOnLeavingTheBox) {
    const CountCase& c = GetParam();
    box(c.box)->setText(QString::fromLatin1(c.typed));
    leave(box(c.box));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, QString::fromLatin1(c.title));
    EXPECT_EQ(boxes.shown()[0].text,
              QStringLiteral("Value must be greater than \"0\".\r\nResetting to \"%1\".")
                  .arg(QLatin1String(c.reset)));
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    EXPECT_EQ(box(c.box)->text(), QString::fromLatin1(c.reset));
}

// 0, 10, a letter and empty are rejected in both boxes; the first-file count goes back to 4, its
// default, while the sheet count goes back to 1, not its default of 3.
INSTANTIATE_TEST_SUITE_P(Cases, CountCheckTest,
                         testing::Values(CountCase{"tbFirstFileChars", "0", "Filename Value", "4"},
                                         CountCase{"tbFirstFileChars", "10", "Filename Value", "4"},
                                         CountCase{"tbFirstFileChars", "A", "Filename Value", "4"},
                                         CountCase{"tbFirstFileChars", "", "Filename Value", "4"},
                                         CountCase{"tbSheetChars", "0", "Sheet Value", "1"},
                                         CountCase{"tbSheetChars", "10", "Sheet Value", "1"},
                                         CountCase{"tbSheetChars", "A", "Sheet Value", "1"},
                                         CountCase{"tbSheetChars", "", "Sheet Value", "1"}));

TEST_F(frmVARSetupTest, GoodCountAndSwitchingWindowsPassSilently) {
    box("tbSheetChars")->setText(QStringLiteral("9"));
    // 9 passes without a box.
    leave(box("tbSheetChars"));
    box("tbFirstFileChars")->setText(QStringLiteral("0"));
    // Losing focus to another window checks nothing, so the 0 left here brings no box.
    QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    QApplication::sendEvent(box("tbFirstFileChars"), &away);
    QApplication::processEvents();
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(box("tbSheetChars")->text(), QStringLiteral("9"));
}

TEST_F(frmVARSetupTest, OkStoresEveryValueAndUpdatesTheSettings) {
    window.show();
    box("tbCounterStart")->setText(QStringLiteral("10"));
    box("tbCounterStep")->setText(QStringLiteral("-2"));
    box("tbSheetChars")->setText(QStringLiteral("2"));
    control<QCheckBox>(&window, "chkTrimZeros")->setChecked(false);
    box("tbTag7")->setText(QStringLiteral(" $DATE$ keeps blanks "));
    box("tbTag40")->setText(QStringLiteral("last"));
    QTest::mouseClick(control<QPushButton>(&window, "cmdOK"), Qt::LeftButton);

    EXPECT_FALSE(window.isVisible());
    // 45 writes: the forty tags plus five other values, with FirstFileChars first and TAG40 last.
    EXPECT_EQ(store.writeLog().size(), 45);
    EXPECT_EQ(store.writeLog().first(), QStringLiteral("UserTags/FirstFileChars"));
    EXPECT_EQ(store.writeLog().last(), QStringLiteral("UserTags/TAG40"));
    // Tag text is stored with its leading and trailing blanks, and the negative counter step is
    // taken as is.
    EXPECT_EQ(store.read("UserTags", "TAG7", {}), QStringLiteral(" $DATE$ keeps blanks "));
    EXPECT_EQ(store.read("UserTags", "TrimZeros", {}), QStringLiteral("0"));
    EXPECT_EQ(settings.number(Key::CounterStart), 10);
    EXPECT_EQ(settings.number(Key::CounterStep), -2);
    EXPECT_EQ(settings.text(Key::SheetChars), QStringLiteral("2"));
    EXPECT_FALSE(settings.flag(Key::TrimZeros));
    EXPECT_EQ(settings.tag(40), QStringLiteral("last"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(frmVARSetupTest, OkRefusesABadCountStillInItsBox) {
    window.show();
    box("tbFirstFileChars")->setText(QStringLiteral("0"));
    window.onOk(); // as Enter does, without leaving the box
    // The bad value is refused, and both the store and Settings keep 4.
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Filename Value")});
    EXPECT_EQ(store.read("UserTags", "FirstFileChars", {}), QStringLiteral("4"));
    EXPECT_EQ(settings.text(Key::FirstFileChars), QStringLiteral("4"));
}

TEST_F(frmVARSetupTest, ClickOnOkThatTookTheFocusChecksOnce) {
    box("tbSheetChars")->setText(QStringLiteral("0"));
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(box("tbSheetChars"), &out);
    // Both the mouse focus-out and the OK click could check the box, yet one box is shown and the
    // reset value 1 is what OK saves.
    QTest::mouseClick(control<QPushButton>(&window, "cmdOK"), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Sheet Value")});
    EXPECT_EQ(store.read("UserTags", "SheetChars", {}), QStringLiteral("1"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(frmVARSetupTest, BoxesKeepTheirValuesBetweenOpenings) {
    box("tbTag3")->setText(QStringLiteral("MODEL-B"));
    window.onOk();
    // The record changes behind the hidden window: a window that refilled its boxes on
    // showing would now show this instead of what it kept.
    settings.setText(tagKey(3), QStringLiteral("FROM ELSEWHERE"));
    window.show();
    EXPECT_EQ(box("tbTag3")->text(), QStringLiteral("MODEL-B"));
    window.onOk();
}

} // namespace
