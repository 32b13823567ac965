/*
 * Entry point of kestrune-cli. It parses the program-level options, picks the command by its first
 * word, builds the CliContext from the settings store, clock, host environment and three text
 * streams, and runs the command. The command's status passes through finishOutput on every return
 * path. Message boxes raised by shared code are printed to standard error and answered with their
 * first button.
 */
#include "settings/SettingsIO.h"
#include "CliContext.h"
#include "CliOutput.h"
#include "CommandArguments.h"
#include "CommandTable.h"
#include "TerminalTexts.h"
#include "settings/Version.h"
#include "platform/IniSettingsStore.h"
#include "platform/UserInfo.h"

#include <cstdio>
#include <QCommandLineParser>
#include <QCoreApplication>

using namespace kestrune;
using namespace kestrune::cli;

namespace kestrune::cli {

// Writes "title: text" to standard error, using kAppTitle when the request has no title, and
// answers with the request's first button, so code that asks a question goes on without input.
MsgAnswer StderrMessageBoxes::show(const MessageBoxRequest& request) {
    QString text = terminalText(request.text);
    // CR LF and lone CR become LF, and trailing line ends are dropped so each message ends with
    // exactly one: "Done\r\n\r\n" prints as "Done".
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
    auto finish = [&](int status) { return finishOutput(out, err, status); };
    // Options before the command word belong to the program; everything after it to the command.
    QCommandLineParser parser;
    // In this mode `kestrune-cli run --help` hands --help to the run command instead of printing
    // the program usage.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOption(help);
    parser.addOption(version);
    if (!parser.parse(QCoreApplication::arguments())) {
        err << shortUsageError(QString(), parser, QCoreApplication::arguments().mid(1));
        return finish(kUsage);
    }
    QStringList args = parser.positionalArguments();
    // --help is checked before --version, so giving both prints the usage.
    if (parser.isSet(help)) {
        out << programUsage();
        return finish(kOk);
    }
    if (parser.isSet(version)) {
        out << programVersionLine(QStringLiteral("kestrune-cli"));
        return finish(kOk);
    }
    if (args.isEmpty()) {
        err << usageErrorText(QString(), QStringLiteral("a command is needed"));
        return finish(kUsage);
    }
    const QString name = args.takeFirst();
    const CliCommand* command = findCommand(name);
    if (!command) {
        err << usageErrorText(QString(), QStringLiteral("unknown command '%1'").arg(name));
        return finish(kUsage);
    }

    SystemClock clock;
    // A run is what schedulers start: its standard error is their log.
    DatedLines datedErr(stderr, clock);
    if (QLatin1StringView(command->name) == QLatin1StringView("run")) {
        // Text already buffered for plain stderr is flushed first, so it is written before the
        // stream switches to the dated device.
        err.flush();
        err.setDevice(&datedErr);
    }
    // The message boxes and the store's error callback both write through err, so for run their
    // lines are dated too.
    StderrMessageBoxes boxes(err);
    IniSettingsStore store(IniSettingsStore::defaultConfigDir(), IniSettingsStore::kApplication,
                           [&err](const QString& message) { err << message << Qt::endl; });
    SystemUserInfo user;
    CliContext ctx{store,
                   boxes,
                   clock,
                   AppEnvironment{programDirOf(QCoreApplication::applicationDirPath()), user.userName(),
                                  hostPathStyle(), HostDefaults::detect()},
                   out,
                   err,
                   in};

    // finish runs here, while the dated device and the other locals still exist.
    return finish(command->run(ctx, args));
}
