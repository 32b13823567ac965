/*
 * Tests TitleBlockTemplates, which stores TitleBlockSets as CR LF text files in a DATA folder:
 * named templates as NAME.TBW and the working copy as tbw_temp. save and saveWorking write the
 * files and report failures through a message-box interface. load and loadWorking read a file back
 * and replace only the fields it holds. names lists the templates, and remove deletes one. Each
 * test uses a temporary program folder and fake message boxes that record every box shown, so a
 * test can check both the files and the boxes.
 */
#include "wizards/TitleBlockTemplates.h"

#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The same text is shown when the DATA folder is missing and when a template name would place the
// file outside it.
const QString kNoDataText = QStringLiteral("/DATA/ directory does not exist in the Kestrune directory...\r\n"
                                           " Please create it, and try saving again.");

// Every field different, a few of them empty, so a shifted or dropped line shows.
TitleBlockSet sampleSet() {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE A1");
    // Names are blank where i % 7 == 3 (rows 3, 10, 17 and so on) and values where i % 5 == 1
    // (rows 1, 6, 11 and so on). The blanks therefore fall on different rows, and each value
    // carries a non-ASCII character through the round trip.
    for (int i = 0; i < TitleBlockSet::kRows; ++i) {
        if (i % 7 != 3)
            set.names[std::size_t(i)] = QStringLiteral("ATTR%1").arg(i);
        if (i % 5 != 1)
            set.values[std::size_t(i)] = QStringLiteral(" value %1 $TAG%2$ ü").arg(i).arg(i + 1);
    }
    return set;
}

