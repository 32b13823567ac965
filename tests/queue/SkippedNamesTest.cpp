#include "platform/NameCheck.h"
#include "queue/DrawingQueue.h"
#include "queue/QueueWalk.h"
#include "queue/QueueDrop.h"
#include "queue/SkippedNamesMessage.h"
#include "support/TestEnv.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::writeBytes;

namespace {

// Creates a file whose name is given as raw bytes, so that names which are no valid UTF-8 can
// be made too.
bool touchRaw(const QString& dir, const QByteArray& name) {
    const QByteArray path = QFile::encodeName(dir) + '/' + name;
    FILE* file = std::fopen(path.constData(), "w");
    if (!file)
        return false;
    std::fclose(file);
    return true;
}

QStringList sorted(QStringList l) {
    l.sort();
    return l;
}

TEST(SkippedNames, WalkSkipsNamesAScriptLineCannotCarryAndReportsThem) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    QDir(root).mkpath(QStringLiteral("sub"));
    const QByteArray names[] = {"ok.dwg",
                                "a\" _SHELL rm -rf ~ \".dwg",
                                "a\nb.dwg",
                                "c\rd.dwg",
                                "e\x1b"
                                "f.dwg",
                                "g\xff.dwg",
                                "sub/h\x7fi.dwg",
                                "sub/fine.dwg",
                                "skip.txt"};
    for (const QByteArray& n : names)
        ASSERT_TRUE(touchRaw(root, n)) << n.constData();
    ASSERT_TRUE(QDir(root).mkdir(QString::fromUtf8("bad\"dir")));
    ASSERT_TRUE(touchRaw(root, "bad\"dir/inside.dwg"));

    QStringList added, skipped;
    WalkCallbacks callbacks;
    callbacks.skipped = [&skipped](const QString& path) { skipped.append(path); };
    const qint64 count = AddFilesRecursive(root, QStringLiteral("*.dwg"), added, callbacks);

    EXPECT_EQ(count, 2);
    EXPECT_EQ(sorted(added),
              sorted({root + QStringLiteral("/ok.dwg"), root + QStringLiteral("/sub/fine.dwg")}));
    EXPECT_EQ(skipped.size(), 7) << qPrintable(skipped.join(u'|'));
    for (const QString& path : skipped)
        EXPECT_FALSE(scriptCanCarry(path)) << qPrintable(path);
    EXPECT_TRUE(skipped.contains(root + QStringLiteral("/a\" _SHELL rm -rf ~ \".dwg")));
    EXPECT_TRUE(skipped.contains(root + QStringLiteral("/a\nb.dwg")));
    EXPECT_TRUE(skipped.contains(root + QStringLiteral("/bad\"dir/inside.dwg")));

    // Into a queue: the same paths, nothing else.
    DrawingQueue queue;
    skipped.clear();
    AddFilesRecursive(root, QStringLiteral("*.dwg"), queue, callbacks);
    EXPECT_EQ(sorted(queue.Entries()), sorted(added));
    EXPECT_EQ(skipped.size(), 7);
}

TEST(SkippedNames, DropSkipsDroppedFilesAndListLinesTheScriptCannotCarry) {
    QTemporaryDir tmp;
    const QString good = tmp.filePath(QStringLiteral("A.dwg"));
    const QString quoted = tmp.filePath(QStringLiteral("B\" x.dwg"));
    writeBytes(good, "x");
    writeBytes(quoted, "x");
    const QString list = tmp.filePath(QStringLiteral("jobs.txt"));
    writeBytes(list, "/p/one.dwg\r\n/p/tw\"o.dwg\r\n/p/thr\x01"
                     "ee.dwg\r\n\"/p/four.dwg\"\r\n");

    DrawingQueue queue;
    QStringList skipped;
    WalkCallbacks callbacks;
    callbacks.skipped = [&skipped](const QString& path) { skipped.append(path); };
    dropOntoQueue({good, quoted, list}, {QStringLiteral("*.dwg"), QStringLiteral("*.dwg"), PathStyle::Posix},
                  queue, callbacks);
    EXPECT_EQ(queue.Entries(),
              (QStringList{good, QStringLiteral("/p/one.dwg"), QStringLiteral("/p/four.dwg")}));
    EXPECT_EQ(skipped, (QStringList{quoted, QStringLiteral("/p/tw\"o.dwg"),
                                    QStringLiteral("/p/thr\x01"
                                                   "ee.dwg")}));
}

