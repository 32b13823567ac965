#include "queue/QueueChecks.h"
#include "support/ReadOnlyFolders.h"
#include "support/TestEnv.h"

#include <algorithm>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::runWithReadOnlyFolders;
using kestrune::test::writeBytes;

namespace {

constexpr auto kAll = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                      QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
constexpr auto kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                 QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
constexpr auto kReadOnlyFile = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr auto kWritableFile =
    kReadOnlyFile | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

// Runs `body` in a child process as an ordinary user: root, who may write any file, becomes
// "nobody" there. The body returns its failures in words.
QByteArray asOrdinaryUser(const std::function<QByteArray()>& body) {
    int fds[2];
    if (::pipe(fds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        QByteArray said;
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            said = "could not become nobody";
        else
            said = body();
        (void)!::write(fds[1], said.constData(), size_t(said.size()));
        ::_exit(0);
    }
    ::close(fds[1]);
    QByteArray said;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;)
        said.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return said;
}

QByteArray compare(const QList<ReadOnlyDrawing>& got, const QList<std::pair<QString, ReadOnlyReason>>& want) {
    QByteArray failures;
    if (got.size() != want.size())
        failures += "reported " + QByteArray::number(got.size()) + " drawing(s), expected " +
                    QByteArray::number(want.size()) + "\n";
    for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
        if (got.at(i).path != want.at(i).first || got.at(i).reason != want.at(i).second)
            failures +=
                "entry " + QByteArray::number(i) + ": " + describeReadOnlyDrawing(got.at(i)).toUtf8() + "\n";
    return failures;
}

TEST(DrawingsOpeningReadOnly, FileFolderAndLockFileInQueueOrder) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QDir top(tmp.path());
    ASSERT_TRUE(top.mkdir(QStringLiteral("open")) && top.mkdir(QStringLiteral("closed")));
    const QString open = top.filePath(QStringLiteral("open"));
    const QString closed = top.filePath(QStringLiteral("closed"));
    const QString plain = open + QStringLiteral("/A-101.dwg");
    const QString readOnly = open + QStringLiteral("/A-102.dwg");
    const QString inClosed = closed + QStringLiteral("/A-103.dwg");
    const QString held = open + QStringLiteral("/A-104.dwg");
    const QString heldUpper = open + QStringLiteral("/B 1.v2.DWG");
    const QString missing = open + QStringLiteral("/gone.dwg");
    for (const QString& f : {plain, readOnly, inClosed, held, heldUpper})
        writeBytes(f, "AC1015");
    writeBytes(open + QStringLiteral("/A-104.dwl"), "P. Drafter\r\nCADPC-7\r\n");
    writeBytes(open + QStringLiteral("/b 1.V2.dwl2"), "");
    writeBytes(open + QStringLiteral("/A-101.bak"), "");
    for (const QString& f : {plain, inClosed, held, heldUpper})
        QFile::setPermissions(f, kWritableFile);
    QFile::setPermissions(readOnly, kReadOnlyFile);
    QFile::setPermissions(tmp.path(), kAll);
    QFile::setPermissions(open, kAll);
    QFile::setPermissions(closed, kReadOnlyFolder);

    const QByteArray failures = asOrdinaryUser([&] {
        if (::access(QFile::encodeName(open).constData(), X_OK) != 0)
            return QByteArray("unreachable");
        const QList<ReadOnlyDrawing> got =
            DrawingsOpeningReadOnly({plain, readOnly, inClosed, missing, held, heldUpper, readOnly,
                                     readOnly + QStringLiteral("/under a file.dwg")});
        QByteArray f = compare(got, {{readOnly, ReadOnlyReason::FileReadOnly},
                                     {inClosed, ReadOnlyReason::FolderReadOnly},
                                     {held, ReadOnlyReason::OpenElsewhere},
                                     {heldUpper, ReadOnlyReason::OpenElsewhere},
                                     {readOnly, ReadOnlyReason::FileReadOnly}});
        if (got.size() == 5) {
            if (got.at(2).lockFile != open + QStringLiteral("/A-104.dwl") ||
                got.at(2).lockedBy != u"P. Drafter")
                f += "lock of A-104: " + got.at(2).lockFile.toUtf8() + " by " + got.at(2).lockedBy.toUtf8() +
                     "\n";
            if (got.at(3).lockFile != open + QStringLiteral("/b 1.V2.dwl2"))
                f += "lock of B 1.v2: " + got.at(3).lockFile.toUtf8() + "\n";
            if (!describeReadOnlyDrawing(got.at(2)).contains(QStringLiteral("open elsewhere by P. Drafter")))
                f += "description: " + describeReadOnlyDrawing(got.at(2)).toUtf8() + "\n";
        }
        return f;
    });
    QFile::setPermissions(closed, kAll);
    if (failures == "unreachable")
        GTEST_SKIP() << "the temporary folder's parents are closed to an ordinary user";
    EXPECT_EQ(failures.toStdString(), "");
}

// A drawing on a read-only mount: no user, root included, may change it.
TEST(DrawingsOpeningReadOnly, ReadOnlyMountHoldsForEveryUser) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString drawing = tmp.filePath(QStringLiteral("S-001.dwg"));
    writeBytes(drawing, "AC1015");
    const test::ReadOnlyRun run = runWithReadOnlyFolders({tmp.path()}, [&] {
        return compare(DrawingsOpeningReadOnly({drawing}), {{drawing, ReadOnlyReason::FileReadOnly}});
    });
    if (!run.ran)
        GTEST_SKIP() << run.said.toStdString();
    EXPECT_TRUE(run.passed) << run.said.toStdString();
    EXPECT_TRUE(DrawingsOpeningReadOnly({drawing}).isEmpty()) << "writable outside the read-only view";
}

} // namespace
