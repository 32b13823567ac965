#pragma once

#include "platform/PathStyle.h"
#include "wizards/WizardScript.h"

namespace kestrune {

/// What the report limits wizard's window holds; a new value is the window as it first opens.
struct ReportLimitsFields {
    QString output = QStringLiteral("C:\\LIMITS_OUT.CSV");
};

inline const QString kLimitsOutLisp = QStringLiteral("LIMITS_OUT.LSP");

/// The load line of LIMITS_OUT.LSP, ";-------------", "LIMITS_OUT", the report path and
/// ";-------------". Refused when the path holds a line break.
WizardOutput ReportLimitsScript(const ReportLimitsFields& fields, const QString& programDir,
                                PathStyle style = hostPathStyle());

} // namespace kestrune
