/*
 * Checks that writing a batch script in place, in a folder that accepts no new files, ends with
 * either the whole script or a single comment line, and never leaves a second file behind. Each
 * case runs writeBatchScript in an unprivileged child process whose folder is read-and-execute
 * only. In the limited case the child also has a file size limit, so the disk fails partway
 * through the write. The child sends back a short word that run.saw() returns. The parent restores
 * write permission before it checks the file contents and the folder listing.
 */
#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"
#include "support/QtPrinters.h"
#include "support/UnprivilegedRun.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <unistd.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The script's folder takes no new files, the script itself may be written: the script is
// written in place. Each case runs in a child process that the folder's permissions bind
// (root's rights given up, see UnprivilegedRun.h) and that may be limited in file size,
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
    // An existing script is needed: the folder takes no new files, so the write can only overwrite
    // this one.
    writeBytes(scriptPath, "; the previous batch script\r\n_QSAVE\r\n");
    FixedClock clock{exampleTime()};
    CompileInputs inputs = exampleInputs(PathStyle::Posix, clock);
    // Four hundred drawings push the script past 8 KB, well over the 4096-byte limit of the
    // failing case.
    for (int i = 0; i < 400; ++i)
        inputs.Drawings << QStringLiteral("/DWG/PROJECT-%1/A-%2.dwg").arg(i % 7).arg(i, 4, 10, QChar(u'0'));
    const QByteArray whole = BuildBatchScript(inputs).bytes;
    ASSERT_GT(whole.size(), 8192);

    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const bool limited = GetParam().fileSizeLimit != RLIM_INFINITY;
    const UnprivilegedRun run = runUnprivileged({dir.path()}, [&]() -> QByteArray {
        // If the child can still write to the folder, the permissions do not bind it and the case
        // would prove nothing, so it reports that instead.
        if (::access(QFile::encodeName(dir.path()).constData(), W_OK) == 0)
            return "the folder takes new files";
        if (limited) {
            // Going over RLIMIT_FSIZE raises SIGXFSZ, which would end the child. With the signal
            // ignored, the write fails with EFBIG instead.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{GetParam().fileSizeLimit, GetParam().fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
                return "no file size limit";
        }
        const CompileOutcome outcome = writeBatchScript(scriptPath, inputs);
        if (outcome.written())
            return "written";
        // A failure counts only if it is a WriteFailed with a box that mentions the comment line
        // left in the file.
        const bool toldOfTheComment = outcome.status == CompileStatus::WriteFailed && outcome.box &&
                                      outcome.box->text.contains(QStringLiteral("only a comment line"));
        return toldOfTheComment ? "told of the comment line" : "not written";
    });
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    EXPECT_EQ(run.saw(), limited ? QStringLiteral("told of the comment line") : QStringLiteral("written"));
    if (GetParam().fileSizeLimit == RLIM_INFINITY) {
        EXPECT_EQ(readBytes(scriptPath), whole);
    } else {
        // After the failed write, the file holds a single comment line that names the EFBIG error
        // text.
        EXPECT_EQ(readBytes(scriptPath),
                  QByteArray("; Kestrune could not finish writing this batch script (") +
                      std::strerror(EFBIG) + "). Compile it again before running it.\r\n");
    }
    // Hidden files are listed too, to show that no temporary or backup file was left beside the
    // script.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("kestrune.scr")});
}

INSTANTIATE_TEST_SUITE_P(Cases, InPlaceScriptWriteTest,
                         ::testing::Values(InPlaceCase{"the whole script fits", RLIM_INFINITY},
                                           InPlaceCase{"the disk fails after 4 KB", 4096}));

} // namespace
