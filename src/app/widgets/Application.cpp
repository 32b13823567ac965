/*
 * Runs the start-up order. The wire hook runs before settings load. Only after a load that isn't
 * refused do afterLoad, the caption, showing, the optional tip and recording the program path
 * follow, in that order.
 */
#include "app/widgets/Application.h"

#include "app/Version.h"
#include "app/widgets/frmMain.h"

namespace kestrune {

std::unique_ptr<frmMain> startKestrune(AppServices& services, const StartupHooks& hooks) {
    auto window = std::make_unique<frmMain>(services);
    if (hooks.wire)
        hooks.wire(*window);
    if (window->loadSettings() == LoadOutcome::RefusedRootDirectory)
        return nullptr;
    if (hooks.afterLoad)
        hooks.afterLoad(*window);
    window->setWindowTitle(MainWindowCaption());
    window->show();
    if (window->settings().flag(Key::TipsShow) && hooks.showTipOfTheDay)
        hooks.showTipOfTheDay(*window);
    recordApplicationPath(services.store, services.env);
    return window;
}

} // namespace kestrune
