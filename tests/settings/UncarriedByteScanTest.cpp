// The stored queue's byte rule, whole and in pieces, against the rule written out plainly.
#include "settings/StoredQueueNames.h"

#include <gtest/gtest.h>
#include <random>

using namespace kestrune;

namespace {

/// The rule: a control character, DEL or a quote, except a CR directly followed by LF.
bool plainRule(const QByteArray& bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7f || c == '"')
            return true;
    }
    return false;
}

bool inPieces(const QByteArray& bytes, const QList<qsizetype>& cuts) {
    UncarriedByteScan scan;
    qsizetype from = 0;
    for (qsizetype cut : cuts) {
        scan.feed(QByteArrayView(bytes).sliced(from, cut - from));
        from = cut;
    }
    scan.feed(QByteArrayView(bytes).sliced(from));
    return scan.found();
}

TEST(UncarriedByteScan, EachSpecialByteAtEveryPlaceOfAWord) {
    // Clean text around one byte, at every place of the eight-byte steps and after them.
    const QByteArray clean = "/srv/drawings/proj\xC3\xA9t-1/A-12.dwg\r\n/srv/x.dwg\r\n";
    ASSERT_FALSE(mayHoldUncarriedEntries(clean));
    for (const char special : {'\r', '\n', '"', '\x7f', '\x1f', '\t', '\0'}) {
        for (qsizetype at = 0; at <= clean.size(); ++at) {
            QByteArray bytes = clean;
            bytes.insert(at, special);
            SCOPED_TRACE(testing::Message() << int(special) << " at " << at);
            EXPECT_EQ(mayHoldUncarriedEntries(bytes), plainRule(bytes));
        }
    }
}

TEST(UncarriedByteScan, AgreesWithTheRuleInRandomPieces) {
    std::mt19937 rng(20261214);
    const char alphabet[] = {'a', 'Z', '/', ' ', '\r', '\n', '"', '\x7f', '\x01', '\xC3', '\xA9', '\xFF'};
    for (int round = 0; round < 3000; ++round) {
        // Mostly plain bytes, so that clean files and long plain stretches occur.
        QByteArray bytes;
        const int length = int(rng() % 48);
        for (int i = 0; i < length; ++i)
            bytes.append(rng() % 4 ? alphabet[rng() % 4] : alphabet[rng() % sizeof alphabet]);
        if (rng() % 3 == 0)
            bytes.replace("\n", "\r\n");
        QList<qsizetype> cuts;
        for (qsizetype at = 0; at < bytes.size(); ++at)
            if (rng() % 5 == 0)
                cuts.append(at);
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(mayHoldUncarriedEntries(bytes), plainRule(bytes));
        EXPECT_EQ(inPieces(bytes, cuts), plainRule(bytes));
    }
}

TEST(UncarriedByteScan, ACrAtThePiecesEndWaitsForTheNextPiece) {
    UncarriedByteScan scan;
    scan.feed("/a.dwg\r");
    EXPECT_FALSE(scan.foundSoFar());
    EXPECT_TRUE(scan.found()) << "a CR at the very end has no LF";
    scan.feed("\n/b.dwg\r\n");
    EXPECT_FALSE(scan.found());
    scan.feed("\r");
    scan.feed("");
    scan.feed("x");
    EXPECT_TRUE(scan.found());
}

} // namespace
