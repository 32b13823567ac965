/*
 * Tests SaveAsTab on its own, with no main window. The output format list depends on the CAD
 * generation passed in. The example name is built from the prefix, the suffix and the first queued
 * drawing. The location radio buttons exclude each other, and Browse only emits a request, so no
 * picker is opened here.
 */
#include "script/widgets/SaveAsTab.h"

#include "gui/FormBuilder.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace kestrune;

namespace {

QStringList itemsOf(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

TEST(SaveAsTab, OutputFormatsFollowTheAutoCadGenerationAndStartAtDontChange) {
    SaveAsTab tab;
    auto* formats = control<QComboBox>(&tab, "cmbOutFormat");
    // true gives the older list ending at R14. Switching to false replaces it with the newer list
    // and resets the choice to Don't Change, even though R13 was chosen.
    tab.fillOutputFormats(true);
    EXPECT_EQ(itemsOf(formats), (QStringList{"Don't Change", "R12", "R13", "R14"}));
    tab.setOutputFormat(QStringLiteral("R13"));
    tab.fillOutputFormats(false);
    EXPECT_EQ(itemsOf(formats),
              (QStringList{"Don't Change", "R14", "2000", "2004", "2007", "2010", "2013", "2018"}));
    EXPECT_EQ(tab.outputFormat(), QStringLiteral("Don't Change"));
    // A format the list does not hold is kept as typed.
    tab.setOutputFormat(QStringLiteral("LT2000"));
    EXPECT_EQ(tab.outputFormat(), QStringLiteral("LT2000"));
}

TEST(SaveAsTab, ExampleFollowsPrefixSuffixAndTheFirstQueuedDrawing) {
    SaveAsTab tab;
    auto* prefix = control<QLineEdit>(&tab, "tbPrefix");
    auto* suffix = control<QLineEdit>(&tab, "tbSuffix");

    prefix->setText(QStringLiteral("NEW-"));
    EXPECT_EQ(tab.exampleText(), QString()); // empty queue: nothing to show

    // The example is prefix, base name, suffix and .DWG, in capitals: NEW- + A-101 + -R14 + .DWG.
    tab.setFirstEntry(QStringLiteral("/dwg/A-101.dwg"));
    suffix->setText(QStringLiteral("-R14"));
    EXPECT_EQ(tab.exampleText(), QStringLiteral("NEW-A-101-R14.DWG"));

    // A name too short for a base name leaves the example as it was.
    tab.setFirstEntry(QStringLiteral("/dwg/A1"));
    prefix->setText(QStringLiteral("OLD-"));
    EXPECT_EQ(tab.exampleText(), QStringLiteral("NEW-A-101-R14.DWG"));
    EXPECT_TRUE(control<QLineEdit>(&tab, "tbSAVEASExOutput")->isReadOnly());
}

TEST(SaveAsTab, LocationOptionsAreExclusiveAndBrowseAsksForTheFolderPicker) {
    SaveAsTab tab;
    EXPECT_TRUE(tab.originalLocation());
    tab.setOriginalLocation(false);
    EXPECT_TRUE(control<QRadioButton>(&tab, "optSpecFolder")->isChecked());
    EXPECT_FALSE(control<QRadioButton>(&tab, "optOriginalLocation")->isChecked());

    // The picker's answer comes back through the main window (SaveAsFolderPickerTest).
    QSignalSpy asked(&tab, &SaveAsTab::folderPickRequested);
    tab.setSpecificFolder(QStringLiteral("/out/"));
    // Browse only emits the request, once, and leaves the folder text as it was set.
    control<QPushButton>(&tab, "cmdOUTBrowse")->click();
    EXPECT_EQ(asked.size(), 1);
    EXPECT_EQ(tab.specificFolder(), QStringLiteral("/out/"));
}

} // namespace
