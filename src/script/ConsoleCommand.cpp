/*
 * Expands an argument template into one drawing's argument list. It also joins a program and its
 * arguments into a POSIX shell command line, quoting a word only when it holds a character outside
 * a short plain set.
 */
#include "script/ConsoleCommand.h"

#include "script/CommandLine.h"

#include <algorithm>

namespace kestrune {

QStringList ConsoleArguments(const QString& argumentTemplate, const QString& drawing, const QString& script) {
    QStringList arguments = SplitArguments(argumentTemplate);
    for (QString& argument : arguments) {
        // One pass over the template text, so a drawing named "{script}.dwg" stays as named.
        QString expanded;
        qsizetype i = 0;
        while (i < argument.size()) {
            // Each position is tested for a placeholder and the scan then skips past the match,
            // never into inserted text.
            if (argument.mid(i, 9) == QStringLiteral("{drawing}")) {
                expanded += drawing;
                i += 9;
            } else if (argument.mid(i, 8) == QStringLiteral("{script}")) {
                expanded += script;
                i += 8;
            } else {
                expanded += argument.at(i++);
            }
        }
        argument = expanded;
    }
    return arguments;
}

QString PosixShellQuote(const QString& text) {
    const auto plain = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
               QStringView(u"/._-+:,@%_").contains(c);
    };
    if (!text.isEmpty() && std::all_of(text.begin(), text.end(), plain))
        return text;
    QString quoted = text;
    // Inside single quotes only the quote itself is special; it closes, adds an escaped quote and
    // reopens, so it's becomes 'it'\''s', and empty text becomes ''.
    quoted.replace(u'\'', QStringLiteral("'\\''"));
    return u'\'' + quoted + u'\'';
}

QString PosixCommandLine(const QString& program, const QStringList& arguments) {
    QString line = PosixShellQuote(program);
    for (const QString& argument : arguments)
        line += u' ' + PosixShellQuote(argument);
    return line;
}

} // namespace kestrune
