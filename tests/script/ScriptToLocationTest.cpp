/*
 * Tests writing a compiled batch script to a chosen folder and deleting one listed there.
 * targetPath joins the folder and name in the given path style and appends .SCR unless the name
 * already ends in .scr in any case. write runs the compile, refresh and hide steps it is given in
 * that order, and announces only a script that was actually written. deleteListed asks before
 * removing a plain file of the listed folder. It refuses names leading outside that folder,
 * subfolders, links, empty names and missing files without asking.
 */
#include "script/ScriptToLocation.h"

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

TEST(ScriptToLocation, TargetGetsScrUnlessItEndsWithItInAnyCase) {
    // A trailing separator on the folder is not doubled, the root folder gives a single one, and a
    // name ending in .txt keeps it with .SCR added after.
    const struct {
        const char* folder;
        const char* name;
        PathStyle style;
        const char* target;
    } rows[] = {
        {"/srv/out", "batch", PathStyle::Posix, "/srv/out/batch.SCR"},
        {"/srv/out/", "batch.scr", PathStyle::Posix, "/srv/out/batch.scr"},
        {"/srv/out", "Batch.ScR", PathStyle::Posix, "/srv/out/Batch.ScR"},
        {"/srv/out", "batch.txt", PathStyle::Posix, "/srv/out/batch.txt.SCR"},
        {"/", "batch", PathStyle::Posix, "/batch.SCR"},
        {"C:\\", "batch", PathStyle::Windows, "C:\\batch.SCR"},
        {"C:\\out", "batch.scr", PathStyle::Windows, "C:\\out\\batch.scr"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(ScriptToLocation::targetPath(QString::fromUtf8(row.folder), QString::fromUtf8(row.name),
                                               row.style),
                  QString::fromUtf8(row.target));
    }
}

TEST(ScriptToLocation, CompileGoesToTheTargetAndOnlyAWrittenScriptIsAnnounced) {
    for (const bool compiles : {true, false}) {
        SCOPED_TRACE(compiles);
        QStringList events;
        ScriptToLocation::Steps steps;
        // Each step records itself so the order compile, refresh, hide can be checked; compile
        // receives the target path and its result decides the outcome.
        steps.compile = [&](const QString& target) {
            events << QStringLiteral("compile to ") + target;
            return compiles;
        };
        steps.refreshFiles = [&] { events << QStringLiteral("refresh"); };
        steps.hide = [&] { events << QStringLiteral("hide"); };
        FakeMessageBoxes boxes;
        const std::optional<QString> written = ScriptToLocation::write(
            QStringLiteral("/srv/out"), QStringLiteral("night"), steps, boxes, PathStyle::Posix);
        EXPECT_EQ(events, (QStringList{QStringLiteral("compile to /srv/out/night.SCR"), QStringLiteral("refresh"),
                                       QStringLiteral("hide")}));
        // A failed compile still refreshes and hides, but returns nothing and shows no box.
        if (!compiles) {
            EXPECT_FALSE(written);
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        EXPECT_EQ(written, QStringLiteral("/srv/out/night.SCR"));
        // The expected title keeps its leading blank.
        EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral(" Script Written")});
        EXPECT_EQ(boxes.texts(),
                  QStringList{QStringLiteral("A batch script has been created in the following location:\r\n"
                                             "/srv/out/night.SCR")});
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::Ok);
    }
}

TEST(ScriptToLocation, DeleteRemovesOnlyAFileOfTheListedFolder) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString listed = temp.filePath(QStringLiteral("listed"));
    ASSERT_TRUE(QDir().mkpath(listed + QStringLiteral("/sub")));
    const QString outside = temp.filePath(QStringLiteral("outside.scr"));
    writeBytes(outside, "KEEP\r\n");
    // A link inside the listed folder to a file outside it, so the rows can show that a link is
    // not deleted and its target survives.
    ASSERT_TRUE(QFile::link(outside, listed + QStringLiteral("/link.scr")));

    // Only a plain file of the folder is asked about, and a No answer keeps it. The outside path,
    // the subfolder, the link, an empty name and a missing file are refused without any box.
    const struct {
        const char* name;
        MsgAnswer answer;
        bool asked;
        bool deleted;
    } rows[] = {
        {"old batch.scr", MsgAnswer::Yes, true, true},    {"old batch.scr", MsgAnswer::No, true, false},
        {"../outside.scr", MsgAnswer::Yes, false, false}, {"sub", MsgAnswer::Yes, false, false},
        {"link.scr", MsgAnswer::Yes, false, false},       {"", MsgAnswer::Yes, false, false},
        {"gone.scr", MsgAnswer::Yes, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.name) + (row.answer == MsgAnswer::Yes ? " yes" : " no"));
        const QString name = QString::fromUtf8(row.name);
        // The file is written again each round, so a delete in one row does not change the rows
        // after it.
        writeBytes(listed + QStringLiteral("/old batch.scr"), "OLD\r\n");
        FakeMessageBoxes boxes;
        boxes.queueAnswer(row.answer);
        EXPECT_EQ(ScriptToLocation::deleteListed(listed, name, boxes), row.deleted);
        if (row.asked) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Confirm Delete"));
            EXPECT_EQ(boxes.shown()[0].text,
                      QStringLiteral("Are you sure you want to delete ") + name + u'?');
            EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
            EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
        }
        EXPECT_EQ(QFile::exists(listed + QStringLiteral("/old batch.scr")), !row.deleted);
        // After every row the link's target and the subfolder must still exist, whatever the name
        // asked for.
        EXPECT_EQ(readBytes(outside), QByteArray("KEEP\r\n"));
        EXPECT_TRUE(QDir(listed + QStringLiteral("/sub")).exists());
    }
}

} // namespace
