#pragma once

#include "platform/PathStyle.h"
#include "wizards/WizardScript.h"

namespace kestrune {

/// What the search and log wizard's window holds; a new value is the window as it first opens.
/// The report path is read by AutoCAD, not by Kestrune, so it keeps the form AutoCAD expects.
struct LogTextFields {
    QString searchFor = QStringLiteral("*SEARCH TEXT*");
    QString output = QStringLiteral("C:\\OUTPUT.TXT");
};

inline const QString kLogTextLisp = QStringLiteral("LOG_TEXT.LSP");

/// The load line of LOG_TEXT.LSP, ";-------------", "LOG_TEXT", the pattern, "ALL", an empty
/// line, the report path and ";-------------". Refused when a field holds a line break.
WizardOutput LogTextScript(const LogTextFields& fields, const QString& programDir,
                           PathStyle style = hostPathStyle());

} // namespace kestrune
