#include "platform/StoreLock.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <sys/file.h>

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

} // namespace
