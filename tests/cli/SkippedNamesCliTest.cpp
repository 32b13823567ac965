/*
 * Checks how the queue and compile commands treat drawing names that cannot go into a script line,
 * such as names with a double quote, a line break, a control byte, or bytes that are not valid
 * UTF-8. add and add-tree skip such names, list each one with its reason on standard error, store
 * the rest, and exit with status 3. compile of a queue that already holds one fails, naming its
 * position, and keeps the previous script. Other tests cover add-tree on a missing folder or on a
 * file, stored entries holding raw line breaks, and SAVEAS lines when the target file exists. The
 * fixture gives each test a sandbox and a separate temporary tree with a folder d for the
 * drawings.
 */
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "platform/NameCheck.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class SkippedNamesCliTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Both the sandbox and the temporary tree must exist before the drawing folder is made in
        // the tree.
        ASSERT_TRUE(cli.isValid() && tree.isValid());
        dwg = tree.path() + QStringLiteral("/d");
        QDir().mkpath(dwg);
    }
    CliRun queue(const QStringList& args) const {
        return cli.run(QStringList{QStringLiteral("queue")} + args);
    }
    QStringList storedQueue() const {
        WorkingState state;
        readWorkingState(cli.files(), state);
        return state.queue;
    }
    // Creates an empty file from raw name bytes through fopen, so that names that are not valid
    // UTF-8, such as one holding \xff, can be made at all.
    void touchRaw(const QByteArray& name) const {
        const QByteArray path = QFile::encodeName(dwg) + '/' + name;
        FILE* f = std::fopen(path.constData(), "w");
        ASSERT_NE(f, nullptr) << name.constData();
        std::fclose(f);
    }

    CliSandbox cli;
    QTemporaryDir tree;
    QString dwg;
};

TEST_F(SkippedNamesCliTest, AddTreeSkipsAndListsTheNamesThenStatusThree) {
    // Only ok.dwg is acceptable. The others hold a double quote, a line feed, and a byte that is
    // not valid UTF-8.
    for (const QByteArray& name : {QByteArray("ok.dwg"), QByteArray("a\" _SHELL rm -rf ~ \".dwg"),
                                   QByteArray("a\nb.dwg"), QByteArray("c\xff.dwg")})
        touchRaw(name);
    writeBytes(cli.files().queue, "/kept.dwg\r\n");
    const CliRun r =
        queue({QStringLiteral("add-tree"), dwg, QStringLiteral("--pattern"), QStringLiteral("*.dwg")});
    // Status 3 marks an add that skipped some names but stored the rest. The "1" on standard
    // output matches the one drawing added.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, QByteArray("1\n"));
    const QString err = QString::fromUtf8(r.err);
    EXPECT_TRUE(err.startsWith(QStringLiteral("kestrune-cli queue: 3 drawings were not added")))
        << qPrintable(err);
    EXPECT_TRUE(err.contains(QStringLiteral("  ") + dwg +
                             QStringLiteral("/a\" _SHELL rm -rf ~ \".dwg (a double quote)\n")))
        << qPrintable(err);
    // The line break is shown as \n, so every skipped name stays on one line of the report.
    EXPECT_TRUE(err.contains(QStringLiteral("  ") + dwg + QStringLiteral("/a\\nb.dwg (a line break)\n")))
        << qPrintable(err);
    // Only the reason is checked for the name that is not valid UTF-8, because its bytes have no
    // QString form to put in the expected text.
    EXPECT_TRUE(err.contains(QStringLiteral("(bytes that are not valid UTF-8 text)\n"))) << qPrintable(err);
    // The entry already in the queue stays first, and the one good name is appended after it.
    EXPECT_EQ(readBytes(cli.files().queue),
              queueFileBytes({QStringLiteral("/kept.dwg"), dwg + QStringLiteral("/ok.dwg")}));

    // Then a compile writes no line for them.
    writeBytes(cli.files().script, "_AUDIT\r\n");
    const QString scriptPath = cli.tempPath(QStringLiteral("out.scr"));
    ASSERT_EQ(cli.run({QStringLiteral("compile"), QStringLiteral("--output"), scriptPath}).exitCode, 0);
    // Because the quoted name was never queued, its text cannot reach the compiled script.
    EXPECT_FALSE(readBytes(scriptPath).contains("_SHELL"));
}

TEST_F(SkippedNamesCliTest, AddSkipsTheNamesAndKeepsTheRest) {
    const QString good = dwg + QStringLiteral("/A-101.dwg");
    writeBytes(good, "AC1015");
    const QString quoted = dwg + QStringLiteral("/a\" _SHELL x \".dwg");
    const QString broken = dwg + QStringLiteral("/a\rb.dwg");
    const CliRun r = queue({QStringLiteral("add"), good, quoted, broken});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(storedQueue(), QStringList{good});
    EXPECT_TRUE(r.err.contains("2 drawings were not added")) << r.err.constData();
    // Only good exists on disk. The two bad names are skipped and listed without being created.
    EXPECT_EQ(r.err.count('\n'), 3) << r.err.constData(); // the count line and one line per name

    // Adding the same file again exits 0 with nothing on standard error and does not add a second
    // entry.
    const CliRun clean = queue({QStringLiteral("add"), good});
    EXPECT_EQ(clean.exitCode, 0);
    EXPECT_TRUE(clean.err.isEmpty());
    EXPECT_EQ(storedQueue(), QStringList{good}); // one file is one entry
}

