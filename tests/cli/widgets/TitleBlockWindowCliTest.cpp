/*
 * Checks that the title-block wizard window and the `wizard titleblock` command produce the same
 * script from one stored template. A template is written into the sandbox's data directory. The
 * window is then driven to pick it and create its script, which is caught from the
 * userScriptCreated signal. After that the command runs with --print against the same data. The
 * window lives in its own scope, so it is destroyed before the command runs.
 */
#include "settings/AppServices.h"
#include "settings/Settings.h"
#include "cli/CliSandbox.h"
#include "gui/FormBuilder.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "wizards/widgets/frmTBWiz.h"

#include <gtest/gtest.h>
#include <QComboBox>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(TitleBlockWindowAndCli, TemplateGivesTheSameBytesFromTheWindowAndFromTheCommand) {
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE A1");
    set.names[0] = QStringLiteral("DATE");
    set.values[0] = QStringLiteral("$DATE$");
    set.names[17] = QStringLiteral("DRAWN BY");
    set.names[39] = QStringLiteral("LAST");
    // Leading and trailing spaces must survive both paths unchanged.
    set.values[39] = QStringLiteral(" spaced value ");
    // A value in a slot that has no name, unlike slots 0 and 39.
    set.values[22] = QStringLiteral("$TAG3$");
    writeBytes(cli.env().dataDir() + QStringLiteral("Lot 7.TBW"), set.templateBytes());

    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    FixedClock clock(QDateTime(QDate(2002, 3, 15), QTime(10, 0, 0)));
    FakeUserInfo user(QStringLiteral("drafter"), QStringLiteral("CADPC"));
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    Settings settings = Settings::defaults(HostDefaults{});
    QString fromWindow;
    {
        frmTBWiz window(services, settings);
        QObject::connect(&window, &WizardWindow::userScriptCreated,
                         [&](const QString& s) { fromWindow = s; });
        window.show();
        auto* selector = control<QComboBox>(&window, "cmbTBWSelector");
        const int row = selector->findText(QStringLiteral("LOT 7"));
        ASSERT_GE(row, 0);
        selector->setCurrentIndex(row);
        // setCurrentIndex alone does not emit activated, which the window reacts to, so the test
        // emits it as a user pick would.
        emit selector->activated(row);
        // Queued before the click so that a Yes answer is ready when Command1 asks.
        boxes.queueAnswer(MsgAnswer::Yes);
        control<QPushButton>(&window, "Command1")->click();
    }
    ASSERT_FALSE(fromWindow.isEmpty());
    const CliRun r =
        cli.run({QStringLiteral("wizard"), QStringLiteral("titleblock"), QStringLiteral("--template"),
                 QStringLiteral("LOT 7"), QStringLiteral("--print")});
    EXPECT_EQ(r.exitCode, 0) << r.err.constData();
    // --print ends the script with one CR LF, as `script show` prints a stored one.
    EXPECT_EQ(r.out, fromWindow.toUtf8() + "\r\n");
}

} // namespace
