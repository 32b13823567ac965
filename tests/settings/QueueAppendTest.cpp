// Names appended to the queue file in place, and the files that are left to the full rewrite.
#include "settings/QueueAppend.h"

#include "settings/WorkingState.h"
#include "support/TestEnv.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

// What `queue add` gives with the whole file read and written again: the appended file must
// be this, byte for byte.
QByteArray fullRewrite(const QByteArray& before, const QStringList& names) {
    // An empty file gives an empty queue without decoding. Otherwise every stored line is decoded
    // and kept in its stored order.
    QStringList queue = before.isEmpty() ? QStringList() : EncodedLines(before).decodeAll();
    // The set is only for membership; the order is carried by the queue list itself.
    QSet<QString> queued(queue.cbegin(), queue.cend());
    // A name is added only if it is neither stored nor added earlier in this call. For example,
    // names {c, c} after {a} add one c.
    for (const QString& name : names)
        if (!queued.contains(name)) {
            queued.insert(name);
            queue.append(name);
        }
    // The expanded queue is encoded by queueFileBytes, the same function the full rewrite uses.
    return queueFileBytes(queue);
}

// Each test gets its own temporary folder, and path() always names the same queue file inside it.
class QueueAppendTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path() const { return dir.filePath(QStringLiteral("ann-list.tmp")); }
    QTemporaryDir dir;
};

// Each case gives the file bytes before, the names appended, the expected bytes after, and the
// names reported as added. In the "queued ones are passed over" case, before={a,b} and
// names={b,c,a}, so only c is new: after is a,b,c and added is {c}.
TEST_F(QueueAppendTest, NewNamesGoAtTheEndAsTheFullRewriteWouldPutThem) {
    struct Case {
        const char* name;
        QByteArray before;
        QStringList names;
        QByteArray after;
        QStringList added;
    };
    const Case cases[] = {
        {"empty file", "", {"/d/a.dwg"}, "/d/a.dwg\r\n", {"/d/a.dwg"}},
        {"after the last entry",
         "/d/a.dwg\r\n",
         {"/d/b.dwg", "/d/c.dwg"},
         "/d/a.dwg\r\n/d/b.dwg\r\n/d/c.dwg\r\n",
         {"/d/b.dwg", "/d/c.dwg"}},
        {"queued ones are passed over",
         "/d/a.dwg\r\n/d/b.dwg\r\n",
         {"/d/b.dwg", "/d/c.dwg", "/d/a.dwg"},
         "/d/a.dwg\r\n/d/b.dwg\r\n/d/c.dwg\r\n",
         {"/d/c.dwg"}},
        {"a name given twice is added once",
         "/d/a.dwg\r\n",
         {"/d/c.dwg", "/d/c.dwg"},
         "/d/a.dwg\r\n/d/c.dwg\r\n",
         {"/d/c.dwg"}},
        {"case counts, as in the queue",
         "/d/A.dwg\r\n",
         {"/d/a.dwg", "/d/A.dwg"},
         "/d/A.dwg\r\n/d/a.dwg\r\n",
         {"/d/a.dwg"}},
        // Equal last bytes, different heads: the quick test of the tails must not decide.
        {"same tail, other path",
         "/x/P-0001/A-000001.dwg\r\n",
         {"/y/P-0001/A-000001.dwg"},
         "/x/P-0001/A-000001.dwg\r\n/y/P-0001/A-000001.dwg\r\n",
         {"/y/P-0001/A-000001.dwg"}},
        {"a name that is the end of an entry",
         "/d/long-a.dwg\r\n",
         {"a.dwg", "/d/long-a.dwg"},
         "/d/long-a.dwg\r\na.dwg\r\n",
         {"a.dwg"}},
        {"accents in the file and in the name",
         "/d/Caf\xC3\xA9.dwg\r\n\r\n",
         {QStringLiteral("/d/Café.dwg"), QStringLiteral("/図面/A.dwg")},
         "/d/Caf\xC3\xA9.dwg\r\n\r\n/\xE5\x9B\xB3\xE9\x9D\xA2/A.dwg\r\n",
         {QStringLiteral("/図面/A.dwg")}},
        {"nothing new leaves the file", "/d/a.dwg\r\n", {"/d/a.dwg"}, "/d/a.dwg\r\n", {}},
    };
    // The last case adds nothing and still expects Appended, so an append with no new name counts
    // as success.
    for (const Case& c : cases) {
        writeBytes(path(), c.before);
        const QueueAppend r = appendToStoredQueue(path(), c.names);
        EXPECT_EQ(r.outcome, QueueAppendOutcome::Appended) << c.name;
        EXPECT_EQ(r.added, c.added) << c.name;
        EXPECT_EQ(readBytes(path()), c.after) << c.name;
        // This ties every expected result to the full rewrite: an in-place append must yield
        // exactly the bytes rewriting the whole file would.
        EXPECT_EQ(c.after, fullRewrite(c.before, c.names)) << c.name;
    }
}

