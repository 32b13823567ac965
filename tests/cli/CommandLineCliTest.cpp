/*
 * Checks the argument handling the kestrune-cli commands share. Each case runs the sandboxed copy
 * and compares status, standard output and standard error byte for byte. The top-level usage and
 * version text are fixed constants, and every usage error follows the two-line pattern usageError
 * builds. Unknown or malformed options must fail with status 2 before the stored queue or script
 * changes. A value option takes either the next argument or the text after '=', and '--' ends
 * option parsing. Setting values shaped like options are stored exactly as typed.
 */
#include "CliSandbox.h"
#include "platform/TextFile.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Decodes each literal as UTF-8, so the argument tables can be written as brace lists of plain
// strings.
QStringList words(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* a : list)
        out.append(QString::fromUtf8(a));
    return out;
}

class CommandLineCliTest : public ::testing::Test {
  protected:
    // A failed ASSERT stops each test at once if the copied program or its folders could not be
    // made.
    void SetUp() override { ASSERT_TRUE(cli.isValid()); }
    CliSandbox cli;
};

// The text scripts and people have read since the first release.
const QByteArray kProgramUsage =
    "Usage: kestrune-cli COMMAND [ARGS]\n"
    "Prepares and compiles Kestrune batches with the program's own settings and queue.\n\n"
    "Commands:\n"
    "  settings  read, write or reset stored settings\n"
    "  script    show or replace the stored user script\n"
    "  compile   write the batch script for the stored queue and user script\n"
    "  run       write the batch script and start AutoCAD on it\n"
    "  job       save the queue, user script and settings as a job file, or check one\n"
    "  runs      list the console and tracked runs and resume one that was stopped\n"
    "  queue     list, fill, order and check the stored drawing queue\n"
    "  wizard    write the user script of a wizard without its window\n"
    "  capture   turn a saved AutoCAD text-window history into a user script\n"
    "  scan      find the drawings of chosen file format versions below a folder\n"
    "  preview   write the preview picture embedded in a drawing as a PNG file\n"
    "  cad       find the CAD programs on this machine and store the settings of one\n"
    "  help      show the help of a command ('kestrune-cli help queue')\n\n"
    "Run 'kestrune-cli COMMAND --help' or 'kestrune-cli help COMMAND' for the arguments\n"
    "of a command; 'kestrune-cli --version' prints the version.\n";

// The project's version, as CMake hands it to the build.
const QByteArray kVersion = QByteArray::number(KESTRUNE_VERSION_MAJOR) + '.' +
                            QByteArray::number(KESTRUNE_VERSION_MINOR) + '.' +
                            QByteArray::number(KESTRUNE_VERSION_BUILD);

// Builds the expected standard error of a usage error: program and command, the problem, then a
// 'Try … --help' line. For ("help", "unknown command 'frob'") it gives "kestrune-cli help: unknown
// command 'frob'" and "Try 'kestrune-cli help --help' for more information." on two lines, each
// ending in a newline.
QByteArray usageError(const char* command, const char* problem) {
    // An empty command string picks the bare program name, so top-level errors read "kestrune-cli:
    // …".
    const QByteArray program = *command ? QByteArray("kestrune-cli ") + command : QByteArray("kestrune-cli");
    return program + ": " + problem + "\nTry '" + program + " --help' for more information.\n";
}

