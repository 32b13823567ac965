/*
 * Tests the plain-text file helpers: line splitting, the text-box file form, locale encoding,
 * whole-file reads and atomic writes. writeFileAtomically writes a temporary file beside the
 * target, syncs it, renames it over the target and then syncs the folder. AtomicWriteHooks let a
 * test watch or fail the sync and the step just before the rename. The tests check that failures
 * leave the old file whole, that errors come back as FileError values with the system's reason in
 * the detail, and that links, devices, folders, other users' files and a full disk are handled.
 * readWholeFile shares the refusal of non-regular files and adds a size limit.
 */
#include "platform/TextFile.h"

#include "support/TestEnv.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

// One splitLines case, with name used only to label it in test output.
struct LinesCase {
    const char* name;
    const char* text;
    std::vector<const char*> lines;
};

// Lets gtest print a case by its name instead of dumping its bytes.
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

// A final line end starts no further line and an empty text gives no lines. A CR followed by CR LF
// ends two lines, the second of them empty.
INSTANTIATE_TEST_SUITE_P(Cases, SplitLinesTest,
                         ::testing::Values(LinesCase{"empty", "", {}},
                                           LinesCase{"one line without end", "a", {"a"}},
                                           LinesCase{"no line after final crlf", "a\r\nb\r\n", {"a", "b"}},
                                           LinesCase{"empty lines kept", "a\r\n\r\nb", {"a", "", "b"}},
                                           LinesCase{"lone cr", "a\rb\r", {"a", "b"}},
                                           LinesCase{"lone lf", "a\nb", {"a", "b"}},
                                           LinesCase{"only crlf is one empty line", "\r\n", {""}},
                                           LinesCase{"cr then crlf", "a\r\r\n", {"a", ""}}));

// textBoxFileBytes always appends CR LF, even to text that already ends with one, and
// textBoxFromFileText strips exactly those two characters. So "LINE\r\n" is stored with two line
// ends and comes back unchanged, an empty text is stored as CR LF alone, and a text without the
// ending gives nullopt.
TEST(TextBox, SavedAsTextPlusCrLfAndReadBackLessTwo) {
    for (const QString& text :
         {QString(), QStringLiteral("LINE\r\n"), QStringLiteral("ZOOM E\r\nBLIPMODE OFF")}) {
        const QByteArray bytes = textBoxFileBytes(text);
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        EXPECT_EQ(textBoxFromFileText(decodeText(bytes)), text);
    }
    EXPECT_FALSE(textBoxFromFileText(QStringLiteral("x")).has_value());
}

// Umlauts, ß and é must survive encodeText and decodeText, which go by the locale encoding.
TEST(TextEncoding, RoundTripsNonAsciiInTheLocaleEncoding) {
    const QString text = QStringLiteral("Zeichnung Ä-Größe \u00e9");
    EXPECT_EQ(decodeText(encodeText(text)), text);
}

// Each test gets its own temporary folder, which QTemporaryDir removes with the fixture.
class AtomicWriteTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
};

// The old content is longer than the new, so a leftover tail would show. The folder listing proves
// no temporary file stays beside a.txt.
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
    // Returning false from beforeReplace stops the write just before the rename. The hook receives
    // the temporary path, whose content is checked afterwards.
    hooks.beforeReplace = [&](const QString& temp) {
        tempSeen = temp;
        return false;
    };
    EXPECT_FALSE(writeFileAtomically(path(QStringLiteral("a.txt")), "new", &hooks).ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("a.txt"))), QByteArray("old"));
    EXPECT_EQ(readBytes(tempSeen), QByteArray("new")); // the new text was complete, only not in place
}

