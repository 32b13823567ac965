/*
 * Tests the file-list functions, which keep saved queues as files in the DATA folder of a
 * temporary program folder. saveFileList adds ".LST" to the typed name and writes each entry with
 * CR LF. It refuses an empty name and names with slashes or backslashes. loadFileList reads every
 * line of a named file into a DrawingQueue, replacing or appending, and hands back the names a
 * script line cannot carry. renameFileList asks before adding a missing extension and reports each
 * failure in a box while keeping its window open. deleteFileLists removes the chosen files and
 * stops at the first failure. FakeMessageBoxes keeps the requests shown and answers them with
 * queued replies.
 */
#include "queue/FileLists.h"

#include "queue/DrawingQueue.h"
#include "QueuePrinters.h"
#include "support/FakeMessageBoxes.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;
using kestrune::test::readBytes;
using kestrune::test::TempProgramDir;
using kestrune::test::writeBytes;

namespace {

class FileListsTest : public ::testing::Test {
  protected:
    // The plain files in DATA, sorted by name, so a test can check that exactly one file was
    // written or none at all.
    QStringList dataFiles() const {
        return QDir(dir.path() + QStringLiteral("/DATA")).entryList(QDir::Files, QDir::Name);
    }

    TempProgramDir dir;
    AppEnvironment env = dir.env();
    FakeMessageBoxes boxes;
    // Mixed case on purpose: the saved bytes must match each entry exactly.
    const QStringList three{QStringLiteral("C:\\P\\A1.DWG"), QStringLiteral("c:\\p\\b2.dwg"),
                            QStringLiteral("D:\\Q\\C3.DWG")};
};

// fileWritten is nullptr when DATA must stay empty, and badNameBox says whether the bad-name alert
// must appear.
struct SaveCase {
    const char* name;
    const char* typed;
    const char* fileWritten; // nullptr: nothing written
    FileListSave result;
    bool badNameBox;
};

void PrintTo(const SaveCase& c, std::ostream* os) {
    *os << c.name;
}

class SaveFileListTest : public FileListsTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveFileListTest, WritesNamePlusLstWithCrLfLines) {
    const SaveCase& c = GetParam();
    EXPECT_EQ(saveFileList(env, QString::fromUtf8(c.typed), three, boxes), c.result);
    if (c.fileWritten) {
        EXPECT_EQ(dataFiles(), QStringList{QString::fromUtf8(c.fileWritten)});
        EXPECT_EQ(readBytes(dir.dataFile(QString::fromUtf8(c.fileWritten))),
                  QByteArray("C:\\P\\A1.DWG\r\nc:\\p\\b2.dwg\r\nD:\\Q\\C3.DWG\r\n"));
    } else {
        EXPECT_TRUE(dataFiles().isEmpty());
    }
    // An ASSERT, so the first() reads below run only when a box exists.
    ASSERT_EQ(boxes.shown().size(), c.badNameBox ? 1 : 0);
    if (c.badNameBox) {
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Kestrune Alert"));
        EXPECT_EQ(boxes.shown().first().text,
                  QStringLiteral("File names cannot contain the following characters...\r\n\r\n"
                                 "                        \\  /  :  *  ?  <  >  |  "));
    }
}

// "JOB1.lst" becomes "JOB1.lst.LST" because ".LST" is always added. An empty name gives EmptyName
// with no box, and "../JOB1" and "..\\JOB1" give BadName with the alert.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFileListTest,
    ::testing::Values(SaveCase{"plain", "JOB1", "JOB1.LST", FileListSave::Saved, false},
                      SaveCase{"lst_typed", "JOB1.lst", "JOB1.lst.LST", FileListSave::Saved, false},
                      SaveCase{"empty", "", nullptr, FileListSave::EmptyName, false},
                      SaveCase{"slash", "../JOB1", nullptr, FileListSave::BadName, true},
                      SaveCase{"backslash", "..\\JOB1", nullptr, FileListSave::BadName, true}));

