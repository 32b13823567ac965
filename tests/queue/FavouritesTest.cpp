/*
 * Tests Favourites, the folder list kept in Favourites.dat inside a temporary program folder.
 * AddCurrentDirToFavourites adds a trailing separator for the path style and skips a folder that
 * is already listed in any case. It keeps the list sorted without regard to case and rewrites the
 * file each time. removeAt changes only the list in memory until SaveFavourites runs, and
 * LoadRecentDir replaces that list with the file's contents. SaveFavourites takes
 * AtomicWriteHooks, so a failure before the replace step leaves the old file whole.
 */
#include "queue/Favourites.h"

#include "QueuePrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::TempProgramDir;
using kestrune::test::writeBytes;

namespace {

class FavouritesTest : public ::testing::Test {
  protected:
    QString file() const { return dir.path() + QStringLiteral("/Favourites.dat"); }

    TempProgramDir dir;
    // Each test gets its own temporary program folder, so the tests never share a favourites file.
    AppEnvironment env = dir.env();
    // The directories in these cases are in drive form.
    PathStyle style = PathStyle::Windows;
};

// "C:\\DWG" is stored as "C:\\DWG\\"; "c:\\dwg\\" matches it once case and the trailing separator
// are set aside, so the add reports false.
TEST_F(FavouritesTest, AddingTwiceOrInAnotherCaseAddsOnce) {
    Favourites f(env, style);
    EXPECT_TRUE(f.AddCurrentDirToFavourites(QStringLiteral("C:\\DWG")));
    EXPECT_FALSE(f.AddCurrentDirToFavourites(QStringLiteral("C:\\DWG")));
    EXPECT_FALSE(f.AddCurrentDirToFavourites(QStringLiteral("c:\\dwg\\")));
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("C:\\DWG\\")});
    EXPECT_EQ(readBytes(file()), QByteArray("C:\\DWG\\\r\n"));
}

TEST_F(FavouritesTest, EntriesStaySortedWithoutRegardToCase) {
    Favourites f(env, style);
    f.AddCurrentDirToFavourites(QStringLiteral("D:\\B"));
    f.AddCurrentDirToFavourites(QStringLiteral("C:\\Z"));
    f.AddCurrentDirToFavourites(QStringLiteral("c:\\a"));
    EXPECT_EQ(f.entries(), (QStringList{"c:\\a\\", "C:\\Z\\", "D:\\B\\"}));
    EXPECT_EQ(readBytes(file()), QByteArray("c:\\a\\\r\nC:\\Z\\\r\nD:\\B\\\r\n"));
}

// The file's last line has no line end. After the empty add, every loaded line ends in CR LF,
// which shows the file was rewritten from memory even though nothing was added.
TEST_F(FavouritesTest, EmptyDirectoryAddsNothingButStillRewritesTheFile) {
    writeBytes(file(), "C:\\X\\\r\nstale-bytes-without-line-end");
    Favourites f(env, style);
    f.LoadRecentDir();
    EXPECT_FALSE(f.AddCurrentDirToFavourites(QString()));
    EXPECT_EQ(readBytes(file()), QByteArray("C:\\X\\\r\nstale-bytes-without-line-end\r\n"));
}

// The file mixes CR LF with a bare CR, and both end a line. The "old" entry added before loading
// is gone, and the result is sorted ignoring case (A, b, E).
TEST_F(FavouritesTest, LoadReadsEveryLineSortedAndEmptiesFirst) {
    writeBytes(file(), "E:\\\r\nb:\\x\\\rA:\\\r\n");
    Favourites f(env, style);
    f.add(QStringLiteral("old"));
    f.LoadRecentDir();
    EXPECT_EQ(f.entries(), (QStringList{"A:\\", "b:\\x\\", "E:\\"}));
}

// A missing file loads as an empty list. With a folder in the file's place the write fails, yet
// the add still reports true and keeps the entry in memory, while SaveFavourites reports false.
TEST_F(FavouritesTest, MissingOrUnwritableFileIsNoError) {
    Favourites f(env, style);
    f.LoadRecentDir();
    EXPECT_TRUE(f.entries().isEmpty());
    QFile::remove(file());
    QDir().mkpath(file()); // a folder where the file should be: cannot be written
    EXPECT_TRUE(f.AddCurrentDirToFavourites(QStringLiteral("C:\\DWG")));
    EXPECT_FALSE(f.SaveFavourites());
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("C:\\DWG\\")});
}

// removeAt takes a list of rows, and {1, 0} removes both. Saving an empty list leaves an empty
// file.
TEST_F(FavouritesTest, RemovalsReachTheFileOnlyWhenSaved) {
    Favourites f(env, style);
    f.AddCurrentDirToFavourites(QStringLiteral("C:\\A"));
    f.AddCurrentDirToFavourites(QStringLiteral("C:\\B"));
    f.removeAt({0});
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("C:\\B\\")});
    f.LoadRecentDir(); // "&Cancel" reloads
    EXPECT_EQ(f.entries().size(), 2);
    f.removeAt({1, 0});
    f.SaveFavourites();
    EXPECT_EQ(readBytes(file()), QByteArray());
}

TEST_F(FavouritesTest, PosixDirectoriesGetASlash) {
    style = PathStyle::Posix;
    Favourites f(env, style);
    f.AddCurrentDirToFavourites(QStringLiteral("/home/cad/dwg"));
    EXPECT_EQ(f.entries(), QStringList{QStringLiteral("/home/cad/dwg/")});
}

TEST_F(FavouritesTest, CrashDuringTheWriteLeavesTheOldListWhole) {
    Favourites f(env, style);
    f.AddCurrentDirToFavourites(QStringLiteral("C:\\A"));
    f.AddCurrentDirToFavourites(QStringLiteral("C:\\B"));
    f.removeAt({0, 1});
    AtomicWriteHooks crash;
    int calls = 0;
    // A beforeReplace hook that returns false stands for the crash. It runs exactly once, the save
    // reports false, and the file still holds both entries the adds wrote.
    crash.beforeReplace = [&](const QString&) {
        ++calls;
        return false;
    };
    EXPECT_FALSE(f.SaveFavourites(&crash));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readBytes(file()), QByteArray("C:\\A\\\r\nC:\\B\\\r\n"));
}

} // namespace
