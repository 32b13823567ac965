#include "script/ResetSystemVariables.h"

#include "app/Settings.h"
#include "script/CommandLine.h"
#include "script/Starters.h"

namespace kestrune {

QString ResetSystemVariables::scriptPath(const AppEnvironment& env) {
    return env.dataDir() + QStringLiteral("reset.scr");
}

QString ResetSystemVariables::commandLine(const QString& executable, const QString& script) {
    return BuildAutoCADCommandLine(executable, QString(), script);
}

ResetSystemVariables::Outcome ResetSystemVariables::reset(const Settings& settings, const AppEnvironment& env,
                                                          IProgramStarter& starter, IMessageBoxes& boxes,
                                                          const std::function<void()>& showOptions) {
    const QString executable = settings.text(Key::AutoCADEXE);
    if (!IsValidExecutable(executable, env.style)) {
        boxes.ok(launchTexts::kSetupTitle, launchTexts::kSetupText);
        if (showOptions)
            showOptions();
        return Outcome::SetupIssue;
    }
    return RunCommandLine(starter, boxes, commandLine(executable, scriptPath(env)), env.style) ==
                   StartResult::Started
               ? Outcome::Started
               : Outcome::StartFailed;
}

void ResetSystemVariables::edit(const Settings& settings, const AppEnvironment& env, IProgramStarter& starter,
                                IMessageBoxes& boxes, const std::function<void()>& showOptions) {
    ViewBatchScript(starter, boxes, settings.text(Key::TextEditor), scriptPath(env), showOptions, env.style);
}

} // namespace kestrune
