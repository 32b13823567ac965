/*
 * Implements the script subcommand, which prints or replaces the user script kept in the working
 * state files. show reads the working state and prints the script followed by one CR LF. set reads
 * bytes from FILE or standard input, at most readlimits::kTextBox of them, and decodes them with
 * decodeInputText. It then brings the line ends to CR LF with userScriptFromText and writes the
 * result with writeFileAtomically.
 */
#include "settings/WorkingState.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"

#include <QIODevice>

namespace kestrune::cli {

namespace {

const char* const kScriptUsage = "Usage: kestrune-cli script show\n"
                                 "       kestrune-cli script set FILE\n"
                                 "       kestrune-cli script set -\n"
                                 "Shows or replaces the user script that Kestrune keeps for this user.\n\n"
                                 "  show      prints the stored user script (lines end with CR LF)\n"
                                 "  set FILE  stores the content of FILE as the user script\n"
                                 "  set -     stores standard input as the user script\n\n"
                                 "One final line end is dropped and every line end is stored as CR LF.\n";

// The user script box holds CR LF between lines and none after the last one.
QString userScriptFromText(QString text) {
    // Only one final line end is dropped. For example "a\r\n\r\n" becomes "a\r\n", which the loop
    // below keeps as "a" plus CR LF, leaving an empty last line.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        text.chop(1);
    QString out;
    // Extra room for lines whose single LF or CR grows into two characters.
    out.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone CR, a lone LF and a CR LF pair each become one CR LF, so "a\nb\rc\r\nd" gives
        // "a\r\nb\r\nc\r\nd". An LF followed by CR counts as two line ends.
        if (c == u'\r' || c == u'\n') {
            out += QStringLiteral("\r\n");
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

int runScript(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("script"), kScriptUsage);
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    if (args.isEmpty())
        return line.usageError(QStringLiteral("a subcommand is needed"));
    const WorkingStateFiles files = WorkingStateFiles::of(ctx.env);

    if (args.first() == QStringLiteral("show")) {
        if (args.size() != 1)
            return line.usageError(QStringLiteral("show takes no arguments"));
        WorkingState state;
        readWorkingState(files, state);
        // An empty script prints nothing at all. Otherwise the CR LF that userScriptFromText
        // stripped from the end is written back after the last line.
        if (!state.script.isEmpty())
            ctx.out << state.script << "\r\n";
        return kOk;
    }
    if (args.first() != QStringLiteral("set"))
        return line.usageError(QStringLiteral("unknown subcommand '%1'").arg(args.first()));
    if (args.size() != 2)
        return line.usageError(QStringLiteral("set takes FILE, or - for standard input"));

    QByteArray bytes;
    // Names the input in the Windows-1252 notice, so standard input reads as such instead of "-".
    const QString source = args.at(1) == QStringLiteral("-") ? QStringLiteral("standard input") : args.at(1);
    if (args.at(1) == QStringLiteral("-")) {
        // Standard input may never end (a device piped in): read no more than a script may hold.
        QIODevice* input = ctx.in.device();
        while (input) {
            // Input is read in chunks of 65536 bytes, and an empty chunk ends the reading.
            const QByteArray chunk = input->read(65536);
            if (chunk.isEmpty())
                break;
            bytes += chunk;
            // The check follows the append, so input of exactly kTextBox bytes is accepted and
            // anything longer fails. At most one extra chunk is held before the failure.
            if (bytes.size() > readlimits::kTextBox) {
                ctx.err << "kestrune-cli script: standard input holds more than the "
                        << readlimits::kTextBox / readlimits::kMiB << " MB a user script may hold\n";
                return kFailed;
            }
        }
    } else {
        FileResult read;
        // The same kTextBox limit is applied when reading FILE as for standard input.
        const auto file = readWholeFile(args.at(1), &read, readlimits::kTextBox);
        if (!file) {
            ctx.err << "kestrune-cli script: cannot read " << args.at(1) << ": " << read.detail << "\n";
            return kFailed;
        }
        bytes = *file;
    }
    const DecodedText decoded = decodeInputText(bytes);
    // The notice is only a warning: the decoded text is still stored.
    if (decoded.windows1252)
        ctx.err << "kestrune-cli script: " << windows1252Notice(source) << "\n";
    const QString& text = decoded.text;
    // The text stored is the normalized text, put into file form by textBoxFileBytes.
    const FileResult written = writeFileAtomically(files.script, textBoxFileBytes(userScriptFromText(text)));
    if (!written.ok()) {
        ctx.err << "kestrune-cli script: cannot store the user script in " << files.script << ": "
                << written.detail << "\n";
        return kFailed;
    }
    return kOk;
}

} // namespace kestrune::cli
