#include "platform/StoreLock.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using kestrune::StoreLock;

namespace {

// A holder that died between creating the lock file and writing its process number into it
// leaves an empty file. Later writers take it over once it is a few seconds old and nobody
// holds it; before that, or while a process holds it, they wait as for any other holder.
class StoreLockLeftFile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    /// Leaves an empty lock file, last written `ageMs` ago; the file stays open.
    void leaveEmpty(qint64 ageMs) {
        left.setFileName(path);
        ASSERT_TRUE(left.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_TRUE(left.setFileTime(QDateTime::currentDateTime().addMSecs(-ageMs),
                                     QFileDevice::FileModificationTime));
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.ini.lock"));
    QFile left;
};

TEST_F(StoreLockLeftFile, AnOldEmptyFileIsTakenOverAtOnce) {
    leaveEmpty(60000);
    left.close();
    QElapsedTimer t;
    t.start();
    const StoreLock lock(path, 20000);
    EXPECT_TRUE(lock.isLocked()) << lock.errorText().toStdString();
    EXPECT_LT(t.elapsed(), 10000);
    // The new holder's own lock file names it.
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_GT(now.readLine().trimmed().toLongLong(), 0);
}

TEST_F(StoreLockLeftFile, AFreshEmptyFileIsWaitedFor) {
    leaveEmpty(0);
    left.close();
    const StoreLock lock(path, 1000);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(lock.errorText().contains(QStringLiteral("Another Kestrune program holds the lock")));
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(StoreLockLeftFile, AnOldEmptyFileThatAProcessHoldsIsWaitedFor) {
    leaveEmpty(60000);
    ASSERT_EQ(::flock(left.handle(), LOCK_EX | LOCK_NB), 0);
    const StoreLock lock(path, 1500);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(StoreLockLeftFile, ALockOfALivingProcessIsNeverTakenOver) {
    QLockFile holder(path);
    holder.setStaleLockTime(0);
    ASSERT_TRUE(holder.tryLock(0));
    // Old enough, but it names this process, which lives.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    f.close();
    // The same process counts its own holders, so the test asks from a second path that
    // is the same file.
    const StoreLock lock(dir.path() + QStringLiteral("/./store.ini.lock"), 1500);
    EXPECT_FALSE(lock.isLocked());
    holder.unlock();
}

// A lock whose holder runs on another machine (a home folder shared over the network): this
// machine cannot see whether it still runs, so the lock is reported at once with that machine,
// and nobody waits a minute for it.
TEST(StoreLockElsewhere, ALockOfAnotherMachineIsReportedAtOnceNamingTheMachine) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.ini.lock"));
    QFile left(path);
    ASSERT_TRUE(left.open(QIODevice::WriteOnly));
    left.write("4242\nkestrune\nplotter-room-pc\n");
    left.close();
    QElapsedTimer t;
    t.start();
    const StoreLock lock(path);
    EXPECT_FALSE(lock.isLocked());
    EXPECT_LT(t.elapsed(), StoreLock::kDefaultTimeoutMs / 2) << "waited for the other machine";
    EXPECT_TRUE(lock.errorText().contains(QStringLiteral("kestrune, process 4242 on plotter-room-pc")))
        << lock.errorText().toStdString();
    EXPECT_TRUE(lock.errorText().contains(path)) << lock.errorText().toStdString();
    EXPECT_TRUE(QFile::exists(path)) << "another machine's lock is left to it";
}

// A lock file that cannot be written (a full disk) fails with the system's reason.
TEST(StoreLockElsewhere, ALockThatCannotBeWrittenSaysWhy) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("store.ini.lock"));
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        // No file of the child may grow: every write fails as it does on a full disk.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        ::setrlimit(RLIMIT_FSIZE, &none);
        const StoreLock lock(path, 1000);
        const QByteArray said = lock.isLocked() ? QByteArray("locked") : lock.errorText().toUtf8();
        (void)!::write(pipeFd[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(pipeFd[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipeFd[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(pipeFd[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(said.contains(path.toUtf8())) << said.constData();
    EXPECT_TRUE(said.contains(::strerror(EFBIG))) << said.constData();
}

} // namespace
