// Escape closes every dialog of the program as its Cancel or Close; a Cancel keeps nothing
// that was typed.

#include "gui/FormBuilder.h"
#include "gui/WindowCatalogue.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(EscapeCloses, EveryDialogOfTheCatalogue) {
    int dialogs = 0;
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        // A fresh catalogue for each window, so the message-box titles checked below come only
        // from this one dialog.
        WindowCatalogue catalogue;
        auto* dialog = qobject_cast<QDialog*>(entry.make(catalogue));
        // Windows that are not QDialogs are skipped and not counted.
        if (!dialog)
            continue;
        ++dialogs;
        dialog->show();
        // The dialog is made active and waited for, so the Escape arrives at a shown, focused
        // window.
        QApplication::setActiveWindow(dialog);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog)) << entry.name;
        QTest::keyClick(dialog, Qt::Key_Escape);
        // Closing need not happen at once, so visibility is polled for up to 500 ms.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog->isVisible(); }, 500)) << entry.name;
        // An empty title list means the dialog closed without raising any message box, such as a
        // question before cancelling.
        EXPECT_EQ(catalogue.main.boxes.titles(), QStringList()) << entry.name << " asked on Escape";
    }
    // A floor on the count keeps the test from passing when almost no entry casts to a dialog.
    EXPECT_GT(dialogs, 20);
}

// The two windows that store what they hold put the stored values back on Escape.
TEST(EscapeCloses, OptionsAndUserTagsCancelWhatWasTyped) {
    const struct {
        const char* window;
        const char* box;
    } cases[] = {{"frmOptions", "tbSwitches"}, {"frmVARSetup", "tbTag1"}};
    for (const auto& c : cases) {
        WindowCatalogue catalogue;
        QWidget* window = nullptr;
        // A linear search by name; when nothing matches, window stays null and the assert below
        // stops the case.
        for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries())
            if (QByteArray(entry.name) == c.window)
                window = entry.make(catalogue);
        ASSERT_TRUE(window) << c.window;
        auto* box = control<QLineEdit>(window, c.box);
        // The value as loaded when the window was made, which Escape must put back.
        const QString before = box->text();
        window->show();
        QApplication::setActiveWindow(window);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        // The log is cleared after showing, so writes made while opening do not count and only a
        // write caused by Escape would show up below.
        catalogue.main.store.clearLog();
        box->setText(before + QStringLiteral("/typed"));
        QTest::keyClick(window, Qt::Key_Escape);
        EXPECT_FALSE(window->isVisible()) << c.window;
        EXPECT_EQ(box->text(), before) << c.window;
        // An empty write log shows that the cancel restored the text without storing anything.
        EXPECT_EQ(catalogue.main.store.writeLog(), QStringList()) << c.window;
    }
}

} // namespace
