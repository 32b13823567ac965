// `kestrune-cli run` and a click on "Create && &RUN Batch Script" in the main window, over the
// same settings, queue and script: the stand-in CAD program must record the same command line,
// working folder and script bytes from both.
#include "settings/AppServices.h"
#include "app/frmMain.h"
#include "settings/WorkingState.h"
#include "cli/CliSandbox.h"
#include "gui/FormBuilder.h"
#include "app/MainController.h"
#include "platform/QtProgramStarter.h"
#include "support/FakeClipboard.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/StandInRecord.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(RunWindowAndCli, TheCommandStartsTheCadProgramAsTheButtonClickDoes) {
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    // Blanks, quotes and shell words in the paths and switches: each must arrive whole and inert.
    const QString acadDir = cli.tempPath(QStringLiteral("Auto CAD"));
    const QString scriptPath = cli.tempPath(QStringLiteral("Support Files/kestrune.scr"));
    ASSERT_TRUE(QDir().mkpath(acadDir));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(scriptPath).path()));
    ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("DWG"))));
    const QString acad = acadDir + QStringLiteral("/acad");
    ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
    QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QStringList drawings = {cli.tempPath(QStringLiteral("DWG/A-101.dwg")),
                                  cli.tempPath(QStringLiteral("DWG/it's b 2.dwg"))};
    for (const QString& d : drawings)
        writeBytes(d, "AC1015");
    writeBytes(cli.files().queue, queueFileBytes(drawings));
    writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n; $FILENAME$ $USER$\r\n");
    const std::pair<const char*, QString> settings[] = {
        {"OutputNorm", scriptPath},
        {"AutoCADEXE", acad},
        {"Switches", QStringLiteral(R"x(/p "night shift" ; touch PWNED $(touch PWNED2))x")},
    };
    for (const auto& [key, value] : settings) {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Paths"),
                                  QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    // No tip window at start and no completion window after the click (both are modal), and no
    // text editor opened on the batch script: the command does none of these.
    for (const char* key : {"TipsShow", "ShowSCRComplete", "AutoLaunchEditor"}) {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("Startup"),
                                  QString::fromUtf8(key), QStringLiteral("0")});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }

    const QString fromCli = cli.tempPath(QStringLiteral("from-cli"));
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", fromCli.toLocal8Bit());
    const CliRun r = cli.run({QStringLiteral("run")});
    ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    ASSERT_TRUE(waitForFile(fromCli + QStringLiteral("/done")));
    const QByteArray cliScript = readBytes(fromCli + QStringLiteral("/script.scr"));
    const QDateTime created = headerTime(cliScript);
    ASSERT_TRUE(created.isValid()) << cliScript.left(200).constData();

    // The program as main() puts it together, over the same folder and store, its clock
    // stopped at the moment the command wrote its script.
    IniSettingsStore store = cli.store();
    FakeMessageBoxes boxes;
    FixedClock clock(created);
    SystemUserInfo user;
    QtProgramStarter starter;
    FakeClipboard clipboard;
    AppServices services{store, boxes, clock, cli.env(), user, starter, clipboard};
    MainController controller(services);
    ASSERT_TRUE(controller.start());
    frmMain* window = controller.mainWindow();
    window->setScriptLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    ASSERT_EQ(controller.queue().Count(), 2);

    const QString fromWindow = cli.tempPath(QStringLiteral("from-window"));
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", fromWindow.toLocal8Bit());
    control<QPushButton>(window, "cmdCreateAndRun")->click();
    ASSERT_TRUE(waitForFile(fromWindow + QStringLiteral("/done")));
    qunsetenv("KESTRUNE_FAKE_ACAD_RECORD");
    EXPECT_TRUE(boxes.shown().isEmpty()) << boxes.shown().first().text.toStdString();

    EXPECT_EQ(readBytes(fromCli + QStringLiteral("/args.txt")), readBytes(fromWindow + QStringLiteral("/args.txt")));
    EXPECT_EQ(readBytes(fromCli + QStringLiteral("/cwd.txt")), readBytes(fromWindow + QStringLiteral("/cwd.txt")));
    EXPECT_EQ(cliScript, readBytes(fromWindow + QStringLiteral("/script.scr")));
    // Spelled out, so that both cannot agree on something wrong.
    EXPECT_EQ(readBytes(fromWindow + QStringLiteral("/args.txt")),
              QByteArray("/p\nnight shift\n;\ntouch\nPWNED\n$(touch\nPWNED2)\n/b\n") + scriptPath.toUtf8() + '\n');
    EXPECT_TRUE(cliScript.contains("\r\n; A-101 " + user.userName().toUtf8() + "\r\n")) << cliScript.constData();
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED")));
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED2")));
}

} // namespace
