// A compile asks BeforeReplace once its scripts are built and before any replaces the old
// one: the read-only check that runs meanwhile may still hold them back.

#include "platform/TextFile.h"
#include "script/BatchCompile.h"
#include "ScriptTestSupport.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Seeded into every target before the compile, so a held-back compile can be shown to leave each
// file byte for byte as it was, and a go-ahead to replace it.
const QByteArray kOldScript = "; the previous batch script\r\n_QSAVE\r\n";

// One parameter row; its name also becomes the test's name through the lambda given to the
// instantiation.
struct BeforeReplaceCase {
    const char* name;
    int sessions; ///< 1: writeBatchScript, else writeSessionScripts
    bool goAhead;
};

// gtest prints a parameter with this in failure messages, so a failing row shows its name rather
// than raw bytes.
void PrintTo(const BeforeReplaceCase& c, std::ostream* os) {
    *os << c.name;
}

class BeforeReplaceTest : public ::testing::TestWithParam<BeforeReplaceCase> {};

TEST_P(BeforeReplaceTest, IsAskedOnceAfterTheBuildAndAFalseWritesNothing) {
    const BeforeReplaceCase& c = GetParam();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("kestrune.scr"));
    FixedClock clock{exampleTime()};
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings << QStringLiteral("/dwg/A-103.dwg") << QStringLiteral("/dwg/A-104.dwg");
    QStringList scripts;
    // One session targets the path itself; more sessions target sessionScriptPath(path, k) for k =
    // 1 to sessions, so three sessions give three paths.
    for (int k = 1; k <= c.sessions; ++k)
        scripts << (c.sessions == 1 ? path : sessionScriptPath(path, k));
    for (const QString& p : scripts)
        writeBytes(p, kOldScript);
    // Built means in the temporary files already, all of them: the folder shows them.
    QList<int> filesWhenAsked;
    // Each call appends the file count it saw, so the list's length tells how often the callback
    // ran and its values tell what was on disk at that moment.
    in.BeforeReplace = [&] {
        // QDir::Hidden makes files hidden on the platform count too.
        filesWhenAsked << int(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size());
        return c.goAhead;
    };

    const CompileOutcome outcome =
        c.sessions == 1 ? writeBatchScript(path, in) : writeSessionScripts(path, in, c.sessions).outcome;

    // Exactly one call, made while each old target and its built temporary both exist: three
    // sessions give 2 × 3 = 6 files.
    EXPECT_EQ(filesWhenAsked, QList<int>{int(2 * scripts.size())});
    // The count is the same for both answers: only the targets remain, replaced or not.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), scripts.size())
        << "no temporary file is left behind";
    if (c.goAhead) {
        ASSERT_TRUE(outcome.written());
        for (const QString& p : scripts)
            EXPECT_NE(readBytes(p), kOldScript);
        return;
    }
    // A false answer gives Withheld, no box and no drawings counted, and every old script keeps
    // its bytes.
    EXPECT_EQ(outcome.status, CompileStatus::Withheld);
    EXPECT_FALSE(outcome.box.has_value());
    EXPECT_EQ(outcome.drawingsWritten, 0);
    for (const QString& p : scripts)
        EXPECT_EQ(readBytes(p), kOldScript);
}

INSTANTIATE_TEST_SUITE_P(Cases, BeforeReplaceTest,
                         ::testing::Values(BeforeReplaceCase{"OneScriptGoesAhead", 1, true},
                                           BeforeReplaceCase{"OneScriptHeldBack", 1, false},
                                           BeforeReplaceCase{"SessionScriptsGoAhead", 3, true},
                                           BeforeReplaceCase{"SessionScriptsHeldBack", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
