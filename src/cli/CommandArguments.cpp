/*
 * Wraps QCommandLineParser for each command. The constructor adds -h and --help, option()
 * registers further options, and parse() reports errors or help as an exit status. After parse()
 * the caller reads the positional arguments and option values. Error text has two lines: "PROGRAM:
 * problem", then "Try 'PROGRAM --help' for more information."
 */
#include "CommandArguments.h"

namespace kestrune::cli {

namespace {

const QString kHelp = QStringLiteral("help");

// The parser names an unknown option without its dashes; the message shows it as typed.
QString optionAsTyped(const QString& name, const QStringList& args) {
    // Stops at "--", since everything after it is positional. The part before "=" is compared with
    // both the double-dash and single-dash forms.
    for (const QString& arg : args) {
        if (arg == QStringLiteral("--"))
            break;
        const QString typed = arg.section(u'=', 0, 0);
        if (typed == QStringLiteral("--") + name || typed == u'-' + name)
            return typed;
    }
    // When no argument matches as typed, as with letters packed together in a single argument such
    // as -xv, "x" becomes "-x" and "foo" becomes "--foo".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

} // namespace

QString usageErrorText(const QString& command, const QString& problem) {
    const QString program = command.isEmpty() ? QStringLiteral("kestrune-cli")
                                              : QStringLiteral("kestrune-cli ") + command;
    return QStringLiteral("%1: %2\nTry '%1 --help' for more information.\n").arg(program, problem);
}

QString shortUsageError(const QString& command, const QCommandLineParser& parser, const QStringList& args) {
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty())
        return usageErrorText(command,
                              QStringLiteral("unknown option '%1'").arg(optionAsTyped(unknown.first(), args)));
    // The parser's other complaint is a missing value: "Missing value after '--output'."
    QString problem = parser.errorText();
    // Trims the parser's sentence to fit after the colon: "Missing value after '--output'."
    // becomes "missing value after '--output'".
    if (problem.endsWith(u'.'))
        problem.chop(1);
    if (!problem.isEmpty())
        problem[0] = problem.at(0).toLower();
    return usageErrorText(command, problem);
}

CommandArguments::CommandArguments(CliContext& ctx, QString command, const char* usage)
    : m_ctx(ctx), m_command(std::move(command)), m_usage(usage) {
    // Lets -abc mean -a -b -c.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), kHelp}));
}

CommandArguments& CommandArguments::option(const QString& name, const QString& valueName) {
    return option(QStringList{name}, valueName);
}

CommandArguments& CommandArguments::option(const QStringList& names, const QString& valueName) {
    m_parser.addOption(QCommandLineOption(names, QString(), valueName));
    // Only options that take a value are remembered, under their first name, for the repeat check
    // in parse.
    if (!valueName.isEmpty())
        m_valueOptions.append(names.first());
    return *this;
}

CommandArguments& CommandArguments::argumentsAsGiven() {
    // Once the first positional argument appears, later dash words are kept as arguments instead
    // of being read as options.
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    return *this;
}

std::optional<int> CommandArguments::parse(const QStringList& args) {
    // The parser skips the first entry as the program's own name.
    if (!m_parser.parse(QStringList{QStringLiteral("kestrune-cli")} + args)) {
        m_ctx.err << shortUsageError(m_command, m_parser, args);
        return kUsage;
    }
    // After a good parse, help comes before every other check: the usage goes to standard output
    // and the status is 0.
    if (m_parser.isSet(kHelp)) {
        m_ctx.out << m_usage;
        return kOk;
    }
    // A value option given twice, such as --output a --output b, is a usage error, so neither
    // value quietly wins.
    for (const QString& name : std::as_const(m_valueOptions)) {
        if (m_parser.values(name).size() > 1)
            return usageError(QStringLiteral("--%1 given more than once").arg(name));
    }
    // Returning nullopt means the command goes on, with the positional arguments ready for
    // arguments().
    m_arguments = m_parser.positionalArguments();
    return std::nullopt;
}

// Returns nullopt when the option was absent, so an empty value that was given stays distinct from
// no value.
std::optional<QString> CommandArguments::value(const QString& name) const {
    if (!m_parser.isSet(name))
        return std::nullopt;
    return m_parser.value(name);
}

int CommandArguments::usageError(const QString& problem) const {
    m_ctx.err << usageErrorText(m_command, problem);
    return kUsage;
}

} // namespace kestrune::cli
