/*
 * Builds and takes apart command lines with no shell involved. BuildAutoCADCommandLine quotes the
 * executable and the script path. SplitCommandLine cuts a line into program, parameters and
 * working folder. SplitArguments and QuoteArgument form a pair: blanks separate words, double
 * quotes hold them together, and two quotes inside a quoted stretch stand for one, so a single
 * argument from QuoteArgument splits back unchanged.
 */
#include "script/CommandLine.h"

#include <algorithm>

namespace kestrune {

namespace {
constexpr QChar kQuote = u'"';
constexpr QChar kBlank = u' ';

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}
} // namespace

QString BuildAutoCADCommandLine(const QString& executable, const QString& switches, const QString& scriptPath,
                                const QString& scriptSwitch) {
    // The quotes keep an executable path with spaces as one word; executable a.exe, switches
    // /nologo and script s.scr give "a.exe" /nologo /b "s.scr".
    QString line = kQuote + executable + kQuote;
    if (!switches.isEmpty())
        line += kBlank + switches;
    line += kBlank + scriptSwitch + kBlank + kQuote + scriptPath + kQuote;
    return line;
}

bool ScriptSwitchAccepted(const QString& text) {
    return text == QStringLiteral("/b") || text == QStringLiteral("-b");
}

CommandLineParts SplitCommandLine(const QString& commandLine, PathStyle style, const QString& workingFolder) {
    CommandLineParts parts;
    parts.commandLine = commandLine;

    if (commandLine.startsWith(kQuote)) {
        // The search starts at 1 to skip the opening quote; for "a b.exe" -x the closing quote
        // sits at 8, giving program a b.exe and command line a b.exe -x.
        const qsizetype closing = commandLine.indexOf(kQuote, 1);
        if (closing >= 0) {
            parts.program = commandLine.mid(1, closing - 1);
            parts.commandLine = parts.program + commandLine.mid(closing + 1);
        } else {
            // An unclosed quote leaves the whole line, quote included, as the program, so the
            // parameters come out empty.
            parts.program = commandLine;
        }
    } else {
        const qsizetype blank = commandLine.indexOf(kBlank);
        parts.program = blank >= 0 ? commandLine.left(blank) : commandLine;
    }

    // In every branch the program is a prefix of parts.commandLine, so cutting its length leaves
    // exactly what follows it.
    QString rest = parts.commandLine.mid(parts.program.size());
    qsizetype lead = 0;
    while (lead < rest.size() && rest.at(lead) == kBlank)
        ++lead;
    parts.parameters = rest.mid(lead);

    if (!workingFolder.isEmpty()) {
        parts.workingFolder = workingFolder;
    } else {
        const qsizetype sep = parts.program.lastIndexOf(separatorOf(style));
        if (sep >= 0) {
            // A root ("\", "/", "C:\") keeps its separator: without it the folder would be
            // the drive's current folder rather than its root.
            const bool root = sep == 0 || parts.program.at(sep - 1) == u':';
            parts.workingFolder = parts.program.left(root ? sep + 1 : sep);
        }
    }
    return parts;
}

QStringList SplitArguments(const QString& parameters) {
    QStringList arguments;
    QString current;
    bool inWord = false;
    bool quoted = false;
    for (qsizetype i = 0; i < parameters.size(); ++i) {
        const QChar c = parameters.at(i);
        if (quoted) {
            if (c == kQuote) {
                // A doubled quote adds one quote and stays quoted; a single one ends the stretch
                // but not the word, so ab"c d"e gives the one argument abc de.
                if (i + 1 < parameters.size() && parameters.at(i + 1) == kQuote) {
                    current += kQuote;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (isBlank(c)) {
            if (inWord) {
                arguments << current;
                current.clear();
                inWord = false;
            }
        } else {
            inWord = true;
            // An opening quote starts a word before any character is added, so "" alone yields one
            // empty argument.
            if (c == kQuote)
                quoted = true;
            else
                current += c;
        }
    }
    if (inWord)
        arguments << current;
    return arguments;
}

QString QuoteArgument(const QString& argument) {
    // Empty text must be quoted or it would vanish on splitting; say "hi" becomes "say ""hi""".
    const bool plain = !argument.isEmpty() && std::none_of(argument.begin(), argument.end(),
                                                           [](QChar c) { return isBlank(c) || c == kQuote; });
    if (plain)
        return argument;
    QString quoted = argument;
    quoted.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + quoted + kQuote;
}

} // namespace kestrune