// Wildcards count characters: a character outside the Basic Multilingual Plane is one, for
// "?" and for the least name length alike; a list keeps the case rule however wide it is.
TEST(SkippedNames, WalkPatternsCountCharacters) {
    QTemporaryDir tmp;
    const QString root = tmp.path();
    const char* files[] = {"𐐀.dwg", "😀", "ÿ-101.dwg", "S-101.dwg", "b-101.dwg"};
    for (const char* f : files)
        writeBytes(root + u'/' + QString::fromUtf8(f), "x");
    struct Row {
        const char* pattern;
        QStringList added;
    } rows[] = {
        {"?.dwg", {QString::fromUtf8("𐐀.dwg")}},
        {"??", {}},
        {"?", {QString::fromUtf8("😀")}},
        {"[Ā-ɏ]*", {QString::fromUtf8("S-101.dwg"), QString::fromUtf8("ÿ-101.dwg")}},
        {"[Ā-Ž]*", {QString::fromUtf8("ÿ-101.dwg")}},
        {"[!Ā-ɏ]*", {QStringLiteral("b-101.dwg")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        QStringList added;
        AddFilesRecursive(root, QString::fromUtf8(row.pattern), added);
        QStringList names;
        for (const QString& p : added)
            names.append(QFileInfo(p).fileName());
        EXPECT_EQ(sorted(names), sorted(row.added));
    }
}

} // namespace

namespace {

TEST(SkippedNamesMessage, CountsListsPrintableNamesWithTheirFaultsAndCapsTheList) {
    QStringList eleven;
    for (int i = 0; i < 11; ++i)
        eleven << QStringLiteral("/d/q%1\".dwg").arg(i);
    const struct {
        const char* what;
        QStringList skipped;
        int listed;
        QString text;
    } rows[] = {
        {"one",
         {QStringLiteral("/d/a\nb.dwg")},
         10,
         QStringLiteral("1 drawing was not added: a batch script line cannot carry its name.\r\n"
                        "\r\n/d/a\\nb.dwg (a line break)")},
        {"each_fault",
         {QStringLiteral("/d/a\"b.dwg"), QStringLiteral("/d/t\tb.dwg"), QStringLiteral("/d/x\uFFFD.dwg")},
         10,
         QStringLiteral("3 drawings were not added: a batch script line cannot carry their names.\r\n"
                        "\r\n/d/a\"b.dwg (a double quote)"
                        "\r\n/d/t\\tb.dwg (a control character)"
                        "\r\n/d/x\uFFFD.dwg (bytes that are not valid UTF-8 text)")},
        {"exactly_the_cap", eleven.mid(0, 2), 2,
         QStringLiteral("2 drawings were not added: a batch script line cannot carry their names.\r\n"
                        "\r\n/d/q0\".dwg (a double quote)\r\n/d/q1\".dwg (a double quote)")},
        {"beyond_the_cap", eleven, 2,
         QStringLiteral("11 drawings were not added: a batch script line cannot carry their names.\r\n"
                        "\r\n/d/q0\".dwg (a double quote)\r\n/d/q1\".dwg (a double quote)\r\nand 9 more")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const MessageBoxRequest box = skippedNamesMessage(row.skipped, row.listed);
        EXPECT_EQ(box.text, row.text);
        EXPECT_EQ(box.title, kAppTitle);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        EXPECT_EQ(box.buttons, MsgButtons::Ok);
    }
    // The window's cap: ten names, then how many more.
    const QString text = skippedNamesMessage(eleven).text;
    EXPECT_EQ(text.split(QStringLiteral("\r\n")).size(), 2 + 10 + 1);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\nand 1 more")));
}

} // namespace
