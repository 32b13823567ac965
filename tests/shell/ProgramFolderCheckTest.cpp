/*
 * Tests unwritableProgramFolder, which names the first folder that cannot be written among the
 * program folder and its DATA and SCRIPTS subfolders. It also tests the message text built for
 * that folder. Each case builds a temporary program directory, removes the folders marked missing
 * and runs the check inside runWithReadOnlyFolders, with the listed folders made read-only. A case
 * is skipped where the system gives tests no mount namespace.
 */
#include "shell/ProgramFolderCheck.h"

#include "support/ReadOnlyFolders.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace kestrune;
using kestrune::test::runWithReadOnlyFolders;
using kestrune::test::TempProgramDir;

namespace {

struct FolderCase {
    const char* name;
    QStringList readOnly; ///< below the program directory; "." is the directory itself
    // Folders removed before the check, relative to the program directory.
    QStringList missing;
    QString named; ///< the folder the check must name, "" for none
};

class ProgramFolderCheckTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(ProgramFolderCheckTest, NamesTheFirstFolderThatCannotBeWritten) {
    const FolderCase& c = GetParam();
    TempProgramDir dir;
    ASSERT_TRUE(dir.isValid());
    const AppEnvironment env = dir.env();
    QStringList readOnly;
    for (const QString& f : c.readOnly)
        readOnly << QDir::cleanPath(dir.path() + u'/' + f);
    for (const QString& f : c.missing)
        ASSERT_TRUE(QDir(dir.path() + u'/' + f).removeRecursively());
    const QString want = c.named.isEmpty() ? QString() : QDir::cleanPath(dir.path() + u'/' + c.named);

    // The lambda returns an empty array on success, or a message that comes back in run.said.
    const auto run = runWithReadOnlyFolders(readOnly, [&]() -> QByteArray {
        const QString got = unwritableProgramFolder(env);
        if (got != want)
            return "named \"" + got.toUtf8() + "\" instead of \"" + want.toUtf8() + "\"";
        return {};
    });
    if (!run.ran)
        GTEST_SKIP() << "this system gives tests no mount namespace: " << run.said.toStdString();
    EXPECT_TRUE(run.passed) << run.said.toStdString();
}

// The program directory is checked first, then DATA before SCRIPTS. A missing DATA is not reported
// while the directory is writable, and read-only LISP or help folders are not reported.
INSTANTIATE_TEST_SUITE_P(
    Folders, ProgramFolderCheckTest,
    ::testing::Values(
        FolderCase{"AllWritable", {}, {}, {}},
        FolderCase{"ProgramDirectory", {QStringLiteral(".")}, {}, QStringLiteral(".")},
        FolderCase{"DataOnly", {QStringLiteral("DATA")}, {}, QStringLiteral("DATA")},
        FolderCase{"ScriptsOnly", {QStringLiteral("SCRIPTS")}, {}, QStringLiteral("SCRIPTS")},
        FolderCase{"DataBeforeScripts",
                   {QStringLiteral("SCRIPTS"), QStringLiteral("DATA")},
                   {},
                   QStringLiteral("DATA")},
        FolderCase{"MissingDataIsCreatedLater", {}, {QStringLiteral("DATA")}, {}},
        FolderCase{"MissingDataInReadOnlyDirectory",
                   {QStringLiteral(".")},
                   {QStringLiteral("DATA")},
                   QStringLiteral(".")},
        FolderCase{"OtherFoldersDoNotCount", {QStringLiteral("LISP"), QStringLiteral("help")}, {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProgramFolderText, NamesTheFolderOnOneLineInWords) {
    const QString text = programFolderNotWritableText(QStringLiteral("/opt/Kes trune\nx"));
    // A newline in the path is shown as a backslash and an n, so the path stays on one line
    // between CRLFs.
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n/opt/Kes trune\\nx\r\n"))) << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Kestrune cannot save anything in its folder")));
}

} // namespace
