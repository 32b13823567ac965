#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

/// The console program's arguments for one drawing. The template is split into arguments
/// first (as the switches are: blanks separate, double quotes hold blanks together, two
/// double quotes inside them stand for one) and only then are "{drawing}" and "{script}"
/// replaced inside each argument, so a path with blanks, quotes or a line break stays one
/// argument whatever it holds, and nothing in it is ever read as a separator.
QStringList ConsoleArguments(const QString& argumentTemplate, const QString& drawing, const QString& script);

/// The text quoted for a POSIX shell: in single quotes, each single quote written as '\''.
/// Plain words of letters, digits and "/._-+:,@%_" stay as they are.
QString PosixShellQuote(const QString& text);

/// The program and its arguments as one POSIX shell command line.
QString PosixCommandLine(const QString& program, const QStringList& arguments);

} // namespace kestrune
