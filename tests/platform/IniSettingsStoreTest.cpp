/*
 * Checks IniSettingsStore against a real file in a temporary folder. Reads give the caller's
 * default without creating the file, and values round-trip exactly through a plain or quoted form.
 * Section, key and application names match whatever their case. Separate store objects see each
 * other's writes, because every write starts from the file as it is then. A damaged file is set
 * aside with one notice and the store starts empty, while the earlier escaped form is still read.
 * An unwritable folder, a folder that is a file, and a FIFO are each refused with a reason.
 */
#include "platform/IniSettingsStore.h"

#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/UnprivilegedRun.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>

using namespace kestrune;
using kestrune::test::readBytes;
using kestrune::test::runUnprivileged;
using kestrune::test::UnprivilegedRun;
using kestrune::test::writeBytes;

namespace {

// Each test gets its own folder. open() makes a new store object on it each time, so several
// objects over one file stand for separate processes, and every notice a store gives is collected
// in notices.
class IniStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir dir;
    QStringList notices;
    IniSettingsStore open(const QString& app = IniSettingsStore::kApplication) {
        return IniSettingsStore(dir.path(), app, [this](const QString& m) { notices << m; });
    }
    // The file the store is expected to use for the default application name.
    QString file() const { return dir.filePath(QStringLiteral("KestrunePowerTool.ini")); }
};

// A missing key gives the caller's default and counts as absent.
TEST_F(IniStoreTest, AbsentKeyGivesTheDefault) {
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("0")),
              QStringLiteral("0"));
    EXPECT_FALSE(store.contains(QStringLiteral("Startup"), QStringLiteral("Counter")));
    EXPECT_FALSE(QFile::exists(file())); // reading creates nothing
}

TEST_F(IniStoreTest, ValuesRoundTripExactlyThroughTheFile) {
    // Values that need care in a file: line ends, a lone CR or LF, edge blanks, a tab,
    // backslashes, quotes, an empty value, non-ASCII text and text that looks like a section
    // header.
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
        // The writing store ends with its block, so the reads below come from a new object reading
        // the file.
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

// Section and key names match whatever their case: the second write, in other cases, replaces the
// first. A store opened under a lower-case application name uses the same file.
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

// Names holding blanks, '=' or ']', or starting with ';', must not be taken for syntax when read
// back. The paths section is read back in lower case.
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
    // Removed by a name written in another case.
    ASSERT_TRUE(store.deleteSection(QStringLiteral("STARTUP")));
    auto reopened = open();
    EXPECT_FALSE(reopened.contains(QStringLiteral("Startup"), QStringLiteral("Counter")));
    EXPECT_EQ(reopened.read(QStringLiteral("UserTags"), QStringLiteral("TAG1"), {}), QStringLiteral("X"));
}

TEST_F(IniStoreTest, SeesChangesMadeByAnotherProcess) {
    auto first = open();
    auto second = open();
    first.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1"));
    // second reads first's write without being reopened.
    EXPECT_EQ(second.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("1"));
    second.write(QStringLiteral("Startup"), QStringLiteral("TrialRun"), QStringLiteral("1"));
    // first writes again after second wrote TrialRun, and third still sees TrialRun; a write
    // starts from the file as it is then, not from what the store read earlier.
    first.write(QStringLiteral("Startup"), QStringLiteral("NoQSAVE"), QStringLiteral("1"));
    auto third = open();
    EXPECT_EQ(third.read(QStringLiteral("Startup"), QStringLiteral("TrialRun"), {}), QStringLiteral("1"));
    EXPECT_EQ(third.read(QStringLiteral("Startup"), QStringLiteral("NoQSAVE"), {}), QStringLiteral("1"));
}