TEST_F(AtomicWriteTest, FlushesTheWholeFileBeforeTheRenameAndTheFolderAfterIt) {
    const QString target = path(QStringLiteral("a.txt"));
    writeBytes(target, "old");
    const QByteArray text(100000, 'x');
    AtomicWriteHooks hooks;
    QStringList steps;
    // At each sync the hook records what the descriptor is and what the target holds, so the
    // expected list pins the order. First the temporary file is synced with all 100000 bytes while
    // the target still holds the old 3. Then comes the rename, and then the folder is synced with
    // the target already holding the new bytes.
    hooks.sync = [&](int fd, bool folder) {
        struct stat st {};
        ::fstat(fd, &st);
        if (folder) {
            steps << (S_ISDIR(st.st_mode) ? QStringLiteral("folder") : QStringLiteral("folder is no folder"));
            steps << QStringLiteral("target holds %1 bytes").arg(readBytes(target).size());
        } else {
            steps << QStringLiteral("file of %1 bytes").arg(qint64(st.st_size));
            steps << QStringLiteral("target holds %1 bytes").arg(readBytes(target).size());
        }
        // The hook still syncs for real and returns fsync's result, as the write relies on that
        // value.
        return ::fsync(fd);
    };
    hooks.beforeReplace = [&](const QString&) {
        steps << QStringLiteral("rename");
        return true;
    };
    ASSERT_TRUE(writeFileAtomically(target, text, &hooks).ok());
    EXPECT_EQ(steps, (QStringList{QStringLiteral("file of 100000 bytes"), QStringLiteral("target holds 3 bytes"),
                                  QStringLiteral("rename"), QStringLiteral("folder"),
                                  QStringLiteral("target holds 100000 bytes")}));
    EXPECT_EQ(readBytes(target), text);
}

TEST_F(AtomicWriteTest, AFailedFlushKeepsTheOldFileAndLeavesNoTemporary) {
    const QString target = path(QStringLiteral("a.txt"));
    writeBytes(target, "old");
    AtomicWriteHooks hooks;
    // Only the file sync fails, setting errno to EIO as fsync would, while the folder sync
    // succeeds. The failure therefore lies in the flush before the rename.
    hooks.sync = [](int, bool folder) {
        if (folder)
            return 0;
        errno = EIO;
        return -1;
    };
    const FileResult result = writeFileAtomically(target, "new", &hooks);
    EXPECT_EQ(result.error, FileError::Other);
    // The detail carries the system's text for EIO, as strerror gives it in the locale encoding.
    EXPECT_TRUE(result.detail.contains(QString::fromLocal8Bit(std::strerror(EIO)))) << result.detail.toStdString();
    EXPECT_EQ(readBytes(target), QByteArray("old"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("a.txt")});
}

// A missing parent folder, a folder as target, a read-only file and an empty path each map to
// their own FileError, and the read-only file's content survives.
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

// Writing through a link replaces the content of the file it names, not the link. That file's
// permissions, here the read bit for others, carry over.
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

