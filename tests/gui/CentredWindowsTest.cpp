// The windows that open in the middle of the screen do, through the one helper.

#include "gui/WindowCatalogue.h"
#include "gui/WindowPlace.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QScreen>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The middle of the primary screen's available geometry, which leaves out reserved areas such as
// task bars, so the expected point is where centring should land rather than the raw screen
// centre.
QPoint freeAreaCentre() {
    return QGuiApplication::primaryScreen()->availableGeometry().center();
}

TEST(CentredWindows, TheHelperPutsTheWindowsMiddleOnTheFreeAreasMiddle) {
    // Every check reads the primary screen, so a run without one stops here instead of reaching a
    // null screen in freeAreaCentre.
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    // Odd widths and heights test that the helper rounds the same way rect().center() does, and
    // the 5000-wide window must still be centred even when its edges fall off the screen.
    for (const QSize size : {QSize(300, 200), QSize(301, 199), QSize(5000, 40)}) {
        QWidget window;
        window.setFixedSize(size);
        // Starting away from the middle means a helper that did nothing would fail.
        window.move(7, 9);
        centreOnScreen(&window);
        EXPECT_EQ(window.pos() + window.rect().center(), freeAreaCentre())
            << size.width() << "x" << size.height();
    }
}

// Some windows are centred when they are made, others the first time they are shown.
TEST(CentredWindows, EachCentredWindowOpensInTheMiddle) {
    ASSERT_NE(QGuiApplication::primaryScreen(), nullptr);
    const struct {
        const char* name;
        bool onShow;
    } cases[] = {
        {"frmScrComplete", false}, {"frmAbout", false},         {"frmLispSelector", false},
        {"frmPurgeWiz", false},    {"frmRepTextWiz", false},    {"frmTBWiz", false},
        {"frmDirSelector", true},  {"frmDirWideBrowser", true}, {"frmDWGFilter", true},
    };
    WindowCatalogue catalogue;
    for (const auto& c : cases) {
        const auto& entries = WindowCatalogue::entries();
        const auto entry = std::find_if(entries.begin(), entries.end(), [&](const WindowCatalogue::Entry& e) {
            return qstrcmp(e.name, c.name) == 0;
        });
        ASSERT_NE(entry, entries.end()) << c.name;
        QWidget* window = entry->make(catalogue);
        // Windows centred on show are first put in the corner, so only centring at show time can
        // bring them to the middle; the others are checked as made, without being shown.
        if (c.onShow) {
            window->move(0, 0);
            window->show();
        }
        EXPECT_EQ(window->pos() + window->rect().center(), freeAreaCentre()) << c.name;
        window->hide();
    }
}

} // namespace
