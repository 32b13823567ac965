// "&Run in Console..." in the window and `kestrune-cli run --console` over the same settings,
// queue and user script: both go through one action, so the window shows the syntax warnings
// that the command prints, in the same order, before anything runs.
#include "app/frmMain.h"
#include "app/MainController.h"
#include "gui/FormBuilder.h"
#include "cli/CliSandbox.h"
#include "platform/QtProgramStarter.h"
#include "script/ConsoleRun.h"
#include "script/widgets/frmRunMonitor.h"
#include "settings/AppServices.h"
#include "settings/WorkingState.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QRegularExpression>
#include <QAction>
#include <QDir>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

using namespace kestrune;
using namespace kestrune::test;

namespace {

/// A box as the command line prints it: "title: text", line ends made plain.
QString printed(const MessageBoxRequest& box) {
    QString text = box.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    while (text.endsWith(u'\n'))
        text.chop(1);
    return box.title + QStringLiteral(": ") + text;
}

TEST(ConsoleWarningsWindowAndCli, TheWindowShowsTheWarningsTheCommandPrints) {
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("DWG"))));
    const QStringList drawings = {cli.tempPath(QStringLiteral("DWG/a.dwg")), cli.tempPath(QStringLiteral("DWG/b.dwg"))};
    for (const QString& d : drawings)
        writeBytes(d, "AC1015");
    writeBytes(cli.files().queue, queueFileBytes(drawings));
    // A double blank, a line ending in a blank and a blank line: three warnings and the hint.
    writeBytes(cli.files().script, "ZOOM  E\r\n_AUDIT \r\n\r\n_Y\r\n");
    for (const auto& [section, key, value] :
         {std::tuple{"Console", "ConsoleEXE", fakeAcadProgram()},
          std::tuple{"Startup", "TipsShow", QStringLiteral("0")}}) {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QString::fromUtf8(section),
                                  QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    const CliRun r = cli.run({QStringLiteral("run"), QStringLiteral("--console"), QStringLiteral("--print-commands")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    // The last line names the run folder; the lines before it are the boxes.
    QString cliText = QString::fromUtf8(r.err);
    const qsizetype last = cliText.lastIndexOf(QStringLiteral("kestrune-cli run: the scripts are in "));
    ASSERT_GT(last, 0) << r.err.constData();
    cliText.truncate(cliText.lastIndexOf(u'\n', last) + 1); // with the date before it
    // Every line of run on standard error starts with its date and time; the rest is the box.
    static const QRegularExpression dated(QStringLiteral("(?m)^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\S* "));
    const qsizetype lines = cliText.count(u'\n');
    EXPECT_EQ(cliText.count(dated), lines) << cliText.toStdString();
    cliText.remove(dated);

    IniSettingsStore store = cli.store();
    FakeMessageBoxes boxes;
    FixedClock clock(QDateTime::currentDateTime());
    FakeUserInfo user(QStringLiteral("drafter"), QStringLiteral("CADPC"));
    FakeProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    MainController controller(services);
    ASSERT_TRUE(controller.start());
    boxes.clear();
    // The warnings come before the run starts: none of its programs may be started by then.
    boxes.onShow = [&](const MessageBoxRequest&) { EXPECT_TRUE(starter.watchedStarts().isEmpty()); };
    controller.mainWindow()->findChild<QAction*>(QStringLiteral("mnuRunInConsole"))->trigger();
    EXPECT_TRUE(boxes.shown().isEmpty()) << "opening the monitor warns of nothing: nothing runs yet";
    control<QPushButton>(controller.runMonitor(), "cmdStartRun")->click();

    // The warnings, then the window's own question how many drawings to run.
    QString windowText;
    ASSERT_EQ(boxes.shown().size(), 5);
    for (const MessageBoxRequest& box : boxes.shown().mid(0, 4))
        windowText += printed(box) + u'\n';
    // The same boxes; only the closing hint names the command's setting instead of the window's
    // menu.
    const QString hint = QStringLiteral("Kestrune: \n");
    ASSERT_GT(windowText.lastIndexOf(hint), 0);
    EXPECT_EQ(windowText.left(windowText.lastIndexOf(hint)), cliText.left(cliText.lastIndexOf(hint)));
    EXPECT_TRUE(windowText.mid(windowText.lastIndexOf(hint)).contains(QStringLiteral("'Tools -> Options'")));
    EXPECT_TRUE(cliText.mid(cliText.lastIndexOf(hint))
                    .contains(QStringLiteral("'kestrune-cli settings set Startup WarnBlankLine 0'")));
    EXPECT_EQ(boxes.shown().last().buttons, MsgButtons::YesNo);

    // And the run went on: the warnings never stop it.
    ConsoleRun* run = controller.runMonitor()->run();
    ASSERT_NE(run, nullptr);
    if (run->isRunning()) {
        QEventLoop loop;
        QObject::connect(run, &ConsoleRun::finished, &loop, &QEventLoop::quit);
        QTimer::singleShot(60000, &loop, [&loop] { loop.exit(1); });
        EXPECT_EQ(loop.exec(), 0);
    }
    EXPECT_EQ(starter.watchedStarts().size(), 2);
}

} // namespace
