// Create & RUN end to end: the real starter starts the stand-in CAD program on the command
// line the launcher builds, and the stand-in records what it got.
#include "platform/QtProgramStarter.h"
#include "actions/CreateAndRunAction.h"
#include "support/RecordingFace.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "support/StandInRecord.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

TEST(FakeAcadLaunch, StandInGetsTheExecutableSwitchesSlashBAndTheScript) {
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // Blanks in both paths show that the quotes of the command line hold them together.
    const QString acadDir = temp.filePath(QStringLiteral("Auto CAD 2000"));
    const QString outDir = temp.filePath(QStringLiteral("Support Files"));
    const QString record = temp.filePath(QStringLiteral("record"));
    ASSERT_TRUE(QDir().mkpath(acadDir));
    ASSERT_TRUE(QDir().mkpath(outDir));
    const QString acad = acadDir + QStringLiteral("/acad");
    ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
    QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());

    Settings settings = Settings::defaults(HostDefaults{});
    settings.setText(Key::AutoCADEXE, acad);
    settings.setText(Key::Switches, QStringLiteral(R"x(/p "my profile.arg" ; touch PWNED $(touch PWNED2))x"));
    const QString script = outDir + QStringLiteral("/kestrune.scr");
    settings.setText(Key::OutputNorm, script);
    settings.setNumber(Key::VerifyFiles, 0);
    ActionInputs inputs{settings, {QStringLiteral("/dwg/a b.dwg")}, QStringLiteral("_AUDIT")};

    QtProgramStarter starter;
    test::FakeMessageBoxes boxes;
    const AppEnvironment env{temp.path(), QStringLiteral("ann"), PathStyle::Posix, {}};
    const FakeUserInfo user(QStringLiteral("ann"), QStringLiteral("CADPC"));
    const FixedClock clock(QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33)));
    RecordingFace face;
    ASSERT_EQ(createAndRun(inputs, {env, user, clock, boxes, starter}, face, PathStyle::Posix).status,
              ActionStatus::Done);
    // The program is started detached, so the test waits for the done marker before reading any
    // record.
    ASSERT_TRUE(waitForFile(record + QStringLiteral("/done")));
    const QByteArray scriptBytes = test::readBytes(script);
    ASSERT_TRUE(scriptBytes.contains("\r\n_OPEN \"/dwg/a b.dwg\"\r\n")) << scriptBytes.constData();
    ASSERT_TRUE(scriptBytes.contains("\r\n_AUDIT\r\n")) << scriptBytes.constData();

    EXPECT_EQ(test::readBytes(record + QStringLiteral("/args.txt")),
              QByteArray("/p\nmy profile.arg\n;\ntouch\nPWNED\n$(touch\nPWNED2)\n/b\n") +
                  script.toLocal8Bit() + '\n');
    EXPECT_EQ(test::readBytes(record + QStringLiteral("/script.scr")), scriptBytes);
    EXPECT_EQ(test::readBytes(record + QStringLiteral("/cwd.txt")), acadDir.toLocal8Bit());
    // No PWNED files appear, which shows that neither the ; nor the $( ) in the switches was run
    // as a command.
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED")));
    EXPECT_FALSE(QFileInfo::exists(acadDir + QStringLiteral("/PWNED2")));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Both an absolute path that does not exist and a bare name found nowhere come back as NotFound.
TEST(FakeAcadLaunch, RealStarterReportsAMissingProgram) {
    QtProgramStarter starter;
    EXPECT_EQ(starter.startDetached(QStringLiteral("/nonexistent/kestrune/acad"), {}, {}),
              StartResult::NotFound);
    EXPECT_EQ(starter.startDetached(QStringLiteral("kestrune-no-such-program-anywhere"), {}, {}),
              StartResult::NotFound);
}

// DesktopUrlFor keeps strings with a scheme as URLs and turns plain paths into file URLs. A single
// letter before a colon is taken as a drive, so c:x becomes a local file.
TEST(DesktopUrlFor, AddressesStayAddressesAndPathsBecomeFiles) {
    EXPECT_EQ(DesktopUrlFor(QStringLiteral("https://example.com/faq")),
              QUrl(QStringLiteral("https://example.com/faq")));
    EXPECT_EQ(DesktopUrlFor(QStringLiteral("mailto:a@example.com")).scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(DesktopUrlFor(QStringLiteral("/srv/dwg folder")),
              QUrl::fromLocalFile(QStringLiteral("/srv/dwg folder")));
    const QUrl drive = DesktopUrlFor(QStringLiteral("c:x"));
    EXPECT_TRUE(drive.isLocalFile()) << "one letter before the colon is a drive, not a scheme";
}

} // namespace
