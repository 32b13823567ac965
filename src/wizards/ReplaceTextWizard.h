#pragma once

#include "platform/PathStyle.h"
#include "wizards/WizardScript.h"

namespace kestrune {

/// What the search and replace wizard's window holds; a new value is the window as it first opens.
struct ReplaceTextFields {
    QString searchFor;
    QString replaceWith;
    bool regularText = true; ///< "Process regular TEXT Entities"
    bool dims = false;       ///< "Process DIMENSION"
    bool blocks = false;     ///< "Process BLOCKS"
};

inline const QString kRepTextLisp = QStringLiteral("REPTEXT.LSP");

/// The load line of REPTEXT.LSP, then ";-------------", "REPTEXT", the search and replacement
/// texts verbatim, "Y"/"N" for text and for dimensions, "Y" "Y" or "N" for blocks, "ALL", an
/// empty line and ";-------------". Refused when a text holds a line break.
WizardOutput ReplaceTextScript(const ReplaceTextFields& fields, const QString& programDir,
                               PathStyle style = hostPathStyle());

} // namespace kestrune
