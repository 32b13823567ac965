/*
 * Checks that three ways of turning bytes into lines agree with decoding the whole text and
 * splitting it with splitLines. These are decodeLines on a whole buffer, EncodedLines decoding one
 * line at a time on request, and LineStream fed in pieces and closed with finish. Fixed rows cover
 * CR LF pairs, characters and byte order marks cut at piece edges, and a seeded random run covers
 * the rest. readFileLines must give the same lines as decodeLines and keep the size and type
 * checks of a whole-file read.
 */
#include "platform/TextLines.h"

#include "platform/LineStream.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QTemporaryDir>
#include <random>

using namespace kestrune;
using kestrune::test::writeBytes;

namespace {

// Only a leading byte order mark is dropped; one after a line end stays as U+FEFF at the start of
// the next line.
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
    // A fixed seed draws the same 5000 byte strings on every run, so a failure prints bytes that
    // reproduce it.
    std::mt19937 rng(7);
    int cases = 0;
    for (int k = 0; k < 5000; ++k) {
        QByteArray bytes;
        // Each string is 0 to 23 bytes long.
        const int n = int(rng() % 24);
        for (int i = 0; i < n; ++i)
            bytes += alphabet[rng() % sizeof alphabet];
        ++cases;
        const QStringList whole = splitLines(decodeText(bytes));
        ASSERT_EQ(decodeLines(bytes), whole) << bytes.toHex(' ').toStdString();
        // Lines decoded one at a time, as a view asks for them, are the same lines.
        const EncodedLines encoded(bytes);
        ASSERT_EQ(encoded.count(), whole.size()) << bytes.toHex(' ').toStdString();
        // Going from the last line back checks that a line decodes correctly without earlier lines
        // being read first.
        for (qsizetype i = encoded.count() - 1; i >= 0; --i)
            ASSERT_EQ(encoded.at(i), whole.at(i)) << i << ": " << bytes.toHex(' ').toStdString();
        // One past the last line gives an empty string rather than failing.
        ASSERT_EQ(encoded.at(encoded.count()), QString());
        // Fed in pieces cut anywhere (empty ones too), the stream gives the same lines.
        LineStream stream;
        for (qsizetype at = 0; at < bytes.size();) {
            // Piece lengths are 0 to 4, cut to what is left, so empty pieces are fed too.
            const qsizetype length = std::min<qsizetype>(bytes.size() - at, qsizetype(rng() % 5));
            stream.feed(QByteArrayView(bytes).sliced(at, length));
            at += length;
        }
        ASSERT_EQ(stream.finish(), whole) << "in pieces: " << bytes.toHex(' ').toStdString();
    }
    RecordProperty("cases", cases);
}

TEST(LineStream, PiecesCutInsideALineEndACharacterOrTheByteOrderMark) {
    struct Row {
        const char* name;
        QList<QByteArray> pieces;
        QStringList lines;
    } rows[] = {
        {"CR LF cut between its bytes", {"a\r", "\nb"}, {"a", "b"}},
        {"CR at the end of the last piece", {"a\r", ""}, {"a"}},
        {"CR then an empty piece then LF", {"a\r", "", "\nb"}, {"a", "b"}},
        {"CR then CR LF", {"a\r", "\r\nb"}, {"a", "", "b"}},
        {"a character cut in three", {"/d/\xF0\x9F", "\x98", "\x80.dwg\r\n"}, {QString::fromUtf8("/d/\xF0\x9F\x98\x80.dwg")}},
        {"the byte order mark cut", {"\xEF", "\xBB\xBF", "a\n\xEF\xBB\xBF", "b"}, {"a", QChar(0xFEFF) + QStringLiteral("b")}},
        {"a line longer than its pieces", {"/srv/", "Projekte/", "A.dwg"}, {"/srv/Projekte/A.dwg"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LineStream stream;
        QByteArray whole;
        for (const QByteArray& piece : row.pieces) {
            stream.feed(piece);
            whole += piece;
        }
        EXPECT_EQ(stream.finish(), row.lines);
        // Each row is also decoded whole, so the stream and decodeLines are held to the same
        // lines.
        EXPECT_EQ(decodeLines(whole), row.lines);
    }
}

TEST(LineStream, AFileReadInPiecesGivesTheLinesOfItsBytes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drafter-list.tmp"));
    QByteArray bytes;
    // Each line carries a two-byte UTF-8 character, so piece edges can also fall inside a
    // character.
    for (int i = 0; i < 60000; ++i) // about 2.6 MB: pieces end inside lines
        bytes += "/srv/Projekte/\xC3\x9C" "bergabe-" + QByteArray::number(i) + ".dwg\r\n";
    writeBytes(path, bytes);
    FileResult result;
    const std::optional<QStringList> lines = readFileLines(path, &result, 64 * 1024 * 1024);
    ASSERT_TRUE(lines) << result.detail.toStdString();
    EXPECT_EQ(*lines, decodeLines(bytes));
    // The limit and the checks of a whole-file read hold.
    EXPECT_FALSE(readFileLines(path, &result, 1024 * 1024));
    EXPECT_EQ(result.error, FileError::TooLarge);
    EXPECT_FALSE(readFileLines(dir.path(), &result, 1024 * 1024));
    EXPECT_EQ(result.error, FileError::IsDirectory);
    EXPECT_FALSE(readFileLines(dir.filePath(QStringLiteral("gone")), &result, 1024));
    EXPECT_EQ(result.error, FileError::NotFound);
}

} // namespace
