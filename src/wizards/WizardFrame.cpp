/*
 * Builds the two message-box requests that every wizard's Create shares and shows them through
 * IMessageBoxes. The requests are returned as values; only confirmOverwrite and showDone put them
 * on screen.
 */
#include "wizards/WizardFrame.h"

namespace kestrune::wizardframe {

MessageBoxRequest overwriteQuestion() {
    return {QStringLiteral("Warning"),
            QStringLiteral("Continuing will overwrite any currently displayed script\r\n"
                           "in the Kestrune user-script editor....\r\n\r\n"
                           "Continue?\r\n"),
            MsgIcon::Warning,
            MsgButtons::YesNo,
            {}};
}

MessageBoxRequest doneBox() {
    return {QStringLiteral("Done"),
            QStringLiteral("The Wizard has created the user-script.\r\n\r\n"
                           "You can now use this script to create a BATCH script.\r\n"
                           "1)  Add your drawings to the queue and press CREATE."),
            MsgIcon::Warning,
            MsgButtons::Ok,
            {}};
}

bool confirmOverwrite(IMessageBoxes& boxes) {
    // Only Yes counts; No, or a box closed any other way, leaves the user script as it was.
    return boxes.show(overwriteQuestion()) == MsgAnswer::Yes;
}

void showDone(IMessageBoxes& boxes) {
    // The answer is not used, since the box offers only OK.
    boxes.show(doneBox());
}

} // namespace kestrune::wizardframe
