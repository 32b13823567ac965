#pragma once

#include "platform/PathStyle.h"

#include <QString>
#include <QStringList>

namespace kestrune {

/// The command line that starts AutoCAD on a batch script: the executable in double quotes,
/// the switches when there are any, "/b" and the script path in double quotes. The
/// executable and the switches are used exactly as typed.
/// `scriptSwitch` replaces "/b" for CAD programs that take the Unix form "-b".
QString BuildAutoCADCommandLine(const QString& executable, const QString& switches, const QString& scriptPath,
                                const QString& scriptSwitch = QStringLiteral("/b"));

/// The script switches the start accepts: "/b" and "-b".
bool ScriptSwitchAccepted(const QString& text);

/// A command line taken apart the way RunCommandLine starts it.
struct CommandLineParts {
    /// The command line with the quotes around a quoted program dropped; error messages
    /// name this text.
    QString commandLine;
    /// The program to start: the quoted text, or the text before the first blank, or the
    /// whole line when neither applies (an unclosed leading quote stays part of it).
    QString program;
    /// Everything after the program, leading blanks removed.
    QString parameters;
    /// The program's folder; a root keeps its separator ("C:\", "/"); empty when the
    /// program names no folder, which means the current folder of this process.
    QString workingFolder;
};

/// Splits a command line into program, parameters and working folder. A non-empty
/// `workingFolder` is used as given instead of the program's folder.
CommandLineParts SplitCommandLine(const QString& commandLine, PathStyle style = hostPathStyle(),
                                  const QString& workingFolder = {});

/// Splits a parameters text into arguments. Blanks and tabs separate arguments; a double
/// quote starts or ends a quoted stretch in which blanks are kept; inside a quoted stretch
/// two double quotes stand for one. Nothing else is special: backslashes, dollar signs,
/// semicolons, ampersands and the like stay plain text, as no command interpreter is involved.
QStringList SplitArguments(const QString& parameters);

/// The argument written so that SplitArguments gives it back unchanged: as it is when it
/// holds no blank, tab or double quote and is not empty, otherwise in double quotes.
QString QuoteArgument(const QString& argument);

} // namespace kestrune
