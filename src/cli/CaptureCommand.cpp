/*
 * Turns a saved command history into a user script for the `capture` command. The history is read
 * from a file or from standard input, capped at the text-box read limit, decoded, and handed to
 * CaptureScript. Without --set the script goes to standard output, followed by CR LF. With --set
 * it is written into the working-state files as the user script, and the script name file is
 * emptied.
 */
#include "settings/WorkingState.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "library/CommandCapture.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <QIODevice>

namespace kestrune::cli {

namespace {

const char* const kCaptureUsage =
    "Usage: kestrune-cli capture [--set] [FILE|-]\n"
    "Turns a history saved from the AutoCAD text window into a user script, as the\n"
    "Command Capture window does: the answer typed at each prompt is kept, AutoCAD's\n"
    "own messages are dropped, and the result is framed by ;BEGIN SCRIPT and ;END SCRIPT.\n\n"
    "  FILE   the history to read (at most 64 MB); - or nothing reads standard input\n"
    "  --set  store the result as the user script (and empty the script name)\n"
    "         instead of printing it\n\n"
    "Lines of the history may end with CR LF, CR or LF. The printed script ends its\n"
    "lines with CR LF, as a saved script file does.\n";

} // namespace

int runCapture(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("capture"), kCaptureUsage);
    line.option(QStringLiteral("set"));
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    if (args.size() > 1)
        return line.usageError(QStringLiteral("one history file at most"));

    QByteArray bytes;
    // No argument and "-" both mean standard input. Source is "-" in both cases, and the notice
    // below calls it "standard input".
    const QString source = args.isEmpty() ? QStringLiteral("-") : args.first();
    if (source == QStringLiteral("-")) {
        QIODevice* input = ctx.in.device();
        // readAtMost gives nothing when the input is larger than the limit. The message states the
        // limit in whole MB by dividing kTextBox by kMiB.
        const std::optional<QByteArray> read = input ? readAtMost(*input, readlimits::kTextBox) : std::nullopt;
        if (!read) {
            ctx.err << "kestrune-cli capture: standard input holds more than the "
                    << readlimits::kTextBox / readlimits::kMiB << " MB a command history may hold\n";
            return kFailed;
        }
        bytes = *read;
    } else {
        FileResult read;
        const auto file = readWholeFile(source, &read, readlimits::kTextBox);
        if (!file) {
            ctx.err << "kestrune-cli capture: cannot read " << source << ": " << read.detail << "\n";
            return kFailed;
        }
        bytes = *file;
    }
    // decodeInputText reports whether it fell back to Windows-1252. That only produces a notice on
    // standard error; the decoded text is still used.
    const DecodedText decoded = decodeInputText(bytes);
    if (decoded.windows1252)
        ctx.err << "kestrune-cli capture: "
                << windows1252Notice(source == QStringLiteral("-") ? QStringLiteral("standard input") : source)
                << "\n";
    const QString& history = decoded.text;

    const QString script = CaptureScript(history);
    if (!line.isSet(QStringLiteral("set"))) {
        // CaptureScript's result is printed with a final CR LF so its last line ends the same way
        // as the others.
        ctx.out << script << "\r\n";
        return kOk;
    }

    // The hand-over of the window: the script replaces the user script and the name is
    // emptied, so a later save asks for a new one instead of overwriting the old file.
    const WorkingStateFiles files = WorkingStateFiles::of(ctx.env);
    // The script file is written first and the name file second, with empty text. If the first
    // write fails, the name is left untouched. If the second fails, the new script sits beside the
    // old name, and the status is still 1.
    for (const auto& [path, text] :
         {std::pair{files.script, script}, std::pair{files.scriptName, QString()}}) {
        const FileResult written = writeFileAtomically(path, textBoxFileBytes(text));
        if (!written.ok()) {
            ctx.err << "kestrune-cli capture: cannot store the user script in " << path << ": "
                    << written.detail << "\n";
            return kFailed;
        }
    }
    return kOk;
}

} // namespace kestrune::cli
