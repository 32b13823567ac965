/*
 * Drives loadSettings and saveSettings against an in-memory settings store, recorded message
 * boxes, and a temporary program folder. The data folder of that program folder holds the three
 * working-state files: the queue (-list.tmp), the script (-scr.tmp) and the script name (-s.tmp).
 * Most tests load first, change the Settings or WorkingState, then save and read back store values
 * and file bytes. Some write the files or store values beforehand to act as another program. A
 * load records the queue bytes it read, and a later save merges the window's queue with whatever
 * is stored by then. mergeQueue is also checked directly, case by case.
 */
#include "settings/SettingsIO.h"

#include "platform/IniSettingsStore.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"
#include "support/SaveOrder.h"
#include "support/TestEnv.h"

#include "settings/StoredQueueNames.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class SettingsIOTest : public ::testing::Test {
  protected:
    // Each test gets its own program folder, and env is built from it, so data() and the
    // environment point at the same data folder.
    TempProgramDir program;
    AppEnvironment env = program.env();
    MemorySettingsStore store;
    FakeMessageBoxes boxes;

    // Builds a data file path from "drafter" plus a suffix. The empty-name test below writes
    // "-list.tmp", which shows that this prefix comes from the environment's user name.
    QString data(const char* suffix) const {
        return program.dataFile(QStringLiteral("drafter") + QString::fromLatin1(suffix));
    }

    // Fresh Settings and WorkingState are loaded, and the load must report Loaded. EXPECT rather
    // than ASSERT lets the calling test go on after a failure.
    std::pair<Settings, WorkingState> load() {
        Settings s;
        WorkingState w;
        EXPECT_EQ(loadSettings(store, boxes, env, s, w), LoadOutcome::Loaded);
        return {s, w};
    }
};

TEST_F(SettingsIOTest, SaveWritesTheKeysInOrderThenTheThreeFiles) {
    auto [s, w] = load();
    // The log is cleared after the load, so only the save's writes are compared with the expected
    // order.
    store.clearLog();
    w.queue = {QStringLiteral("/dwg/A.dwg"), QStringLiteral("/dwg/B.dwg"), QStringLiteral("/dwg/C.dwg")};
    w.script = QStringLiteral("ZOOM E\r\nLINE 0,0 1,1\r\n");
    w.scriptName = QStringLiteral("zoom.scr");
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_TRUE(out.completed);
    EXPECT_FALSE(out.resetSelectorDirectory);
    EXPECT_EQ(store.writeLog(), expectedSaveOrder());
    // A count of 1 means all keys went to the store in a single change, not one change per key.
    EXPECT_EQ(store.changeCount(), 1); // every key in one change of the store
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("EditMode"), {}), QStringLiteral("True"));
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/dwg/A.dwg\r\n/dwg/B.dwg\r\n/dwg/C.dwg\r\n"));
    // The script already ends in CR LF and still gets another one appended, so the file ends in
    // two.
    EXPECT_EQ(readBytes(data("-scr.tmp")), QByteArray("ZOOM E\r\nLINE 0,0 1,1\r\n\r\n"));
    EXPECT_EQ(readBytes(data("-s.tmp")), QByteArray("zoom.scr\r\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// Each case is saved and then loaded, and must come back unchanged. This includes blanks,
// duplicates, surrounding spaces, and a script whose own CR LF must survive the line end added on
// save.
TEST_F(SettingsIOTest, WorkingStateSurvivesASaveAndALoad) {
    struct Case {
        const char* name;
        QStringList queue;
        QString script;
        QString scriptName;
    };
    const Case cases[] = {
        {"three entries in order", {"/b/2.dwg", "/a/1.dwg", "/c/3.dwg"}, "LINE", "line.scr"},
        {"empty queue and empty script", {}, "", ""},
        {"script ending with CR LF keeps it", {"/a.dwg"}, "ZOOM E\r\n", "z"},
        {"duplicates and blanks kept", {"/a.dwg", "", "/a.dwg", " /b.dwg "}, "  ", "with blanks .scr"},
        {"non-ASCII", {"/home/zé/Größe.dwg"}, "TEXT \u00e9", "\u00e9.scr"}};
    for (const Case& c : cases) {
        Settings s = Settings::defaults(env.host);
        saveSettings(store, boxes, env, s, WorkingState{c.queue, c.script, c.scriptName});
        auto [loaded, w] = load();
        EXPECT_EQ(w.queue, c.queue) << c.name;
        EXPECT_EQ(w.script, c.script) << c.name;
        EXPECT_EQ(w.scriptName, c.scriptName) << c.name;
    }
    // After the loop, the queue file holds the last case, with each accented letter as two UTF-8
    // bytes.
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/home/z\xc3\xa9/Gr\xc3\xb6\xc3\x9f"
                                                       "e.dwg\r\n"));
}

