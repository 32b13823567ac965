/*
 * Tests the general options form: the order and grouping of what ApplyOptions writes, the values
 * kept in memory only, building the form from Settings, the fixed compatibility texts, the
 * switches check, the reset commands and the path helpers behind the file pickers. ApplyOptions
 * takes a callback that refills the format list. The tests hand it lambdas to see the state of
 * Settings and the store at the moment it runs. RecordingStore wraps the in-memory store so
 * deletions are logged next to writes.
 */
#include "shell/Options.h"

#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::MemorySettingsStore;

namespace {

class ApplyOptionsTest : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings::defaults(HostDefaults{});
        form = OptionsFormFrom(settings);
    }
    Settings settings;
    OptionsForm form;
    MemorySettingsStore store;
};

TEST_F(ApplyOptionsTest, WritesInOrderAsOneChangeAndFillsFormatsAfterTheFlags) {
    // Only two flags are flipped, yet the log below holds sixteen keys, so these keys are written
    // on each apply whether changed or not.
    form.lt = !settings.flag(Key::LT);
    form.verifyFiles = !settings.flag(Key::VerifyFiles);
    int writesBeforeFill = -1;
    bool flagsSetAtFill = false;
    // The callback runs before the store write: it finds no writes yet, but the new flags are
    // already in Settings.
    ApplyOptions(form, settings, store, [&] {
        writesBeforeFill = int(store.writeLog().size());
        flagsSetAtFill =
            settings.flag(Key::LT) == form.lt && settings.flag(Key::VerifyFiles) == form.verifyFiles;
    });
    // The exact order of the keys in the single change. R14 and the output choice are absent
    // because they stay in memory only.
    EXPECT_EQ(store.writeLog(),
              (QStringList{"Startup/AutoLaunchEditor", "Startup/AutoADDFavourites", "Startup/DWGPreviewShow",
                           "Startup/AutoMinimize", "Startup/WarnBlankLine", "Startup/WarnDoubleSpace",
                           "Startup/WarnLineEndsWithSpace", "Startup/WarnSpaceInBlank", "Startup/VerifyFiles",
                           "Startup/LT", "Programs/TextEditor", "Paths/AutoCADEXE", "Paths/Switches",
                           "Paths/OutputNorm", "Paths/OutputAlt", "Startup/TrialRunDelay"}));
    // The formats are filled from the new flags; the store takes every key in one change after.
    EXPECT_TRUE(flagsSetAtFill);
    EXPECT_EQ(writesBeforeFill, 0);
    EXPECT_EQ(store.changeCount(), 1);
}

TEST_F(ApplyOptionsTest, FlagsAreWrittenAsOneOrZeroAndTextsAsTyped) {
    form.lt = true;
    form.autoLaunchEditor = false;
    form.switches = QStringLiteral("no slash ; $(x)");
    form.trialRunDelay = QStringLiteral("015"); // a delay DELAY takes is kept as typed
    ApplyOptions(form, settings, store, {});
    // Flags are written as "1" or "0". Texts go in exactly as typed, semicolon and all, and the
    // delay keeps its leading zero rather than becoming 15.
    EXPECT_EQ(store.read("Startup", "LT", {}), QStringLiteral("1"));
    EXPECT_EQ(store.read("Startup", "AutoLaunchEditor", {}), QStringLiteral("0"));
    EXPECT_EQ(store.read("Paths", "Switches", {}), QStringLiteral("no slash ; $(x)"));
    EXPECT_EQ(store.read("Startup", "TrialRunDelay", {}), QStringLiteral("015"));
    EXPECT_TRUE(settings.flag(Key::LT));
    EXPECT_EQ(settings.text(Key::TrialRunDelay), QStringLiteral("015"));
}

TEST_F(ApplyOptionsTest, R14AndOutputChoiceChangeOnlyInMemory) {
    form.r14 = true;
    form.normalOutput = false;
    form.outputNorm = QStringLiteral("/acad/support/kestrune.scr");
    form.outputAlt = QStringLiteral("/net/scripts/kestrune.scr");
    bool r14WhenFilled = false;
    const QString path =
        ApplyOptions(form, settings, store, [&] { r14WhenFilled = settings.flag(Key::R14); });
    EXPECT_TRUE(r14WhenFilled) << "the format list is rebuilt for the new R14";
    EXPECT_EQ(path, form.outputAlt);
    EXPECT_EQ(settings.number(Key::OutputToDefaultPath), 0);
    EXPECT_FALSE(store.contains("Compatible", "R14"));
    EXPECT_FALSE(store.contains("Startup", "OutputToDefaultPath"));

    form.normalOutput = true;
    EXPECT_EQ(ApplyOptions(form, settings, store, {}), form.outputNorm);
    EXPECT_EQ(settings.number(Key::OutputToDefaultPath), 1);
}

