/*
 * Checks readFileHead, opensForReading and mayWrite against real files, folders, FIFOs, a path
 * below a regular file, files without permission bits and a read-only mount. The permission cases
 * run in a forked child that drops to an ordinary user, since root is not held back by permission
 * bits. The mount case runs through a helper that gives a read-only mount, and it is skipped where
 * the system offers no mount namespace.
 */
#include "platform/FileFacts.h"

#include "support/ReadOnlyFolders.h"
#include "support/TestEnv.h"

#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::runWithReadOnlyFolders;
using kestrune::test::writeBytes;

namespace {

// Runs `body` in a child that is an ordinary user even when the test runs as root, so that
// permission bits count; true when the body held.
bool holdsForAnOrdinaryUser(const std::function<bool()>& body) {
    // The child dies by SIGALRM after 60 seconds if the body hangs, which the parent counts as not
    // held. Groups are dropped first, then the group id, then the user id, because once the user
    // id is no longer root the other two can no longer be changed. A failed drop exits with 2,
    // which also counts as not held, and _exit keeps the child from running the parent's exit
    // handlers.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    // A failed fork gives a negative child, and so false.
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

struct Folder {
    QTemporaryDir dir;
    // Lets others read and search the folder, so the child that becomes another user can still
    // reach the files in it.
    Folder() {
        QFile::setPermissions(dir.path(), QFileDevice::ReadOther | QFileDevice::ExeOther |
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }
};

// readFileHead asks for six bytes: "long" gives the first six and "exact" gives all six. Fewer
// bytes, or none, is TooShort with no bytes. A missing name and a name below a regular file are
// both NotFound, while a folder and a FIFO are Access.
TEST(FileFacts, ReadsTheHeadOfARegularFileOrSaysWhyNot) {
    Folder f;
    writeBytes(f.path("long.dwg"), "AC1015 and the rest");
    writeBytes(f.path("exact.dwg"), "AC1009");
    writeBytes(f.path("short.dwg"), "AC10");
    writeBytes(f.path("empty.dwg"), "");
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("folder.dwg")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.path("pipe.dwg")).constData(), 0600), 0);
    const struct {
        const char* name;
        FileHeadError error;
        QByteArray bytes;
    } cases[] = {
        {"long.dwg", FileHeadError::None, "AC1015"},
        {"exact.dwg", FileHeadError::None, "AC1009"},
        {"short.dwg", FileHeadError::TooShort, {}},
        {"empty.dwg", FileHeadError::TooShort, {}},
        {"missing.dwg", FileHeadError::NotFound, {}},
        {"long.dwg/below.dwg", FileHeadError::NotFound, {}},
        {"folder.dwg", FileHeadError::Access, {}},
        {"pipe.dwg", FileHeadError::Access, {}}, // returns at once: no writer is waited for
    };
    for (const auto& c : cases) {
        const FileHead head = readFileHead(f.path(c.name), 6);
        EXPECT_EQ(head.error, c.error) << c.name;
        EXPECT_EQ(head.bytes, c.bytes) << c.name;
    }
}

// A FIFO counts as opening for reading though a folder does not. mayWrite has no answer, nullopt,
// for a file that is not there.
TEST(FileFacts, OpensForReadingAnythingButAFolderThatIsThere) {
    Folder f;
    writeBytes(f.path("a.dwg"), "x");
    ASSERT_TRUE(QDir(f.dir.path()).mkdir(QStringLiteral("sub")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(f.path("pipe.dwg")).constData(), 0600), 0);
    EXPECT_TRUE(opensForReading(f.path("a.dwg")));
    EXPECT_TRUE(opensForReading(f.path("pipe.dwg")));
    EXPECT_FALSE(opensForReading(f.path("sub")));
    EXPECT_FALSE(opensForReading(f.path("missing.dwg")));
    EXPECT_FALSE(opensForReading(QString()));
    EXPECT_EQ(mayWrite(f.path("a.dwg")), std::optional<bool>(true));
    EXPECT_EQ(mayWrite(f.path("missing.dwg")), std::nullopt);
}

TEST(FileFacts, AFileTheUserMayNotReadOrWriteIsDenied) {
    Folder f;
    writeBytes(f.path("locked.dwg"), "AC1015");
    writeBytes(f.path("readonly.dwg"), "AC1015");
    // locked.dwg gets no permission bits at all; readonly.dwg keeps read for its owner and others.
    QFile::setPermissions(f.path("locked.dwg"), {});
    QFile::setPermissions(f.path("readonly.dwg"), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString locked = f.path("locked.dwg");
    const QString readOnly = f.path("readonly.dwg");
    // Run as an ordinary user, since root would read and write past the bits; the whole check must
    // hold for the child to exit with 0.
    EXPECT_TRUE(holdsForAnOrdinaryUser([&] {
        return readFileHead(locked, 6).error == FileHeadError::Denied && !opensForReading(locked) &&
               readFileHead(readOnly, 6).bytes == "AC1015" &&
               mayWrite(readOnly) == std::optional<bool>(false);
    }));
}

// A read-only mount holds for root too.
TEST(FileFacts, AFileOnAReadOnlyMountMayNotBeWritten) {
    Folder f;
    writeBytes(f.path("a.dwg"), "AC1015");
    const QString file = f.path("a.dwg");
    // The body returns an empty array when it holds and otherwise the text to report. run tells
    // whether the body ran at all, whether it passed and what it said.
    const auto run = runWithReadOnlyFolders({f.dir.path()}, [&]() -> QByteArray {
        if (mayWrite(file) != std::optional<bool>(false))
            return "a file on a read-only mount counted as writable";
        if (!opensForReading(file))
            return "a file on a read-only mount did not open for reading";
        return {};
    });
    // Skipped rather than failed where no mount namespace can be had.
    if (!run.ran)
        GTEST_SKIP() << "this system gives tests no mount namespace: " << run.said.toStdString();
    EXPECT_TRUE(run.passed) << run.said.toStdString();
}

} // namespace
