#pragma once

#include "wizards/WizardScript.h"

#include <functional>

namespace kestrune {

class IMessageBoxes;

/// What a wizard window does at the steps of Create that are its own.
struct WizardCreateSteps {
    std::function<void()> afterYes;                      ///< the title-block wizard saves "tbw_temp" here
    std::function<void(const QString& script)> handBack; ///< replaces the whole user script
    std::function<void()> hide;
};

enum class WizardCreateOutcome {
    Refused,  ///< a field cannot be written to a script line; its box was shown, nothing changed
    Declined, ///< any answer but Yes to the overwrite question; nothing changed
    Created,
};

/// Create of every wizard: the overwrite question, the window's own step, the hand-back of
/// the script, hiding the window and the "Done" box. Fields that cannot make a script are
/// reported (program title, warning icon, the reason) before anything is asked.
WizardCreateOutcome createUserScript(IMessageBoxes& boxes, const WizardOutput& output,
                                     const WizardCreateSteps& steps);

} // namespace kestrune
