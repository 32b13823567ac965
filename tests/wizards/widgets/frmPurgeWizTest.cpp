/*
 * Checks frmPurgeWiz, which turns one chosen purge option into a six-line -PURGE script.
 * Parameterised tests click each of the nine option buttons, answer the overwrite Warning with
 * Yes, and compare the script and both message boxes. Other tests check the opening state, and
 * that a No or Cancel answer changes nothing. The last tests open the wizard from the menu of a
 * started program through MainWindowHarness. They check the script panel, that the script survives
 * a restart, and how Cancel and the close box differ on the next opening.
 */
#include "wizards/widgets/frmPurgeWiz.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QPushButton>
#include <QRadioButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Exact text of the overwrite question, CR LF breaks included, matched in full against the first
// box.
const QString kOverwrite = QStringLiteral("Continuing will overwrite any currently displayed script\r\n"
                                          "in the Kestrune user-script editor....\r\n\r\nContinue?\r\n");
const QString kDone = QStringLiteral("The Wizard has created the user-script.\r\n\r\n"
                                     "You can now use this script to create a BATCH script.\r\n"
                                     "1)  Add your drawings to the queue and press CREATE.");

// Six lines joined by CR LF with no trailing break: separator, -PURGE, the answer, *, N,
// separator. For optLayers the answer LA becomes the third line.
QString purgeLines(const char* answer) {
    return QStringLiteral(";-------------\r\n-PURGE\r\n%1\r\n*\r\nN\r\n;-------------")
        .arg(QLatin1String(answer));
}

// name is the radio button's object name, caption its label, and answer the letters the script
// must carry for it.
struct OptionCase {
    const char* name;
    const char* caption;
    const char* answer;
};
void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

class PurgeOptionTest : public testing::TestWithParam<OptionCase> {};

TEST_P(PurgeOptionTest, CreateWithYesHandsBackTheSixLinesOfTheChosenOption) {
    FakeMessageBoxes boxes;
    frmPurgeWiz window(boxes);
    QStringList handedBack;
    QObject::connect(&window, &WizardWindow::userScriptCreated,
                     [&](const QString& script) { handedBack << script; });
    window.show();
    auto* option = control<QRadioButton>(&window, GetParam().name);
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->text(), QString::fromLatin1(GetParam().caption));
    option->click();
    boxes.queueAnswer(MsgAnswer::Yes);

    control<QPushButton>(&window, "cmdCreate")->click();

    // A one-element list, so a second emission from one Create would fail here.
    EXPECT_EQ(handedBack, QStringList{purgeLines(GetParam().answer)});
    EXPECT_FALSE(window.isVisible());
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(boxes.shown()[0].text, kOverwrite);
    // The question offers Yes and No with a Warning icon; the Done notice that follows offers only
    // Ok.
    EXPECT_EQ(boxes.shown()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes.shown()[0].icon, MsgIcon::Warning);
    EXPECT_EQ(boxes.shown()[1].title, QStringLiteral("Done"));
    EXPECT_EQ(boxes.shown()[1].text, kDone);
    EXPECT_EQ(boxes.shown()[1].buttons, MsgButtons::Ok);
}

INSTANTIATE_TEST_SUITE_P(NineOptions, PurgeOptionTest,
                         testing::Values(OptionCase{"optBlocks", "Purge Unused Blocks", "B"},
                                         OptionCase{"optDimstyles", "Purge Unused Dimstyles", "D"},
                                         OptionCase{"optLayers", "Purge Unused Layers", "LA"},
                                         OptionCase{"optLineTypes", "Purge Unused LineTypes", "LT"},
                                         OptionCase{"optPlotStyles", "Purge Unused PlotStyles", "P"},
                                         OptionCase{"optShapes", "Purge Unused Shapes", "SH"},
                                         OptionCase{"optTextStyles", "Purge Unused TextStyles", "ST"},
                                         OptionCase{"optMLineStyles", "Purge Unused MLineStyles", "M"},
                                         OptionCase{"optALL", "Purge All", "A"}));

