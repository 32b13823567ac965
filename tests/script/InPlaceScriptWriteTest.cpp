#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The script's folder takes no new files, the script itself may be written: the script is
// written in place. Each case runs in a child process that the folder's permissions bind
// (root gets a user namespace of its own for that) and that may be limited in file size,
// which makes the disk fail part way through the write.
struct InPlaceCase {
    const char* name;
    rlim_t fileSizeLimit; ///< RLIM_INFINITY: the write succeeds
};
void PrintTo(const InPlaceCase& c, std::ostream* os) {
    *os << c.name;
}

class InPlaceScriptWriteTest : public ::testing::TestWithParam<InPlaceCase> {};

TEST_P(InPlaceScriptWriteTest, LeavesTheWholeScriptOrOneCommentLine) {
    QTemporaryDir dir;
    const QString scriptPath = dir.filePath(QStringLiteral("kestrune.scr"));
    writeBytes(scriptPath, "; the previous batch script\r\n_QSAVE\r\n");
    FixedClock clock{exampleTime()};
    CompileInputs inputs = exampleInputs(PathStyle::Posix, clock);
    for (int i = 0; i < 400; ++i)
        inputs.Drawings << QStringLiteral("/DWG/PROJECT-%1/A-%2.dwg").arg(i % 7).arg(i, 4, 10, QChar(u'0'));
    const QByteArray whole = BuildBatchScript(inputs).bytes;
    ASSERT_GT(whole.size(), 8192);

    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && ::unshare(CLONE_NEWUSER) != 0)
            ::_exit(3);
        if (::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0)
            ::_exit(3); // this system lets the child create files anyway
        if (GetParam().fileSizeLimit != RLIM_INFINITY) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{GetParam().fileSizeLimit, GetParam().fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                ::_exit(3);
        }
        const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
        if (GetParam().fileSizeLimit == RLIM_INFINITY)
            ::_exit(outcome.written() ? 0 : 1);
        const bool told = outcome.status == CompileStatus::WriteFailed && outcome.box &&
                          outcome.box->text.contains(QStringLiteral("only a comment line"));
        ::_exit(told ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "no process here is held to a folder's permissions";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    if (GetParam().fileSizeLimit == RLIM_INFINITY) {
        EXPECT_EQ(readBytes(scriptPath), whole);
    } else {
        EXPECT_EQ(readBytes(scriptPath),
                  QByteArray("; Kestrune could not finish writing this batch script (") +
                      std::strerror(EFBIG) + "). Compile it again before running it.\r\n");
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kestrune.scr")});
}

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceScriptWriteTest,
                         ::testing::Values(InPlaceCase{"the whole script fits", RLIM_INFINITY},
                                           InPlaceCase{"the disk fails after 4 KB", 4096}));

} // namespace
