#include "script/CreateAndRun.h"

#include "script/CommandLine.h"
#include "script/Starters.h"

namespace kestrune {

namespace {
CreateAndRunOutcome setupIssue(const CreateAndRunHooks& hooks, IMessageBoxes& boxes,
                               CreateAndRunOutcome outcome) {
    boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
    if (hooks.showOptions)
        hooks.showOptions();
    return outcome;
}
} // namespace

CreateAndRunOutcome CreateAndRun(const Settings& settings, const CreateAndRunHooks& hooks,
                                 IProgramStarter& starter, IMessageBoxes& boxes, PathStyle style) {
    if (settings.text(Key::AutoCADEXE).isEmpty())
        return setupIssue(hooks, boxes, CreateAndRunOutcome::NoExecutable);

    if (hooks.setCompletionFirstParagraph)
        hooks.setCompletionFirstParagraph(launchTexts::kRunFirstParagraph);
    if (!hooks.compile())
        return CreateAndRunOutcome::CompileFailed;

    const QString executable = settings.text(Key::AutoCADEXE);
    if (!IsValidExecutable(executable, style))
        return setupIssue(hooks, boxes, CreateAndRunOutcome::InvalidExecutable);

    const QString line =
        BuildAutoCADCommandLine(executable, settings.text(Key::Switches), hooks.scriptPath());
    return RunCommandLine(starter, boxes, line, style) == StartResult::Started
               ? CreateAndRunOutcome::Started
               : CreateAndRunOutcome::StartFailed;
}

} // namespace kestrune