// One damaged file's description and its exact bytes.
struct DamagedCase {
    const char* name;
    QByteArray bytes;
};
void PrintTo(const DamagedCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedStoreTest : public IniStoreTest, public ::testing::WithParamInterface<DamagedCase> {};

// Two reads give one notice only. The damaged bytes are moved aside unchanged under a name holding
// ".unreadable-", which the notice names, and the store goes on as empty.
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

// Damage comes from what the lines hold, not from a missing last line end, which the next test but
// one accepts: "Initia" has no '=' and "[Pat" never closes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStoreTest,
    ::testing::Values(DamagedCase{"truncated in the middle of a line", "[Startup]\nCounter=12\nInitia"},
                      DamagedCase{"truncated in a section header", "[Startup]\nCounter=12\n[Pat\n"},
                      DamagedCase{"key before any section", "Counter=12\n"},
                      DamagedCase{"line without equals sign", "[Startup]\nCounter\n"},
                      DamagedCase{"key of blanks only", "[Startup]\n  =SDI\n"},
                      DamagedCase{"quoted key never closed", "[Startup]\n\"Initialize=SDI\n"},
                      DamagedCase{"not utf-8", "[Startup]\nTAG1=\xff\xfe\n"}));

TEST_F(IniStoreTest, HandEditedFileWithBlanksCommentsAndCrLfIsRead) {
    writeBytes(file(),
               "; my notes\r\n[ Startup ]\r\nCounter = 12\r\n# other\r\n\r\n[Paths]\r\nSource=/home/x\r\n");
    auto store = open();
    // Blanks around section and key names are dropped, but the value runs from '=' as typed, so
    // "Counter = 12" reads " 12". Lines starting with ';' or '#' and blank lines are skipped.
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral(" 12"));
    EXPECT_EQ(store.read(QStringLiteral("Paths"), QStringLiteral("Source"), {}), QStringLiteral("/home/x"));
    EXPECT_TRUE(notices.isEmpty());
}

// An editor may leave the last line without its line end; that line is read like the others.
TEST_F(IniStoreTest, ALastLineWithoutItsLineEndIsRead) {
    // The last case ends on a section header with no line end and no Counter, so the default is
    // expected there.
    for (const QByteArray& bytes : {QByteArray("[Startup]\nCounter=12"), QByteArray("[Startup]\r\nCounter=12\r"),
                                    QByteArray("[Startup]\nInitialize=SDI\n[UserTags]")}) {
        SCOPED_TRACE(bytes.constData());
        notices.clear();
        writeBytes(file(), bytes);
        auto store = open();
        EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("dflt")),
                  bytes.contains("Counter") ? QStringLiteral("12") : QStringLiteral("dflt"));
        EXPECT_TRUE(notices.isEmpty()) << notices.join(u' ').toStdString();
        EXPECT_EQ(readBytes(file()), bytes) << "reading leaves the file as it is";
        // A write after such a read still works and sets nothing aside.
        ASSERT_TRUE(store.write(QStringLiteral("Startup"), QStringLiteral("Top"), QStringLiteral("5")));
        EXPECT_EQ(open().read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("dflt")),
                  bytes.contains("Counter") ? QStringLiteral("12") : QStringLiteral("dflt"));
        EXPECT_TRUE(QDir(dir.path()).entryList({QStringLiteral("*.unreadable-*")}).isEmpty());
    }
}

TEST_F(IniStoreTest, UnwritableFolderFailsTheWriteAndKeepsTheFile) {
    {
        auto store = open();
        store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1"));
    }
    const QByteArray before = readBytes(file());
    // The folder is made read and search only, and the store runs as an unprivileged user, since
    // root would write past the bits.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    const UnprivilegedRun run = runUnprivileged({dir.path()}, [&] {
        auto store = open();
        const bool written =
            store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("2"));
        // The three outcomes are folded into one string, so one comparison shows them all.
        return QByteArray(written ? "written" : "refused") +
               (store.lastError().isEmpty() ? " without a reason" : " with a reason") + ", reads " +
               store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}).toUtf8();
    });
    // Write permission is given back before any ASSERT can end the test, so the temporary folder
    // can still be removed.
    QFile::setPermissions(dir.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    ASSERT_TRUE(run.ran) << run.said.toStdString();
    EXPECT_EQ(run.saw(), QStringLiteral("refused with a reason, reads 1"));
    // The old file is left byte for byte.
    EXPECT_EQ(readBytes(file()), before);
}

TEST_F(IniStoreTest, ConfigFolderThatIsAFileFailsTheWriteWithoutACrash) {
    writeBytes(dir.filePath(QStringLiteral("notadir")), "x");
    // Made without a notice callback, with a regular file where the config folder should be.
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
    // An unset variable stays unset: qgetenv gives a null array for it, so only a value that was
    // there is put back.
    if (!old.isNull())
        qputenv("XDG_CONFIG_HOME", old);
}

} // namespace

