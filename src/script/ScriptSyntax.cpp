/*
 * Gathers the inputs of the script syntax warnings from settings and turns them into warning box
 * requests. The two syntaxInputsFromSettings overloads differ only in where the four blocks come
 * from. CheckScriptSyntax only builds the list, so it can be tested alone, and
 * showScriptSyntaxWarnings shows that list box by box.
 */
#include "script/ScriptSyntax.h"

#include "settings/Settings.h"

namespace kestrune {

using namespace syntaxtexts;

SyntaxCheckInputs syntaxInputsFromSettings(const Settings& settings, const QString& userScript,
                                           const QString& preBatch, const QString& preUserScript,
                                           const QString& postUserScript, const QString& postBatch) {
    SyntaxCheckInputs in;
    in.UserScript = userScript;
    in.PreBatch = preBatch;
    in.PreUserScript = preUserScript;
    in.PostUserScript = postUserScript;
    in.PostBatch = postBatch;
    in.WarnSpaceInBlank = settings.flag(Key::WarnSpaceInBlank);
    in.WarnLineEndsWithSpace = settings.flag(Key::WarnLineEndsWithSpace);
    in.WarnDoubleSpace = settings.flag(Key::WarnDoubleSpace);
    in.WarnBlankLine = settings.flag(Key::WarnBlankLine);
    in.LT = settings.flag(Key::LT);
    in.R14 = settings.flag(Key::R14);
    return in;
}

SyntaxCheckInputs syntaxInputsFromSettings(const Settings& settings, const QString& userScript) {
    // The settings' Initialize and Uninitialize texts serve as the pre- and post-batch blocks.
    return syntaxInputsFromSettings(settings, userScript, settings.text(Key::Initialize),
                                    settings.text(Key::PreUserScript), settings.text(Key::PostUserScript),
                                    settings.text(Key::Uninitialize));
}

QList<MessageBoxRequest> CheckScriptSyntax(const SyntaxCheckInputs& in) {
    QList<MessageBoxRequest> boxes;
    auto warn = [&boxes](const QString& title, const QString& text) {
        boxes.append({title, text, MsgIcon::Warning, MsgButtons::Ok, {}});
    };
    const QString& script = in.UserScript;

    bool scriptWarned = false;
    // scriptTest records whether any user-script test fired, so the closing hint is added once,
    // after all other boxes.
    auto scriptTest = [&](bool on, bool fires, const QString& text) {
        if (on && fires) {
            warn(kWarningTitle, text);
            scriptWarned = true;
        }
    };
    // These tests look for CRLF line ends. A script with bare LF ends trips none of them except
    // the double-space test, and a space at the end of the last line, with no CRLF after it, is
    // not noticed.
    scriptTest(in.WarnSpaceInBlank, script.contains(QStringLiteral("\r\n \r\n")), kSpaceInBlank);
    scriptTest(in.WarnLineEndsWithSpace, script.contains(QStringLiteral(" \r\n")), kLineEndsWithSpace);
    scriptTest(in.WarnDoubleSpace, script.contains(QStringLiteral("  ")), kDoubleSpace);
    scriptTest(in.WarnBlankLine, script.contains(QStringLiteral("\r\n\r\n")), kBlankLine);
    if (in.LT) {
        // Any '(' with a ')' somewhere after it fires the test, even across lines. "(setq" on one
        // line and ")" three lines later counts.
        const qsizetype open = script.indexOf(u'(');
        scriptTest(true, open >= 0 && script.indexOf(u')', open + 1) >= 0, kLispWithLT);
    }

    // The block order matches the indices of kBlockEndPrefix.
    const QString* blocks[4] = {&in.PreBatch, &in.PreUserScript, &in.PostUserScript, &in.PostBatch};
    for (int b = 0; b < 4; ++b) {
        const QString& block = *blocks[b];
        // Only the last character is tested: a block ending in "\r\n" or " " warns, but one ending
        // in a bare "\r" does not.
        if (!block.isEmpty() && (block.back() == u' ' || block.back() == u'\n'))
            warn(kWarningTitle, kBlockEndPrefix[b] + kPleaseCorrect);
    }

    if (in.R14) {
        // The match ignores case, and any text containing "sdi" fires it.
        if (in.PreBatch.contains(QStringLiteral("SDI"), Qt::CaseInsensitive))
            warn(kWarningTitle, kSdiPreBatch);
        if (in.PostBatch.contains(QStringLiteral("SDI"), Qt::CaseInsensitive))
            warn(kWarningTitle, kSdiPostBatch);
    }

    // The hint uses the name title, not the warning title.
    if (scriptWarned)
        warn(kNameTitle, kClosingHint);
    return boxes;
}

void showScriptSyntaxWarnings(const SyntaxCheckInputs& inputs, IMessageBoxes& boxes) {
    for (const MessageBoxRequest& box : CheckScriptSyntax(inputs))
        boxes.show(box);
}

} // namespace kestrune