// Each help spelling prints the same usage on standard output with status 0 and nothing on
// standard error. No command, an unknown command or an unknown option prints nothing on standard
// output, a usage error on standard error, and status 2.
TEST_F(CommandLineCliTest, ProgramUsageOnHelpAndOnMissingOrUnknownCommand) {
    struct Row {
        const char* name;
        QStringList args;
        int status;
        QByteArray out;
        QByteArray err;
    } rows[] = {
        {"--help", words({"--help"}), 0, kProgramUsage, {}},
        {"-h", words({"-h"}), 0, kProgramUsage, {}},
        {"help", words({"help"}), 0, kProgramUsage, {}},
        {"version", words({"--version"}), 0, "kestrune-cli (Kestrune) " + kVersion + "\n", {}},
        {"nothing", {}, 2, {}, usageError("", "a command is needed")},
        {"unknown command", words({"frob"}), 2, {}, usageError("", "unknown command 'frob'")},
        {"unknown option", words({"--frob"}), 2, {}, usageError("", "unknown option '--frob'")},
        {"unknown short option", words({"-f"}), 2, {}, usageError("", "unknown option '-f'")},
        {"help of nothing known", words({"help", "frob"}), 2, {}, usageError("help", "unknown command 'frob'")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CliRun r = cli.run(row.args);
        EXPECT_EQ(r.exitCode, row.status);
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(r.err, row.err);
    }
}

// The queue and script are seeded with known bytes so each row can show that a usage error wrote
// neither store.
TEST_F(CommandLineCliTest, UnknownOrMalformedOptionsAreUsageErrorsThatChangeNothing) {
    writeBytes(cli.files().queue, "kept\r\n");
    writeBytes(cli.files().script, "KEEP\r\n");
    struct Row {
        QStringList args;
        QByteArray message;
    } rows[] = {
        {words({"compile", "--frob"}), usageError("compile", "unknown option '--frob'")},
        {words({"compile", "--output=a.scr", "--output", "b.scr"}),
         usageError("compile", "--output given more than once")},
        {words({"compile", "--output="}), usageError("compile", "--output needs a file name")},
        {words({"compile", "-x"}), usageError("compile", "unknown option '-x'")},
        {words({"script", "set", "--frob", "-"}), usageError("script", "unknown option '--frob'")},
        {words({"settings", "--frob"}), usageError("settings", "unknown option '--frob'")},
        {words({"queue", "--frob"}), usageError("queue", "unknown option '--frob'")},
        {words({"queue", "list", "--frob=1"}), usageError("queue", "unknown option '--frob'")},
        // Each action takes only its own options.
        {words({"queue", "list", "--append"}), usageError("queue", "unknown option '--append'")},
        {words({"queue", "sort", "--pattern=*"}), usageError("queue", "unknown option '--pattern'")},
        {words({"queue", "load", "JOB", "--descending"}), usageError("queue", "unknown option '--descending'")},
        {words({"queue", "sort", "--descending=yes"}),
         usageError("queue", "unexpected value after '--descending'")},
        {words({"queue", "add-tree", "/tmp", "--pattern"}), usageError("queue", "missing value after '--pattern'")},
    };
    // The rows cover several cases. A second --output counts as a repeat even when the first was
    // given with '='. An empty value after '=' has its own message. '--frob=1' is reported by name
    // only, without its value. An option valid for one queue action is still unknown to another.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(u' ').toStdString());
        const CliRun r = cli.run(row.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(r.err, row.message);
        // The stores are checked after every row, not once at the end, so the row that wrote one
        // is the row that fails.
        EXPECT_EQ(readBytes(cli.files().queue), QByteArray("kept\r\n"));
        EXPECT_EQ(readBytes(cli.files().script), QByteArray("KEEP\r\n"));
    }
}

TEST_F(CommandLineCliTest, ValueOptionsTakeTheNextArgumentOrTheTextAfterEquals) {
    const QString tree = cli.tempPath(QStringLiteral("tree"));
    QDir().mkpath(tree);
    // The names with '=' and a leading dash exist only for the rows that put those characters
    // inside the --pattern value; each such row must match exactly one file.
    for (const char* name : {"a.dwg", "b.dxf", "c.dwg", "x=1.dwg", "-d.dwg"})
        writeBytes(tree + u'/' + QString::fromUtf8(name), "x");
    writeBytes(cli.files().script, "_AUDIT\r\n");
    struct Row {
        QStringList args;
        QByteArray out;
        QStringList queue;
    } rows[] = {
        {words({"queue", "add-tree", "--pattern", "*.dxf"}) << tree,
         "1\n",
         {tree + QStringLiteral("/b.dxf")}},
        {words({"queue", "add-tree"}) << tree << QStringLiteral("--pattern=*.dxf"),
         "1\n",
         {tree + QStringLiteral("/b.dxf")}},
        // The value is the whole text after the first '=', another '=' or a leading dash included.
        {words({"queue", "add-tree", "--pattern=x=*"}) << tree, "1\n", {tree + QStringLiteral("/x=1.dwg")}},
        {words({"queue", "add-tree", "--pattern", "-*"}) << tree, "1\n", {tree + QStringLiteral("/-d.dwg")}},
    };
    // The queue is emptied before each row, so the output and the queue file describe only that
    // row's run.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.args.join(u' ').toStdString());
        writeBytes(cli.files().queue, QByteArray());
        const CliRun r = cli.run(row.args);
        // An ASSERT here skips the byte checks of a run that already failed and prints the
        // program's reason.
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, row.out);
        EXPECT_EQ(readBytes(cli.files().queue), queueFileBytes(row.queue));
    }

    // One drawing in the queue is enough for compile to write a script in both spellings below.
    writeBytes(cli.files().queue, queueFileBytes({tree + QStringLiteral("/a.dwg")}));
    // Both spellings of --output must write into the working folder, which start() sets to the
    // program folder when none is given. The printed path is that folder joined with the name.
    for (const QStringList& output : {words({"--output", "one.scr"}), words({"--output=two.scr"})}) {
        const CliRun r = cli.run(QStringList{QStringLiteral("compile")} + output);
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
        // section(u'=', -1) keeps the text after the last '=', so "--output=two.scr" yields
        // two.scr; "one.scr" has no '=' and comes back whole.
        const QString written = QFileInfo(output.last().section(u'=', -1)).fileName();
        EXPECT_EQ(r.out, (QDir(cli.program().path()).filePath(written) + u'\n').toUtf8());
        // The stored user script line must appear in whichever file was written.
        EXPECT_TRUE(readBytes(cli.program().path() + u'/' + written).contains("_AUDIT\r\n"));
    }
}

TEST_F(CommandLineCliTest, DoubleDashEndsTheOptionsAndSettingValuesAreTakenAsTyped) {
    // "--" lets a path that starts with a dash through.
    writeBytes(cli.tempPath(QStringLiteral("-a.dwg")), "x");
    writeBytes(cli.tempPath(QStringLiteral("--b.dwg")), "x");
    // Running in the program folder makes the relative names resolve to the two files just written
    // there.
    const CliRun added =
        cli.run(words({"queue", "add", "--", "-a.dwg", "--b.dwg"}), {}, cli.program().path());
    ASSERT_EQ(added.exitCode, 0) << added.err.constData();
    EXPECT_EQ(readBytes(cli.files().queue), queueFileBytes({cli.tempPath(QStringLiteral("-a.dwg")),
                                                            cli.tempPath(QStringLiteral("--b.dwg"))}));

    // A negative number, a help option, an option with '=' and a lone dash are all taken as the
    // value once section and key come before them.
    for (const char* value : {"-1", "--help", "--frob=2", "-"}) {
        SCOPED_TRACE(value);
        const CliRun set = cli.run(words({"settings", "set", "UserTags", "TAG3", value}));
        ASSERT_EQ(set.exitCode, 0) << set.err.constData();
        // Reading the store directly, not through the CLI, shows the value arrived unchanged.
        EXPECT_EQ(cli.store().read(QStringLiteral("UserTags"), QStringLiteral("TAG3"), {}),
                  QString::fromUtf8(value));
    }
}

} // namespace