TEST_F(SettingsIOTest, EditedOrMissingWorkingStateFiles) {
    writeBytes(data("-list.tmp"), "/a.dwg\r\n\r\n/b.dwg\r\n"); // a blank line edited in
    // The single byte "x" is shorter than the two-byte line end the loader strips, and the loaded
    // script comes out empty.
    writeBytes(data("-scr.tmp"), "x");                         // shorter than its own line end
    auto [s, w] = load();
    // The blank line written into the file stays in the queue as an empty entry at its position.
    EXPECT_EQ(w.queue, (QStringList{"/a.dwg", "", "/b.dwg"}));
    EXPECT_EQ(w.script, QString());
    EXPECT_EQ(w.scriptName, QString()); // the name file is absent
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// An entry that reached the stored queue with a line break or a quote is never split into
// two entries: the window's queue leaves it out and names it, kestrune-cli reads it whole.
TEST_F(SettingsIOTest, StoredQueueEntriesAScriptLineCannotCarryAreLeftOutWhole) {
    // Each case lists the file bytes, the queue that the lazy load gives with carried entries
    // only, and the entries left out.
    const struct {
        const char* name;
        QByteArray bytes;
        QStringList queue;
        QStringList leftOut;
    } cases[] = {
        {"line_feed", "/a.dwg\r\n/line\nbreak.dwg\r\n/b.dwg\r\n", {"/a.dwg", "/b.dwg"}, {"/line\nbreak.dwg"}},
        {"lone_cr_and_quote", "/q\"x.dwg\r\n/c\rr.dwg\r\n/b.dwg\r\n", {"/b.dwg"}, {"/q\"x.dwg", "/c\rr.dwg"}},
        {"tab_no_final_line_end", "/a.dwg\r\n/t\tb.dwg", {"/a.dwg"}, {"/t\tb.dwg"}},
        {"lf_only_file_splits_as_lines", "/a.dwg\n/b.dwg\n", {"/a.dwg", "/b.dwg"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(data("-list.tmp"), c.bytes);
        // Loads twice: eagerly into w.queue, and lazily into an EncodedLines that is decoded
        // afterwards.
        for (const bool lazy : {false, true}) {
            Settings s;
            WorkingState w;
            EncodedLines undecoded;
            ASSERT_EQ(loadSettings(store, boxes, env, s, w, lazy ? &undecoded : nullptr), LoadOutcome::Loaded);
            // The window's lazy queue leaves them out; kestrune-cli reads them whole and refuses them.
            QStringList whole;
            // Builds the eager result: the UTF-8 text split at CR LF, dropping the empty piece
            // after a final CR LF. For "/a.dwg\r\n/t\tb.dwg" this gives {"/a.dwg", "/t\tb.dwg"}.
            for (const QString& entry : QString::fromUtf8(c.bytes).split(QStringLiteral("\r\n")))
                whole << entry;
            if (c.bytes.endsWith("\r\n"))
                whole.removeLast();
            // A file with no CR LF at all, the LF-only case, is expected to split as lines. Its
            // eager result is the case's queue.
            if (!c.bytes.contains("\r\n"))
                whole = c.queue;
            EXPECT_EQ(lazy ? undecoded.decodeAll() : w.queue, lazy ? c.queue : whole) << lazy;
        }
        // The left-out entries are named whole, never as the pieces a line break or quote would
        // make.
        EXPECT_EQ(uncarriedStoredEntries(data("-list.tmp")), c.leftOut);
    }
}

// Loading adds the stored entries after what the queue already held. The script keeps "kept"
// because its file is absent, while the name is cleared even though its file is absent too.
TEST_F(SettingsIOTest, LoadAppendsToWhatTheQueueHeldAndKeepsTheScriptWhenItsFileIsAbsent) {
    writeBytes(data("-list.tmp"), "/a.dwg\r\n");
    Settings s;
    WorkingState w{{QStringLiteral("/first.dwg")}, QStringLiteral("kept"), QStringLiteral("old name")};
    loadSettings(store, boxes, env, s, w);
    EXPECT_EQ(w.queue, (QStringList{"/first.dwg", "/a.dwg"}));
    EXPECT_EQ(w.script, QStringLiteral("kept"));
    EXPECT_EQ(w.scriptName, QString());
}

// An unparsable Counter is reported by exactly one box at load, and the following save stores 0.
TEST_F(SettingsIOTest, BadCounterIsReportedOnceAndTheNextSaveWritesZero) {
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("abc"));
    auto [s, w] = load();
    EXPECT_EQ(boxes.shown().size(), 1);
    saveSettings(store, boxes, env, s, w);
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("0"));
}

// 32000 + 1000 = 33000 exceeds the 16-bit maximum of 32767, so setNumberChecked refuses it. The
// save keeps the stored 32000 while still writing the other keys.
TEST_F(SettingsIOTest, TotalsAbove16BitsKeepTheOldCounterOnSave) {
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("32000"));
    auto [s, w] = load();
    const qint64 totalsCaption = 32000 + 1000; // what the compile added this run
    EXPECT_FALSE(s.setNumberChecked(Key::Counter, totalsCaption));
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("32000"));
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("OutputToDefaultPath"), {}),
              QStringLiteral("1"));
}

