#include "settings/SettingsIO.h"
#include "app/MainController.h"
#include "gui/WindowFonts.h"
#include "platform/IniSettingsStore.h"
#include "platform/QtProgramStarter.h"
#include "platform/widgets/QtClipboard.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    installWindowFonts();

    QtMessageBoxes boxes;
    IniSettingsStore store(
        IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
        [&boxes](const QString& message) { boxes.ok(kMessageTitle, message, MsgIcon::Warning); });
    SystemClock clock;
    SystemUserInfo user;
    QtProgramStarter starter;
    QtClipboard clipboard;
    AppServices services{store,
                         boxes,
                         clock,
                         AppEnvironment{programDirOf(QCoreApplication::applicationDirPath()), user.userName(),
                                        hostPathStyle(), HostDefaults::detect()},
                         user,
                         starter,
                         clipboard};

    MainController controller(services);
    // Start-up waits for the tip window: it is modal.
    QObject::connect(&controller, &MainController::tipOfTheDayRequested, &controller,
                     &MainController::showTipOfTheDay);
    if (!controller.start())
        return 0;
    return QApplication::exec();
}
