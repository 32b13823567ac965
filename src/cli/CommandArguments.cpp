#include "CommandArguments.h"

namespace kestrune::cli {

namespace {

const QString kHelp = QStringLiteral("help");

} // namespace

CommandArguments::CommandArguments(CliContext& ctx, QString command, const char* usage)
    : m_ctx(ctx), m_command(std::move(command)), m_usage(usage) {
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsCompactedShortOptions);
    m_parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), kHelp}));
}

CommandArguments& CommandArguments::option(const QString& name, const QString& valueName) {
    m_parser.addOption(QCommandLineOption(name, QString(), valueName));
    if (!valueName.isEmpty())
        m_valueOptions.append(name);
    return *this;
}

CommandArguments& CommandArguments::argumentsAsGiven() {
    m_parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    return *this;
}

std::optional<int> CommandArguments::parse(const QStringList& args) {
    // The parser skips the first entry as the program's own name.
    if (!m_parser.parse(QStringList{QStringLiteral("kestrune-cli")} + args))
        return usageError(m_parser.errorText());
    if (m_parser.isSet(kHelp)) {
        m_ctx.out << m_usage;
        return kOk;
    }
    for (const QString& name : std::as_const(m_valueOptions)) {
        if (m_parser.values(name).size() > 1)
            return usageError(QStringLiteral("--%1 given more than once").arg(name));
    }
    m_arguments = m_parser.positionalArguments();
    return std::nullopt;
}

std::optional<QString> CommandArguments::value(const QString& name) const {
    if (!m_parser.isSet(name))
        return std::nullopt;
    return m_parser.value(name);
}

int CommandArguments::usageError(const QString& problem) const {
    m_ctx.err << "kestrune-cli " << m_command << ": " << problem << "\n" << m_usage;
    return kUsage;
}

} // namespace kestrune::cli
