/*
 * Builds the warning box for names a batch script line cannot carry: a count sentence, a blank
 * line, up to `listed` printable names each with its fault, then how many were left out, with
 * lines joined by CR LF.
 */
#include "queue/SkippedNamesMessage.h"

#include "platform/NameCheck.h"

namespace kestrune {

MessageBoxRequest skippedNamesMessage(const QStringList& skipped, int listed) {
    const qsizetype count = skipped.size();
    QString text = count == 1
                       ? QStringLiteral("1 drawing was not added: a batch script line cannot carry its name.")
                       : QStringLiteral("%1 drawings were not added: a batch script line cannot carry "
                                        "their names.")
                             .arg(count);
    text += QStringLiteral("\r\n");
    // A negative `listed` counts as 0; e.g. 12 skipped with listed 10 shows 10 names and "and 2
    // more".
    const qsizetype shown = std::min<qsizetype>(count, std::max(listed, 0));
    for (qsizetype i = 0; i < shown; ++i) {
        const QString& path = skipped.at(i);
        text += QStringLiteral("\r\n") + printableName(path) + QStringLiteral(" (") +
                nameFaultText(scriptNameFault(path)) + u')';
    }
    if (count > shown)
        text += QStringLiteral("\r\nand %1 more").arg(count - shown);
    return {kAppTitle, text, MsgIcon::Warning, MsgButtons::Ok, {}};
}

} // namespace kestrune
