/*
 * Tests createUserScript, which runs a wizard's Create step. If the WizardOutput has a problem, it
 * shows that problem and returns Refused. Otherwise it asks the overwrite warning question. On Yes
 * it calls the window steps in the order afterYes, handBack with the script, then hide, shows the
 * Done box and returns Created. Any other answer returns Declined and leaves the window untouched.
 */
#include "wizards/WizardCreate.h"

#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "wizards/PurgeWizard.h"
#include "wizards/ReportLimitsWizard.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Records the window's side of Create in the order it happens.
struct Recorder {
    QStringList events;
    // Starts as "OLD" so a test can tell whether handBack replaced it.
    QString script = QStringLiteral("OLD");

    // The three lambdas capture this, so the Recorder must outlive the steps it returns.
    WizardCreateSteps steps() {
        return {[this] { events.append(QStringLiteral("afterYes")); },
                [this](const QString& s) {
                    events.append(QStringLiteral("handBack"));
                    script = s;
                },
                [this] { events.append(QStringLiteral("hide")); }};
    }
};

TEST(WizardCreateTest, YesHandsTheScriptBackThenHidesAndSaysDone) {
    FakeMessageBoxes boxes;
    boxes.queueAnswer(MsgAnswer::Yes);
    Recorder window;
    // Uses a default purge script with no problem, so the only box before the steps is the
    // question.
    EXPECT_EQ(createUserScript(boxes, {PurgeScript({}), {}}, window.steps()), WizardCreateOutcome::Created);
    EXPECT_EQ(window.events,
              (QStringList{QStringLiteral("afterYes"), QStringLiteral("handBack"), QStringLiteral("hide")}));
    EXPECT_EQ(window.script, QStringLiteral(";-------------\r\n-PURGE\r\nA\r\n*\r\nN\r\n;-------------"));
    EXPECT_EQ(boxes.titles(), (QStringList{QStringLiteral("Warning"), QStringLiteral("Done")}));
}

TEST(WizardCreateTest, AnythingButYesChangesNothing) {
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Cancel}) {
        FakeMessageBoxes boxes;
        boxes.queueAnswer(answer);
        Recorder window;
        EXPECT_EQ(createUserScript(boxes, {PurgeScript({}), {}}, window.steps()),
                  WizardCreateOutcome::Declined);
        EXPECT_TRUE(window.events.isEmpty());
        EXPECT_EQ(window.script, QStringLiteral("OLD"));
        EXPECT_EQ(boxes.titles(), QStringList{QStringLiteral("Warning")});
    }
}

// The problem is reported before any question is asked, so only that one box is shown, with the
// application title. No answer is queued, because none is read.
TEST(WizardCreateTest, UnwritableFieldIsReportedBeforeTheQuestion) {
    FakeMessageBoxes boxes;
    Recorder window;
    const WizardOutput output = ReportLimitsScript({QStringLiteral("a\nb")}, QStringLiteral("/k"));
    EXPECT_EQ(createUserScript(boxes, output, window.steps()), WizardCreateOutcome::Refused);
    EXPECT_TRUE(window.events.isEmpty());
    EXPECT_EQ(window.script, QStringLiteral("OLD"));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().text, output.problem);
    EXPECT_EQ(boxes.shown().first().title, kAppTitle);
}

} // namespace
