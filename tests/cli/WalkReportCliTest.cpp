// The walks of `queue add-tree` and `scan` say which folders they could not enter.
#include "CliSandbox.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(WalkReportCli, FoldersThatCannotBeEnteredAreListedAndTheStatusIsThree) {
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    const QString tree = cli.tempPath(QStringLiteral("tree"));
    // Two of the three drawings are then shut in. Only ok/a.dwg stays reachable, because ok/deeper
    // can be entered but the shut too folder inside it cannot.
    for (const char* name : {"ok/a.dwg", "shut/b.dwg", "ok/deeper/shut too/c.dwg"}) {
        const QString path = tree + u'/' + QString::fromUtf8(name);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, QByteArray("AC1009") + QByteArray(32, '\0'));
    }
    const QStringList shut{tree + QStringLiteral("/shut"), tree + QStringLiteral("/ok/deeper/shut too")};
    // Write-only leaves neither read nor search rights, so the folder can be neither listed nor
    // entered.
    for (const QString& folder : shut)
        ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::WriteOwner));

    const struct {
        QStringList args;
        const char* prefix;
    } cases[] = {
        {{QStringLiteral("queue"), QStringLiteral("add-tree"), tree, QStringLiteral("--pattern"), QStringLiteral("*.dwg")},
         "kestrune-cli queue: "},
        {{QStringLiteral("scan"), tree}, "kestrune-cli scan: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // This runs as an unprivileged user, since root passes over permission bits and would
        // enter the folders.
        const CliRun r = cli.runUnprivileged(c.args);
        // Each folder that could not be entered is named after the command's own prefix, with the
        // system's reason.
        EXPECT_EQ(r.exitCode, 3) << r.err.constData();
        const QString err = QString::fromUtf8(r.err);
        for (const QString& folder : shut)
            EXPECT_TRUE(err.contains(QString::fromLatin1(c.prefix) + QStringLiteral("could not enter the folder ") +
                                     folder + QStringLiteral(": Permission denied")))
                << err.toStdString();
        // What could be reached is still there: add-tree prints its count, scan the paths.
        EXPECT_TRUE(r.out == "1\n" || r.out == tree.toUtf8() + "/ok/a.dwg\n") << r.out.constData();
    }
    // Without read and search rights, the folders' contents could not be removed afterwards.
    for (const QString& folder : shut)
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
