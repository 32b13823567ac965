#include "settings/SettingsIO.h"
#include "CliContext.h"
#include "CommandTable.h"
#include "platform/IniSettingsStore.h"
#include "platform/UserInfo.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace kestrune;
using namespace kestrune::cli;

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
    // Options before the command word belong to the program; everything after it to the command.
    QCommandLineParser parser;
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOption(help);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << "kestrune-cli: " << parser.errorText() << "\n" << programUsage();
        return kUsage;
    }
    QStringList args = parser.positionalArguments();
    if (parser.isSet(help)) {
        out << programUsage();
        return kOk;
    }
    if (args.isEmpty()) {
        err << programUsage();
        return kUsage;
    }
    const QString name = args.takeFirst();
    const CliCommand* command = findCommand(name);
    if (!command) {
        err << "kestrune-cli: unknown command '" << name << "'\n" << programUsage();
        return kUsage;
    }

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

    const int status = command->run(ctx, args);
    out.flush();
    err.flush();
    return status;
}
