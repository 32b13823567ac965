#pragma once

#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"
#include "platform/DesktopOpen.h"
#include "platform/ProgramStarter.h"

#include <functional>
#include <optional>
#include <QString>

namespace kestrune {

/// Texts of the starters' message boxes.
namespace launchTexts {
inline const QString kOopsTitle = QStringLiteral("Oops");
inline const QString kSetupTitle = QStringLiteral("Setup Issue");
inline const QString kSetupText =
    QStringLiteral("You don't have a valid AutoCAD Executable specified...\r\n\r\nPlease select it now, and "
                   "then press 'CREATE' again...");
inline const QString kNoEditorText =
    QStringLiteral("Please select menu 'Tools -> Options' and setup a text editor");
inline const QString kRunFirstParagraph =
    QStringLiteral("After you press the 'OK' button below, AutoCAD will be started, and the script you "
                   "created will be run...");
} // namespace launchTexts

/// The "Oops" text for a command line whose program cannot be found. The Windows style shows
/// the line in capitals (names there ignore case); the Posix style shows it as it is, because
/// an upper-cased path there names another file.
QString OopsText(const QString& commandLine, PathStyle style = hostPathStyle());

/// Starts the program of a command line (see SplitCommandLine), its parameters split into
/// arguments, never through a command interpreter. A program that cannot be found gives the
/// "Oops" box naming the command line in capitals; any other failure to start is silent.
/// Returns what the starter reported.
StartResult RunCommandLine(IProgramStarter& starter, IMessageBoxes& boxes, const QString& commandLine,
                           PathStyle style = hostPathStyle(), const QString& workingFolder = {});

/// Whether the program of the text-editor setting (its command line's program) is there to
/// start; false for an empty setting.
bool TextEditorFound(const IProgramStarter& starter, const QString& textEditor, PathStyle style = hostPathStyle());

/// Said once a run when "Launch Script in Text Editor" meets an editor that is not there.
QString editorMissingText(const QString& textEditor);

/// The command line that opens the batch script in the text editor: the editor's command
/// line, a blank and the script path. The path stays as it is unless it holds a blank or a
/// quote; then it is quoted, so that it still reaches the editor as one file name.
QString EditorCommandLine(const QString& textEditor, const QString& scriptPath);

/// Opens the batch script in the text editor. With no editor set up, says so in the
/// "Kestrune" box and calls showOptions so that one can be chosen.
void ViewBatchScript(IProgramStarter& starter, IMessageBoxes& boxes, const QString& textEditor,
                     const QString& scriptPath, const std::function<void()>& showOptions,
                     PathStyle style = hostPathStyle());

/// The file the Windows program tests before starting AutoCAD: the folder and the base name
/// of the setting in capitals, then ".EXE"; nullopt when the name is too short for a base name.
std::optional<QString> WindowsExecutableTestPath(const QString& executable);

/// True when the setting names a program that can be started: on this host an executable
/// regular file at exactly that path; in the Windows style the test path above exists as a file.
bool IsValidExecutable(const QString& executable, PathStyle style = hostPathStyle());

} // namespace kestrune