class TitleBlockTemplatesTest : public ::testing::Test {
  protected:
    // Lists plain files, hidden ones included, sorted by name, so a temporary file left behind by
    // a save would show up.
    QStringList dataEntries() const {
        return QDir(program.path() + QStringLiteral("/DATA"))
            .entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    TempProgramDir program;
    // Members are initialised in declaration order, so program must stay declared before
    // templates, whose folder comes from program.env().
    TitleBlockTemplates templates{program.env().dataDir()};
    FakeMessageBoxes boxes;
};

TEST_F(TitleBlockTemplatesTest, FileHoldsTheEightyOneFieldsInOrder) {
    TitleBlockSet set;
    set.blockName = QStringLiteral("TB");
    set.names[0] = QStringLiteral("DATE");
    set.values[0] = QStringLiteral("$DATE$");
    set.names[39] = QStringLiteral("LAST");
    set.values[39] = QStringLiteral("$TAG40$");
    ASSERT_TRUE(templates.save(QStringLiteral("Job"), set, boxes));
    QByteArray expected = "TB\r\nDATE\r\n";
    // The 38 empty lines stand for names 1 to 38 between DATE and LAST; the second loop does the
    // same for values 1 to 38.
    for (int i = 1; i < 39; ++i)
        expected += "\r\n";
    expected += "LAST\r\n$DATE$\r\n";
    for (int i = 1; i < 39; ++i)
        expected += "\r\n";
    expected += "$TAG40$\r\n";
    EXPECT_EQ(readBytes(program.dataFile(QStringLiteral("Job.TBW"))), expected);
    EXPECT_EQ(expected.count("\r\n"), TitleBlockSet::kTemplateLines);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Every field is first set to "stale", so a field the loader skipped would show up as a mismatch.
// The named template is loaded as "FULL" although it was saved as "Full", so lookup by name
// ignores case.
TEST_F(TitleBlockTemplatesTest, SavedAndLoadedBackRestoresEveryField) {
    const TitleBlockSet saved = sampleSet();
    ASSERT_TRUE(templates.save(QStringLiteral("Full"), saved, boxes));
    ASSERT_TRUE(templates.saveWorking(saved, boxes));
    for (const bool working : {false, true}) {
        TitleBlockSet loaded;
        loaded.blockName = QStringLiteral("stale");
        loaded.names.fill(QStringLiteral("stale"));
        loaded.values.fill(QStringLiteral("stale"));
        ASSERT_TRUE(working ? templates.loadWorking(loaded) : templates.load(QStringLiteral("FULL"), loaded));
        EXPECT_EQ(loaded, saved) << (working ? "tbw_temp" : "Full.TBW");
    }
    // The two saves leave exactly their two target files in DATA and no temporary files.
    EXPECT_EQ(dataEntries(), (QStringList{QStringLiteral("Full.TBW"), QStringLiteral("tbw_temp")}));
}

TEST_F(TitleBlockTemplatesTest, ShortFileFillsOnlyTheFieldsItHas) {
    // Block name, two names; a lone LF ends a line too.
    writeBytes(program.dataFile(QStringLiteral("tbw_temp")), "NEW\r\nN0\nN1\r\n");
    // Fields beyond the end of the short file keep the sample values they had before loading.
    TitleBlockSet set = sampleSet();
    TitleBlockSet expected = sampleSet();
    expected.blockName = QStringLiteral("NEW");
    expected.names[0] = QStringLiteral("N0");
    expected.names[1] = QStringLiteral("N1");
    ASSERT_TRUE(templates.loadWorking(set));
    EXPECT_EQ(set, expected);
}

// A missing file makes both loads return false without touching the set.
TEST_F(TitleBlockTemplatesTest, MissingFileChangesNothing) {
    TitleBlockSet set = sampleSet();
    EXPECT_FALSE(templates.loadWorking(set));
    EXPECT_FALSE(templates.load(QStringLiteral("NOPE"), set));
    EXPECT_EQ(set, sampleSet());
}

// The file keeps the case it was typed in, while names lists it upper-cased. Loading in upper or
// lower case, or saving again under the listed name, reaches the same file.
TEST_F(TitleBlockTemplatesTest, MixedCaseNameListedUpperCasedAndLoadedBack) {
    TitleBlockSet set = sampleSet();
    ASSERT_TRUE(templates.save(QStringLiteral("Lot 7"), set, boxes));
    EXPECT_TRUE(QFile::exists(program.dataFile(QStringLiteral("Lot 7.TBW"))));
    EXPECT_EQ(templates.names(), QStringList{QStringLiteral("LOT 7")});
    TitleBlockSet loaded;
    ASSERT_TRUE(templates.load(QStringLiteral("LOT 7"), loaded));
    EXPECT_EQ(loaded, set);
    // Saving under the listed name replaces that file rather than adding a second one.
    set.blockName = QStringLiteral("CHANGED");
    ASSERT_TRUE(templates.save(QStringLiteral("LOT 7"), set, boxes));
    EXPECT_EQ(dataEntries(), QStringList{QStringLiteral("Lot 7.TBW")});
    ASSERT_TRUE(templates.load(QStringLiteral("lot 7"), loaded));
    EXPECT_EQ(loaded.blockName, QStringLiteral("CHANGED"));
}

// Only plain files whose names end in .TBW, in any case, with a non-empty base are listed, sorted
// and upper-cased. ".TBW", "TBW", "x.TBW.bak", tbw_temp and the folder dir.TBW are left out. A
// missing folder gives an empty list.
TEST_F(TitleBlockTemplatesTest, ListShowsTemplateFilesOnly) {
    for (const char* name : {"b.tbw", "A.TBW", "c.Tbw", ".TBW", "notes.txt", "tbw_temp", "x.TBW.bak", "TBW"})
        writeBytes(program.dataFile(QString::fromUtf8(name)), "x\r\n");
    QDir(program.path() + QStringLiteral("/DATA")).mkdir(QStringLiteral("dir.TBW"));
    EXPECT_EQ(templates.names(),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_TRUE(TitleBlockTemplates(program.path() + QStringLiteral("/NODATA/")).names().isEmpty());
}

// Any name containing a slash, a backslash or "..", including "x..y", is refused. Each refusal
// shows exactly one box, with the missing-DATA text and the application title. Nothing is written
// into DATA or into the program folder.
TEST_F(TitleBlockTemplatesTest, NamesThatCouldLeaveDataAreRefused) {
    QTemporaryDir outside;
    for (const char* name : {"../escape", "..\\escape", "sub/name", "a\\b", "..", "x..y", "/tmp/abs"}) {
        boxes.clear();
        EXPECT_FALSE(templates.save(QString::fromUtf8(name), sampleSet(), boxes)) << name;
        ASSERT_EQ(boxes.shown().size(), 1) << name;
        EXPECT_EQ(boxes.shown().first().text, kNoDataText);
        EXPECT_EQ(boxes.shown().first().title, kAppTitle);
    }
    EXPECT_TRUE(dataEntries().isEmpty());
    EXPECT_EQ(QDir(program.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

// Both save paths check the folder and show exactly one box when it is missing.
TEST_F(TitleBlockTemplatesTest, MissingDataFolderShowsTheDataBox) {
    const TitleBlockTemplates noData(program.path() + QStringLiteral("/NODATA/"));
    for (const bool working : {false, true}) {
        boxes.clear();
        EXPECT_FALSE(working ? noData.saveWorking(sampleSet(), boxes)
                             : noData.save(QStringLiteral("Job"), sampleSet(), boxes));
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().text, kNoDataText);
    }
}

// A read-only template makes save fail with one box that gives the error and the procedure name.
// The old file content stays as it was.
TEST_F(TitleBlockTemplatesTest, OtherSaveFailureNamesTheProcedure) {
    const QString path = program.dataFile(QStringLiteral("Locked.TBW"));
    writeBytes(path, "old\r\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    EXPECT_FALSE(templates.save(QStringLiteral("Locked"), sampleSet(), boxes));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text,
              QStringLiteral("Error 70 (Permission denied) in procedure SaveTBW of Form frmTBWiz"));
    EXPECT_EQ(boxes.shown().first().title, kAppTitle);
    EXPECT_EQ(readBytes(path), QByteArray("old\r\n"));
}

// A program killed while tbw_temp is being written leaves the previous file whole.
TEST_F(TitleBlockTemplatesTest, WorkingFileIsReplacedWholeOrNotAtAll) {
    const TitleBlockSet before = sampleSet();
    ASSERT_TRUE(templates.saveWorking(before, boxes));
    TitleBlockSet after;
    after.blockName = QStringLiteral("AFTER");
    // The hook returns false, which stands for the program stopping before the new file replaces
    // the old one. The return value of saveWorking is not checked, because only the file left
    // behind matters here.
    AtomicWriteHooks killed{[](const QString&) { return false; }};
    templates.saveWorking(after, boxes, &killed);
    TitleBlockSet loaded;
    ASSERT_TRUE(templates.loadWorking(loaded));
    EXPECT_EQ(loaded, before);
}

TEST_F(TitleBlockTemplatesTest, DeleteRemovesTheListedTemplate) {
    ASSERT_TRUE(templates.save(QStringLiteral("Lot 7"), sampleSet(), boxes));
    ASSERT_TRUE(templates.save(QStringLiteral("Other"), sampleSet(), boxes));
    // Picked from the list (upper-cased) or typed in another case: the same template.
    EXPECT_EQ(templates.remove(QStringLiteral("LOT 7"), boxes), TitleBlockTemplates::DeleteResult::Deleted);
    EXPECT_EQ(templates.remove(QStringLiteral("other"), boxes), TitleBlockTemplates::DeleteResult::Deleted);
    EXPECT_TRUE(dataEntries().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// The list is read while the file still exists. remove then reports NotFound with a single warning
// box, and a fresh list is empty, so a list shown earlier can hold stale names.
TEST_F(TitleBlockTemplatesTest, DeleteOfAMissingTemplateSaysFileNotFound) {
    ASSERT_TRUE(templates.save(QStringLiteral("Gone"), sampleSet(), boxes));
    const QStringList listed = templates.names();
    QFile::remove(program.dataFile(QStringLiteral("Gone.TBW")));
    EXPECT_EQ(templates.remove(QStringLiteral("GONE"), boxes), TitleBlockTemplates::DeleteResult::NotFound);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Kestrune"));
    EXPECT_EQ(boxes.shown().first().text, QStringLiteral("File not found!!"));
    EXPECT_EQ(boxes.shown().first().icon, MsgIcon::Warning);
    EXPECT_EQ(listed, QStringList{QStringLiteral("GONE")});
    EXPECT_TRUE(templates.names().isEmpty());
}

// Every name gives NotFound and exactly one "File not found!!" box, including traversal forms, an
// empty name and "*". "keep" has no copy inside DATA, so it is not found either. Both files
// outside DATA keep their content.
TEST_F(TitleBlockTemplatesTest, DeleteNeverReachesOutsideData) {
    const QString outsideFile = program.file(QStringLiteral("keep.TBW"));
    writeBytes(outsideFile, "keep\r\n");
    writeBytes(program.file(QStringLiteral("SCRIPTS/keep.TBW")), "keep\r\n");
    for (const char* name : {"../keep", "..\\keep", "../SCRIPTS/keep", "keep", "", "*", "../DATA/../keep"}) {
        boxes.clear();
        EXPECT_EQ(templates.remove(QString::fromUtf8(name), boxes),
                  TitleBlockTemplates::DeleteResult::NotFound)
            << name;
        EXPECT_EQ(boxes.texts(), QStringList{QStringLiteral("File not found!!")});
    }
    EXPECT_EQ(readBytes(outsideFile), QByteArray("keep\r\n"));
    EXPECT_EQ(readBytes(program.file(QStringLiteral("SCRIPTS/keep.TBW"))), QByteArray("keep\r\n"));
}

// On Linux a backslash is an ordinary character of a folder name.
TEST(TitleBlockTemplateFolderTest, DataFolderWithABackslashInItsName) {
    QTemporaryDir root;
    // The backslash sits inside a folder name of the data path. Save, list and load must all treat
    // it as part of that name.
    const QString data = root.path() + QStringLiteral("/a\\b/DATA");
    ASSERT_TRUE(QDir().mkpath(data));
    FakeMessageBoxes boxes;
    const TitleBlockTemplates templates(data);
    ASSERT_TRUE(templates.save(QStringLiteral("Job"), sampleSet(), boxes));
    EXPECT_TRUE(QFile::exists(data + QStringLiteral("/Job.TBW")));
    EXPECT_EQ(templates.names(), QStringList{QStringLiteral("JOB")});
    TitleBlockSet loaded;
    ASSERT_TRUE(templates.load(QStringLiteral("JOB"), loaded));
    EXPECT_EQ(loaded, sampleSet());
}

// addSavedName appends a name only when no entry is exactly equal to it, so the comparison is
// case-sensitive: "Lot 7" is added beside "LOT 7".
TEST(TitleBlockTemplateListTest, SavedNameAddedOnlyWhenNotListedExactly) {
    struct Row {
        QStringList list;
        const char* name;
        QStringList after;
    } rows[] = {{{QStringLiteral("A")}, "B", {QStringLiteral("A"), QStringLiteral("B")}},
                {{QStringLiteral("A")}, "A", {QStringLiteral("A")}},
                {{QStringLiteral("LOT 7")}, "Lot 7", {QStringLiteral("LOT 7"), QStringLiteral("Lot 7")}}};
    for (Row& row : rows) {
        TitleBlockTemplates::addSavedName(row.list, QString::fromUtf8(row.name));
        EXPECT_EQ(row.list, row.after) << row.name;
    }
}

} // namespace
