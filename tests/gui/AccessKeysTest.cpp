// Access keys of every window: no two controls that answer the same Alt+letter at the same
// place, the menus open with Alt and their letter, and a button that shares a menu's letter
// answers it inside its frame.

#include "gui/AccessKeys.h"

#include "gui/FormBuilder.h"
#include "gui/WindowCatalogue.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/widgets/SaveOptions.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(AccessKeyOf, FindsTheLetterAfterASingleAmpersand) {
    const struct {
        const char* caption;
        QChar key;
    } cases[] = {
        {"&File", u'F'},      {"E&xit", u'X'},           {"Create && &RUN Batch Script", u'R'},
        {"Quic&kPick", u'K'}, {"AutoCAD r1&4/13", u'4'}, {"Night Run", QChar()},
        {"A && B", QChar()},  {"trailing &", QChar()},   {"&&&x", u'X'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accessKeyOf(QString::fromUtf8(c.caption)), c.key) << c.caption;
}

QString describe(const QList<AccessKey>& keys) {
    QStringList parts;
    for (const AccessKey& k : keys)
        parts << QStringLiteral("%1=%2%3").arg(k.owner, k.key,
                                               k.scope ? QStringLiteral(" (in frame)") : QString());
    return parts.join(QStringLiteral(", "));
}

QList<QChar> menuLetters(const QWidget* window) {
    QList<QChar> letters;
    if (auto* main = qobject_cast<const QMainWindow*>(window); main && main->menuWidget())
        for (QAction* a : main->menuBar()->actions())
            letters << accessKeyOf(a->text());
    return letters;
}

// Every access key of a window is its own. The one exception is a main-window button that
// shares a top-level menu's letter: the menu keeps Alt+letter, and the button answers only
// inside its frame; two such buttons still may not share a frame.
TEST(AccessKeys, NoTwoControlsOfAnyWindowShareAnAccessKey) {
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        WindowCatalogue catalogue;
        QWidget* window = entry.make(catalogue);
        ASSERT_TRUE(window) << entry.name;
        const QList<AccessKey> keys = accessKeysOf(window);
        ASSERT_EQ(keys.isEmpty(), entry.noAccessKeys) << entry.name;
        const QList<QChar> menus = menuLetters(window);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            for (qsizetype j = i + 1; j < keys.size(); ++j) {
                const AccessKey& a = keys[i];
                const AccessKey& b = keys[j];
                if (a.key != b.key)
                    continue;
                const bool menuLetterInFrames = menus.contains(a.key) && a.scope != b.scope;
                EXPECT_TRUE(menuLetterInFrames)
                    << entry.name << ": " << a.owner.toStdString() << " and " << b.owner.toStdString()
                    << " share Alt+" << QString(a.key).toStdString()
                    << "\n  all: " << describe(keys).toStdString();
            }
        }
    }
}

class MainWindowKeys : public testing::Test {
  protected:
    void SetUp() override {
        w = h.start();
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    QMenu* menu(const char* name) { return w->findChild<QMenu*>(QString::fromLatin1(name)); }
    void focus(const char* name) {
        auto* target = w->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(target) << name;
        target->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(target->hasFocus()) << name;
    }
    void alt(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier); }

    MainWindowHarness h;
    frmMain* w = nullptr;
};

TEST_F(MainWindowKeys, AltWithAMenusLetterOpensThatMenuWhereverTheFocusIs) {
    const struct {
        Qt::Key key;
        const char* menu;
    } cases[] = {{Qt::Key_F, "mnuFile"},
                 {Qt::Key_Q, "mnuQueue"},
                 {Qt::Key_S, "mnuScript"},
                 {Qt::Key_T, "mnuTools"},
                 {Qt::Key_H, "mnuHelp"}};
    // The queue list, and a control inside each frame whose buttons share a menu's letter.
    for (const char* focusIn : {"List1", "File1", "scrFilter", "chkNoSave"}) {
        control<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        for (const auto& c : cases) {
            focus(focusIn);
            alt(c.key);
            QMenu* opened = menu(c.menu);
            ASSERT_TRUE(opened) << c.menu;
            EXPECT_TRUE(QTest::qWaitFor([&] { return opened->isVisible(); }, 1000))
                << c.menu << " from " << focusIn;
            opened->close();
        }
    }
}

