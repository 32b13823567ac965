#include "settings/StoredQueueNames.h"

#include "platform/NameCheck.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"

#include <array>
#include <cstdint>
#include <cstring>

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

namespace {

// The bytes a plain entry never holds: control characters (CR among them) and the quote.
constexpr std::array<bool, 256> kSpecial = [] {
    std::array<bool, 256> special{};
    for (int c = 0; c < 0x20; ++c)
        special[size_t(c)] = true;
    special[0x7f] = true;
    special[size_t('"')] = true;
    return special;
}();

/// Whether any of eight bytes is special: below 0x20, 0x7f or the quote (the usual tests for
/// a byte below n and a zero byte, on the word as it is and xor'ed with 0x7f and '"').
bool anySpecial(std::uint64_t x) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const std::uint64_t quote = x ^ (ones * '"');
    const std::uint64_t del = x ^ (ones * 0x7f);
    return (((x - ones * 0x20) & ~x) | ((quote - ones) & ~quote) | ((del - ones) & ~del)) & highs;
}

} // namespace

void UncarriedByteScan::feed(QByteArrayView piece) {
    // Once found, nothing can take it back. A long clean file is passed over eight bytes at a
    // time: start-up with a million entries feels this scan.
    if (m_found)
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(piece.data());
    const auto* const end = p + piece.size();
    if (m_afterCr && p < end) {
        m_afterCr = false;
        if (*p != '\n') {
            m_found = true;
            return;
        }
        ++p;
    }
    while (p < end) {
        for (std::uint64_t word = 0; end - p >= 8; p += 8) {
            std::memcpy(&word, p, sizeof word);
            if (anySpecial(word))
                break;
        }
        while (p < end && !kSpecial[*p])
            ++p;
        if (p == end)
            return;
        if (*p != '\r') {
            m_found = true;
            return;
        }
        if (++p == end) {
            m_afterCr = true;
            return;
        }
        if (*p != '\n') {
            m_found = true;
            return;
        }
        ++p;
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
    return bytes ? uncarriedStoredEntries(*bytes) : QStringList();
}

QStringList uncarriedStoredEntries(const QByteArray& bytes) {
    if (!mayHoldUncarriedEntries(bytes))
        return {};
    QStringList out;
    for (const QString& entry : storedQueueEntries(bytes))
        if (!scriptCanCarry(entry))
            out << entry;
    return out;
}

} // namespace kestrune