// Root writes past every permission, so a link planted by another user, or one that leads to
// another user's file, would hand root's write to that file (and its ownership to root). Such a
// link is refused as a device is; a file of another user written directly keeps its owner.
TEST_F(AtomicWriteTest, AsRootALinkIsFollowedOnlyBetweenFilesOfRoot) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root writes other users' files";
    // The owner given to the entries that stand for another user.
    constexpr uid_t kNobody = 65534;
    // Uses lstat, so a link reports its own owner, not its target's.
    auto ownerOf = [](const QString& p) {
        struct stat st {};
        return ::lstat(QFile::encodeName(p).constData(), &st) == 0 ? st.st_uid : uid_t(-1);
    };
    // to-theirs is root's own link to a file of kNobody, and planted is a link owned by kNobody
    // that leads to root's file. Both must be refused.
    writeBytes(path(QStringLiteral("theirs.txt")), "theirs");
    ASSERT_EQ(::chown(QFile::encodeName(path(QStringLiteral("theirs.txt"))).constData(), kNobody, kNobody), 0);
    ASSERT_TRUE(QFile::link(path(QStringLiteral("theirs.txt")), path(QStringLiteral("to-theirs"))));
    writeBytes(path(QStringLiteral("mine.txt")), "mine");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("mine.txt")), path(QStringLiteral("planted"))));
    ASSERT_EQ(::lchown(QFile::encodeName(path(QStringLiteral("planted"))).constData(), kNobody, kNobody), 0);

    for (const char* link : {"to-theirs", "planted"}) {
        SCOPED_TRACE(link);
        const FileResult r = writeFileAtomically(path(QString::fromLatin1(link)), "root's");
        EXPECT_EQ(r.error, FileError::NotRegular);
        EXPECT_TRUE(r.detail.contains(QStringLiteral("belongs to another user"))) << r.detail.toStdString();
        EXPECT_TRUE(QFileInfo(path(QString::fromLatin1(link))).isSymLink());
    }
    EXPECT_EQ(readBytes(path(QStringLiteral("theirs.txt"))), QByteArray("theirs"));
    EXPECT_EQ(readBytes(path(QStringLiteral("mine.txt"))), QByteArray("mine"));
    EXPECT_EQ(ownerOf(path(QStringLiteral("theirs.txt"))), kNobody);

    // A direct write to another user's file is allowed, and the replaced file keeps that user as
    // owner instead of passing to root.
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("theirs.txt")), "new").ok());
    EXPECT_EQ(readBytes(path(QStringLiteral("theirs.txt"))), QByteArray("new"));
    EXPECT_EQ(ownerOf(path(QStringLiteral("theirs.txt"))), kNobody);
}

// Names starting with a dot, folders and missing paths do not count as normal files.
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

namespace {

// What a write or read must do with a path that is no regular file.
struct NotRegularCase {
    const char* name;
    // Creates the entry at path, using dir for any helper file or folder it needs.
    std::function<void(const QString& path, const QString& dir)> make;
    FileError expected;
};
void PrintTo(const NotRegularCase& c, std::ostream* os) {
    *os << c.name;
}

// Returns the file type bits of the link itself or of what it leads to, or 0 when the path cannot
// be stat-ed.
mode_t typeOf(const QString& path, bool followLinks) {
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    if ((followLinks ? ::stat(native.constData(), &st) : ::lstat(native.constData(), &st)) != 0)
        return 0;
    return st.st_mode & S_IFMT;
}

// The first three cases are refused as NotRegular, and a link to a folder is reported as
// IsDirectory.
const NotRegularCase kNotRegular[] = {
    {"fifo", [](const QString& p, const QString&) { ::mkfifo(QFile::encodeName(p).constData(), 0600); },
     FileError::NotRegular},
    {"link to a fifo",
     [](const QString& p, const QString& d) {
         ::mkfifo(QFile::encodeName(d + QStringLiteral("/fifo")).constData(), 0600);
         QFile::link(d + QStringLiteral("/fifo"), p);
     },
     FileError::NotRegular},
    {"link to a character device",
     [](const QString& p, const QString&) { QFile::link(QStringLiteral("/dev/zero"), p); },
     FileError::NotRegular},
    {"link to a folder",
     [](const QString& p, const QString& d) {
         QDir(d).mkdir(QStringLiteral("sub"));
         QFile::link(d + QStringLiteral("/sub"), p);
     },
     FileError::IsDirectory},
};

class NotRegularWriteTest : public ::testing::TestWithParam<NotRegularCase> {};

TEST_P(NotRegularWriteTest, IsRefusedAtOnceAndLeftAsItWas) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("target"));
    GetParam().make(path, dir.path());
    // Both types are taken before the write, so the test can check afterwards that neither the
    // link nor its target was replaced.
    const mode_t linkType = typeOf(path, false);
    const mode_t targetType = typeOf(path, true);
    // The entry must exist and resolve; otherwise the case would only test a missing path.
    ASSERT_NE(targetType, 0u);
    const FileResult written = writeFileAtomically(path, "x");
    EXPECT_EQ(written.error, GetParam().expected);
    // A refusal of a non-folder says the entry was left as it was, and a folder refusal says it is
    // a folder.
    EXPECT_TRUE(written.detail.contains(QStringLiteral("left it as it was")) ||
                written.detail.contains(QStringLiteral("is a folder")))
        << written.detail.toStdString();
    EXPECT_EQ(typeOf(path, false), linkType);
    EXPECT_EQ(typeOf(path, true), targetType);
    // No file whose name contains ~kestrune may remain, hidden and system entries included.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::Files | QDir::Hidden | QDir::System)
                  .filter(QStringLiteral("~kestrune")),
              QStringList());
}

