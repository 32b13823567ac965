#include "app/widgets/Application.h"
#include "app/widgets/frmMain.h"
#include "platform/IniSettingsStore.h"
#include "platform/QtProgramStarter.h"
#include "platform/widgets/QtClipboard.h"
#include "platform/widgets/QtMessageBoxes.h"
#include "script/widgets/Launcher.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));

    QtMessageBoxes boxes;
    IniSettingsStore store(
        IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
        [&boxes](const QString& message) { boxes.ok(texts::kMessageTitle, message, MsgIcon::Warning); });
    SystemClock clock;
    SystemUserInfo user;
    QtProgramStarter starter;
    QtClipboard clipboard;
    AppServices services{store,
                         boxes,
                         clock,
                         AppEnvironment{programDirOf(QCoreApplication::applicationDirPath()), user.userName(),
                                        hostPathStyle(), HostDefaults::detect()},
                         &user,
                         &starter,
                         &clipboard};

    StartupHooks hooks;
    // The options and user tags windows start hidden, filled from the loaded settings.
    hooks.afterLoad = [](frmMain& window) { Launcher::attach(window); };
    auto window = startKestrune(services, hooks);
    if (!window)
        return 0;
    return QApplication::exec();
}