namespace {

struct TypedCase {
    const char* key;
    QString value; ///< what the line holds after "key=" and what must be read
};

class HandEditedValueTest : public IniStoreTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(HandEditedValueTest, IsReadAsTyped) {
    const TypedCase& c = GetParam();
    // The value goes into the file raw after "key=", with CR LF line ends and a comment first, as
    // a hand edit would leave it.
    writeBytes(file(),
               "; edited by hand\r\n[Paths]\r\n" + QByteArray(c.key) + '=' + c.value.toUtf8() + "\r\n");
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Paths"), QString::fromUtf8(c.key), QStringLiteral("<absent>")),
              c.value);
    EXPECT_TRUE(notices.isEmpty()) << notices.join(u'\n').toStdString();
}

// Each value, with its backslashes, escape-like pairs, inner quotes or leading blank, must be read
// exactly as typed.
INSTANTIATE_TEST_SUITE_P(WindowsPaths, HandEditedValueTest,
                         ::testing::Values(TypedCase{"OutputAlt",
                                                     QStringLiteral("N:\\SCRIPTS\\kestrune.scr")},
                                           TypedCase{"Source", QStringLiteral("C:\\temp\\new")},
                                           TypedCase{"Share", QStringLiteral("\\\\server\\share\\x")},
                                           TypedCase{"Trailing", QStringLiteral("C:\\")},
                                           TypedCase{"Escapes", QStringLiteral("SDI\\q \\r\\n \\x41 \\\"")},
                                           TypedCase{"Quote", QStringLiteral("a \"quoted\" word")},
                                           TypedCase{"Blanks", QStringLiteral(" 12")}));

TEST_F(IniStoreTest, AWriteKeepsHandEditedValuesOfOtherKeys) {
    writeBytes(file(), "[Paths]\nOutputAlt=N:\\SCRIPTS\\kestrune.scr\nSource=C:\\temp\\new\n");
    // A write to another section rewrites the file, yet the unquoted Windows paths keep their
    // single backslashes.
    ASSERT_TRUE(open().write(QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("x")));
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Paths"), QStringLiteral("OutputAlt"), {}),
              QStringLiteral("N:\\SCRIPTS\\kestrune.scr"));
    EXPECT_EQ(store.read(QStringLiteral("Paths"), QStringLiteral("Source"), {}),
              QStringLiteral("C:\\temp\\new"));
    // Plain values are written as they are, for the next person who edits the file.
    EXPECT_TRUE(readBytes(file()).contains("\nSource=C:\\temp\\new\n"));
}

// Only values that need it are quoted: line ends, a blank or tab at an edge, and a leading quote.
// Inside quotes, backslash, quote, CR and LF are escaped, while a tab stays raw. "say \"hi\""
// stays plain, since its quotes are inside. The value "a\b", quotes included, becomes "\"a\\b\""
// between the outer quotes. A section holding ']' and a key with edge blanks and '=' are quoted
// too.
TEST_F(IniStoreTest, WritesPlainValuesAsTheyAreAndQuotesOnlyThoseThatNeedIt) {
    const QList<IniSettingsStore::Group> groups = {
        {QStringLiteral("Startup"),
         {{QStringLiteral("Plain"), QStringLiteral("C:\\temp\\new")},
          {QStringLiteral("Lines"), QStringLiteral("SDI 1\r\nZOOM E")},
          {QStringLiteral("Edges"), QStringLiteral(" x\t")},
          {QStringLiteral("Quote"), QStringLiteral("\"a\\b\"")},
          {QStringLiteral("Inner"), QStringLiteral("say \"hi\"")},
          {QStringLiteral("Empty"), QString()}}},
        {QStringLiteral("Odd]Section"), {{QStringLiteral(" a=b "), QStringLiteral("v")}}},
    };
    const QByteArray expected =
        "; Kestrune settings. A value runs from '=' to the end of the line, as typed.\n"
        "; A value in double quotes keeps its blanks and line ends; inside the quotes\n"
        "; \\\\, \\\", \\r and \\n stand for a backslash, a double quote, CR and LF.\n"
        "\n[Startup]\n"
        "Plain=C:\\temp\\new\n"
        "Lines=\"SDI 1\\r\\nZOOM E\"\n"
        "Edges=\" x\t\"\n"
        "Quote=\"\\\"a\\\\b\\\"\"\n"
        "Inner=say \"hi\"\n"
        "Empty=\n"
        "\n[\"Odd]Section\"]\n"
        "\" a=b \"=v\n";
    EXPECT_EQ(IniSettingsStore::serialize(groups), expected);
    // Parsing the serialized bytes gives back the same groups, keys and values, in the same order.
    const auto back = IniSettingsStore::parse(expected);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->size(), 2);
    for (qsizetype g = 0; g < groups.size(); ++g) {
        EXPECT_EQ(back->at(g).name, groups[g].name);
        ASSERT_EQ(back->at(g).entries.size(), groups[g].entries.size());
        for (qsizetype e = 0; e < groups[g].entries.size(); ++e) {
            EXPECT_EQ(back->at(g).entries[e].key, groups[g].entries[e].key);
            EXPECT_EQ(back->at(g).entries[e].value, groups[g].entries[e].value) << e;
        }
    }
}

