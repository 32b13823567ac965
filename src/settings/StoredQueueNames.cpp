#include "settings/StoredQueueNames.h"

#include "platform/NameCheck.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

namespace kestrune {

QStringList storedQueueEntries(const QByteArray& bytes) {
    const QString text = decodeText(bytes);
    if (!text.contains(QStringLiteral("\r\n")))
        return splitLines(text);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (text.endsWith(QStringLiteral("\r\n")))
        lines.removeLast();
    return lines;
}

bool mayHoldUncarriedEntries(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes.at(i));
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f || c == '"')
            return true;
    }
    return false;
}

QStringList uncarriedStoredEntries(const QString& queueFile) {
    if (!normalFileExists(queueFile))
        return {};
    const auto bytes = readWholeFile(queueFile, nullptr, readlimits::kQueue);
    if (!bytes || !mayHoldUncarriedEntries(*bytes))
        return {};
    QStringList out;
    for (const QString& entry : storedQueueEntries(*bytes))
        if (!scriptCanCarry(entry))
            out << entry;
    return out;
}

} // namespace kestrune
