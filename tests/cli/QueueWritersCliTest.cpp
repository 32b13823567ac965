// Every writer of the stored queue waits for the others, and a queue that cannot be read is an
// error, never an empty queue to be replaced.
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "platform/StoreLock.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Tests how the command-line tool treats the stored queue file, run inside a sandbox. The scan
// command must wait on the store's lock while another writer holds it. Queue list/add/clear, scan
// and compile must each exit with status 1 on an unreadable queue file and leave that file as it
// was. The fixture writes small drawing files that begin with a version tag, and reads the stored
// queue back as CRLF-separated lines. A parameterised suite supplies the ways a queue can be
// unreadable, and the last test checks that a failed load leaves the stored queue unchanged.
class QueueWritersCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }

    // Creates the parent folders first, then writes the version tag followed by 32 zero bytes, and
    // returns the full sandbox path.
    QString drawingIn(const QString& relative, const QByteArray& version = "AC1009") const {
        const QString path = cli.tempPath(relative);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, version + QByteArray(32, '\0'));
        return path;
    }
    QStringList storedQueue() const {
        // Empty parts are skipped, so a trailing CRLF adds no blank entry and an empty file reads
        // as an empty list.
        return QString::fromUtf8(readBytes(cli.files().queue)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }

    CliSandbox cli;
};

// Another writer holds the lock from its read to its write, as the window's save and every
// queue command do; a scan that wrote in between would be overwritten by it.
TEST_F(QueueWritersCliTest, ScanWaitsForTheOtherWritersOfTheQueue) {
    const QString found = drawingIn(QStringLiteral("tree/found.dwg"));
    // Both modes are checked: --add appends what the scan finds to the queue, and --replace
    // discards the queue and keeps only the findings.
    for (const char* flag : {"--add", "--replace"}) {
        SCOPED_TRACE(flag);
        // Reset on each pass so that the second mode starts from the same single entry as the
        // first.
        writeBytes(cli.files().queue, "/d/a.dwg\r\n");
        QProcess scan;
        {
            // Held for the whole inner scope and released at its closing brace, after the write
            // below.
            const StoreLock lock(cli.store().lockFilePath());
            ASSERT_TRUE(lock.isLocked()) << lock.errorText().toStdString();
            const QStringList before = storedQueue();
            cli.start(scan, {QStringLiteral("scan"), cli.tempPath(QStringLiteral("tree")), QString::fromLatin1(flag)});
            // Long enough for a scan of one drawing that does not wait to be done.
            scan.waitForFinished(1500);
            // Written from the copy read under the lock. If the scan had written in the meantime,
            // this write would overwrite it. The scan must therefore read the file only after this
            // write to keep /d/b.dwg.
            writeBytes(cli.files().queue, queueFileBytes(before + QStringList{QStringLiteral("/d/b.dwg")}));
        }
        // Either the scan already ended inside the 1500 ms wait or it ends once the lock is
        // released.
        ASSERT_TRUE(scan.state() == QProcess::NotRunning || scan.waitForFinished(30000));
        EXPECT_EQ(scan.exitCode(), 0) << scan.readAllStandardError().constData();
        // With --add the scan sees a and b and appends the found drawing. With --replace only the
        // found drawing remains.
        EXPECT_EQ(storedQueue(), QString::fromLatin1(flag) == QStringLiteral("--add")
                                     ? (QStringList{QStringLiteral("/d/a.dwg"), QStringLiteral("/d/b.dwg"), found})
                                     : QStringList{found});
    }
}

// One way to make a queue unreadable: a name used for the test name, a builder that makes the file
// at the given path, and text the error must contain.
struct UnreadableQueue {
    const char* name;
    std::function<void(const QString& queueFile)> make;
    const char* reason;
    bool asUser; ///< the file is unreadable only to someone without root's rights
};

void PrintTo(const UnreadableQueue& c, std::ostream* os) {
    *os << c.name;
}

class UnreadableQueueCliTest : public QueueWritersCliTest, public ::testing::WithParamInterface<UnreadableQueue> {};

