#include "platform/TextFile.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

struct LinesCase {
    const char* name;
    const char* text;
    std::vector<const char*> lines;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

class SplitLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(SplitLinesTest, EndsLinesAtCrLfLoneCrOrLf) {
    QStringList expected;
    for (const char* l : GetParam().lines)
        expected << QString::fromUtf8(l);
    EXPECT_EQ(splitLines(QString::fromUtf8(GetParam().text)), expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitLinesTest,
                         ::testing::Values(LinesCase{"empty", "", {}},
                                           LinesCase{"one line without end", "a", {"a"}},
                                           LinesCase{"no line after final crlf", "a\r\nb\r\n", {"a", "b"}},
                                           LinesCase{"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
                                           LinesCase{"lone cr", "a\rb\r", {"a", "b"}},
                                           LinesCase{"lone lf", "a\nb", {"a", "b"}},
                                           LinesCase{"only crlf is one empty line", "\r\n", {""}},
                                           LinesCase{"cr then crlf", "a\r\r\n", {"a", ""}}));

TEST(TextBox, SavedAsTextPlusCrLfAndReadBackLessTwo) {
    for (const QString& text :
         {QString(), QStringLiteral("LINE\r\n"), QStringLiteral("ZOOM E\r\nBLIPMODE OFF")}) {
        const QByteArray bytes = textBoxFileBytes(text);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(textBoxFromFileText(decodeText(bytes)), text);
    }
    EXPECT_FALSE(textBoxFromFileText(QStringLiteral("x")).has_value());
}

TEST(TextEncoding, RoundTripsNonAsciiInTheLocaleEncoding) {
    const QString text = QStringLiteral("Zeichnung Ä-Größe \u00e9");
    EXPECT_EQ(decodeText(encodeText(text)), text);
}

class AtomicWriteTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(AtomicWriteTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
    writeBytes(path(QStringLiteral("a.txt")), "old content that is longer");
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("a.txt")), "new").ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), QByteArray("new"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

TEST_F(AtomicWriteTest, InterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    writeBytes(path(QStringLiteral("a.txt")), "old");
    AtomicWriteHooks hooks;
    QString tempSeen;
    hooks.beforeReplace = [&](const QString& temp) {
        tempSeen = temp;
        return false;
    };
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("a.txt")), "new", &hooks).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), QByteArray("old"));
    EXPECT_EQ(readBytes(tempSeen), QByteArray("new")); // the new text was complete, only not in place
}

TEST_F(AtomicWriteTest, ClassifiesWhatStopsAWrite) {
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    writeBytes(path(QStringLiteral("ro.txt")), "keep");
    QFile::setPermissions(path(QStringLiteral("ro.txt")), QFileDevice::ReadOwner);
    EXPECT_EQ(writeFileAtomically(path(QStringLiteral("missing/a.txt")), "x").error, FileError::PathNotFound);
    EXPECT_EQ(writeFileAtomically(path(QStringLiteral("folder")), "x").error, FileError::IsDirectory);
    EXPECT_EQ(writeFileAtomically(path(QStringLiteral("ro.txt")), "x").error, FileError::AccessDenied);
    EXPECT_EQ(writeFileAtomically(QString(), "x").error, FileError::NotFound);
    EXPECT_EQ(readBytes(path(QStringLiteral("ro.txt"))), QByteArray("keep"));
}

TEST_F(AtomicWriteTest, WritesThroughASymbolicLinkAndKeepsPermissions) {
    writeBytes(path(QStringLiteral("real.txt")), "old");
    QFile::setPermissions(path(QStringLiteral("real.txt")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("real.txt")), path(QStringLiteral("link.txt"))));
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("link.txt")), "new").ok());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.txt"))).isSymLink());
    EXPECT_EQ(readBytes(path(QStringLiteral("real.txt"))), QByteArray("new"));
    EXPECT_TRUE(QFile::permissions(path(QStringLiteral("real.txt"))) & QFileDevice::ReadOther);
}

TEST(NormalFileExists, OnlyPlainVisibleFilesCount) {
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("f")), "x");
    writeBytes(dir.filePath(QStringLiteral(".hidden")), "x");
    QDir(dir.path()).mkdir(QStringLiteral("d"));
    EXPECT_TRUE(normalFileExists(dir.filePath(QStringLiteral("f"))));
    EXPECT_FALSE(normalFileExists(dir.filePath(QStringLiteral(".hidden"))));
    EXPECT_FALSE(normalFileExists(dir.filePath(QStringLiteral("d"))));
    EXPECT_FALSE(normalFileExists(dir.filePath(QStringLiteral("none"))));
}

} // namespace