TEST(frmPurgeWiz, OpensOnPurgeAllWithCreateAsTheDefaultButton) {
    FakeMessageBoxes boxes;
    frmPurgeWiz window(boxes);
    EXPECT_EQ(window.windowTitle(), QStringLiteral(" Purge Wizard"));
    EXPECT_TRUE(control<QRadioButton>(&window, "optALL")->isChecked());
    // Nine radio buttons, matching the nine instantiated options.
    EXPECT_EQ(window.findChildren<QRadioButton*>().size(), 9);
    auto* create = control<QPushButton>(&window, "cmdCreate");
    EXPECT_EQ(create->text(), QStringLiteral("&Create"));
    EXPECT_TRUE(create->isDefault());
    EXPECT_EQ(control<QPushButton>(&window, "cmdCancel")->text(), QStringLiteral("Cancel"));
    // The window offers neither a minimize nor a maximize button.
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST(frmPurgeWiz, AnyAnswerButYesHandsNothingBackAndStaysOpen) {
    // Each answer gets a fresh fake and window, so no count or option state carries into the next
    // pass.
    for (MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        FakeMessageBoxes boxes;
        frmPurgeWiz window(boxes);
        int handedBack = 0;
        QObject::connect(&window, &WizardWindow::userScriptCreated, [&] { ++handedBack; });
        window.show();
        control<QRadioButton>(&window, "optLayers")->click();
        boxes.queueAnswer(answer);
        control<QPushButton>(&window, "cmdCreate")->click();
        EXPECT_EQ(handedBack, 0);
        EXPECT_TRUE(window.isVisible());
        // Only the Warning box was shown; without Yes there is no Done notice.
        EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Warning")});
        // The option chosen before the declined Create is still selected.
        EXPECT_EQ(window.fields().type, PurgeType::Layers);
    }
}

/// "&Tools" > "&Purge" in a started program; the wizard is driven once it is on screen.
void openPurgeFromMenu(frmMain* w, std::function<void(QWidget*)> act) {
    // The callback is armed before trigger(), since the wizard is shown as a modal window during
    // it; the watch is kept in a local until trigger returns.
    auto watch = whenModalShown(std::move(act));
    w->findChild<QAction*>(QStringLiteral("mnuPurgeWiz"))->trigger();
}

TEST(frmPurgeWizFromProgram, CreateYesReplacesTheUserScriptAndARestartKeepsIt) {
    MainWindowHarness h;
    {
        // The inner scope ends this run's locals before the second start.
        frmMain* w = h.start();
        ASSERT_TRUE(w);
        auto* panel = part<ScriptPanel>(w);
        panel->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
        panel->setScriptName(QStringLiteral("audit.scr"));
        // Marked unchanged, so the changed mark seen later can only come from the wizard.
        panel->markUnchanged();
        h.boxes.queueAnswer(MsgAnswer::Yes);
        QString shown;
        openPurgeFromMenu(w, [&](QWidget* modal) {
            shown = modal->objectName();
            control<QPushButton>(modal, "cmdCreate")->click();
        });
        EXPECT_EQ(shown, QStringLiteral("frmPurgeWiz"));
        // The panel's text is replaced as a whole rather than appended to, while its name stays
        // audit.scr.
        EXPECT_EQ(panel->scriptText(), purgeLines("A"));
        EXPECT_TRUE(panel->isChanged());
        EXPECT_EQ(panel->scriptName(), QStringLiteral("audit.scr"));
        EXPECT_EQ(h.boxes.titles(), (QStringList{QStringLiteral("Warning"), QStringLiteral("Done")}));
        w->close();
        h.discard();
    }
    // After the first run is closed and discarded, a new start still shows the purge script.
    frmMain* again = h.start();
    ASSERT_TRUE(again);
    EXPECT_EQ(part<ScriptPanel>(again)->scriptText(), purgeLines("A"));
}

TEST(frmPurgeWizFromProgram, NoChangesNeitherScriptNorNameNorChangedMark) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    auto* panel = part<ScriptPanel>(w);
    panel->setScriptText(QStringLiteral("_AUDIT\r\n_Y"));
    panel->setScriptName(QStringLiteral("audit.scr"));
    panel->markUnchanged();
    h.boxes.queueAnswer(MsgAnswer::No);
    bool stillOpen = false;
    openPurgeFromMenu(w, [&](QWidget* modal) {
        control<QPushButton>(modal, "cmdCreate")->click();
        // Read between the two clicks: after No the wizard is still on screen, and Cancel then
        // closes it.
        stillOpen = modal->isVisible();
        control<QPushButton>(modal, "cmdCancel")->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(panel->scriptText(), QStringLiteral("_AUDIT\r\n_Y"));
    EXPECT_EQ(panel->scriptName(), QStringLiteral("audit.scr"));
    EXPECT_FALSE(panel->isChanged());
}

TEST(frmPurgeWizFromProgram, CancelKeepsTheOptionAndTheCloseBoxStartsAfresh) {
    MainWindowHarness h;
    frmMain* w = h.start();
    ASSERT_TRUE(w);
    openPurgeFromMenu(w, [](QWidget* modal) {
        control<QRadioButton>(modal, "optShapes")->click();
        control<QPushButton>(modal, "cmdCancel")->click();
    });
    bool keptShapes = false;
    // After Cancel, the next opening still has Shapes chosen.
    openPurgeFromMenu(w, [&](QWidget* modal) {
        keptShapes = control<QRadioButton>(modal, "optShapes")->isChecked();
        modal->close();
    });
    EXPECT_TRUE(keptShapes);
    // Flushes pending deferred deletes; after the close box, the next opening has optALL chosen
    // again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool fresh = false;
    openPurgeFromMenu(w, [&](QWidget* modal) {
        fresh = control<QRadioButton>(modal, "optALL")->isChecked();
        control<QPushButton>(modal, "cmdCancel")->click();
    });
    EXPECT_TRUE(fresh);
    // Nothing in this test reached the overwrite question, so the fake recorded no box.
    EXPECT_TRUE(h.boxes.shown().isEmpty());
}

} // namespace