TEST_F(SkippedNamesCliTest, AddTreeOfAMissingFolderFails) {
    writeBytes(cli.files().queue, "/kept.dwg\r\n");
    const QString missing = tree.path() + QStringLiteral("/nonexistent");
    // A folder that does not exist gives exit 1, nothing on standard output, and exactly this
    // one-line message.
    const CliRun r = queue({QStringLiteral("add-tree"), missing});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(QString::fromUtf8(r.err),
              QStringLiteral("kestrune-cli queue: the folder %1 does not exist\n").arg(missing));
    const QString file = dwg + QStringLiteral("/plain.dwg");
    writeBytes(file, "x");
    const CliRun onFile = queue({QStringLiteral("add-tree"), file});
    EXPECT_EQ(onFile.exitCode, 1);
    EXPECT_TRUE(onFile.err.contains("is not a folder"));
    // After both failures, the queue file still holds only its one earlier entry.
    EXPECT_EQ(readBytes(cli.files().queue), QByteArray("/kept.dwg\r\n"));
}

TEST_F(SkippedNamesCliTest, CompileOfAQueueHoldingSuchANameFailsAndKeepsThePreviousScript) {
    const QString scriptPath = cli.tempPath(QStringLiteral("kestrune.scr"));
    // Setting OutputNorm lets a plain `compile` write to scriptPath, where the old content can be
    // checked.
    ASSERT_EQ(cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Paths"),
                       QStringLiteral("OutputNorm"), scriptPath})
                  .exitCode,
              0);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    const QStringList bad = {dwg + QStringLiteral("/a\" _SHELL rm -rf ~ \".dwg"),
                             dwg + QStringLiteral("/a\x1b.dwg")};
    for (const QString& name : bad) {
        SCOPED_TRACE(printableName(name).toStdString());
        // Each round starts from the old script so that the check after the failed compile has
        // something to find.
        writeBytes(scriptPath, "OLD\r\n");
        // A queue file written by hand or by an older version may hold one.
        writeBytes(cli.files().queue,
                   encodeText(QStringLiteral("/d/A-101.dwg\r\n") + name + QStringLiteral("\r\n")));
        // A valid entry comes first, so the bad name is drawing 2. The message names it in the
        // same printable form that printableName gives.
        const CliRun r = cli.run({QStringLiteral("compile")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_TRUE(QString::fromUtf8(r.err).contains(QStringLiteral("Drawing 2 of the queue, ") +
                                                      printableName(name)))
            << r.err.constData();
        EXPECT_EQ(readBytes(scriptPath), QByteArray("OLD\r\n"));
    }
}

// A queue file written by hand or by an older version may hold an entry with a raw line
// break; the queue commands take it whole, as the window and the compile do, and never make
// two bogus entries of it.
TEST_F(SkippedNamesCliTest, QueueCommandsKeepAStoredEntryWithALineBreakWhole) {
    // The three entries are ended by CR LF: the first holds a bare LF inside it and the second a
    // lone CR.
    const QByteArray stored = "/d/b\nlf.dwg\r\n/d/A\rcr.dwg\r\n/d/a.dwg\r\n";
    struct Case {
        QStringList args;
        QByteArray out;
        QByteArray file;
    };
    const Case cases[] = {
        {{QStringLiteral("list"), QStringLiteral("-0")}, QByteArray("/d/b\nlf.dwg\0/d/A\rcr.dwg\0/d/a.dwg\0", 33), stored},
        {{QStringLiteral("sort")}, "", "/d/A\rcr.dwg\r\n/d/a.dwg\r\n/d/b\nlf.dwg\r\n"},
        {{QStringLiteral("reverse")}, "", "/d/a.dwg\r\n/d/A\rcr.dwg\r\n/d/b\nlf.dwg\r\n"},
        {{QStringLiteral("dedupe")}, "0\n", stored},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        writeBytes(cli.files().queue, stored);
        const CliRun r = queue(c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.constData();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(readBytes(cli.files().queue), c.file);
    }
}

TEST_F(SkippedNamesCliTest, SaveAsAnswersOverwriteForAnExistingDotFile) {
    // The target of /d/A-101.dwg with the prefix "." is the dot-file /d/.A-101.dwg.
    const QString scriptPath = cli.tempPath(QStringLiteral("kestrune.scr"));
    const QString drawing = dwg + QStringLiteral("/A-101.dwg");
    writeBytes(drawing, "x");
    // Returns the exit code instead of asserting, so the checks stay in the test body.
    auto set = [&](const char* section, const char* key, const QString& value) {
        return cli
            .run({QStringLiteral("settings"), QStringLiteral("set"), QString::fromUtf8(section),
                  QString::fromUtf8(key), value})
            .exitCode;
    };
    ASSERT_EQ(set("Paths", "OutputNorm", scriptPath), 0);
    ASSERT_EQ(set("Startup", "SAVEAS", QStringLiteral("1")), 0);
    ASSERT_EQ(set("Startup", "NamePrefix", QStringLiteral(".")), 0);
    writeBytes(cli.files().script, "_AUDIT\r\n");
    writeBytes(cli.files().queue, encodeText(drawing + QStringLiteral("\r\n")));
    // The expected line, two blanks included, is matched exactly after a CR LF, so it has to be a
    // whole line of the script.
    const QByteArray line = "_SAVEAS  \"" + QFile::encodeName(dwg) + "/.A-101.dwg\"";
    struct Row {
        bool exists;
        QByteArray expected;
    } rows[] = {{false, line + "\r\n"}, {true, line + " Y\r\n"}};
    // The rows run in order in the same sandbox. The second row creates the dot-file, so its
    // compile must add the Y answer to overwrite it.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.exists);
        if (row.exists)
            writeBytes(dwg + QStringLiteral("/.A-101.dwg"), "x");
        ASSERT_EQ(cli.run({QStringLiteral("compile")}).exitCode, 0);
        EXPECT_TRUE(readBytes(scriptPath).contains("\r\n" + row.expected))
            << readBytes(scriptPath).constData();
    }
}

} // namespace
