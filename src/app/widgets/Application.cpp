#include "app/widgets/Application.h"

#include "app/Version.h"
#include "app/widgets/frmMain.h"

namespace kestrune {

std::unique_ptr<frmMain> startKestrune(AppServices& services)
{
    auto window = std::make_unique<frmMain>(services);
    if (window->loadSettings() == LoadOutcome::RefusedRootDirectory)
        return nullptr;
    window->setWindowTitle(MainWindowCaption());
    window->show();
    recordApplicationPath(services.store, services.env);
    return window;
}

} // namespace kestrune
