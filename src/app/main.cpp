#include "app/widgets/Application.h"
#include "app/widgets/frmMain.h"
#include "platform/IniSettingsStore.h"
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>

using namespace kestrune;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));

    QtMessageBoxes boxes;
    IniSettingsStore store(IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
                           [&boxes](const QString& message) { boxes.ok(texts::kMessageTitle, message, MsgIcon::Warning); });
    SystemClock clock;
    SystemUserInfo user;
    AppServices services{store, boxes, clock,
                         AppEnvironment{programDirOf(QCoreApplication::applicationDirPath()), user.userName(),
                                        hostPathStyle(), HostDefaults::detect()},
                         &user};

    auto window = startKestrune(services);
    if (!window)
        return 0;
    return QApplication::exec();
}
