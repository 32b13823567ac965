/*
 * Starts outside programs, the text editor among them, from command-line settings, and builds the
 * texts and tests around them. RunCommandLine splits a line with SplitCommandLine, starts it
 * detached through the starter and shows "Oops" only when the program is not found.
 * ViewBatchScript and TextEditorFound build on it for the editor. IsValidExecutable tests the CAD
 * program setting differently in each path style.
 */
#include "script/Starters.h"

#include "platform/PathHelpers.h"
#include "script/CommandLine.h"

#include <QFileInfo>

namespace kestrune {

QString OopsText(const QString& commandLine, PathStyle style) {
    // Only the Windows style upper-cases, since names there ignore case.
    const QString shown = style == PathStyle::Windows ? commandLine.toUpper() : commandLine;
    return QStringLiteral(" ") + shown +
           QStringLiteral(
               " string is incorrect...\r Please check your settings (under the 'Tools -> Options' menu).");
}

StartResult RunCommandLine(IProgramStarter& starter, IMessageBoxes& boxes, const QString& commandLine,
                           PathStyle style, const QString& workingFolder) {
    // The Oops text uses the command line as SplitCommandLine returns it, not the caller's string.
    const CommandLineParts parts = SplitCommandLine(commandLine, style, workingFolder);
    const StartResult result =
        starter.startDetached(parts.program, SplitArguments(parts.parameters), parts.workingFolder);
    // Other start failures return their result without a box.
    if (result == StartResult::NotFound)
        boxes.ok(launchTexts::kOopsTitle, OopsText(parts.commandLine, style));
    return result;
}

QString EditorCommandLine(const QString& textEditor, const QString& scriptPath) {
    // The path is quoted only when it holds a blank, a tab or a quote, so a plain path reaches the
    // editor unchanged.
    const bool needsQuotes =
        scriptPath.contains(u' ') || scriptPath.contains(u'\t') || scriptPath.contains(u'"');
    return textEditor + u' ' + (needsQuotes ? QuoteArgument(scriptPath) : scriptPath);
}

void ViewBatchScript(IProgramStarter& starter, IMessageBoxes& boxes, const QString& textEditor,
                     const QString& scriptPath, const std::function<void()>& showOptions, PathStyle style) {
    // Unlike TextEditorFound, this tests for an empty string without trimming, so a setting of
    // blanks goes to RunCommandLine.
    if (!textEditor.isEmpty()) {
        RunCommandLine(starter, boxes, EditorCommandLine(textEditor, scriptPath), style);
        return;
    }
    boxes.ok(kNameTitle, launchTexts::kNoEditorText);
    if (showOptions)
        showOptions();
}

std::optional<QString> WindowsExecutableTestPath(const QString& executable) {
    const auto base = BaseNameOf(executable, PathStyle::Windows);
    if (!base)
        return std::nullopt;
    return DirectoryOf(executable, PathStyle::Windows).toUpper() + base->toUpper() + QStringLiteral(".EXE");
}

bool IsValidExecutable(const QString& executable, PathStyle style) {
    if (executable.isEmpty())
        return false;
    // The Windows style only needs the upper-cased test path to exist as a file. The Posix style
    // needs the exact path to be a regular file with execute permission.
    if (style == PathStyle::Windows) {
        const auto path = WindowsExecutableTestPath(executable);
        return path && QFileInfo(*path).isFile();
    }
    const QFileInfo info(executable);
    return info.isFile() && info.isExecutable();
}

bool TextEditorFound(const IProgramStarter& starter, const QString& textEditor, PathStyle style) {
    if (textEditor.trimmed().isEmpty())
        return false;
    // Only the program part of the setting is looked up; its parameters are not checked.
    return starter.canFind(SplitCommandLine(textEditor, style).program);
}

QString editorMissingText(const QString& textEditor) {
    // A setting of blanks counts as no editor, so the quoted name is never empty.
    const QString what = textEditor.trimmed().isEmpty()
                             ? QStringLiteral("No text editor is set up")
                             : QStringLiteral("The text editor \"%1\" was not found").arg(textEditor);
    return what + QStringLiteral(", so batch scripts are not shown after a compile in this run.\r\n\r\n") +
           launchTexts::kNoEditorText + QStringLiteral(", or clear 'Launch Script in Text Editor'.");
}

} // namespace kestrune
