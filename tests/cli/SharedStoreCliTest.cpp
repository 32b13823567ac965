/*
 * Starts several kestrune-cli processes at once on one sandbox's store and working-state files and
 * checks that no write is lost: twenty settings, the counter totals of ten compiles, and twenty
 * queue adds. It also checks how the program treats files it must not read or write: a device
 * given as the user script, a store linked to a device, and a store that cannot be read are all
 * refused and left as they were. A list name too long for a file is refused with the program's own
 * message. runTogether gives every process an environment that points it at the sandbox's store
 * folder, so all processes in one test use the same store.
 */
#include "settings/SettingsSchema.h"
#include "CliSandbox.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <memory>
#include <QDir>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Several kestrune-cli runs on the same store and working-state files at the same time, and
// files the program must not read or write.
class SharedStoreCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }

    // The store's folder is where XDG_CONFIG_HOME points in environment(), so each started process
    // opens the same store file.
    QString configDir() const { return QFileInfo(cli.store().filePath()).absolutePath(); }
    QString storeFile() const { return cli.store().filePath(); }

    // Besides the config folder, the locale is fixed to UTF-8 for every process.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        return env;
    }

    /// Starts every run at once and waits for all of them; the exit codes in order.
    std::vector<CliRun> runTogether(const QList<QStringList>& runs) const {
        // Every process is started before any is waited for, so their runs overlap.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (const QStringList& args : runs) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(environment());
            p->setWorkingDirectory(cli.program().path());
            p->start(cli.program().path() + QStringLiteral("/kestrune-cli"), args);
            processes.push_back(std::move(p));
        }
        std::vector<CliRun> results;
        for (auto& p : processes) {
            // Each process gets up to 120000 ms, two minutes. One that did not exit normally is
            // reported as -1, which fails the callers' checks for 0.
            p->waitForFinished(120000);
            results.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -1,
                               p->readAllStandardOutput(), p->readAllStandardError()});
        }
        return results;
    }

    CliSandbox cli;
};

// Each process writes a different key, TAG1 to TAG20. The "<lost>" fallback shows any key whose
// write was overwritten by another process.
TEST_F(SharedStoreCliTest, TwentySettingsWrittenAtOnceAreAllKept) {
    QList<QStringList> runs;
    for (int i = 1; i <= 20; ++i)
        runs << QStringList{QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"),
                            QStringLiteral("TAG%1").arg(i), QStringLiteral("v%1").arg(i)};
    const auto results = runTogether(runs);
    for (const CliRun& r : results)
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const IniSettingsStore store = cli.store();
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(
            store.read(QStringLiteral("UserTags"), QStringLiteral("TAG%1").arg(i), QStringLiteral("<lost>")),
            QStringLiteral("v%1").arg(i));
}

// Three drawings compiled ten times must bring Counter to 3 × 10 = 30, so every compile's
// increment has to survive the others.
TEST_F(SharedStoreCliTest, TenCompilesAtOnceAllCountInTheTotals) {
    QDir().mkpath(cli.tempPath(QStringLiteral("DWG")));
    QStringList drawings;
    for (const char* name : {"A-101.dwg", "A-102.dwg", "A-103.dwg"}) {
        drawings << cli.tempPath(QStringLiteral("DWG/") + QString::fromUtf8(name));
        writeBytes(drawings.last(), "AC1015");
    }
    writeBytes(cli.files().queue, queueFileBytes(drawings));
    writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n");
    QList<QStringList> runs;
    for (int i = 0; i < 10; ++i)
        runs << QStringList{QStringLiteral("compile"), QStringLiteral("--output"),
                            cli.tempPath(QStringLiteral("run%1.scr").arg(i))};
    const auto results = runTogether(runs);
    for (const CliRun& r : results)
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(
        cli.store().read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("<none>")),
        QStringLiteral("30"));
}

// Each add names a file that exists, drawing-0.dwg to drawing-19.dwg.
TEST_F(SharedStoreCliTest, TwentyQueueAddsAtOnceKeepEveryEntry) {
    QList<QStringList> runs;
    QStringList expected;
    for (int i = 0; i < 20; ++i) {
        expected << cli.tempPath(QStringLiteral("drawing-%1.dwg").arg(i));
        writeBytes(expected.last(), "AC1015");
        runs << QStringList{QStringLiteral("queue"), QStringLiteral("add"), expected.last()};
    }
    const auto results = runTogether(runs);
    for (const CliRun& r : results)
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    WorkingState state;
    readWorkingState(cli.files(), state);
    QStringList kept = state.queue;
    // The processes may finish in any order, so both lists are sorted before comparing. Equal
    // sorted lists also show that no entry is missing and none is doubled.
    kept.sort();
    expected.sort();
    EXPECT_EQ(kept, expected);
}

// /dev/zero never reaches end of file, so it is refused because it is not a regular file, and the
// stored script stays as it was.
TEST_F(SharedStoreCliTest, EndlessDeviceAsUserScriptIsRefusedAtOnce) {
    writeBytes(cli.files().script, "KEEP\r\n");
    const CliRun run =
        cli.run({QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("/dev/zero")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("/dev/zero is not a regular file")) << run.err.toStdString();
    EXPECT_EQ(readBytes(cli.files().script), QByteArray("KEEP\r\n"));
}

TEST_F(SharedStoreCliTest, StoreLinkedToADeviceIsNeitherReadNorReplaced) {
    QDir().mkpath(configDir());
    // The store path becomes a symbolic link to the device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), storeFile()));
    const CliRun run = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"),
                                QStringLiteral("TAG1"), QStringLiteral("x")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("not a regular file")) << run.err.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat("/dev/zero", &st), 0);
    // The device is still a character device and the link is still a link, so the store was
    // neither written through nor replaced by a new file.
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_TRUE(QFileInfo(storeFile()).isSymLink());
}

TEST_F(SharedStoreCliTest, StoreThatCannotBeReadIsNeverWritten) {
    const QByteArray original = "[UserTags]\nTAG1=first\nTAG2=old\n[Startup]\nCounter=12\n";
    QDir().mkpath(configDir());
    writeBytes(storeFile(), original);
    // With write permission only, the store cannot be read. runUnprivileged is used because a
    // privileged process could read the file despite its permission bits.
    ASSERT_TRUE(QFile::setPermissions(storeFile(), QFileDevice::WriteOwner));
    const CliRun run = cli.runUnprivileged({QStringLiteral("settings"), QStringLiteral("set"),
                                            QStringLiteral("UserTags"), QStringLiteral("TAG2"),
                                            QStringLiteral("new")});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QFile::encodeName(storeFile()))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("Permission denied")) << run.err.toStdString();
    // Read permission is given back only so the test itself can compare the bytes.
    QFile::setPermissions(storeFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readBytes(storeFile()), original);
}

TEST_F(SharedStoreCliTest, ListNameTooLongForAFileIsRefusedWithoutAQtWarning) {
    writeBytes(cli.files().queue, "/d/a.dwg\r\n");
    // The name is 300 characters long.
    const CliRun run = cli.run({QStringLiteral("queue"), QStringLiteral("save"), QString(300, u'L')});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("too long")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("QFile")) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains("file name is empty")) << run.err.toStdString();
    EXPECT_TRUE(
        QDir(cli.env().dataDir()).entryList({QStringLiteral("L*")}, QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