// Loaded at 10, another writer raises the store to 13, and this run counted 2 more. The save
// writes 13 + 2 = 15, not the caption's 12, so neither side's counts are lost.
TEST_F(SettingsIOTest, TotalsChangeIsAppliedToTheCounterTheStoreHoldsWhenSaving) {
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("10"));
    auto [s, w] = load();
    // Another writer (a kestrune-cli compile) counts three drawings meanwhile.
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("13"));
    TotalsChange totals;
    totals.add(2);
    s.setNumber(Key::Counter, 12); // what the window's caption shows
    const SaveOutcome out = saveSettings(store, boxes, env, s, w, nullptr, &totals);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(out.counterStored, qint16(15));
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("15"));
    // A stored value that is no number counts as 0.
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("abc"));
    // A stored "abc" counts as 0, so the same change gives 0 + 2 = 2.
    EXPECT_EQ(saveSettings(store, boxes, env, s, w, nullptr, &totals).counterStored, qint16(2));
    // Without a change the record's Counter is written, and none is reported as applied.
    EXPECT_EQ(saveSettings(store, boxes, env, s, w).counterStored, std::nullopt);
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Counter"), {}), QStringLiteral("12"));
}

// Without a data folder, a load shows nothing. A save shows one box whose title and text are the
// same sentence, asks for the selector folder to be reset, still writes the store, and does not
// create the folder.
TEST_F(SettingsIOTest, MissingDataFolderIsReportedAndTheStoreIsStillWritten) {
    QDir(env.dataDir()).removeRecursively();
    auto [s, w] = load(); // absent files are no failure on loading
    EXPECT_TRUE(boxes.shown().isEmpty());
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_TRUE(out.resetSelectorDirectory);
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString text =
        QStringLiteral(" Your DWG source path was renamed... Please reselect your working path");
    EXPECT_EQ(boxes.shown().first().title, text);
    EXPECT_EQ(boxes.shown().first().text, text);
    EXPECT_EQ(store.read(QStringLiteral("Startup"), QStringLiteral("Left"), {}), QStringLiteral("520"));
    EXPECT_FALSE(QDir(env.dataDir()).exists()); // never created by the program
}

// When the store refuses writes, the save reports incomplete with one box carrying the store's
// error text. The queue file keeps its old bytes.
TEST_F(SettingsIOTest, AStoreThatRefusesWritesStopsTheSaveWithAClearMessage) {
    auto [s, w] = load();
    writeBytes(data("-list.tmp"), "/old.dwg\r\n");
    store.failWrites(true);
    w.queue = {QStringLiteral("/new.dwg")};
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_FALSE(out.completed);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Kestrune Message"));
    EXPECT_TRUE(boxes.shown().first().text.contains(QStringLiteral("refused by the test")));
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/old.dwg\r\n"));
}

