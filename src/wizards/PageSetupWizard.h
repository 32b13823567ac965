#pragma once

#include "wizards/WizardScript.h"

namespace kestrune {

/// What the page setup import wizard's window holds; a new value is the window as it first opens.
struct PageSetupFields {
    QString sourceDrawing;
    QString pageSetup = QStringLiteral("<default>");
};

/// ";-------------", "_EXPERT 2", "_-PSETUPIN", the drawing and the page setup each between
/// double quotes, "_EXPERT 0", ";-------------". AutoCAD's command line has no escape for a
/// double quote inside a quoted answer, so a field holding one (a Linux file name may) is
/// refused, as is a line break.
WizardOutput PageSetupScript(const PageSetupFields& fields);

} // namespace kestrune
