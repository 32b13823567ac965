// The settings store and the working-state files in the cases a user meets by hand or by
// accident: an unreadable store, a lock left on another machine, a disk that takes no more, a
// file that is a link to someone else's file.
#include "CliSandbox.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <csignal>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class StoreCasesCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        QDir().mkpath(configDir());
    }
    QString configDir() const { return QFileInfo(cli.store().filePath()).absolutePath(); }
    QString storeFile() const { return cli.store().filePath(); }

    CliSandbox cli;
};

TEST_F(StoreCasesCliTest, GetOnAStoreThatCannotBeReadFailsWithTheReason) {
    const struct {
        const char* name;
        std::function<void(const QString&)> make;
        const char* reason;
        bool asUser;
    } cases[] = {
        {"folder", [](const QString& f) { QDir().mkpath(f); }, "is a folder", false},
        {"too large",
         [](const QString& f) {
             QFile big(f);
             if (big.open(QIODevice::WriteOnly))
                 big.resize(300LL * 1024 * 1024);
         },
         "larger than the 256 MB", false},
        {"no read permission",
         [](const QString& f) {
             writeBytes(f, "[UserTags]\nTAG1=mine\n");
             QFile::setPermissions(f, QFileDevice::WriteOwner);
         },
         "Permission denied", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(storeFile()).removeRecursively();
        QFile::remove(storeFile());
        c.make(storeFile());
        const QStringList args{QStringLiteral("settings"), QStringLiteral("get"), QStringLiteral("UserTags"),
                               QStringLiteral("TAG1")};
        const CliRun r = c.asUser ? cli.runUnprivileged(args) : cli.run(args);
        EXPECT_EQ(r.exitCode, 1) << r.out.constData();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        EXPECT_TRUE(r.err.contains(QFile::encodeName(storeFile()))) << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
    }
}

TEST_F(StoreCasesCliTest, ALockHeldOnAnotherMachineIsReportedAtOnceNamingIt) {
    // A lock file as the lock writes it (process, program, machine), left by a program on a
    // machine that shares this home folder: whether it still runs cannot be seen from here.
    writeBytes(cli.store().lockFilePath(), "4242\nkestrune\nplotter-room-pc\n");
    QElapsedTimer waited;
    waited.start();
    const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"),
                              QStringLiteral("TAG1"), QStringLiteral("x")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("process 4242 on plotter-room-pc")) << r.err.constData();
    EXPECT_TRUE(r.err.contains(QFile::encodeName(cli.store().lockFilePath()))) << r.err.constData();
    // The lock's own wait is a minute; this one is no wait at all.
    EXPECT_LT(waited.elapsed(), 20000);
}

TEST_F(StoreCasesCliTest, ADiskThatTakesNoMoreGivesTheReasonAndReadingStillWorks) {
    writeBytes(cli.files().queue, "/d/a.dwg\r\n");
    auto runFull = [&](const QStringList& args) {
        QProcess p;
        // No file of this process may grow: every write fails as on a full disk.
        p.setChildProcessModifier([] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
        cli.start(p, args);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(30000));
        return CliRun{p.exitCode(), p.readAllStandardOutput(), p.readAllStandardError()};
    };
    const CliRun set = runFull({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"),
                                QStringLiteral("TAG1"), QStringLiteral("x")});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_TRUE(set.err.contains("File too large")) << set.err.constData();
    const CliRun add = runFull({QStringLiteral("queue"), QStringLiteral("add"), QStringLiteral("/d/b.dwg")});
    EXPECT_EQ(add.exitCode, 1);
    EXPECT_TRUE(add.err.contains("File too large")) << add.err.constData();
    const CliRun list = runFull({QStringLiteral("queue"), QStringLiteral("list")});
    EXPECT_EQ(list.exitCode, 0) << list.err.constData();
    EXPECT_EQ(list.out, "/d/a.dwg\n");
    EXPECT_EQ(readBytes(cli.files().queue), "/d/a.dwg\r\n");
}

TEST_F(StoreCasesCliTest, RootDoesNotReplaceAnotherUsersFileBehindALink) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can replace another user's file";
    const QString theirs = cli.tempPath(QStringLiteral("their-queue.txt"));
    writeBytes(theirs, "/home/them/x.dwg\r\n");
    ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), kNobody, kNobody), 0);
    ASSERT_TRUE(QFile::link(theirs, cli.files().queue));
    const QString drawing = cli.tempPath(QStringLiteral("b.dwg"));
    writeBytes(drawing, "AC1015");
    const CliRun r = cli.run({QStringLiteral("queue"), QStringLiteral("add"), drawing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("belongs to another user")) << r.err.constData();
    EXPECT_EQ(readBytes(theirs), "/home/them/x.dwg\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(theirs).constData(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_TRUE(QFileInfo(cli.files().queue).isSymLink());
}

} // namespace
