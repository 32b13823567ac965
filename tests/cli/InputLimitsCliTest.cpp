// What the commands read from outside: standard input stops at a stated size, and a FIFO, a
// device or a folder given as a file is refused before it is opened.
#include "CliSandbox.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <sys/stat.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// SetUp asserts the sandbox before any test runs, as in the other CLI tests.
class InputLimitsCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }

    /// The command with `bytes` zero bytes piped into its standard input by a shell, so that
    /// the test never holds them.
    CliRun runFedWithZeros(qint64 bytes, const QStringList& args) const {
        // The shell runs the program outside cli.run. XDG_CONFIG_HOME points at the folder of the
        // sandbox's settings file so it reads the same settings, and LC_ALL fixes a UTF-8 locale.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QFileInfo(cli.store().filePath()).absolutePath());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        QProcess sh;
        sh.setProcessEnvironment(env);
        // The working directory is the program's folder, so that ./kestrune-cli resolves.
        sh.setWorkingDirectory(cli.program().path());
        QString line = QStringLiteral("head -c %1 /dev/zero | ./kestrune-cli").arg(bytes);
        // Each argument is wrapped in single quotes, so an argument with spaces reaches the
        // program as one argument.
        for (const QString& a : args)
            line += QStringLiteral(" '") + a + u'\'';
        // PIPESTATUS[1] is the status of kestrune-cli, the second command in the pipeline. It is
        // echoed to standard error after the program's own output.
        sh.start(QStringLiteral("/bin/bash"), {QStringLiteral("-o"), QStringLiteral("pipefail"), QStringLiteral("-c"),
                                               line + QStringLiteral("; echo \"status ${PIPESTATUS[1]}\" >&2")});
        // A run that does not end within 120 s is killed and reported with exit code -1.
        if (!sh.waitForFinished(120000)) {
            sh.kill();
            sh.waitForFinished();
            return {-1, {}, "did not end within 120 s"};
        }
        const QByteArray err = sh.readAllStandardError();
        const qsizetype at = err.lastIndexOf("status ");
        // The status is read from after the last "status ", which is 7 bytes long. The returned
        // error text is cut before that line. If the line is missing, the code is -1.
        return {at < 0 ? -1 : err.mid(at + 7).trimmed().toInt(), sh.readAllStandardOutput(), err.left(at)};
    }

    CliSandbox cli;
};

TEST_F(InputLimitsCliTest, StandardInputStopsAtTheStatedSize) {
    const struct {
        QStringList args;
        qint64 feed;
        const char* said;
    } cases[] = {
        {{QStringLiteral("capture"), QStringLiteral("-")}, 65LL << 20,
         "standard input holds more than the 64 MB a command history may hold"},
        {{QStringLiteral("capture")}, 65LL << 20, "standard input holds more than the 64 MB"},
        {{QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--output"), QStringLiteral("p.png")},
         300LL << 20, "standard input holds more than the 256 MB a drawing read from standard input may hold"},
        {{QStringLiteral("script"), QStringLiteral("set"), QStringLiteral("-")}, 65LL << 20,
         "standard input holds more than the 64 MB a user script may hold"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = runFedWithZeros(c.feed, c.args);
        EXPECT_EQ(r.exitCode, 1) << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.constData();
        // A command over the limit prints nothing on standard output.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // The refused preview wrote no image.
    EXPECT_FALSE(QFileInfo::exists(cli.tempPath(QStringLiteral("p.png"))));
}

TEST_F(InputLimitsCliTest, AFifoADeviceOrAFolderGivenAsAFileIsRefusedBeforeItIsOpened) {
    const QString fifo = cli.tempPath(QStringLiteral("pipe.dwg"));
    // Both FIFOs get mode 0600. The second sits in the data folder, so queue load can reach it by
    // the name PIPE.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString listFifo = cli.env().dataDir() + QStringLiteral("PIPE.LST");
    ASSERT_EQ(::mkfifo(QFile::encodeName(listFifo).constData(), 0600), 0);
    const QString folder = cli.tempPath(QStringLiteral("folder.dwg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder named like a list file, for queue load DIR.
    QDir().mkpath(cli.env().dataDir() + QStringLiteral("DIR.LST"));

    const QString png = cli.tempPath(QStringLiteral("p.png"));
    const struct {
        QStringList args;
        const char* said;
    } cases[] = {
        {{QStringLiteral("preview"), fifo, QStringLiteral("--output"), png}, "is not a regular file"},
        {{QStringLiteral("preview"), QStringLiteral("/dev/zero"), QStringLiteral("--output"), png},
         "is not a regular file"},
        {{QStringLiteral("preview"), folder, QStringLiteral("--output"), png}, "is a folder"},
        {{QStringLiteral("capture"), fifo}, "is not a regular file"},
        {{QStringLiteral("capture"), folder}, "is a folder"},
        {{QStringLiteral("script"), QStringLiteral("set"), fifo}, "is not a regular file"},
        {{QStringLiteral("queue"), QStringLiteral("load"), QStringLiteral("PIPE")}, "is not a regular file"},
        {{QStringLiteral("queue"), QStringLiteral("load"), QStringLiteral("DIR")}, "is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        // Nobody ever writes to the FIFO: a reader that opened it would wait for ever.
        const CliRun r = cli.run(c.args);
        // Each refusal exits with 1, and the message tells which kind of path was given.
        EXPECT_EQ(r.exitCode, 1) << r.err.constData();
        EXPECT_TRUE(r.err.contains(c.said)) << r.err.constData();
    }
    // No preview case wrote the image.
    EXPECT_FALSE(QFileInfo::exists(png));
}

} // namespace
