/*
 * Starts the program. A single --version or --help argument is answered on standard output before
 * any QApplication exists. Otherwise the application, its fonts and its icon are set up, and the
 * platform services are bundled into AppServices. MainController then opens the window, and the
 * event loop runs only if its start succeeds. The message-box object is declared before the store
 * and the starter, so it is destroyed after them; both report failures through it.
 */
#include "settings/SettingsIO.h"
#include "app/MainController.h"
#include "gui/ProgramIcon.h"
#include "gui/WindowFonts.h"
#include "platform/IniSettingsStore.h"
#include "platform/QtProgramStarter.h"
#include "platform/widgets/QtClipboard.h"
#include "platform/widgets/QtMessageBoxes.h"

#include "settings/Version.h"

#include <QApplication>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

using namespace kestrune;

namespace {

// --version and --help answer before the window opens, so they work without a display.
std::optional<int> answerWithoutWindow(int argc, char* argv[]) {
    // Only exactly one argument is ever answered here; no argument, several, or an unknown single
    // one all fall through to the window.
    if (argc != 2)
        return std::nullopt;
    QByteArray text;
    if (std::strcmp(argv[1], "--version") == 0)
        text = programVersionLine(QStringLiteral("kestrune")).toUtf8();
    else if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)
        text = "Usage: kestrune [--help | --version]\n"
               "Opens the Kestrune window. kestrune-cli offers the same work from a terminal;\n"
               "see kestrune(1), kestrune-cli(1) and help/readme.html beside the program.\n";
    else
        return std::nullopt;
    // A short write and a failed flush both count as failure, which gives status 1 and a message
    // on stderr instead of 0.
    const bool written = std::fwrite(text.constData(), 1, size_t(text.size()), stdout) == size_t(text.size());
    if (std::fflush(stdout) != 0 || !written) {
        std::fprintf(stderr, "kestrune: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    // A status from the early answer ends the program before any Qt object is created.
    if (const std::optional<int> status = answerWithoutWindow(argc, argv))
        return *status;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kestrune"));
    installWindowFonts();
    QApplication::setWindowIcon(programIcon(programDirOf(QCoreApplication::applicationDirPath())));

    QtMessageBoxes boxes;
    IniSettingsStore store(
        IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
        [&boxes](const QString& message) { boxes.ok(kMessageTitle, message, MsgIcon::Warning); });
    SystemClock clock;
    SystemUserInfo user;
    QtProgramStarter starter([&boxes](const QString& target, const QString& reason) {
        boxes.ok(kMessageTitle, openFailureText(target, reason), MsgIcon::Warning);
    });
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
    // When start() fails, the program exits with status 0 and the event loop never runs.
    if (!controller.start())
        return 0;
    return QApplication::exec();
}