TEST_F(SettingsIOTest, ASaveInterruptedBeforeTheRenameLeavesTheOldFilesWhole) {
    writeBytes(data("-list.tmp"), "/old.dwg\r\n");
    auto [s, w] = load();
    w.queue = {QStringLiteral("/new1.dwg"), QStringLiteral("/new2.dwg")};
    AtomicWriteHooks killed;
    // The hook returning false stops the save just before a file would be replaced. The old queue
    // must then still be whole on disk and load back.
    killed.beforeReplace = [](const QString&) { return false; };
    saveSettings(store, boxes, env, s, w, &killed);
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/old.dwg\r\n"));
    Settings s2;
    WorkingState again;
    loadSettings(store, boxes, env, s2, again);
    EXPECT_EQ(again.queue, QStringList{QStringLiteral("/old.dwg")});
}

TEST_F(SettingsIOTest, UserWithoutNameGivesFilesStartingWithTheDash) {
    // With an empty user name, the data files are named by the suffix alone.
    env.userName.clear();
    Settings s = Settings::defaults(env.host);
    saveSettings(store, boxes, env, s, WorkingState{{QStringLiteral("/a.dwg")}, {}, {}});
    EXPECT_EQ(readBytes(program.dataFile(QStringLiteral("-list.tmp"))), QByteArray("/a.dwg\r\n"));
}

// A root program folder, in either path style, is refused with a single Critical "Ooops" box and
// no store writes. A non-root folder loads with no box.
TEST(ProgramDirectory, RootIsRefusedWithTheOoopsBoxBeforeAnyFileIsRead) {
    struct Case {
        QString dir;
        PathStyle style;
        bool refused;
    };
    const Case cases[] = {{QStringLiteral("/"), PathStyle::Posix, true},
                          {QStringLiteral("/opt"), PathStyle::Posix, false},
                          {QStringLiteral("C:\\"), PathStyle::Windows, true},
                          {QStringLiteral("C:\\Kestrune"), PathStyle::Windows, false}};
    for (const Case& c : cases) {
        MemorySettingsStore store;
        FakeMessageBoxes boxes;
        AppEnvironment env;
        env.programDir = c.dir;
        env.style = c.style;
        Settings s;
        WorkingState w;
        const LoadOutcome out = loadSettings(store, boxes, env, s, w);
        EXPECT_EQ(out == LoadOutcome::RefusedRootDirectory, c.refused) << c.dir.toStdString();
        if (!c.refused) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            continue;
        }
        ASSERT_EQ(boxes.shown().size(), 1);
        const MessageBoxRequest& box = boxes.shown().first();
        EXPECT_EQ(box.title, QStringLiteral("Ooops"));
        EXPECT_EQ(box.icon, MsgIcon::Critical);
        EXPECT_EQ(
            box.text,
            QStringLiteral("You have attempted to launch Kestrune from the ROOT directory on a drive.\r\n\r\n"
                           "Please place the Kestrune files into a directory, then relaunch Kestrune"
                           "\r\n\r\nThanks."));
        EXPECT_TRUE(store.writeLog().isEmpty());
    }
}

TEST(ProgramDirectory, ApplicationPathIsTheDirectoryWithItsSeparator) {
    MemorySettingsStore store;
    AppEnvironment env;
    env.programDir = QStringLiteral("/opt/kestrune");
    env.style = PathStyle::Posix;
    // The path stored under APPLICATION PATH gets a trailing separator, "/opt/kestrune/", and the
    // data folder is that path plus "DATA/".
    recordApplicationPath(store, env);
    EXPECT_EQ(store.read(QStringLiteral("paths"), QStringLiteral("APPLICATION PATH"), {}),
              QStringLiteral("/opt/kestrune/"));
    EXPECT_EQ(env.dataDir(), QStringLiteral("/opt/kestrune/DATA/"));
}

