/*
 * Rewrites a message box's text into the wording shown on the terminal. terminalText first
 * replaces whole texts held by the core (launch, compile and syntax texts) with terminal versions.
 * It then replaces the phrases the core builds into longer texts. Each replacement applies to
 * every occurrence.
 */
#include "TerminalTexts.h"

#include "script/BatchCompile.h"
#include "script/ScriptSyntax.h"
#include "script/Starters.h"

#include <utility>

namespace kestrune::cli {

namespace {

// Replaces syntaxtexts::kClosingHint and begins with a CR LF of its own.
const char* const kSyntaxSwitches =
    "\r\nSyntax warnings are turned off with 'kestrune-cli settings set Startup WarnBlankLine 0' "
    "(and WarnDoubleSpace, WarnLineEndsWithSpace, WarnSpaceInBlank).";

// Whole texts first, then the phrases of texts that are put together.
const std::pair<const QString*, const char*> kWholeTexts[] = {
    {&launchTexts::kSetupText, "No valid AutoCAD executable is set. See 'kestrune-cli settings get Paths "
                               "AutoCADEXE' and 'kestrune-cli settings get Paths ScriptSwitch'."},
    {&compiletexts::kReadOnly, "The batch script file is read-only. Wait for AutoCAD to finish using it, "
                               "then compile again."},
    {&compiletexts::kFolderMissing, "The folder of the batch script location does not exist."},
    {&compiletexts::kBadPath, "The batch script location is no path of a file that can be written."},
    {&syntaxtexts::kClosingHint, kSyntaxSwitches},
};

// Pairs of a window phrase and its terminal wording, matched as UTF-8 text inside longer messages.
const std::pair<const char*, const char*> kPhrases[] = {
    {" Please check your settings (under the 'Tools -> Options' menu).",
     " Check Paths AutoCADEXE and Paths Switches ('kestrune-cli settings list Paths')."},
    {"Your PREBATCH command (on the SETTINGS TAB)", "The setting Startup Initialize"},
    {"Your PREUSERSCRIPT command (on the SETTINGS TAB)", "The setting Startup PreUserScript"},
    {"Your POSTUSERSCRIPT command (on the SETTINGS TAB)", "The setting Startup PostUserScript"},
    {"Your POSTBATCH command (on the SETTINGS TAB)", "The setting Startup Uninitialize"},
    {"(as you have selected in the OPTIONS)", "(Compatible R14 is 1)"},
    {"the LT option enabled", "Startup LT set to 1"},
    {"recreate your Batch Script", "compile again"},
};

} // namespace

QString terminalText(const QString& boxText) {
    QString text = boxText;
    // Whole texts are replaced first, so a whole text containing one of the phrases is swapped as
    // a whole before a phrase replacement could change it and stop it from matching.
    for (const auto& [window, terminal] : kWholeTexts)
        text.replace(*window, QString::fromUtf8(terminal));
    for (const auto& [window, terminal] : kPhrases)
        text.replace(QString::fromUtf8(window), QString::fromUtf8(terminal));
    return text;
}

} // namespace kestrune::cli
