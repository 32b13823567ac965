/*
 * Builds the command table of kestrune-cli from one X-macro list: the same list declares each
 * command's run function and fills a constant array of rows, so a name, its function and its usage
 * line always come from one entry. findCommand walks that array, and programUsage prints one
 * padded line per row, both in list order.
 */
#include "CommandTable.h"

namespace kestrune::cli {

// A command is a file of its own defining `int runName(CliContext&, const QStringList&)` and
// one line here: its name, that function, its line in the usage text.
#define KESTRUNE_CLI_COMMANDS(X)                                                                             \
    X("settings", runSettings, "read, write or reset stored settings")                                       \
    X("script", runScript, "show or replace the stored user script")                                         \
    X("compile", runCompile, "write the batch script for the stored queue and user script")                  \
    X("run", runRun, "write the batch script and start AutoCAD on it")                                       \
    X("job", runJob, "save the queue, user script and settings as a job file, or check one")                \
    X("runs", runRuns, "list the console and tracked runs and resume one that was stopped")                               \
    X("queue", runQueue, "list, fill, order and check the stored drawing queue")                             \
    X("wizard", runWizard, "write the user script of a wizard without its window")                           \
    X("capture", runCapture, "turn a saved AutoCAD text-window history into a user script")                  \
    X("scan", runScan, "find the drawings of chosen file format versions below a folder")                    \
    X("preview", runPreview, "write the preview picture embedded in a drawing as a PNG file")                \
    X("cad", runCad, "find the CAD programs on this machine and store the settings of one")                  \
    X("help", runHelp, "show the help of a command ('kestrune-cli help queue')")

// Each expansion declares a run function so that the row macro below can take its address; the
// function bodies live in the commands' own files.
#define KESTRUNE_DECLARE_COMMAND(name, function, summary)                                                    \
    int function(CliContext& ctx, const QStringList& args);
KESTRUNE_CLI_COMMANDS(KESTRUNE_DECLARE_COMMAND)
#undef KESTRUNE_DECLARE_COMMAND

namespace {

#define KESTRUNE_COMMAND_ROW(name, function, summary) CliCommand{name, &function, summary},
// The rows stay in list order, which is the order the usage text shows and the order findCommand
// tries them.
constexpr CliCommand kCommands[] = {KESTRUNE_CLI_COMMANDS(KESTRUNE_COMMAND_ROW)};
#undef KESTRUNE_COMMAND_ROW

// Wide enough for the longest name in use; longer names push their summary along.
constexpr qsizetype kNameColumn = 8;

} // namespace

std::span<const CliCommand> commandTable() {
    return kCommands;
}

// A linear, case-sensitive match of the whole word against each row: "Queue" or "que" finds
// nothing. The first matching row wins, and an unknown or empty name gives nullptr.
const CliCommand* findCommand(const QString& name) {
    for (const CliCommand& command : kCommands) {
        if (name == QLatin1StringView(command.name))
            return &command;
    }
    return nullptr;
}

QString programUsage() {
    QString text =
        QStringLiteral("Usage: kestrune-cli COMMAND [ARGS]\n"
                       "Prepares and compiles Kestrune batches with the program's own settings and queue.\n\n"
                       "Commands:\n");
    // leftJustified pads the name to kNameColumn but never cuts it, so "settings" fills the column
    // exactly. For "run" the line is two spaces, "run" padded to eight, then two more spaces, so
    // the summary starts at column 12; a nine-letter name would push its summary one column right.
    for (const CliCommand& command : kCommands)
        text += QStringLiteral("  ") + QString::fromLatin1(command.name).leftJustified(kNameColumn) +
                QStringLiteral("  ") + QString::fromUtf8(command.summary) + u'\n';
    // The closing lines come after every command row, so adding a row to the list changes only the
    // table part of the text.
    text += QStringLiteral("\nRun 'kestrune-cli COMMAND --help' or 'kestrune-cli help COMMAND' for the arguments\n"
                           "of a command; 'kestrune-cli --version' prints the version.\n");
    return text;
}

} // namespace kestrune::cli
