/*
 * Checks `kestrune-cli queue` actions by running each one in a CliSandbox and inspecting the
 * stored queue, either byte for byte or as readWorkingState decodes it. Where possible the
 * expected result comes from running the library's own routines (AddFilesRecursive, SortTextArray,
 * removeDuplicateEntries) over the same steps. Drawings to add are made in a separate temporary
 * tree. Path handling is covered through relative spellings, standard input and NUL separation. A
 * parameterized suite makes sure every refused invocation leaves the queue file and data folder
 * untouched.
 */
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "platform/IniSettingsStore.h"
#include "platform/TextFile.h"
#include "platform/UserInfo.h"
#include "platform/FileWalk.h"
#include "queue/QueueChecks.h"
#include "queue/QueuePrinters.h"
#include "queue/QueueSort.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace kestrune;
using kestrune::test::CliRun;
using kestrune::test::CliSandbox;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

/// kestrune-cli in a temporary program directory with its own settings folder; the queue
/// file is the sandbox's working-state queue.
class QueueCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both the sandbox and the tree that holds the test drawings must exist.
        ASSERT_TRUE(box.isValid() && tree.isValid());
        queueFile = box.files().queue;
    }

    // Output decoded as local 8-bit text; status stays -1 unless a run fills it in.
    struct Run {
        int status = -1;
        QString out;
        QString err;
    };

    // Prefixes "queue", gives no standard input and optionally sets the working folder for
    // relative paths.
    Run run(const QStringList& args, const QString& workingDir = QString()) const {
        const CliRun r = box.run(QStringList{QStringLiteral("queue")} + args, {}, workingDir);
        return {r.exitCode, QString::fromLocal8Bit(r.out), QString::fromLocal8Bit(r.err)};
    }

    // The queue as the program itself reads it from the working-state files.
    QStringList storedQueue() const {
        WorkingState state;
        readWorkingState(box.files(), state);
        return state.queue;
    }

    // Creates any missing parent folders, writes six bytes and returns the absolute path.
    QString makeFile(const QString& relative) {
        const QString path = tree.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, "AC1015");
        return path;
    }
    // Used as dataDir() + "JOB.LST", so it ends with a separator.
    QString dataDir() const { return box.env().dataDir(); }

    CliSandbox box;
    QTemporaryDir tree;
    QString queueFile;
};