// A second save under the same name replaces the contents with "only" and asks no question.
TEST_F(FileListsTest, SavingAgainOverwritesWithoutAsking) {
    ASSERT_EQ(saveFileList(env, QStringLiteral("JOB1"), three, boxes), FileListSave::Saved);
    ASSERT_EQ(saveFileList(env, QStringLiteral("JOB1"), {QStringLiteral("only")}, boxes),
              FileListSave::Saved);
    EXPECT_EQ(readBytes(dir.dataFile(QStringLiteral("JOB1.LST"))), QByteArray("only\r\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// With DATA gone, the save reports Failed and shows no box.
TEST_F(FileListsTest, SavingWithoutDataFolderFailsQuietly) {
    QDir(dir.path() + QStringLiteral("/DATA")).removeRecursively();
    EXPECT_EQ(saveFileList(env, QStringLiteral("JOB1"), three, boxes), FileListSave::Failed);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

struct LoadCase {
    const char* name;
    bool append;
    QStringList expected;
};

void PrintTo(const LoadCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFileListTest : public FileListsTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadFileListTest, ReplacesOrAppendsEveryLineEmptyOnesToo) {
    const LoadCase& c = GetParam();
    // The file mixes CR LF, a blank line, a bare CR and a last line with no end, and each of these
    // becomes an entry, the blank one as empty text. The queue starts with C:\\A.DWG, so the
    // append case shows that a duplicate is kept.
    writeBytes(dir.dataFile(QStringLiteral("JOB.TXT")), "C:\\A.DWG\r\n\r\nC:\\B.DWG\rlast");
    DrawingQueue queue;
    queue.SetEntries({QStringLiteral("C:\\A.DWG")});
    ASSERT_TRUE(loadFileList(env, QStringLiteral("JOB.TXT"), c.append, queue));
    EXPECT_EQ(queue.Entries(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFileListTest,
                         ::testing::Values(LoadCase{"replace", false, {"C:\\A.DWG", "", "C:\\B.DWG", "last"}},
                                           LoadCase{"append_keeps_duplicates",
                                                    true,
                                                    {"C:\\A.DWG", "C:\\A.DWG", "", "C:\\B.DWG", "last"}}));

// A list is one more way into the queue: the names a script line cannot carry stay out and
// are handed back for the "not added" message, in either mode.
TEST_F(FileListsTest, LoadingLeavesOutNamesAScriptLineCannotCarry) {
    // The second line holds a double quote and the third a tab; those two must come back in
    // skipped, and the rest load in order.
    writeBytes(dir.dataFile(QStringLiteral("BAD.LST")), "C:\\A.DWG\r\nC:\\Q\"X.DWG\r\nC:\\T\tY.DWG\r\nC:\\B.DWG\r\n");
    // Both modes run against a fresh queue holding C:\\OLD.DWG, which survives only when
    // appending.
    for (const bool append : {false, true}) {
        DrawingQueue queue;
        queue.SetEntries({QStringLiteral("C:\\OLD.DWG")});
        QStringList skipped;
        ASSERT_TRUE(loadFileList(env, QStringLiteral("BAD.LST"), append, queue, &skipped));
        QStringList expected{QStringLiteral("C:\\A.DWG"), QStringLiteral("C:\\B.DWG")};
        if (append)
            expected.prepend(QStringLiteral("C:\\OLD.DWG"));
        EXPECT_EQ(queue.Entries(), expected) << append;
        EXPECT_EQ(skipped, (QStringList{QStringLiteral("C:\\Q\"X.DWG"), QStringLiteral("C:\\T\tY.DWG")})) << append;
    }
}

// An empty entry between two names is saved as an empty line and read back as an empty entry.
TEST_F(FileListsTest, SaveThenLoadGivesTheSameQueue) {
    const QStringList withEmpty{QStringLiteral("a"), QString(), QStringLiteral("b")};
    ASSERT_EQ(saveFileList(env, QStringLiteral("RT"), withEmpty, boxes), FileListSave::Saved);
    EXPECT_EQ(readFileList(env, QStringLiteral("RT.LST")), withEmpty);
}

// A missing file and a name that leaves DATA both report false, and the queue keeps its three
// entries.
TEST_F(FileListsTest, LoadingAFileThatIsGoneLeavesTheQueue) {
    DrawingQueue queue;
    queue.SetEntries(three);
    EXPECT_FALSE(loadFileList(env, QStringLiteral("GONE.LST"), false, queue));
    EXPECT_FALSE(loadFileList(env, QStringLiteral("../x.LST"), false, queue));
    EXPECT_EQ(queue.Entries(), three);
}

// extensionAnswer is empty when no extension question may appear; otherwise it is the reply queued
// for that question.
struct RenameCase {
    const char* name;
    const char* newName;
    std::optional<MsgAnswer> extensionAnswer; // set when the question must come
    const char* resultFile;
};

void PrintTo(const RenameCase& c, std::ostream* os) {
    *os << c.name;
}

class RenameFileListTest : public FileListsTest, public ::testing::WithParamInterface<RenameCase> {};

TEST_P(RenameFileListTest, AsksForTheExtensionOnlyWhenMissing) {
    const RenameCase& c = GetParam();
    writeBytes(dir.dataFile(QStringLiteral("JOB1.LST")), "a\r\n");
    if (c.extensionAnswer)
        boxes.queueAnswer(*c.extensionAnswer);
    EXPECT_EQ(renameFileList(env, QStringLiteral("JOB1.LST"), QString::fromUtf8(c.newName), boxes),
              FileListRename::Renamed);
    EXPECT_EQ(dataFiles(), QStringList{QString::fromUtf8(c.resultFile)});
    EXPECT_EQ(readBytes(dir.dataFile(QString::fromUtf8(c.resultFile))), QByteArray("a\r\n"));
    ASSERT_EQ(boxes.shown().size(), c.extensionAnswer ? 1 : 0);
    if (c.extensionAnswer) {
        const MessageBoxRequest& box = boxes.shown().first();
        EXPECT_EQ(box.title, QStringLiteral("Ooops..."));
        EXPECT_EQ(box.text, QStringLiteral("You have not indicated a valid file extension.\r\n\r\n"
                                           "Would you like me to add it for you?"));
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
    }
}

// "JOB2" brings the question: Yes gives JOB2.LST and No keeps JOB2. "JOB2.lst" and "JOB2.Txt"
// already count as having an extension in any case, so no question appears.
INSTANTIATE_TEST_SUITE_P(Cases, RenameFileListTest,
                         ::testing::Values(RenameCase{"yes_adds_lst", "JOB2", MsgAnswer::Yes, "JOB2.LST"},
                                           RenameCase{"no_keeps_name", "JOB2", MsgAnswer::No, "JOB2"},
                                           RenameCase{"lst_any_case", "JOB2.lst", std::nullopt, "JOB2.lst"},
                                           RenameCase{"txt", "JOB2.Txt", std::nullopt, "JOB2.Txt"}));

// The target already exists, so the result is StayOpen with an "Ooops" box, and both files keep
// their contents.
TEST_F(FileListsTest, RenameOntoAnExistingFileKeepsBoth) {
    writeBytes(dir.dataFile(QStringLiteral("JOB1.LST")), "one\r\n");
    writeBytes(dir.dataFile(QStringLiteral("JOB2.LST")), "two\r\n");
    EXPECT_EQ(renameFileList(env, QStringLiteral("JOB1.LST"), QStringLiteral("JOB2.LST"), boxes),
              FileListRename::StayOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Ooops"));
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("A file by that name already exists.\r\n\r\nPlease delete or rename it."));
    EXPECT_EQ(readBytes(dir.dataFile(QStringLiteral("JOB2.LST"))), QByteArray("two\r\n"));
    EXPECT_EQ(readBytes(dir.dataFile(QStringLiteral("JOB1.LST"))), QByteArray("one\r\n"));
}

TEST_F(FileListsTest, RenameFailuresKeepTheWindowOpen) {
    EXPECT_EQ(renameFileList(env, QStringLiteral("GONE.LST"), QStringLiteral("NEW.LST"), boxes),
              FileListRename::StayOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    // The box says which file and why, in the application's title with its OK button.
    EXPECT_EQ(boxes.shown().first().title, QString());
    EXPECT_EQ(boxes.shown().first().buttons, MsgButtons::Ok);
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("The file list \"GONE.LST\" could not be renamed to \"NEW.LST\".\r\n\r\n"
                             "The file no longer exists."));
    boxes.clear();
    // A failure of the system names the system's reason (here a name longer than a file name
    // may be); the name shown is the one the rename tried, with the extension it was given.
    writeBytes(dir.dataFile(QStringLiteral("JOB1.LST")), "a\r\n");
    // The Yes answers the extension question, so the tried name is 300 n's plus ".LST"; the
    // question and the failure make two boxes.
    const QString tooLong(300, u'n');
    boxes.queueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(renameFileList(env, QStringLiteral("JOB1.LST"), tooLong, boxes), FileListRename::StayOpen);
    ASSERT_EQ(boxes.shown().size(), 2);
    const QString text = boxes.shown().at(1).text;
    const QString head =
        QStringLiteral("The file list \"JOB1.LST\" could not be renamed to \"") + tooLong + ".LST\".\r\n\r\n";
    EXPECT_TRUE(text.startsWith(head)) << text.toStdString();
    EXPECT_GT(text.size(), head.size()) << "the reason follows";
    EXPECT_FALSE(text.contains(QStringLiteral("procedure")));
    // The failed rename leaves the source file as it was.
    EXPECT_EQ(readBytes(dir.dataFile(QStringLiteral("JOB1.LST"))), QByteArray("a\r\n"));
    boxes.clear();
    // Rewritten so the third attempt starts from the same file; "../../x.LST" brings the bad-name
    // text and moves nothing.
    writeBytes(dir.dataFile(QStringLiteral("JOB1.LST")), "a\r\n");
    EXPECT_EQ(renameFileList(env, QStringLiteral("JOB1.LST"), QStringLiteral("../../x.LST"), boxes),
              FileListRename::StayOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, filelisttexts::badNameText());
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("JOB1.LST")});
}

TEST_F(FileListsTest, DeleteRemovesTheChosenFilesAndStopsAtTheFirstFailure) {
    for (const char* n : {"A.LST", "B.LST", "C.LST"})
        writeBytes(dir.dataFile(QString::fromUtf8(n)), "x\r\n");
    // Both named files go and the call reports true, leaving only B.LST.
    EXPECT_TRUE(deleteFileLists(env, {QStringLiteral("A.LST"), QStringLiteral("C.LST")}));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("B.LST")});
    // From the last to the first: the missing one stops the work before B goes.
    EXPECT_FALSE(deleteFileLists(env, {QStringLiteral("B.LST"), QStringLiteral("GONE.LST")}));
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("B.LST")});
}

} // namespace
