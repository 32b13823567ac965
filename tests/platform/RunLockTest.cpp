/*
 * Checks a lock file that only one holder can have at a time: a refused lock reports the holder's
 * process number, program, host and start time. The static holderNow reads the current holder
 * without taking the lock, and release deletes the file so the next taker succeeds. A lock left by
 * a dead process on this host is taken over, while one from another host is left in place.
 */
#include "platform/RunLock.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::writeBytes;

namespace {

class RunLockTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
    // Declared after dir so that dir is built before this path is taken from it.
    const QString path = dir.filePath(QStringLiteral("drafter-run.lock"));
};

TEST_F(RunLockTest, ASecondHolderIsRefusedNamingTheFirstEvenInTheSameProcess) {
    RunLock first(path);
    ASSERT_TRUE(first.isHeld()) << first.errorText().toStdString();
    // Even in the same process a second RunLock on the same file is refused, and the holder it
    // names is this process.
    const RunLock second(path);
    EXPECT_FALSE(second.isHeld());
    ASSERT_TRUE(second.isBusy());
    EXPECT_EQ(second.holder()->pid, QCoreApplication::applicationPid());
    EXPECT_EQ(second.holder()->host, QSysInfo::machineHostName());
    EXPECT_FALSE(second.holder()->program.isEmpty());
    EXPECT_LE(qAbs(second.holder()->since.secsTo(QDateTime::currentDateTime())), 5);
    EXPECT_TRUE(second.errorText().startsWith(second.holder()->program +
                                              QStringLiteral(", process %1 on %2, since ")
                                                  .arg(QCoreApplication::applicationPid())
                                                  .arg(QSysInfo::machineHostName())))
        << second.errorText().toStdString();
    EXPECT_TRUE(RunLock::holderNow(path).has_value());

    first.release();
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(RunLock::holderNow(path).has_value());
    const RunLock third(path);
    EXPECT_TRUE(third.isHeld());
}

TEST_F(RunLockTest, ALockWhoseHolderDiedOnThisMachineIsTakenOver) {
    // A process number that was used and is free now.
    const pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    // The lock file holds the process number, program and host, one per line.
    writeBytes(path, QByteArray::number(gone) + "\nkestrune-cli\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    EXPECT_FALSE(RunLock::holderNow(path).has_value());
    const RunLock lock(path);
    EXPECT_TRUE(lock.isHeld()) << lock.errorText().toStdString();
}

// A process on another host cannot be checked here, so the lock is refused and its file is left.
TEST_F(RunLockTest, ALockHeldOnAnotherMachineIsRefusedNamingIt) {
    writeBytes(path, "4242\nkestrune\nplotter-room-pc\n");
    const RunLock lock(path);
    EXPECT_FALSE(lock.isHeld());
    ASSERT_TRUE(lock.isBusy());
    EXPECT_TRUE(lock.holder()->elsewhere());
    EXPECT_TRUE(lock.errorText().startsWith(QStringLiteral("kestrune, process 4242 on plotter-room-pc, since ")))
        << lock.errorText().toStdString();
    EXPECT_TRUE(QFile::exists(path));
}

// A lock in a folder that does not exist is neither held nor busy; only the error text tells why.
TEST_F(RunLockTest, AFolderThatTakesNoLockIsNoHolder) {
    const RunLock lock(dir.filePath(QStringLiteral("missing/drafter-run.lock")));
    EXPECT_FALSE(lock.isHeld());
    EXPECT_FALSE(lock.isBusy());
    EXPECT_TRUE(lock.errorText().contains(QStringLiteral("cannot be created"))) << lock.errorText().toStdString();
}

} // namespace
