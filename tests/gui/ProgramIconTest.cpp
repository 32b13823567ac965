/*
 * Checks programIcon against a temporary program folder: the shipped PNGs are copied into its
 * icons subfolder, and the icon must offer each expected size and draw a real picture. A folder
 * without icons, or one that does not exist, must give a null icon.
 */
#include "gui/ProgramIcon.h"

#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

TEST(ProgramIconTest, TakesEveryShippedSizeFromTheProgramFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("icons")));
    const QDir shipped(test::sourceDir() + QStringLiteral("/packaging/icons"));
    // With no shipped PNGs nothing is copied, and the size check below fails instead of passing.
    for (const QString& name : shipped.entryList({QStringLiteral("*.png")}))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), dir.filePath(QStringLiteral("icons/") + name)));

    const QIcon icon = programIcon(dir.path());
    ASSERT_FALSE(icon.isNull());
    QList<QSize> sizes = icon.availableSizes();
    // Sorted by width so the comparison does not depend on the order availableSizes returns.
    std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
    EXPECT_EQ(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
    // The files are real pictures, not just names.
    EXPECT_EQ(icon.pixmap(QSize(48, 48)).size(), QSize(48, 48));
}

TEST(ProgramIconTest, AFolderWithoutIconsGivesNoIcon) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(programIcon(dir.path()).isNull());
    // A path that was never created must behave like an empty folder.
    EXPECT_TRUE(programIcon(dir.filePath(QStringLiteral("gone"))).isNull());
}

} // namespace