TEST_F(QueueCliTest, AddTreeSortDedupeSaveClearLoadLeaveTheQueueAsTheProgramWould) {
    // Six files; add-tree adds 5, so the *.dwg pattern matches A.DWG and b.DWG but not x.bak.
    for (const char* f :
         {"T/b.dwg", "T/A.DWG", "T/a.dwg", "T/sub/C.dwg", "T/sub/x.bak", "T/sub/deeper/b.DWG"})
        makeFile(QString::fromUtf8(f));
    // A path that is not on disk stays queued through every step; only added paths are checked.
    writeBytes(queueFile, "C:\\OLD\\Z.DWG\r\n");
    const QString top = tree.path() + QStringLiteral("/T");

    // add-tree prints the number it added.
    Run r = run({QStringLiteral("add-tree"), top});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("5\n"));

    // What the program does with the same steps, through the same routines.
    QStringList expected{QStringLiteral("C:\\OLD\\Z.DWG")};
    // The expected queue is built with the same walk routine, appended after the existing entry.
    AddFilesRecursive(top, QStringLiteral("*.dwg"), expected);
    EXPECT_EQ(storedQueue(), expected);

    ASSERT_EQ(run({QStringLiteral("sort")}).status, 0);
    SortTextArray(expected);
    EXPECT_EQ(storedQueue(), expected);

    r = run({QStringLiteral("dedupe")});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.out, QStringLiteral("1\n"));
    // The routine also reports 1 removed, matching what the CLI printed.
    EXPECT_EQ(removeDuplicateEntries(expected), 1);
    EXPECT_EQ(storedQueue(), expected);
    // By hand: T/A.DWG and T/a.dwg are one drawing to the queue; one of them stays.
    ASSERT_EQ(expected.size(), 5);
    // Compared upper-cased, because this check leaves open which spelling of A.DWG stays.
    EXPECT_EQ(expected.first().toUpper(), (top + QStringLiteral("/A.DWG")).toUpper());
    EXPECT_EQ(expected.mid(1, 3),
              (QStringList{top + "/b.dwg", top + "/sub/C.dwg", top + "/sub/deeper/b.DWG"}));
    // Sorted last because '/' comes before 'C', so every absolute tree path sorts ahead of "C:\".
    EXPECT_EQ(expected.last(), QStringLiteral("C:\\OLD\\Z.DWG"));

    // save writes JOB.LST in the data folder as CR LF lines, encoded the way encodeText encodes
    // them.
    ASSERT_EQ(run({QStringLiteral("save"), QStringLiteral("JOB")}).status, 0);
    const QByteArray listBytes = encodeText(joinLinesCrLf(expected));
    EXPECT_EQ(readBytes(dataDir() + QStringLiteral("JOB.LST")), listBytes);

    // clear empties the file but does not delete it.
    ASSERT_EQ(run({QStringLiteral("clear")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), QByteArray());

    ASSERT_EQ(run({QStringLiteral("load"), QStringLiteral("JOB")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), listBytes);

    // --append adds the list after the current queue without dedupe, so every entry appears twice.
    ASSERT_EQ(run({QStringLiteral("load"), QStringLiteral("JOB"), QStringLiteral("--append")}).status, 0);
    EXPECT_EQ(storedQueue(), expected + expected);

    r = run({QStringLiteral("list")});
    // list ends each entry with LF, even though the file uses CR LF.
    EXPECT_EQ(r.out, (expected + expected).join(u'\n') + u'\n');
}

TEST_F(QueueCliTest, AddTreeTakesTheStoredPatternOrTheGivenOne) {
    makeFile(QStringLiteral("T/a.dwg"));
    makeFile(QStringLiteral("T/b.bak"));
    // DWGPattern is written straight into the store, bypassing the CLI.
    IniSettingsStore store = box.store();
    ASSERT_TRUE(
        store.write(QStringLiteral("Startup"), QStringLiteral("DWGPattern"), QStringLiteral("*.bak")));
    const QString top = tree.path() + QStringLiteral("/T");
    // The stored *.bak pattern admits only b.bak.
    EXPECT_EQ(run({QStringLiteral("add-tree"), top}).out, QStringLiteral("1\n"));
    EXPECT_EQ(storedQueue(), QStringList{top + QStringLiteral("/b.bak")});
    // --pattern * overrides it, and both files are added.
    EXPECT_EQ(run({QStringLiteral("add-tree"), top, QStringLiteral("--pattern"), QStringLiteral("*")}).out,
              QStringLiteral("2\n"));
    // Three entries, with b.bak twice: add-tree does not skip paths that are already queued.
    EXPECT_EQ(storedQueue().size(), 3);
}

TEST_F(QueueCliTest, OrderAndCaseCommandsWriteTheQueueFileByteForByte) {
    // Entries of mixed case, one of them a Windows-style path.
    writeBytes(queueFile, "b\r\nA\r\na\r\nc:\\dwg\\x1.dwg\r\n");
    // Descending order puts "c:\..." first and keeps A ahead of a.
    ASSERT_EQ(run({QStringLiteral("sort"), QStringLiteral("--descending")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), QByteArray("c:\\dwg\\x1.dwg\r\nb\r\nA\r\na\r\n"));
    ASSERT_EQ(run({QStringLiteral("reverse")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), QByteArray("a\r\nA\r\nb\r\nc:\\dwg\\x1.dwg\r\n"));
    // upper changes every letter, including those in the path; backslashes stay as they are.
    ASSERT_EQ(run({QStringLiteral("upper")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), QByteArray("A\r\nA\r\nB\r\nC:\\DWG\\X1.DWG\r\n"));
    ASSERT_EQ(run({QStringLiteral("lower")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), QByteArray("a\r\na\r\nb\r\nc:\\dwg\\x1.dwg\r\n"));
}

TEST_F(QueueCliTest, ReverseAndChangeCaseTakeQueuesBeyondTheOldTable) {
    QStringList big;
    // 15002 entries; each action must keep all of them.
    for (int i = 0; i < 15002; ++i)
        big.append(QStringLiteral("Sheet%1.dwg").arg(i));
    writeBytes(queueFile, queueFileBytes(big));
    ASSERT_EQ(run({QStringLiteral("reverse")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), queueFileBytes(QStringList(big.crbegin(), big.crend())));
    ASSERT_EQ(run({QStringLiteral("upper")}).status, 0);
    // Uppercasing the raw bytes is valid here because every entry is ASCII.
    EXPECT_EQ(readBytes(queueFile), queueFileBytes(QStringList(big.crbegin(), big.crend())).toUpper());
    ASSERT_EQ(run({QStringLiteral("lower")}).status, 0);
    EXPECT_EQ(readBytes(queueFile), queueFileBytes(QStringList(big.crbegin(), big.crend())).toLower());
}

TEST_F(QueueCliTest, AddMakesEveryPathAbsoluteAndCleanSoThatOneFileIsOneEntry) {
    const QString a = makeFile(QStringLiteral("dw/a.dwg"));
    const QString b = makeFile(QStringLiteral("dw/sub/B.DWG"));
    const QString dw = tree.path() + QStringLiteral("/dw");
    // Run from dw: "./a.dwg", "../dw/a.dwg", "a.dwg" and "sub/../a.dwg" all resolve to a, and
    // "sub//./B.DWG" and b resolve to b, so only two entries result.
    const Run r = run({QStringLiteral("add"), QStringLiteral("./a.dwg"), QStringLiteral("../dw/a.dwg"),
                       QStringLiteral("a.dwg"), QStringLiteral("sub//./B.DWG"), dw + QStringLiteral("/sub/../a.dwg"),
                       b},
                      dw);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Nothing goes to standard error, since every path exists.
    EXPECT_EQ(r.err, QString());
    EXPECT_EQ(storedQueue(), (QStringList{a, b}));
    // Already queued: added once only, whichever way it is written later.
    ASSERT_EQ(run({QStringLiteral("add"), a, QStringLiteral("dw/a.dwg")}, tree.path()).status, 0);
    EXPECT_EQ(storedQueue(), (QStringList{a, b}));

    ASSERT_EQ(run({QStringLiteral("clear")}).status, 0);
    // add-tree with "." also stores absolute paths; the set comparison ignores walk order.
    const Run walked = run({QStringLiteral("add-tree"), QStringLiteral(".")}, dw);
    ASSERT_EQ(walked.status, 0) << walked.err.toStdString();
    const QStringList entries = storedQueue();
    EXPECT_EQ(QSet<QString>(entries.begin(), entries.end()), (QSet<QString>{a, b}));
}

TEST_F(QueueCliTest, AddReportsMissingPathsAndQueuesTheRestWithStatusThree) {
    const QString a = makeFile(QStringLiteral("a.dwg"));
    const QString c = makeFile(QStringLiteral("c.dwg"));
    // Run from the tree; the relative gone.dwg is reported as an absolute path under the tree.
    const Run r = run({QStringLiteral("add"), QStringLiteral("a.dwg"), QStringLiteral("/no/such.dwg"),
                       QStringLiteral("gone.dwg"), c},
                      tree.path());
    // Status 3 when some paths are missing; the existing ones are still queued in order.
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.err, QStringLiteral("kestrune-cli queue: not added, no such file: /no/such.dwg\n"
                                    "kestrune-cli queue: not added, no such file: %1/gone.dwg\n")
                         .arg(tree.path()));
    EXPECT_EQ(storedQueue(), (QStringList{a, c}));

    // Even when every path is missing the status is 3, and the queue stays unchanged.
    const Run none = run({QStringLiteral("add"), QStringLiteral("/no/such.dwg")});
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(storedQueue(), (QStringList{a, c}));
}

// A queue file as the program writes it grows in place; any other is written whole, as the
// program writes it. The bytes after the add are the same either way.
TEST_F(QueueCliTest, AddGivesTheSameFileWhetherItAppendsOrRewrites) {
    const QByteArray b = makeFile(QStringLiteral("b.dwg")).toUtf8();
    struct Case {
        const char* name;
        QByteArray before;
        QByteArray after;
        bool sameFile; ///< appended in place rather than replaced
    };
    const Case cases[] = {
        {"CR LF lines", "/x/old.dwg\r\n", "/x/old.dwg\r\n" + b + "\r\n", true},
        {"already queued", b + "\r\n/x/old.dwg\r\n", b + "\r\n/x/old.dwg\r\n", true},
        {"no line end after the last entry", "/x/old.dwg", "/x/old.dwg\r\n" + b + "\r\n", false},
        {"LF lines", "/x/one.dwg\n/x/two.dwg\n", "/x/one.dwg\r\n/x/two.dwg\r\n" + b + "\r\n", false},
        // Not UTF-8: read as the program reads it, the byte it cannot decode replaced.
        {"Windows-1252", "/x/Caf\xE9.dwg\r\n", "/x/Caf\xEF\xBF\xBD.dwg\r\n" + b + "\r\n", false},
    };
    for (const Case& c : cases) {
        writeBytes(queueFile, c.before);
        // An unchanged inode means the file grew in place; a new inode means it was replaced.
        struct stat before {};
        ::stat(QFile::encodeName(queueFile).constData(), &before);
        const Run r = run({QStringLiteral("add"), QString::fromUtf8(b)});
        EXPECT_EQ(r.status, 0) << c.name << ": " << r.err.toStdString();
        EXPECT_EQ(readBytes(queueFile), c.after) << c.name;
        struct stat after {};
        ::stat(QFile::encodeName(queueFile).constData(), &after);
        // When the bytes do not change there is no write to judge, so the inode check is skipped.
        if (c.before != c.after) {
            EXPECT_EQ(before.st_ino == after.st_ino, c.sameFile) << c.name;
        }
    }
}

// What `find -print0`, `xargs` users and `while read` loops hand over.
TEST_F(QueueCliTest, AddDashReadsThePathsFromStandardInput) {
    const QString a = makeFile(QStringLiteral("a b.dwg"));
    const QString c = makeFile(QStringLiteral("c.dwg"));
    // A file name that holds a newline can be passed only NUL-separated, and even then it is not
    // queued: status 3.
    const QString nl = makeFile(QStringLiteral("n\nl.dwg"));
    // A file named "-" can be reached only as ./-, because "-" alone means standard input.
    const QString dash = makeFile(QStringLiteral("-"));
    struct Row {
        const char* name;
        QStringList args;
        QByteArray input;
        int status;
        QStringList queue;
    } rows[] = {
        {"lines", {QStringLiteral("add"), QStringLiteral("-")}, "a b.dwg\n./c.dwg\n", 0, {a, c}},
        {"CR LF lines and no last line end", {QStringLiteral("add"), QStringLiteral("-")}, "a b.dwg\r\nc.dwg", 0,
         {a, c}},
        {"empty lines passed over", {QStringLiteral("add"), QStringLiteral("-")}, "\n\na b.dwg\n\n", 0, {a}},
        {"NUL-separated", {QStringLiteral("add"), QStringLiteral("-0"), QStringLiteral("-")},
         QByteArray("a b.dwg\0", 8) + QFile::encodeName(nl) + '\0', 3, {a}}, // a line break no script line carries
        {"--null alone reads standard input", {QStringLiteral("add"), QStringLiteral("--null")},
         QByteArray("c.dwg\0a b.dwg\0", 14), 0, {c, a}},
        {"with paths around it", {QStringLiteral("add"), c, QStringLiteral("-")}, "a b.dwg\n", 0, {c, a}},
        {"a missing one among them", {QStringLiteral("add"), QStringLiteral("-")}, "x.dwg\nc.dwg\n", 3, {c}},
        {"a file named - is ./-", {QStringLiteral("add"), QStringLiteral("./-")}, "c.dwg\n", 0, {dash}},
    };
    // Each row starts from an empty queue, feeds its input on standard input and runs in the tree.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeBytes(queueFile, QByteArray());
        const CliRun r = box.run(QStringList{QStringLiteral("queue")} + row.args, row.input, tree.path());
        EXPECT_EQ(r.exitCode, row.status) << r.err.constData();
        EXPECT_EQ(storedQueue(), row.queue);
    }

    // Standard input cannot be read twice: usage error 2.
    const Run twice = run({QStringLiteral("add"), QStringLiteral("-"), QStringLiteral("-")});
    EXPECT_EQ(twice.status, 2);
    // -0 with only a path and no "-" is a usage error, whereas --null alone reads standard input.
    const Run nulWithoutInput = run({QStringLiteral("add"), QStringLiteral("-0"), c});
    EXPECT_EQ(nulWithoutInput.status, 2);
}

TEST_F(QueueCliTest, ListEndsEachEntryWithLfOrWithNul) {
    writeBytes(queueFile, "/d/a b.dwg\r\n/d/c.dwg\r\n");
    const CliRun lines = box.run({QStringLiteral("queue"), QStringLiteral("list")});
    // The file's CR LF line ends come out as LF.
    EXPECT_EQ(lines.out, QByteArray("/d/a b.dwg\n/d/c.dwg\n"));
    for (const char* option : {"-0", "--null"}) {
        const CliRun nul = box.run({QStringLiteral("queue"), QStringLiteral("list"), QString::fromLatin1(option)});
        // Both spellings put a NUL after every entry, including the last: 20 bytes.
        EXPECT_EQ(nul.out, QByteArray("/d/a b.dwg\0/d/c.dwg\0", 20)) << option;
    }
}

TEST_F(QueueCliTest, VerifyListsProblemPathsAndFailsOnlyThen) {
    const QString ok = makeFile(QStringLiteral("ok.dwg"));
    const QString missing = tree.path() + QStringLiteral("/missing.dwg");
    // A queue whose only entry exists passes with status 0.
    writeBytes(queueFile, encodeText(joinLinesCrLf({ok})));
    EXPECT_EQ(run({QStringLiteral("verify")}).status, 0);
    // A missing file and a directory are both listed; the existing drawing is not.
    writeBytes(queueFile, encodeText(joinLinesCrLf({missing, ok, tree.path()})));
    const Run r = run({QStringLiteral("verify")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, missing + u'\n' + tree.path() + u'\n');
}

// One refused invocation: the name used in test output, the arguments after "queue", the expected
// status, and text standard error must contain.
struct FailureCase {
    const char* name;
    QStringList args;
    int status;
    const char* stderrHas;
};

// Makes gtest print the case's name instead of its raw bytes.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

// Inherits the queue fixture, so each case gets its own sandbox.
class QueueCliFailureTest : public QueueCliTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(QueueCliFailureTest, ReportsAndLeavesTheQueue) {
    const FailureCase& c = GetParam();
    // A known queue, so any write the refusal makes would show.
    writeBytes(queueFile, "kept\r\n");
    const Run r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrHas))) << r.err.toStdString();
    EXPECT_EQ(readBytes(queueFile), QByteArray("kept\r\n"));
    // The data folder still holds a single file, so no list was saved there.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files).size(), 1);
    // save with "../x" must not place x.LST beside the program.
    EXPECT_FALSE(QFileInfo::exists(box.program().path() + QStringLiteral("/x.LST")));
}

// Usage mistakes end with 2; refused names and unreadable lists end with 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueCliFailureTest,
    ::testing::Values(FailureCase{"no_action", {}, 2, "no action given"},
                      FailureCase{"unknown_action", {"shuffle"}, 2, "unknown action"},
                      FailureCase{"save_without_name", {"save"}, 2, "save needs one NAME"},
                      FailureCase{"save_outside_data", {"save", "../x"}, 1, "File names cannot contain"},
                      FailureCase{"load_missing", {"load", "NOPE"}, 1, "cannot read"},
                      FailureCase{"load_outside_data", {"load", "../x"}, 1, "File names cannot contain"},
                      FailureCase{"pattern_without_value", {"add-tree", "/tmp", "--pattern"}, 2, "--pattern"},
                      FailureCase{"list_with_arguments", {"list", "x"}, 2, "list takes no arguments"}));

TEST_F(QueueCliTest, HelpPrintsTheActions) {
    const Run r = run({QStringLiteral("--help")});
    EXPECT_EQ(r.status, 0);
    // The help text includes the add-tree syntax with its optional pattern.
    EXPECT_TRUE(r.out.contains(QStringLiteral("add-tree DIR [--pattern P]")));
}

} // namespace
