// The queue file's bytes: every entry followed by CR LF, in the system's encoding (UTF-8 here).
#include "settings/WorkingState.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

TEST(QueueFileBytes, EveryEntryEndsWithCrLfInUtf8) {
    struct Case {
        const char* name;
        QStringList queue;
        QByteArray bytes;
    };
    const QString longAccented = QString(300, QChar(u'é'));
    const Case cases[] = {
        {"empty queue", {}, ""},
        {"one entry", {QStringLiteral("/d/a.dwg")}, "/d/a.dwg\r\n"},
        {"an empty entry kept", {QStringLiteral("/d/a.dwg"), QString(), QStringLiteral("/d/b.dwg")},
         "/d/a.dwg\r\n\r\n/d/b.dwg\r\n"},
        {"accents and wide characters", {QStringLiteral("/d/Café.dwg"), QStringLiteral("/図面/A.dwg")},
         "/d/Caf\xC3\xA9.dwg\r\n/\xE5\x9B\xB3\xE9\x9D\xA2/A.dwg\r\n"},
        // Two bytes for every character, past the room made for single-byte text.
        {"longer in bytes than in characters", {longAccented, longAccented},
         longAccented.toUtf8() + "\r\n" + longAccented.toUtf8() + "\r\n"},
        // A lone half of a surrogate pair cannot be written; it becomes U+FFFD and the line end
        // stays where it was.
        {"a broken character at the end of a line", {QStringLiteral("/d/a") + QChar(0xD800), QStringLiteral("b")},
         "/d/a\xEF\xBF\xBD\r\nb\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(queueFileBytes(c.queue), c.bytes) << c.name;
}

TEST(QueueFileBytes, AQueueOfManyMultiByteEntriesComesOutWhole) {
    QStringList queue;
    QByteArray expected;
    for (int i = 0; i < 5000; ++i) {
        const QString entry = QStringLiteral("/Projekte/Übergabe-%1/Grundriß.dwg").arg(i);
        queue << entry;
        expected += entry.toUtf8() + "\r\n";
    }
    EXPECT_EQ(queueFileBytes(queue), expected);
}

// The file is written in pieces; across their seams it must hold exactly the bytes above.
TEST(QueueFileBytes, TheWrittenFileHoldsTheSameBytesAcrossItsPieces) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drafter-list.tmp"));
    QStringList queue;
    for (int i = 0; i < 40000; ++i) // about 2.4 MB: three pieces
        queue << QStringLiteral("/srv/Projekte/Übergabe-%1/Grundriß-%2.dwg").arg(i / 500).arg(i);
    for (const QStringList& written : {queue, QStringList()}) {
        ASSERT_TRUE(writeQueueFile(path, written).ok());
        EXPECT_EQ(test::readBytes(path), queueFileBytes(written)) << written.size();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("drafter-list.tmp")})
        << "no temporary file left";
}

TEST(QueueFileBytes, AQueueFileThatCannotBeReplacedIsLeftAsItWas) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A folder in the file's place is refused before anything is written.
    const QString folder = dir.filePath(QStringLiteral("folder-list.tmp"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const FileResult r = writeQueueFile(folder, {QStringLiteral("/d/a.dwg")});
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("folder-list.tmp")});
}

} // namespace
