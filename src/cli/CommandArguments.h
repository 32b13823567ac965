#pragma once

#include "CliContext.h"

#include <optional>
#include <QCommandLineParser>

namespace kestrune::cli {

/// A usage error as GNU tools report it: the problem on one line, then where to find the
/// help ("Try 'kestrune-cli compile --help' for more information."). `command` is empty for
/// the program's own options.
QString usageErrorText(const QString& command, const QString& problem);
/// The usage error for what `parser` refused (an unknown option, a missing value), named as
/// in `args`: "unknown option '--x'".
QString shortUsageError(const QString& command, const QCommandLineParser& parser, const QStringList& args);

/// The arguments of one command: the options it declares, parsed as QCommandLineParser does
/// (`--opt VALUE` and `--opt=VALUE`, `--` ends the options, an unknown option is a usage
/// error), plus the command's own help text for `--help`; a usage error says what was wrong
/// and where the help is, in two lines.
class CommandArguments {
  public:
    /// `command` is what the messages start with ("compile", "queue"); `usage` the help text.
    CommandArguments(CliContext& ctx, QString command, const char* usage);

    /// An option that takes a value when `valueName` is given, a flag otherwise. At most once.
    CommandArguments& option(const QString& name, const QString& valueName = QString());
    /// The same under several names ("0" and "null"); isSet() and value() take any of them.
    CommandArguments& option(const QStringList& names, const QString& valueName = QString());
    /// Every argument after the first plain one is taken as given, even one that starts with a
    /// dash: for sub-commands that hand the rest to a parser of their own, and for values such
    /// as "-1" that must be stored as typed.
    CommandArguments& argumentsAsGiven();

    /// The exit status when the command ends here (help shown: kOk; usage error reported:
    /// kUsage), nothing when it goes on.
    std::optional<int> parse(const QStringList& args);

    bool isSet(const QString& name) const { return m_parser.isSet(name); }
    std::optional<QString> value(const QString& name) const;
    /// The plain arguments, in order.
    const QStringList& arguments() const { return m_arguments; }

    /// Reports the problem and where the help is on standard error; returns kUsage.
    int usageError(const QString& problem) const;

  private:
    CliContext& m_ctx;
    QString m_command;
    const char* m_usage;
    QCommandLineParser m_parser;
    QStringList m_valueOptions;
    QStringList m_arguments;
};

} // namespace kestrune::cli
