/*
 * Builds the script that a console CAD program runs on one drawing. It rejects names a script line
 * cannot carry, maps the path through the CAD path map when there is one, expands the user
 * script's tags for this drawing, and then joins the pre-user script, the user script, the save
 * line of the save mode and the post-user script, each line ended by CR LF. Every check that fails
 * returns at once with a DrawingFailure and no bytes.
 */
#include "script/ConsoleScript.h"

#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"
#include "platform/TextFile.h"

namespace kestrune {

ConsoleScriptText BuildConsoleScript(const CompileInputs& in, qsizetype index) {
    ConsoleScriptText result;
    const QString& path = in.Drawings.at(index);
    // The drawing's place counted from 1, used both in the failure and for $COUNTER$.
    const int number = int(index + 1);
    // Returns a copy of the result with its failure set, so each check can end in one line.
    auto fail = [&](const QString& reason) {
        result.failure = DrawingFailure{number, path, reason};
        return result;
    };

    // The path reaches the script through $FILEPATH$ and the like, and the program's
    // argument list; a line break in it would split a script line.
    if (const NameFault fault = scriptNameFault(path); fault != NameFault::None)
        return fail(QStringLiteral("The drawing's name holds %1, which a batch script line cannot carry.")
                        .arg(nameFaultText(fault)));

    TagContext tags = in.Tags;
    // A valid creation time replaces Now for the tags, and the time texts are cleared along with
    // it.
    if (in.Created.isValid()) {
        tags.Now = in.Created;
        tags.TimeTexts = {};
    }
    // With a CAD path map the tags see the drawing as the CAD program does, as in the batch
    // script: a Windows path and the mapped program folder.
    if (!in.PathMapError.isEmpty())
        return fail(in.PathMapError);
    QString cadPath = path;
    if (!in.PathMap.isEmpty()) {
        const std::optional<QString> mapped = in.PathMap.toCad(path);
        if (!mapped)
            return fail(in.PathMap.unmappedReason(path));
        cadPath = *mapped;
        tags.Style = PathStyle::Windows;
        // An unmappable program folder fails the drawing only when the user script uses
        // $KES_PATH$, matched regardless of case.
        if (const auto folder = in.PathMap.toCad(tags.ProgramFolder))
            tags.ProgramFolder = *folder;
        else if (in.UserScript.contains(QStringLiteral("$KES_PATH$"), Qt::CaseInsensitive))
            return fail(QStringLiteral("$KES_PATH$ cannot be written: ") +
                        in.PathMap.unmappedReason(tags.ProgramFolder));
    }
    const TagExpansion body = ExpandTags(in.UserScript, cadPath, counterValueFor(tags, number), tags);
    if (!body.ok())
        return fail(body.failure->describe());

    QString text;
    if (!in.PreUserScript.isEmpty()) {
        if (in.DebugComments)
            text += u"; << START OF PRE-USERSCRIPT COMMANDS >>\r\n";
        text += in.PreUserScript + QStringLiteral("\r\n");
        if (in.DebugComments)
            text += u"; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>\r\n";
    }
    text += body.text + QStringLiteral("\r\n");
    switch (in.Mode) {
    case SaveMode::QSave:
        text += u"_QSAVE\r\n";
        break;
    case SaveMode::NoSave:
        break;
    case SaveMode::Trial:
        // The delay is appended as the text it was given, unchanged.
        text += QStringLiteral("_DELAY ") + in.TrialRunDelay + QStringLiteral("\r\n");
        break;
    case SaveMode::SaveAs: {
        for (const QString& typed :
             {in.NamePrefix, in.NameSuffix, in.SaveAsOriginalLocation ? QString() : in.DWGOutFolder})
            if (const NameFault fault = scriptNameFault(typed); fault != NameFault::None)
                return fail(
                    QStringLiteral("The SAVEAS name \"%1\" holds %2, which a batch script line cannot carry.")
                        .arg(printableName(typed), nameFaultText(fault)));
        QString unmapped;
        const std::optional<QString> line = saveAsLine(in, path, &unmapped);
        if (!line)
            return fail(!unmapped.isEmpty()
                            ? unmapped
                            : TagFailure{TagFailureKind::FileNameTooShort, FileNameOf(path, in.Style)}.describe());
        text += *line + QStringLiteral("\r\n");
        break;
    }
    }
    if (!in.PostUserScript.isEmpty()) {
        if (in.DebugComments)
            text += u"; << END OF USER SCRIPT - START OF POST-USERSCRIPT COMMANDS >>\r\n";
        text += in.PostUserScript + QStringLiteral("\r\n");
        if (in.DebugComments)
            text += u"; << END OF POST-USERSCRIPT COMMANDS >>\r\n";
    }
    // Reached only when every check passed, so `failure` stays empty.
    result.bytes = encodeText(text);
    return result;
}

} // namespace kestrune