// Each file here is one whose bytes would not come back unchanged from decoding and re-encoding: a
// missing final CR LF, bare LF or CR, or bytes that are not valid UTF-8. Appending in place could
// then not match the rewrite. Each must be refused as NotAppendable, with nothing added and the
// file untouched.
TEST_F(QueueAppendTest, FilesTheRewriteWouldChangeAreLeftToIt) {
    struct Case {
        const char* name;
        QByteArray before;
    };
    const Case cases[] = {
        {"no line end after the last entry", "/d/a.dwg\r\n/d/b.dwg"},
        {"LF line ends", "/d/a.dwg\n/d/b.dwg\n"},
        {"a lone LF inside", "/d/a.dwg\n/d/b.dwg\r\n"},
        {"a lone CR inside", "/d/a\r.dwg\r\n"},
        {"Windows-1252", "/d/Caf\xE9.dwg\r\n"},
        {"byte order mark", "\xEF\xBB\xBF/d/a.dwg\r\n"},
        {"an overlong sequence", "/d/\xC0\xAF.dwg\r\n"},
        {"an encoded surrogate", "/d/\xED\xA0\x80.dwg\r\n"},
        {"a sequence cut by the line end", "/d/\xE5\x9B\r\n"},
        {"only a line end", "\n"},
    };
    for (const Case& c : cases) {
        writeBytes(path(), c.before);
        const QueueAppend r = appendToStoredQueue(path(), {QStringLiteral("/d/c.dwg")});
        EXPECT_EQ(r.outcome, QueueAppendOutcome::NotAppendable) << c.name;
        EXPECT_TRUE(r.added.isEmpty()) << c.name;
        // The unchanged bytes show that a refusal happens before anything is written.
        EXPECT_EQ(readBytes(path()), c.before) << c.name;
    }

    // No file, a link to a queue, a file marked read-only, a folder.
    EXPECT_EQ(appendToStoredQueue(path(), {QStringLiteral("/d/c.dwg")}).outcome,
              QueueAppendOutcome::NotAppendable);
    // The real file behind the link holds a valid queue, so the link itself is the only reason for
    // the refusal.
    writeBytes(dir.filePath(QStringLiteral("real")), "/d/a.dwg\r\n");
    QFile::remove(path());
    // path() is now a symbolic link to the real queue; appending through it must still be refused.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("real")), path()));
    EXPECT_EQ(appendToStoredQueue(path(), {QStringLiteral("/d/c.dwg")}).outcome,
              QueueAppendOutcome::NotAppendable);
    QFile::remove(path());
    writeBytes(path(), "/d/a.dwg\r\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    EXPECT_EQ(appendToStoredQueue(path(), {QStringLiteral("/d/c.dwg")}).outcome,
              QueueAppendOutcome::NotAppendable);
    EXPECT_EQ(readBytes(path()), "/d/a.dwg\r\n");
    const QString folder = dir.filePath(QStringLiteral("folder"));
    // A folder given as the queue path must be refused as well.
    ASSERT_TRUE(QDir().mkdir(folder));
    EXPECT_EQ(appendToStoredQueue(folder, {QStringLiteral("/d/c.dwg")}).outcome,
              QueueAppendOutcome::NotAppendable);

    // A name the file could not carry as it stands goes to the rewrite too.
    writeBytes(path() + QStringLiteral("2"), "/d/a.dwg\r\n");
    // A lone surrogate half has no exact UTF-8 form, so the file could not hold this name as
    // given. Such a name is left to the rewrite.
    EXPECT_EQ(
        appendToStoredQueue(path() + QStringLiteral("2"), {QStringLiteral("/d/a") + QChar(0xD800)}).outcome,
        QueueAppendOutcome::NotAppendable);
}

// A write that stops short (here at the file size limit, as on a full disk) leaves the file
// as it was, not with half a name at its end.
TEST_F(QueueAppendTest, AShortWriteLeavesTheFileAsItWas) {
    // The starting file is 10 bytes.
    const QByteArray before = "/d/a.dwg\r\n";
    writeBytes(path(), before);
    // With SIGXFSZ ignored, going past the size limit fails the write with an error instead of
    // ending the test process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // The limit is 10 + 5 = 15 bytes, while the new line "/d/bbbbbbbbbbbb.dwg\r\n" is 21 bytes. So
    // only part of it can be written.
    small.rlim_cur = rlim_t(before.size() + 5);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QueueAppend r = appendToStoredQueue(path(), {QStringLiteral("/d/bbbbbbbbbbbb.dwg")});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    // The append must report Failed with a detail, add no name, and leave exactly the original 10
    // bytes.
    EXPECT_EQ(r.outcome, QueueAppendOutcome::Failed);
    EXPECT_FALSE(r.failure.detail.isEmpty());
    EXPECT_TRUE(r.added.isEmpty());
    EXPECT_EQ(readBytes(path()), before);
}

} // namespace
