#pragma once

#include "platform/MessageBoxes.h"

#include <QList>
#include <QString>

namespace kestrune {

class Settings;

/// What the syntax warnings look at: the user script, the four blocks and the switches.
struct SyntaxCheckInputs {
    QString UserScript;
    QString PreBatch;
    QString PreUserScript;
    QString PostUserScript;
    QString PostBatch;
    bool WarnSpaceInBlank = true;
    bool WarnLineEndsWithSpace = true;
    bool WarnDoubleSpace = true;
    bool WarnBlankLine = true;
    bool LT = false;
    bool R14 = false;
};

/// The switches of the settings record with the given texts.
SyntaxCheckInputs syntaxInputsFromSettings(const Settings& settings, const QString& userScript,
                                           const QString& preBatch, const QString& preUserScript,
                                           const QString& postUserScript, const QString& postBatch);

/// The same, with the four blocks as the settings record holds them.
SyntaxCheckInputs syntaxInputsFromSettings(const Settings& settings, const QString& userScript);

/// The warning boxes for a script, in the order they are shown: the user script tests, the
/// block end tests, the release 14 tests, and the closing hint when a user script test
/// fired. Each box has a warning icon and only an OK button. It never changes any text and
/// never stops a compile.
QList<MessageBoxRequest> CheckScriptSyntax(const SyntaxCheckInputs& inputs);

/// Shows each box of CheckScriptSyntax in turn.
void showScriptSyntaxWarnings(const SyntaxCheckInputs& inputs, IMessageBoxes& boxes);

namespace syntaxtexts {
inline const QString kWarningTitle = QStringLiteral("(Only a Warning - Script will still be created)");
inline const QString kSpaceInBlank =
    QStringLiteral("\r\nYou have a SPACE on a blank line.\r\nIf this is intentional, no problem...");
inline const QString kLineEndsWithSpace = QStringLiteral(
    "\r\nOne of the lines in your script ends with a SPACE.\r\nIf this is intentional, no problem...");
inline const QString kDoubleSpace = QStringLiteral(
    "\r\nOne of the lines of your script contains a DOUBLE SPACE.\r\nIf this is intentional, no problem...");
inline const QString kBlankLine =
    QStringLiteral("\r\nOne of the lines of your script is simply a Carriage Return (blank line).\r\n"
                   "If this is intentional, no problem...");
inline const QString kLispWithLT =
    QStringLiteral("\r\nOne of the lines of your script may contain LISP commands,\r\nyet you have the LT "
                   "option enabled.\r\n\r\n"
                   "(AutoCAD LT doesn't support lisp).\r\n\r\nIf this is intentional, no problem...");
inline const QString kBlockEndPrefix[4] = {
    QStringLiteral(
        "\r\nYour PREBATCH command (on the SETTINGS TAB) seems to end with a SPACE or a CARRIAGE RETURN."),
    QStringLiteral("\r\nYour PREUSERSCRIPT command (on the SETTINGS TAB) seems to end with a SPACE or a "
                   "CARRIAGE RETURN."),
    QStringLiteral("\r\nYour POSTUSERSCRIPT command (on the SETTINGS TAB) seems to end with a SPACE or a "
                   "CARRIAGE RETURN."),
    QStringLiteral(
        "\r\nYour POSTBATCH command (on the SETTINGS TAB) seems to end with a SPACE or a CARRIAGE RETURN."),
};
inline const QString kPleaseCorrect =
    QStringLiteral("\r\nPlease correct this and recreate your Batch Script.");
inline const QString kSdiPreBatch = QStringLiteral(
    "\r\nYour PREBATCH command (on the SETTINGS TAB) has the SDI system variable in it.\r\n"
    "This system variable is not compatible with AutoCAD r14 (as you have selected in the OPTIONS).\r\n"
    "Please correct this and recreate your Batch Script.");
inline const QString kSdiPostBatch = QStringLiteral(
    "\r\nYour POSTBATCH command (on the SETTINGS TAB) has the SDI system variable in it.\r\n"
    "This system variable is not compatible with AutoCAD r14 (as you have selected in the OPTIONS).\r\n"
    "Please correct this and recreate your Batch Script.");
inline const QString kClosingHint =
    QStringLiteral("\r\nYou can disable 'Script Syntax Warnings' in the 'Tools -> Options' menu,\r\n(found "
                   "under the 'Prefs' Tab).");
} // namespace syntaxtexts

} // namespace kestrune