// Bytes as the earlier form of the store wrote them: every backslash, CR and LF escaped,
// awkward names as \xNN.
TEST_F(IniStoreTest, FilesOfTheEarlierEscapedFormReadAsBefore) {
    // Names written with \xNN escapes read back as the plain names in the table below, and the
    // unquoted value of Blanks keeps its edge blanks.
    writeBytes(file(), "; Kestrune settings. Values run from '=' to the end of the line;\n"
                       "; \\\\, \\r and \\n stand for a backslash, CR and LF.\n"
                       "\n[Startup]\n"
                       "Initialize=SDI 1\\r\\nZOOM E\\r\\n\n"
                       "Blanks=  both ends  \n"
                       "Lone=lone\\rcr and lone\\nlf\n"
                       "\n[Paths]\n"
                       "AutoCADEXE=C:\\\\Program Files\\\\ACAD\\\\acad.exe\n"
                       "NotCr=\\\\r is not a CR\n"
                       "Application Path=/opt/k/\n"
                       "\n[Odd\\x5dSection]\n"
                       "\\x20a\\x3db\\x20=v\n"
                       "\\x3bcomment-like=w\n");
    auto store = open();
    const struct {
        const char* section;
        const char* key;
        QString value;
    } expected[] = {
        {"Startup", "Initialize", QStringLiteral("SDI 1\r\nZOOM E\r\n")},
        {"Startup", "Blanks", QStringLiteral("  both ends  ")},
        {"Startup", "Lone", QStringLiteral("lone\rcr and lone\nlf")},
        {"Paths", "AutoCADEXE", QStringLiteral("C:\\Program Files\\ACAD\\acad.exe")},
        {"Paths", "NotCr", QStringLiteral("\\r is not a CR")},
        {"Paths", "Application Path", QStringLiteral("/opt/k/")},
        {"Odd]Section", " a=b ", QStringLiteral("v")},
        {"Odd]Section", ";comment-like", QStringLiteral("w")},
    };
    for (const auto& e : expected)
        EXPECT_EQ(
            store.read(QString::fromUtf8(e.section), QString::fromUtf8(e.key), QStringLiteral("<absent>")),
            e.value)
            << e.key;
    EXPECT_TRUE(notices.isEmpty());
    // The next write turns it into the current form with the same values.
    ASSERT_TRUE(store.write(QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("x")));
    // The old header is gone from the rewritten file.
    EXPECT_FALSE(readBytes(file()).startsWith("; Kestrune settings. Values run"));
    auto reopened = open();
    for (const auto& e : expected)
        EXPECT_EQ(reopened.read(QString::fromUtf8(e.section), QString::fromUtf8(e.key), {}), e.value)
            << e.key;
}