TEST_F(MainWindowKeys, FileMenuThenXEndsTheProgramWithTheWorkingStateSaved) {
    focus("List1");
    h.store.clearLog();
    alt(Qt::Key_F);
    QMenu* file = menu("mnuFile");
    ASSERT_TRUE(QTest::qWaitFor([&] { return file->isVisible(); }, 1000));
    QTest::keyClick(file, Qt::Key_X);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w->isVisible(); }, 1000));
    EXPECT_FALSE(h.store.writeLog().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(h.dir.dataFile(QStringLiteral("drafter-list.tmp"))));
}

// Inside its frame a button that shares a menu's letter answers Alt+Shift+letter; the menu
// stays shut. Outside its frame the same keys click nothing.
TEST_F(MainWindowKeys, AButtonWithAMenusLetterAnswersAltShiftInsideItsFrame) {
    const struct {
        const char* focusIn;
        Qt::Key key;
        const char* button;
        const char* menu;
    } cases[] = {{"File1", Qt::Key_F, "Command18", "mnuFile"},
                 {"tbDWGFilter", Qt::Key_Q, "cmdQuickPick", "mnuQueue"},
                 {"scrFilter", Qt::Key_S, "cmdSAVESCR", "mnuScript"},
                 {"chkNoSave", Qt::Key_S, "chkSaveAS", "mnuScript"},
                 {"chkNoSave", Qt::Key_T, "TrialRunChk", "mnuTools"}};
    // "&Favourites" opens its window modally; it is closed as soon as it shows.
    auto closeFavourites = whenModalShown([this](QWidget* modal) {
        modal->hide();
        // The main window has the keyboard again, as on the desktop when a modal window closes.
        QApplication::setActiveWindow(w);
    });
    for (const auto& c : cases) {
        // The window an earlier case opened may have left the keyboard elsewhere for a moment.
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << c.button;
        auto* button = w->findChild<QAbstractButton*>(QString::fromLatin1(c.button));
        ASSERT_TRUE(button) << c.button;
        if (c.key == Qt::Key_S && QByteArray(c.focusIn) == "scrFilter")
            control<QTabWidget>(w, "SSTab1")->setCurrentIndex(0);
        button->setEnabled(true);
        QSignalSpy clicked(button, &QAbstractButton::clicked);
        focus("List1");
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(clicked.size(), 0) << c.button << " answered from outside its frame";
        focus(c.focusIn);
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier | Qt::ShiftModifier);
        EXPECT_EQ(clicked.size(), 1) << c.button;
        EXPECT_FALSE(menu(c.menu)->isVisible()) << c.menu;
        // "&QuickPick" opens its window and hides this one until it closes.
        if (QWidget* quickPick = h.controller->quickPick()) {
            quickPick->close();
            QApplication::setActiveWindow(w);
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        }
    }
}

// A letter names one item of its menu: pressing it runs that item, never the first of several.
TEST_F(MainWindowKeys, EveryMenuGivesEachLetterToOneItemOnly) {
    const QList<QMenu*> menus = w->findChildren<QMenu*>();
    ASSERT_GE(menus.size(), 5);
    for (const QMenu* m : menus) {
        QMap<QChar, QString> owners;
        for (const QAction* a : m->actions()) {
            const QChar key = accessKeyOf(a->text());
            if (key.isNull() || a->isSeparator())
                continue;
            EXPECT_FALSE(owners.contains(key)) << m->objectName().toStdString() << ": "
                                               << owners.value(key).toStdString() << " and "
                                               << a->text().toStdString() << " share " << QString(key).toStdString();
            owners.insert(key, a->text());
        }
    }
}

} // namespace
