// The command-line split: any parameters text splits into arguments that, quoted again and
// joined, split into the same arguments; any list of arguments quoted and joined splits back
// into itself; a program named in quotes comes back whole with its parameters.
#include "FuzzInput.h"
#include "script/CommandLine.h"

using namespace kestrune;

namespace {

QString joinQuoted(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& a : arguments)
        quoted << QuoteArgument(a);
    return quoted.join(u' ');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Fields f(data, size);
    const QString line = f.text(0);

    const QStringList split = SplitArguments(line);
    fuzz::check(SplitArguments(joinQuoted(split)) == split, "split arguments do not survive quoting", line);

    QStringList arguments;
    for (qsizetype i = 1; i < f.count(); ++i)
        arguments << f.text(i);
    const QString joined = joinQuoted(arguments);
    fuzz::check(SplitArguments(joined) == arguments, "quoted arguments do not split back", joined);

    for (const PathStyle style : {PathStyle::Windows, PathStyle::Posix}) {
        const CommandLineParts parts = SplitCommandLine(line, style);
        fuzz::check(!parts.parameters.startsWith(u' '), "parameters keep leading blanks", line);
        fuzz::check(parts.workingFolder.isEmpty() || parts.program.startsWith(parts.workingFolder),
                    "working folder is not the program's", line);
        fuzz::check(line.contains(parts.program), "program is not part of the line", line);

        // A program in quotes, holding no quote itself, is taken whole.
        QString program = f.text(1);
        program.remove(u'"');
        if (program.trimmed().isEmpty())
            continue;
        const QString params = joinQuoted(arguments);
        const CommandLineParts quoted =
            SplitCommandLine(u'"' + program + QStringLiteral("\" ") + params, style);
        fuzz::check(quoted.program == program, "quoted program not taken whole", program);
        fuzz::check(SplitArguments(quoted.parameters) == arguments,
                    "parameters after a quoted program changed", params);
    }
    return 0;
}