// Round trip through the real INI store. The writing store lives in its own block and is destroyed
// before a second store is opened on the same folder. The Initialize text's CR LF, quotes and
// trailing spaces must come back unchanged.
TEST(SettingsWithFileStore, SaveThenLoadThroughTheRealFile) {
    QTemporaryDir config;
    TempProgramDir program;
    FakeMessageBoxes boxes;
    Settings s = Settings::defaults(program.env().host);
    s.setText(Key::Initialize, QStringLiteral("SDI 1\r\n(setq a \"b\")  "));
    s.setBoolean(Key::EditMode, false);
    {
        IniSettingsStore store(config.path(), IniSettingsStore::kApplication);
        saveSettings(store, boxes, program.env(), s, {});
    }
    IniSettingsStore store(config.path(), IniSettingsStore::kApplication);
    Settings loaded;
    WorkingState w;
    loadSettings(store, boxes, program.env(), loaded, w);
    EXPECT_EQ(loaded.text(Key::Initialize), s.text(Key::Initialize));
    EXPECT_FALSE(loaded.boolean(Key::EditMode));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace

namespace {

// The window's edits of the queue and those another program (kestrune-cli) stored meanwhile.
TEST(MergeQueue, KeepsTheEditsOfBothSides) {
    const struct {
        const char* name;
        QStringList base, theirs, mine, merged;
    } cases[] = {
        {"they added, I edited", {"a", "b"}, {"a", "b", "c"}, {"b", "w"}, {"b", "w", "c"}},
        {"they cleared and added", {"b", "w", "c"}, {"d"}, {"b", "w", "c"}, {"d"}},
        {"both removed the same", {"a", "b"}, {"b"}, {"b"}, {"b"}},
        {"duplicates count one by one", {"a", "a"}, {"a"}, {"a", "a", "x"}, {"a", "x"}},
        {"they added one already mine", {"a"}, {"a", "b"}, {"a", "b"}, {"a", "b", "b"}},
        {"nothing changed on their side", {"a", "b"}, {"a", "b"}, {"b", "a"}, {"b", "a"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mergeQueue(c.base, c.theirs, c.mine), c.merged) << c.name;
}

// The load records the exact queue bytes it read. Another program then adds c before the save.
TEST_F(SettingsIOTest, ASaveMergesWhatAnotherProgramStoredSinceTheLoad) {
    writeBytes(data("-list.tmp"), "/a.dwg\r\n/b.dwg\r\n");
    auto [s, w] = load();
    ASSERT_EQ(w.storedQueueBytes, std::optional<QByteArray>("/a.dwg\r\n/b.dwg\r\n"));
    writeBytes(data("-list.tmp"), "/a.dwg\r\n/b.dwg\r\n/c.dwg\r\n"); // kestrune-cli queue add
    w.queue = {QStringLiteral("/b.dwg"), QStringLiteral("/w.dwg")};
    // The stored bytes differ from those recorded at load, so the save merges. Base {a,b}, theirs
    // {a,b,c} and mine {b,w} give b,w,c. The merged list and its bytes are reported back so the
    // window can take them.
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_TRUE(out.completed);
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/b.dwg\r\n/w.dwg\r\n/c.dwg\r\n"));
    EXPECT_EQ(out.queueStored, (QStringList{"/b.dwg", "/w.dwg", "/c.dwg"}));
    EXPECT_EQ(out.storedQueueBytes, std::optional<QByteArray>("/b.dwg\r\n/w.dwg\r\n/c.dwg\r\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Unchanged since: written as it is, nothing to show.
    w.storedQueueBytes = out.storedQueueBytes;
    w.queue = {QStringLiteral("/c.dwg")};
    const SaveOutcome again = saveSettings(store, boxes, env, s, w);
    EXPECT_FALSE(again.queueStored);
    EXPECT_EQ(readBytes(data("-list.tmp")), QByteArray("/c.dwg\r\n"));
}

// A folder in the queue file's place loads as an empty queue with a reason. A save must not write
// over it and reports no stored bytes. It still saves the script and shows one box naming the
// path.
TEST_F(SettingsIOTest, AQueueFileThatCannotBeReadIsNeverTakenForAnEmptyQueue) {
    const QString queue = data("-list.tmp");
    QDir().mkpath(queue);
    auto [s, w] = load();
    EXPECT_TRUE(w.queue.isEmpty());
    EXPECT_EQ(w.queueUnreadable, queue + QStringLiteral(" is a folder."));
    w.queue = {QStringLiteral("/new.dwg")};
    w.script = QStringLiteral("ZOOM E");
    const SaveOutcome out = saveSettings(store, boxes, env, s, w);
    EXPECT_TRUE(QFileInfo(queue).isDir()) << "the queue was written over";
    EXPECT_FALSE(out.storedQueueBytes);
    EXPECT_EQ(readBytes(data("-scr.tmp")), QByteArray("ZOOM E\r\n")) << "the rest is saved";
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown().first().text.contains(queue)) << boxes.shown().first().text.toStdString();
}

} // namespace
