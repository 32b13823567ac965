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

void UncarriedByteScan::feed(QByteArrayView piece) {
    for (const char byte : piece) {
        const auto c = static_cast<unsigned char>(byte);
        if (m_afterCr) {
            m_afterCr = false;
            if (c == '\n')
                continue;
            m_found = true;
        }
        if (c == '\r')
            m_afterCr = true;
        else if (c < 0x20 || c == 0x7f || c == '"')
            m_found = true;
    }
}

bool mayHoldUncarriedEntries(const QByteArray& bytes) {
    UncarriedByteScan scan;
    scan.feed(bytes);
    return scan.found();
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
