#include "platform/IniSettingsStore.h"

#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

class IniStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QStringList notices;
    IniSettingsStore open(const QString& app = IniSettingsStore::kApplication) {
        return IniSettingsStore(dir.path(), app, [this](const QString& m) { notices << m; });
    }
    QString file() const { return dir.filePath(QStringLiteral("KestrunePowerTool.ini")); }
};

TEST_F(IniStoreTest, AbsentKeyGivesTheDefault) {
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_FALSE(store.contains(QStringLiteral("Startup"), QStringLiteral("Counter")));
    EXPECT_FALSE(QFile::exists(file())); // reading creates nothing
}

TEST_F(IniStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    const QStringList values = {QStringLiteral("SDI 1\r\nZOOM E\r\n"),
                                QStringLiteral("  blanks at both ends  "),
                                QStringLiteral("GADGETS && CO."),
                                QStringLiteral("a=b;c#d"),
                                QStringLiteral("\"quoted\" 'single'"),
                                QStringLiteral("C:\\Program Files\\ACAD\\acad.exe"),
                                QStringLiteral("\\r is not a CR"),
                                QStringLiteral("Größe – 図面"),
                                QStringLiteral("lone\rcr and lone\nlf"),
                                QString(),
                                QStringLiteral("\\"),
                                QStringLiteral("[not a section]"),
                                QStringLiteral("\ttab")};
    {
        auto store = open();
        for (int i = 0; i < values.size(); ++i)
            ASSERT_TRUE(store.write(QStringLiteral("Startup"), QStringLiteral("K%1").arg(i), values[i]));
    }
    auto reopened = open();
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(reopened.read(QStringLiteral("Startup"), QStringLiteral("K%1").arg(i),
                                QStringLiteral("<absent>")),
                  values[i])
            << i;
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(IniStoreTest, NamesMatchWithoutRegardToCase) {
    {
        auto store = open(QStringLiteral("KestrunePowerTool"));
        store.write(QStringLiteral("startup"), QStringLiteral("noqsave"), QStringLiteral("1"));
        store.write(QStringLiteral("STARTUP"), QStringLiteral("NoQSAVE"), QStringLiteral("0"));
    }
    auto other = open(QStringLiteral("kestrunepowertool"));
    EXPECT_EQ(other.filePath(), file());
    EXPECT_EQ(other.read(QStringLiteral("Startup"), QStringLiteral("NOQSAVE"), QStringLiteral("x")),
              QStringLiteral("0"));
    EXPECT_EQ(readBytes(file()).count("oqsave="), 1); // one key, not two
}

TEST_F(IniStoreTest, KeysAndSectionsWithAwkwardNamesRoundTrip) {
    {
        auto store = open();
        store.write(QStringLiteral("Paths"), QStringLiteral("Application Path"), QStringLiteral("/opt/k/"));
        store.write(QStringLiteral("Odd]Section"), QStringLiteral(" a=b "), QStringLiteral("v"));
        store.write(QStringLiteral("Odd]Section"), QStringLiteral(";comment-like"), QStringLiteral("w"));
    }
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("paths"), QStringLiteral("application path"), {}),
              QStringLiteral("/opt/k/"));
    EXPECT_EQ(store.read(QStringLiteral("Odd]Section"), QStringLiteral(" a=b "), {}), QStringLiteral("v"));
    EXPECT_EQ(store.read(QStringLiteral("Odd]Section"), QStringLiteral(";comment-like"), {}),
              QStringLiteral("w"));
}

TEST_F(IniStoreTest, DeleteSectionRemovesOnlyThatSection) {
    auto store = open();
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("5"));
    store.write(QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("X"));
    ASSERT_TRUE(store.deleteSection(QStringLiteral("STARTUP")));
    auto reopened = open();
    EXPECT_FALSE(reopened.contains(QStringLiteral("Startup"), QStringLiteral("Counter")));
    EXPECT_EQ(reopened.read(QStringLiteral("UserTags"), QStringLiteral("TAG1"), {}), QStringLiteral("X"));
}

TEST_F(IniStoreTest, SeesChangesMadeByAnotherProcess) {
    auto first = open();
    auto second = open();
    first.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1"));
    EXPECT_EQ(second.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("1"));
    second.write(QStringLiteral("Startup"), QStringLiteral("TrialRun"), QStringLiteral("1"));
    first.write(QStringLiteral("Startup"), QStringLiteral("NoQSAVE"), QStringLiteral("1"));
    auto third = open();
    EXPECT_EQ(third.read(QStringLiteral("Startup"), QStringLiteral("TrialRun"), {}), QStringLiteral("1"));
    EXPECT_EQ(third.read(QStringLiteral("Startup"), QStringLiteral("NoQSAVE"), {}), QStringLiteral("1"));
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoreTest : public IniStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedStoreTest, IsKeptAsideAndTheStoreStartsEmptyTellingTheUserOnce) {
    writeBytes(file(), GetParam().bytes);
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Top"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    ASSERT_EQ(notices.size(), 1);
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("KestrunePowerTool.ini.unreadable-*")});
    ASSERT_EQ(aside.size(), 1);
    EXPECT_EQ(readBytes(dir.filePath(aside.first())), GetParam().bytes);
    EXPECT_TRUE(notices.first().contains(aside.first()));
    // The next write starts a new file instead of failing or merging with the damaged one.
    ASSERT_TRUE(store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1")));
    EXPECT_EQ(open().read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("1"));
    EXPECT_EQ(notices.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(DamagedCase{"truncated in the middle of a line", "[Startup]\nCounter=12\nInitia"},
                      DamagedCase{"truncated in a section header", "[Startup]\nCounter=12\n[Pat\n"},
                      DamagedCase{"key before any section", "Counter=12\n"},
                      DamagedCase{"line without equals sign", "[Startup]\nCounter\n"},
                      DamagedCase{"broken escape", "[Startup]\nInitialize=SDI\\q\n"},
                      DamagedCase{"not utf-8", "[Startup]\nTAG1=\xff\xfe\n"}));

TEST_F(IniStoreTest, HandEditedFileWithBlanksCommentsAndCrLfIsRead) {
    writeBytes(file(),
               "; my notes\r\n[ Startup ]\r\nCounter = 12\r\n# other\r\n\r\n[Paths]\r\nSource=/home/x\r\n");
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral(" 12"));
    EXPECT_EQ(store.read(QStringLiteral("Paths"), QStringLiteral("Source"), {}), QStringLiteral("/home/x"));
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(IniStoreTest, UnwritableFolderFailsTheWriteAndKeepsTheFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write into any folder";
    {
        auto store = open();
        store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1"));
    }
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    auto store = open();
    EXPECT_FALSE(store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("2")));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("1"));
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(IniStoreTest, ConfigFolderThatIsAFileFailsTheWriteWithoutACrash) {
    writeBytes(dir.filePath(QStringLiteral("notadir")), "x");
    IniSettingsStore store(dir.filePath(QStringLiteral("notadir")), IniSettingsStore::kApplication);
    EXPECT_FALSE(store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("2")));
    EXPECT_FALSE(store.lastError().isEmpty());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("notadir"))), QByteArray("x"));
}

TEST(IniStoreConfigDir, FollowsXdgConfigHome) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/xdg-test-config");
    EXPECT_EQ(IniSettingsStore::defaultConfigDir(), QStringLiteral("/tmp/xdg-test-config"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(IniSettingsStore::defaultConfigDir(), QDir::homePath() + QStringLiteral("/.config"));
    if (!old.isNull())
        qputenv("XDG_CONFIG_HOME", old);
}

} // namespace
