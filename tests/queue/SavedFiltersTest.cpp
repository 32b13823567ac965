#include "queue/SavedFilters.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::runUnprivileged;
using kestrune::test::TempProgramDir;
using kestrune::test::UnprivilegedRun;
using kestrune::test::writeBytes;

namespace {

class SavedFiltersTest : public ::testing::Test {
  protected:
    QString file() const { return dir.path() + QStringLiteral("/filter.dat"); }

    TempProgramDir dir;
    SavedFilters filters{dir.env()};
};

TEST_F(SavedFiltersTest, FirstDisplayWithoutFileCreatesItEmpty) {
    ASSERT_FALSE(QFile::exists(file()));
    filters.loadAtFirstDisplay();
    EXPECT_TRUE(filters.entries().isEmpty());
    ASSERT_TRUE(QFile::exists(file()));
    EXPECT_EQ(readBytes(file()), QByteArray());
}

TEST_F(SavedFiltersTest, DuplicatesCountCase) {
    filters.loadAtFirstDisplay();
    EXPECT_TRUE(filters.add("*.dwg"));
    EXPECT_FALSE(filters.add("*.dwg"));
    EXPECT_TRUE(filters.add("*.DWG"));
    EXPECT_EQ(filters.entries().size(), 2);
    EXPECT_EQ(readBytes(file()), QByteArray("*.dwg\r\n*.DWG\r\n"));
}

TEST_F(SavedFiltersTest, EmptyPatternAddsNothingButRewritesTheFile) {
    writeBytes(file(), "A1*.dwg\r\nB*.dwg"); // no final line end
    filters.loadAtFirstDisplay();
    EXPECT_FALSE(filters.add(QString()));
    EXPECT_EQ(readBytes(file()), QByteArray("A1*.dwg\r\nB*.dwg\r\n"));
}

TEST_F(SavedFiltersTest, ListStaysSortedWithoutRegardToCase) {
    filters.loadAtFirstDisplay();
    for (const char* p : {"z*.dwg", "A1*.dwg", "b?.dwg", "a0*.dwg"})
        filters.add(p);
    EXPECT_EQ(filters.entries(), (QStringList{"a0*.dwg", "A1*.dwg", "b?.dwg", "z*.dwg"}));
    EXPECT_EQ(readBytes(file()), QByteArray("a0*.dwg\r\nA1*.dwg\r\nb?.dwg\r\nz*.dwg\r\n"));
}

TEST_F(SavedFiltersTest, LoadReadsEveryLineEndAndSorts) {
    writeBytes(file(), "Z*\r\nb*\rA*\nc*\r\n");
    filters.loadAtFirstDisplay();
    EXPECT_EQ(filters.entries(), (QStringList{"A*", "b*", "c*", "Z*"}));
}

TEST_F(SavedFiltersTest, RemoveTakesTheSelectedPositionsAndSaves) {
    writeBytes(file(), "a\r\nb\r\nc\r\nd\r\n");
    filters.loadAtFirstDisplay();
    filters.removeAt({3, 1, 1, 9, -1});
    EXPECT_EQ(filters.entries(), (QStringList{"a", "c"}));
    EXPECT_EQ(readBytes(file()), QByteArray("a\r\nc\r\n"));
}

TEST_F(SavedFiltersTest, UnwritableFolderKeepsTheOldFileWholeAndTheListForTheRun) {
    writeBytes(file(), "keep*.dwg\r\n");
    filters.loadAtFirstDisplay();
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const UnprivilegedRun run = runUnprivileged({dir.tempFolder()}, [&] {
        const bool added = filters.add("new*.dwg");
        const FileResult saved = filters.SaveFilter();
        return QByteArray(added ? "added" : "not added") + (saved.ok() ? ", saved: " : ", not saved: ") +
               filters.entries().join(u' ').toUtf8();
    });
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    EXPECT_EQ(run.saw(), QStringLiteral("added, not saved: keep*.dwg new*.dwg"));
    EXPECT_EQ(readBytes(file()), QByteArray("keep*.dwg\r\n"));
}

TEST_F(SavedFiltersTest, CrashDuringTheWriteLeavesTheOldListWhole) {
    writeBytes(file(), "old*.dwg\r\n");
    filters.loadAtFirstDisplay();
    filters.add("new*.dwg");
    ASSERT_EQ(readBytes(file()), QByteArray("new*.dwg\r\nold*.dwg\r\n"));
    // Another list (here an empty one) is written, and the program is killed before the file
    // is replaced.
    SavedFilters emptied(dir.env());
    AtomicWriteHooks crash;
    QString tempSeen;
    crash.beforeReplace = [&](const QString& temp) {
        tempSeen = temp;
        return false;
    };
    EXPECT_FALSE(emptied.SaveFilter(&crash).ok());
    EXPECT_FALSE(tempSeen.isEmpty()) << "written through a temporary file";
    EXPECT_EQ(readBytes(file()), QByteArray("new*.dwg\r\nold*.dwg\r\n"));
}

} // namespace
