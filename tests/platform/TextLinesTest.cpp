#include "platform/TextLines.h"

#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <random>

using namespace kestrune;

namespace {

TEST(DecodeLines, SplitsAsSplitLinesOfTheWholeText) {
    struct Row {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    } rows[] = {
        {"empty", "", {}},
        {"crlf, lone cr, lone lf", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"final line end starts no line", "a\r\n", {"a"}},
        {"empty lines kept", "\r\n\n\r", {"", "", ""}},
        {"cr then lf of the next pair", "a\r\r\nb", {"a", "", "b"}},
        {"wide characters",
         "/d/PLAN-\xF0\x9F\x98\x80.dwg\r\n",
         {QString::fromUtf8("/d/PLAN-\xF0\x9F\x98\x80.dwg")}},
        {"byte order mark only at the start",
         "\xEF\xBB\xBF"
         "a\n\xEF\xBB\xBF"
         "b",
         {"a", QChar(0xFEFF) + QStringLiteral("b")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(decodeLines(row.bytes), row.lines);
        EXPECT_EQ(decodeLines(row.bytes), splitLines(decodeText(row.bytes)));
    }
}

TEST(DecodeLines, RandomBytesGiveTheLinesOfTheTextDecodedWhole) {
    // Bytes from a small alphabet heavy in line ends, UTF-8 lead and continuation bytes and
    // byte order marks, so that sequences break at line ends in every way.
    const char alphabet[] = {'a',    '\r',   '\n',   '\xEF', '\xBB', '\xBF', '\xF0',
                             '\x9F', '\x98', '\x80', '\xC3', '\xA9', '"'};
    std::mt19937 rng(7);
    int cases = 0;
    for (int k = 0; k < 5000; ++k) {
        QByteArray bytes;
        const int n = int(rng() % 24);
        for (int i = 0; i < n; ++i)
            bytes += alphabet[rng() % sizeof alphabet];
        ++cases;
        const QStringList whole = splitLines(decodeText(bytes));
        ASSERT_EQ(decodeLines(bytes), whole) << bytes.toHex(' ').toStdString();
        // Lines decoded one at a time, as a view asks for them, are the same lines.
        const EncodedLines encoded(bytes);
        ASSERT_EQ(encoded.count(), whole.size()) << bytes.toHex(' ').toStdString();
        for (qsizetype i = encoded.count() - 1; i >= 0; --i)
            ASSERT_EQ(encoded.at(i), whole.at(i)) << i << ": " << bytes.toHex(' ').toStdString();
        ASSERT_EQ(encoded.at(encoded.count()), QString());
    }
    RecordProperty("cases", cases);
}

} // namespace