class NotRegularReadTest : public ::testing::TestWithParam<NotRegularCase> {};

// Opening a fifo for reading waits for a writer, so the test returning at all shows the type is
// refused without waiting for data.
TEST_P(NotRegularReadTest, IsRefusedAtOnceWithoutWaitingForData) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("source"));
    GetParam().make(path, dir.path());
    FileResult result;
    EXPECT_FALSE(readWholeFile(path, &result).has_value());
    EXPECT_EQ(result.error, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, NotRegularWriteTest, ::testing::ValuesIn(kNotRegular));
INSTANTIATE_TEST_SUITE_P(Cases, NotRegularReadTest, ::testing::ValuesIn(kNotRegular));

// /dev/zero never ends, so it must be refused by its type rather than by running into the size
// limit.
TEST(ReadWholeFile, DevZeroIsRefusedAtOnce) {
    FileResult result;
    EXPECT_FALSE(readWholeFile(QStringLiteral("/dev/zero"), &result).has_value());
    EXPECT_EQ(result.error, FileError::NotRegular);
    EXPECT_TRUE(result.detail.contains(QStringLiteral("/dev/zero is not a regular file")));
}

// The limit is inclusive: a 1000-byte file passes a limit of 1000 and fails one of 999 with
// TooLarge.
TEST(ReadWholeFile, TakesAFileUpToItsLimitAndRefusesOneByteMore) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("f"));
    writeBytes(path, QByteArray(1000, 'x'));
    FileResult result;
    const auto whole = readWholeFile(path, &result, 1000);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(whole->size(), 1000);
    EXPECT_FALSE(readWholeFile(path, &result, 999).has_value());
    EXPECT_EQ(result.error, FileError::TooLarge);
    // Through a link the file it names is read.
    ASSERT_TRUE(QFile::link(path, dir.filePath(QStringLiteral("link"))));
    // Called with only a path, so the result pointer and the limit have defaults.
    EXPECT_EQ(readWholeFile(dir.filePath(QStringLiteral("link"))).value_or(QByteArray()),
              QByteArray(1000, 'x'));
}