TEST_P(UnreadableQueueCliTest, EveryCommandFailsWithTheReasonAndLeavesTheFileAlone) {
    const UnreadableQueue& c = GetParam();
    // Run without root's rights, the command works on the queue of the user it runs as.
    const passwd* nobody = ::getpwuid(kNobody);
    ASSERT_NE(nobody, nullptr);
    // Copied at once: the next getpwuid (the sandbox asks for the user's name) reuses the record.
    const QString nobodyName = QString::fromLocal8Bit(nobody->pw_name);
    // Only root running an asUser case switches files, to the queue of the unprivileged user in
    // the data folder, named "<user name>-list.tmp". Every other case uses the sandbox's own
    // queue.
    const QString file = c.asUser && ::geteuid() == 0
                             ? cli.env().dataDir() + nobodyName + QStringLiteral("-list.tmp")
                             : cli.files().queue;
    c.make(file);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    struct stat before {};
    // Inode and size are taken before any command runs, so each command can be checked for not
    // replacing or resizing the file.
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &before), 0);
    const QList<QStringList> commands = {
        {QStringLiteral("queue"), QStringLiteral("list")},
        {QStringLiteral("queue"), QStringLiteral("add"), QStringLiteral("/d/new.dwg")},
        {QStringLiteral("queue"), QStringLiteral("clear")},
        {QStringLiteral("scan"), cli.tempPath(QStringLiteral("DATA")), QStringLiteral("--add")},
        {QStringLiteral("compile"), QStringLiteral("--output"), cli.tempPath(QStringLiteral("out.scr"))},
    };
    for (const QStringList& args : commands) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        // Permission cases run unprivileged, because a process with root's rights could still read
        // the file.
        const CliRun r = c.asUser ? cli.runUnprivileged(args) : cli.run(args);
        EXPECT_EQ(r.exitCode, 1) << r.out.constData() << r.err.constData();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.constData();
        // The error must name the unreadable file itself as well as the reason.
        EXPECT_TRUE(r.err.contains(QFile::encodeName(file))) << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
        struct stat after {};
        ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &after), 0);
        // An unchanged inode shows the file was not swapped for a new one, for example by a rename
        // over it.
        EXPECT_EQ(after.st_ino, before.st_ino) << "the queue file was replaced";
        EXPECT_EQ(after.st_size, before.st_size);
    }
    // No compile wrote its output even though the script file held a command.
    EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("out.scr"))));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableQueueCliTest,
    ::testing::Values(
        UnreadableQueue{"larger than a queue may be",
                        [](const QString& f) {
                            QFile big(f);
                            // The resize goes past the 512 MB limit the error text names.
                            if (big.open(QIODevice::WriteOnly))
                                big.resize(600LL * 1024 * 1024); // sparse: no disk used
                        },
                        "larger than the 512 MB", false},
        UnreadableQueue{"a folder", [](const QString& f) { QDir().mkpath(f); }, "is a folder", false},
        UnreadableQueue{"no read permission",
                        [](const QString& f) {
                            writeBytes(f, "/d/a.dwg\r\n");
                            // Leaves only the owner's write bit, so reading fails for anyone
                            // without root's rights.
                            QFile::setPermissions(f, QFileDevice::WriteOwner);
                        },
                        "Permission denied", true}),
    [](const auto& info) {
        // Test names may not contain blanks, so "a folder" becomes "a_folder".
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == ' ')
                ch = '_';
        return name;
    });

TEST_F(QueueWritersCliTest, LoadSaysWhyAListCouldNotBeRead) {
    writeBytes(cli.files().queue, "/d/a.dwg\r\n");
    // A folder stands where a list named FOLDER would be, while MISSING has nothing at all.
    QDir().mkpath(cli.env().dataDir() + QStringLiteral("FOLDER.LST"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {{"MISSING", "does not exist"}, {"FOLDER", "is a folder"}};
    for (const auto& c : cases) {
        const CliRun r = cli.run({QStringLiteral("queue"), QStringLiteral("load"), QString::fromLatin1(c.name)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(c.reason)) << r.err.constData();
    }
    // Neither failed load touched the stored queue.
    EXPECT_EQ(storedQueue(), QStringList{QStringLiteral("/d/a.dwg")});
}

} // namespace