TEST_F(IniStoreTest, WriteManyStoresEveryValueInOneReplaceOfTheFile) {
    ASSERT_TRUE(open().write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1")));
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(file()).constData(), &before), 0);
    auto store = open();
    // The last two entries name the same key in other cases, so the later value "b" wins and the
    // file holds one TAG1 line.
    ASSERT_TRUE(store.writeMany({{QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("2")},
                                 {QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("a")},
                                 {QStringLiteral("userTAGS"), QStringLiteral("tag1"), QStringLiteral("b")}}));
    auto reopened = open();
    EXPECT_EQ(reopened.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("2"));
    EXPECT_EQ(reopened.read(QStringLiteral("UserTags"), QStringLiteral("TAG1"), {}), QStringLiteral("b"));
    EXPECT_EQ(readBytes(file()).count("TAG1="), 1);
    // deleteSections removes several sections at once, each named in any case.
    ASSERT_TRUE(store.deleteSections({QStringLiteral("startup"), QStringLiteral("USERTAGS")}));
    EXPECT_FALSE(open().contains(QStringLiteral("UserTags"), QStringLiteral("TAG1")));
    EXPECT_FALSE(open().contains(QStringLiteral("Startup"), QStringLiteral("Counter")));
}

// A FIFO in the file's place must not be opened as a file, since opening one for reading waits for
// a writer. Reading gives the default and one notice naming the file; writing is refused with a
// reason.
TEST_F(IniStoreTest, StoreThatIsAFifoIsNeitherReadNorWrittenAndNothingHangs) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(file()).constData(), 0600), 0);
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("dflt")),
              QStringLiteral("dflt"));
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().contains(file()));
    EXPECT_FALSE(store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("1")));
    EXPECT_TRUE(store.lastError().contains(file()));
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("not a regular file")));
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(file()).constData(), &st), 0);
    // The FIFO is still there afterwards; it was not replaced.
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// The write goes through the link into the real file, keeping its TAG2, and leaves the link a link
// instead of replacing it with a regular file.
TEST_F(IniStoreTest, StoreLinkedToARegularFileIsWrittenThroughTheLink) {
    const QString real = dir.filePath(QStringLiteral("elsewhere/real.ini"));
    QDir().mkpath(QFileInfo(real).absolutePath());
    writeBytes(real, "[UserTags]\nTAG2=kept\n");
    ASSERT_TRUE(QFile::link(real, file()));
    ASSERT_TRUE(open().write(QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("new")));
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    auto store = open();
    EXPECT_EQ(store.read(QStringLiteral("UserTags"), QStringLiteral("TAG1"), {}), QStringLiteral("new"));
    EXPECT_EQ(store.read(QStringLiteral("UserTags"), QStringLiteral("TAG2"), {}), QStringLiteral("kept"));
    EXPECT_TRUE(readBytes(real).contains("TAG1=new"));
}

// A second damaged file set aside within the same second takes a number after its own name;
// a '~' in the folder's name must not move it elsewhere.
TEST(IniStoreSetAside, SecondFileOfTheSameSecondStaysInTheConfigFolder) {
    QTemporaryDir root;
    const QString config = root.filePath(QStringLiteral("home~x/cfg~y"));
    ASSERT_TRUE(QDir().mkpath(config));
    const QString file = config + QStringLiteral("/KestrunePowerTool.ini");
    // Taken names for this second and the next, so that the store must number its file.
    const QDateTime now = QDateTime::currentDateTime();
    // Names for this second and the next two are taken, so at whatever moment in that span the
    // store sets its file aside, the plain name is taken and the file must be numbered.
    for (int s = 0; s <= 2; ++s)
        writeBytes(file + QStringLiteral(".unreadable-") +
                       now.addSecs(s).toString(QStringLiteral("yyyyMMdd-hhmmss")),
                   "taken");
    writeBytes(file, "damaged");
    QStringList notices;
    IniSettingsStore store(config, IniSettingsStore::kApplication, [&](const QString& m) { notices << m; });
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("d")),
              QStringLiteral("d"));
    // The damaged file is moved, not copied.
    EXPECT_FALSE(QFileInfo::exists(file));
    const QStringList numbered =
        QDir(config).entryList({QStringLiteral("KestrunePowerTool.ini.unreadable-*~2")});
    ASSERT_EQ(numbered.size(), 1) << QDir(config).entryList().join(u' ').toStdString();
    EXPECT_EQ(readBytes(config + u'/' + numbered.first()), QByteArray("damaged"));
    // Counts every file under the root, so a stray extra file anywhere below it would show.
    QDirIterator all(root.path(), QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (all.hasNext()) {
        all.next();
        ++files;
    }
    EXPECT_EQ(files, 4); // the three taken names and the one set aside, all in the folder
}

} // namespace
