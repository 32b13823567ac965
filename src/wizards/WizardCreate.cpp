/*
 * Runs the Create sequence that every wizard shares. A refused output is reported first and stops
 * everything. Otherwise the user is asked before the user script is overwritten, and after a Yes
 * the window's own steps run in the fixed order afterYes, handBack, hide, followed by the Done
 * box. Each step is optional and skipped when its function is empty.
 */
#include "wizards/WizardCreate.h"

#include "platform/MessageBoxes.h"
#include "wizards/WizardFrame.h"

namespace kestrune {

WizardCreateOutcome createUserScript(IMessageBoxes& boxes, const WizardOutput& output,
                                     const WizardCreateSteps& steps) {
    if (!output.ok()) {
        boxes.ok(kAppTitle, output.problem, MsgIcon::Warning);
        return WizardCreateOutcome::Refused;
    }
    if (!wizardframe::confirmOverwrite(boxes))
        return WizardCreateOutcome::Declined;
    if (steps.afterYes)
        steps.afterYes();
    if (steps.handBack)
        steps.handBack(output.script);
    if (steps.hide)
        steps.hide();
    wizardframe::showDone(boxes);
    return WizardCreateOutcome::Created;
}

} // namespace kestrune