TEST(OptionsFormFrom, FillsEveryControlFromTheSettings) {
    Settings s = Settings::defaults(HostDefaults{});
    s.setNumber(Key::R14, 1);
    s.setNumber(Key::OutputToDefaultPath, 0);
    s.setText(Key::AutoCADEXE, QStringLiteral("/opt/acad"));
    s.setNumber(Key::WarnDoubleSpace, 0);
    // Number settings become check boxes, 1 on and 0 off. Keys left at their defaults give
    // WarnBlankLine on and a delay of "2000".
    const OptionsForm f = OptionsFormFrom(s);
    EXPECT_TRUE(f.r14);
    EXPECT_FALSE(f.normalOutput);
    EXPECT_EQ(f.autoCADExe, QStringLiteral("/opt/acad"));
    EXPECT_FALSE(f.warnDoubleSpace);
    EXPECT_TRUE(f.warnBlankLine);
    EXPECT_EQ(f.trialRunDelay, QStringLiteral("2000"));
}

// Compared verbatim; the lines inside a block are separated by CRLF.
TEST(CompatibilityBlocks, AreTheRecommendedTexts) {
    const BlockTexts a2k = Release2000Blocks();
    EXPECT_EQ(a2k.preBatch, QStringLiteral("SDI 1"));
    EXPECT_EQ(a2k.preUserScript, QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
    EXPECT_EQ(a2k.postUserScript, QStringLiteral(";<blank line>"));
    EXPECT_EQ(a2k.postBatch, QStringLiteral("SDI 0"));
    const BlockTexts r14 = Release14Blocks();
    EXPECT_EQ(r14.preBatch, QStringLiteral(";<blank>"));
    EXPECT_EQ(r14.preUserScript, QStringLiteral("ZOOM E\r\nBLIPMODE OFF"));
    EXPECT_EQ(r14.postUserScript, QStringLiteral(";<blank line>"));
    EXPECT_EQ(r14.postBatch, QStringLiteral(";<blank line>"));
}

// Only an empty text, or one whose first character is a slash, passes. A leading blank or a dash
// fails.
TEST(SwitchesTextAccepted, EmptyOrStartingWithSlash) {
    EXPECT_TRUE(SwitchesTextAccepted(QString()));
    EXPECT_TRUE(SwitchesTextAccepted(QStringLiteral("/p x")));
    EXPECT_FALSE(SwitchesTextAccepted(QStringLiteral(" /p x")));
    EXPECT_FALSE(SwitchesTextAccepted(QStringLiteral("-p")));
}

/// Records section deletions next to the writes.
class RecordingStore final : public ISettingsStore {
  public:
    // Each call is logged and then forwarded to the in-memory store, which keeps the real contents
    // and the change count.
    QString read(const QString& s, const QString& k, const QString& d) const override {
        return inner.read(s, k, d);
    }
    bool contains(const QString& s, const QString& k) const override { return inner.contains(s, k); }
    bool write(const QString& s, const QString& k, const QString& v) override {
        // Writes are logged as section/key=value, one entry per value, and deletions as "delete"
        // followed by the section.
        log << s + u'/' + k + u'=' + v;
        return inner.write(s, k, v);
    }
    bool writeMany(const QList<SettingValue>& values) override {
        for (const SettingValue& v : values)
            log << v.section + u'/' + v.key + u'=' + v.value;
        return inner.writeMany(values);
    }
    bool deleteSection(const QString& s) override {
        log << QStringLiteral("delete ") + s;
        return inner.deleteSection(s);
    }
    bool deleteSections(const QStringList& sections) override {
        for (const QString& s : sections)
            log << QStringLiteral("delete ") + s;
        return inner.deleteSections(sections);
    }
    QString lastError() const override { return {}; }
    MemorySettingsStore inner;
    QStringList log;
};

TEST(Resets, DeleteAndWriteTheirKeysInOrder) {
    RecordingStore store;
    // A key written beforehand shows that the full reset removes this section's contents.
    store.inner.write("UserTags", "TAG1", "x");
    ResetEntireRegistry(store);
    ResetQuickPickPositions(store);
    ResetScriptEditorPosition(store);
    ResetPreviewPosition(store);
    // The full reset deletes six sections. The position resets write zeros, except the preview
    // position, which goes to 1000.
    EXPECT_EQ(store.log, (QStringList{"delete Compatible", "delete Paths", "delete Programs",
                                      "delete Startup", "delete UserTags", "delete Console",
                                      "Startup/QPLeft=0", "Startup/QPTop=0", "Startup/QPQueueLeft=0",
                                      "Startup/QPQueueTop=0", "Startup/SCREditLeft=0", "Startup/SCREditTop=0",
                                      "Startup/DWGPreviewLeft=1000", "Startup/DWGPreviewTop=1000"}));
    EXPECT_FALSE(store.contains("UserTags", "TAG1"));
    // The first write, then one change for each reset, however many keys it touches.
    EXPECT_EQ(store.inner.changeCount(), 5);
}

struct PickCase {
    const char* name;
    PathStyle style;
    QString folder;
    QString file;
    QString expected;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}
class PickedFilePathTest : public testing::TestWithParam<PickCase> {};

TEST_P(PickedFilePathTest, JoinsWithOneSeparator) {
    const PickCase& c = GetParam();
    EXPECT_EQ(PickedFilePath(c.folder, c.file, c.style), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PickedFilePathTest,
    testing::Values(PickCase{"DriveRoot", PathStyle::Windows, "C:\\", "acad.exe", "C:\\acad.exe"},
                    PickCase{"Folder", PathStyle::Windows, "C:\\Program Files\\ACAD", "acad.exe",
                             "C:\\Program Files\\ACAD\\acad.exe"},
                    PickCase{"NoFileSelected", PathStyle::Windows, "C:\\Tools", "", "C:\\Tools\\"},
                    PickCase{"PosixRoot", PathStyle::Posix, "/", "acad", "/acad"},
                    PickCase{"PosixFolder", PathStyle::Posix, "/opt/acad", "acad", "/opt/acad/acad"}));

// The file name is fixed. The folder gets one separator of its style unless it already ends in
// one, as "D:\" and "/srv/acad/" show.
TEST(PickedScriptPath, AlwaysNamesKestruneScr) {
    EXPECT_EQ(PickedScriptPath(QStringLiteral("D:\\ACAD\\SUPPORT"), PathStyle::Windows),
              QStringLiteral("D:\\ACAD\\SUPPORT\\kestrune.scr"));
    EXPECT_EQ(PickedScriptPath(QStringLiteral("D:\\"), PathStyle::Windows),
              QStringLiteral("D:\\kestrune.scr"));
    EXPECT_EQ(PickedScriptPath(QStringLiteral("/srv/acad/"), PathStyle::Posix),
              QStringLiteral("/srv/acad/kestrune.scr"));
}

TEST(ProgramFilesIn, ListsExecutablesHereAndExeNamesInTheWindowsStyle) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Four empty files; only acad and Zed get the owner-execute bit below.
    for (const char* name : {"acad", "Zed", "notes.txt", "setup.EXE"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    for (const char* name : {"acad", "Zed"})
        QFile::setPermissions(dir.filePath(QString::fromLatin1(name)), QFile::ReadOwner | QFile::ExeOwner);
    // The POSIX style lists the executable files only. The Windows style lists names ending in
    // .exe in any case, whatever their permission bits.
    EXPECT_EQ(ProgramFilesIn(dir.path(), PathStyle::Posix), (QStringList{"acad", "Zed"}));
    EXPECT_EQ(ProgramFilesIn(dir.path(), PathStyle::Windows), QStringList{"setup.EXE"});
    // IsProgramChoice accepts an .exe name in any case and refuses a .com name.
    EXPECT_TRUE(IsProgramChoice(QStringLiteral("ACAD.exe"), false, PathStyle::Windows));
    EXPECT_FALSE(IsProgramChoice(QStringLiteral("acad.com"), true, PathStyle::Windows));
}

} // namespace