// A link whose target folder does not exist is refused as NotRegular instead of creating the
// target, and the link stays.
TEST(AtomicWrite, LinkToNothingIsRefusedAndKept) {
    QTemporaryDir dir;
    const QString link = dir.filePath(QStringLiteral("link"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone/none")), link));
    EXPECT_EQ(writeFileAtomically(link, "x").error, FileError::NotRegular);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(AtomicWrite, NameTooLongForAFileIsRefusedWithItsReason) {
    QTemporaryDir dir;
    // 300 characters plus the four of .LST exceed what a file name may hold, and the detail must
    // say the name is too long.
    const FileResult r = writeFileAtomically(dir.filePath(QString(300, u'L') + QStringLiteral(".LST")), "x");
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.detail.contains(QStringLiteral("too long"))) << r.detail.toStdString();
    // A name just within the limit still gets a temporary file of its own beside it.
    const QString longest = dir.filePath(QString(251, u'L') + QStringLiteral(".LST"));
    // 251 characters plus .LST make a 255-character name, and the write still succeeds in place.
    EXPECT_TRUE(writeFileAtomically(longest, "x").ok());
    EXPECT_EQ(readBytes(longest), QByteArray("x"));
}

// Temporary files of killed writes are removed by the next write of the same file; those of
// a writer still running, of other files and the user's own files stay.
TEST(AtomicWrite, NextWriteRemovesWhatKilledWritesLeft) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("kestrune.scr"));
    // Names built from this prefix, then a process number, a dash and a suffix, count as
    // temporaries of this target.
    const QString prefix = atomicWriteTempPrefix(target);
    ASSERT_TRUE(prefix.startsWith(target));
    // A process number above any the system hands out belongs to no running writer.
    const QString dead1 = prefix + QStringLiteral("99999999-abc123");
    const QString dead2 = prefix + QStringLiteral("99999998-zzz999");
    // A temporary carrying this test's own process number stands for a writer still running and
    // must survive.
    const QString alive = prefix + QString::number(::getpid()) + QStringLiteral("-live00");
    const QString otherFile =
        atomicWriteTempPrefix(dir.filePath(QStringLiteral("other.scr"))) + QStringLiteral("99999999-abc123");
    // This name starts with the target but not with the prefix, so it is the user's file and must
    // stay.
    const QString userFile = target + QStringLiteral(".backup");
    for (const QString& p : {dead1, dead2, alive, otherFile, userFile})
        writeBytes(p, QByteArray(4096, 'p'));
    ASSERT_TRUE(writeFileAtomically(target, "new").ok());
    EXPECT_FALSE(QFileInfo::exists(dead1));
    EXPECT_FALSE(QFileInfo::exists(dead2));
    EXPECT_TRUE(QFileInfo::exists(alive));
    EXPECT_TRUE(QFileInfo::exists(otherFile));
    EXPECT_TRUE(QFileInfo::exists(userFile));
    EXPECT_EQ(readBytes(target), QByteArray("new"));
}

// A full disk: a small file system of its own in a mount namespace of a child process.
TEST(AtomicWrite, FullDiskIsReportedWithTheSystemsReason) {
    QTemporaryDir dir;
    const QByteArray mountPoint = QFile::encodeName(dir.path());
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child makes a user namespace with a mount namespace and maps root in it to the caller's
    // ids. It then mounts a 64 KB tmpfs over the temporary folder and writes 1 MiB there.
    if (child == 0) {
        ::close(pipeFd[0]);
        // Sends the text to the parent through the pipe and exits with the code: 2 for a setup
        // this system does not allow, 1 for a failed check, 0 for success.
        auto answer = [&](const QByteArray& text, int code) {
            (void)!::write(pipeFd[1], text.constData(), size_t(text.size()));
            ::_exit(code);
        };
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            answer("no namespaces", 2);
        auto put = [](const char* file, const QByteArray& text) {
            const int fd = ::open(file, O_WRONLY);
            const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
            if (fd >= 0)
                ::close(fd);
            return ok;
        };
        // setgroups must be denied before an unprivileged process may write gid_map.
        put("/proc/self/setgroups", "deny");
        if (!put("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            answer("no id map", 2);
        if (::mount("none", mountPoint.constData(), "tmpfs", 0, "size=64k") != 0)
            answer("no mount", 2);
        const FileResult r =
            writeFileAtomically(dir.path() + QStringLiteral("/big.scr"), QByteArray(1 << 20, 'x'));
        // After the failed write the folder must be empty, hidden entries included.
        const bool leftovers = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size() != 0;
        answer(r.detail.toUtf8(), r.ok() || leftovers ? 1 : 0);
    }
    ::close(pipeFd[1]);
    QByteArray said;
    char buffer[512];
    // The parent closed its own write end first, so read returns 0 once the child exits, and the
    // child is reaped afterwards.
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipeFd[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // Exit code 2 means namespaces or the mount are not available here, so the test is skipped
    // rather than failed.
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "this system gives tests no file system of their own: " << said.toStdString();
    EXPECT_EQ(WEXITSTATUS(status), 0) << said.toStdString();
    // The detail must carry the system's text for ENOSPC and not a generic unknown-error text.
    EXPECT_TRUE(said.contains(std::strerror(ENOSPC))) << said.toStdString();
    EXPECT_FALSE(said.contains("Unknown error")) << said.toStdString();
}

} // namespace
