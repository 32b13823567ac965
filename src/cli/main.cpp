#include "app/SettingsIO.h"
#include "CliContext.h"
#include "platform/IniSettingsStore.h"
#include "platform/UserInfo.h"

#include <cstdio>
#include <QCoreApplication>

using namespace kestrune;
using namespace kestrune::cli;

namespace {

const char* const kUsageText =
    "Usage: kestrune-cli COMMAND [ARGS]\n"
    "Prepares and compiles Kestrune batches with the program's own settings and queue.\n\n"
    "Commands:\n"
    "  settings  read, write or reset stored settings\n"
    "  script    show or replace the stored user script\n"
    "  compile   write the batch script for the stored queue and user script\n"
    "  queue     list, fill, order and check the stored drawing queue\n"
    "  wizard    write a wizard's user script (purge, replace, log, limits, pagesetup,\n"
    "            titleblock)\n\n"
    "Run 'kestrune-cli COMMAND --help' for the arguments of a command.\n";

} // namespace

namespace kestrune::cli {

MsgAnswer StderrMessageBoxes::show(const MessageBoxRequest& request) {
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    m_err << (request.title.isEmpty() ? kAppTitle : request.title) << ": " << text << Qt::endl;
    return firstButtonOf(request.buttons);
}

} // namespace kestrune::cli

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QTextStream in(stdin);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QStringLiteral("--help") || args.first() == QStringLiteral("-h")) {
        (args.isEmpty() ? err : out) << kUsageText;
        return args.isEmpty() ? kUsage : kOk;
    }
    const QString command = args.takeFirst();

    StderrMessageBoxes boxes(err);
    IniSettingsStore store(IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
                           [&err](const QString& message) { err << message << Qt::endl; });
    SystemClock clock;
    SystemUserInfo user;
    CliContext ctx{store,
                   boxes,
                   clock,
                   AppEnvironment{programDirOf(QCoreApplication::applicationDirPath()), user.userName(),
                                  hostPathStyle(), HostDefaults::detect()},
                   out,
                   err,
                   in};

    int status = kUsage;
    if (command == QStringLiteral("settings"))
        status = runSettings(ctx, args);
    else if (command == QStringLiteral("script"))
        status = runScript(ctx, args);
    else if (command == QStringLiteral("compile"))
        status = runCompile(ctx, args);
    else if (command == QStringLiteral("queue"))
        status = runQueue(ctx, args);
    else if (command == QStringLiteral("wizard"))
        status = runWizard(ctx, args);
    else
        err << "kestrune-cli: unknown command '" << command << "'\n" << kUsageText;
    out.flush();
    err.flush();
    return status;
}
