// "Browse" on the SAVEAS tab: the folder picker fills tbSpecFolder on Ok only.
#include "app/widgets/MainWindowHarness.h"
#include "shell/widgets/PickerWindow.h"
#include "gui/FormBuilder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Each row presses one picker button. A fresh harness per row keeps one row's text or opened
// folders from reaching the next.
TEST(SaveAsFolderPicker, OkPutsTheFolderWithASeparatorCancelKeepsTheTextExplorerOpensIt) {
    const struct {
        const char* button;
        bool changes;
        bool explores;
    } rows[] = {
        {"OUTSelectCommandOk", true, false},
        {"OUTSelectCommandCancel", false, false},
        {"OUTSelectExplorer", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        MainWindowHarness h;
        // Tips are off so that the only modal window during the click is the folder picker.
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        frmMain* w = h.start();
        ASSERT_TRUE(w);
        auto* folder = control<QLineEdit>(w, "tbSpecFolder");
        folder->setText(QStringLiteral("/old/out/"));
        const QString target = h.drawingsDir();
        QString shownTitle;
        // The picker is modal, so its buttons are pressed from the callback run when it shows.
        // Explorer leaves it open, so Cancel then closes it and lets the Browse click return.
        auto watch = whenModalShown([&](QWidget* modal) {
            shownTitle = modal->windowTitle();
            auto* picker = qobject_cast<PickerWindow*>(modal);
            ASSERT_TRUE(picker);
            picker->setDirectory(target);
            control<QPushButton>(modal, row.button)->click();
            if (modal->isVisible())
                control<QPushButton>(modal, "OUTSelectCommandCancel")->click();
        });
        control<QPushButton>(w, "cmdOUTBrowse")->click();
        EXPECT_EQ(shownTitle, QStringLiteral("Select Output Directory"));
        // Ok writes the cleaned folder with one trailing /, e.g. /tmp/d becomes /tmp/d/; Cancel
        // and Explorer keep the old text.
        EXPECT_EQ(folder->text(), row.changes ? QDir::cleanPath(target) + u'/' : QStringLiteral("/old/out/"));
        // Only Explorer asks the starter to open the folder, by its cleaned path.
        EXPECT_EQ(h.starter.opened(), row.explores ? QStringList{QDir::cleanPath(target)} : QStringList{});
    }
}

} // namespace
