// The drive boxes' list and the folder form every directory box keeps.
#include "platform/DriveList.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

// DriveListOf puts "/" first even when the input lacks it, drops the empty string and the repeated
// "/mnt/usb", and orders the rest by name.
TEST(DriveList, RootFirstThenEachOtherVolumeOnceInOrder) {
    EXPECT_EQ(DriveListOf({}), QStringList{"/"});
    EXPECT_EQ(DriveListOf({"/mnt/usb", "/", "", "/media/Ann Data", "/mnt/usb", "/boot"}),
              (QStringList{"/", "/boot", "/media/Ann Data", "/mnt/usb"}));
}

// cleanDirectory collapses doubled slashes, "." and "..", drops a trailing slash while keeping a
// lone "/", and keeps the letter case.
TEST(DriveList, DirectoriesAreKeptAbsoluteAndCleanInTheirOwnCase) {
    const struct {
        const char* in;
        const char* out;
    } rows[] = {
        {"/", "/"},
        {"/home//Ann/./DWG/", "/home/Ann/DWG"},
        {"/home/Ann/DWG/../Plans", "/home/Ann/Plans"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(cleanDirectory(QString::fromUtf8(row.in)), QString::fromUtf8(row.out)) << row.in;
    // A relative folder is taken from the current one.
    EXPECT_EQ(cleanDirectory(QStringLiteral("sub/../x")), QDir::current().absoluteFilePath(QStringLiteral("x")));
}

// driveResponds is true for a folder that can be listed and false both for a missing path and for
// a plain file.
TEST(DriveList, AFolderThatCannotBeListedDoesNotRespond) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(driveResponds(dir.path()));
    EXPECT_FALSE(driveResponds(dir.filePath(QStringLiteral("gone"))));
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_FALSE(driveResponds(file.fileName()));
}

} // namespace
