#pragma once

#include "platform/MessageBoxes.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The user script library: ".scr" files in one list directory (the program's SCRIPTS
/// folder, or the drawing directory). A file holds the script text plus one CR LF.

/// The list pattern for a filter text: "*" + filter + "*.scr".
QString scriptListPattern(const QString& filter);

/// Script files of dir whose names match the filter's list pattern without regard to case,
/// sorted by name without regard to case. A pattern the list cannot use falls back to
/// "*.scr"; a missing directory lists nothing.
QStringList listScriptFiles(const QString& dir, const QString& filter);

enum class ScriptReadError { None, FileNotFound, PathNotFound, Other };

struct ScriptFileRead {
    ScriptReadError error = ScriptReadError::None;
    QString content; ///< the whole file as text
    bool windows1252 = false; ///< the file was no UTF-8 and was read as Windows-1252
};

/// Reads dir + fileName whole. PathNotFound when the directory itself is gone.
ScriptFileRead readScriptFile(const QString& dir, const QString& fileName);

/// What the panel shows after a file was loaded.
struct LoadedScript {
    QString text;
    QString name;
    bool caretToEnd = false; ///< Append to a non-empty box puts the caret at the end
};

/// Puts file content into the panel by the mode (subUpdate_MiniScript): the body is the
/// content less its last two characters; Edit replaces the text and names the script after
/// the file (less ".scr"); Append adds the body on a new line, the name unchanged.
/// nullopt when the content is shorter than two characters: nothing is loaded.
std::optional<LoadedScript> mergeLoadedScript(bool editMode, const QString& currentText,
                                              const QString& currentName, const QString& content,
                                              const QString& fileName);

/// " Discard Changes?" asked before an Edit-mode load over unsaved changes.
MessageBoxRequest discardChangesQuestion(const QString& scriptName);
/// "Confirm Delete" asked before a script file is deleted.
MessageBoxRequest confirmDeleteQuestion(const QString& fileName);
/// The "File names cannot contain..." box of a refused save.
MessageBoxRequest badScriptNameMessage();
/// The box of a load whose list directory is gone (error 76, path not found).
MessageBoxRequest workingPathUnavailableMessage();

enum class ScriptSaveOutcome {
    NothingToWrite, ///< empty text or empty name
    Written,
    BadName, ///< the name holds a path separator, or the folder is gone: box, nothing written
    Failed   ///< any other failure: nothing written, no box
};

/// Writes text + CR LF to dir/name.scr, replacing an existing file. A name holding a path
/// separator is refused, so that nothing is ever written outside the list directory.
ScriptSaveOutcome saveScriptFile(const QString& dir, const QString& name, const QString& text);

/// Deletes dir/fileName; false when it could not be deleted.
bool deleteScriptFile(const QString& dir, const QString& fileName);

/// The compile-button rule: enabled exactly when the script is not empty and the queue
/// holds at least one entry.
inline bool compileButtonsRule(const QString& scriptText, int queueCount) {
    return !scriptText.isEmpty() && queueCount > 0;
}

} // namespace kestrune
