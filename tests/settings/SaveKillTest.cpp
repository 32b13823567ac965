/*
 * Kills a separate settings-saver process at random moments in repeated saves. After each kill, it
 * checks that the INI store on disk holds every saved key of one variant, never keys from both.
 * The store is first brought to variant 0 by a single complete run. Each round then starts the
 * saver in "loop" mode, sleeps a random time, and kills it. variantOfStore re-reads the store from
 * disk after each kill and compares each key in kSaveOrder with the texts from saveVariant.
 */
#include "settings/SettingsIO.h"
#include "settings/StoredValue.h"
#include "platform/IniSettingsStore.h"
#include "SaveVariants.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Which variant every saved key of the store holds: 0 or 1 when all agree, -1 for a mix or a
// store that is not there whole.
int variantOfStore(const QString& configDir) {
    // A new store object is opened on each call, so every check reads what the killed process left
    // on disk.
    const IniSettingsStore store(configDir, IniSettingsStore::kApplication);
    const Settings variants[] = {saveVariant(0), saveVariant(1)};
    int agreed[2] = {0, 0};
    for (const Key key : kSaveOrder) {
        // A missing key reads as the placeholder. It counts toward a variant only where that
        // variant's stored text is the same.
        const QString stored = readStored(store, key, QStringLiteral("<absent>"));
        for (int v = 0; v < 2; ++v)
            agreed[v] += stored == variants[v].storeText(key) ? 1 : 0;
    }
    const int keys = int(kSaveOrder.size());
    if (agreed[0] == keys)
        return 0;
    if (agreed[1] == keys)
        return 1;
    return -1;
}

TEST(SaveKill, AKilledSaveLeavesTheOldStoreOrTheNewOneWholeEveryTime) {
    // The two variants must differ in at least this key; otherwise a store could match both and
    // the check would prove nothing.
    ASSERT_NE(saveVariant(0).storeText(Key::Initialize), saveVariant(1).storeText(Key::Initialize));
    QTemporaryDir config;
    TempProgramDir program;
    const QString saver = settingsSaverProgram();
    const QStringList base = {config.path(), program.path()};

    // The single complete run must exit with 0 and leave variant 0, giving every round a known
    // whole starting store.
    ASSERT_EQ(QProcess::execute(saver, base + QStringList{QStringLiteral("once0")}), 0);
    ASSERT_EQ(variantOfStore(config.path()), 0);

    // The seed is drawn once and reported on a failure, so the sleep times behind a mixed store
    // can be traced.
    const quint32 seed = QRandomGenerator::global()->generate();
    QRandomGenerator random(seed);
    int seen[2] = {0, 0};
    constexpr int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        QProcess p;
        p.start(saver, base + QStringList{QStringLiteral("loop")});
        ASSERT_TRUE(p.waitForStarted());
        // Waits between 10 000 and 400 000 microseconds, that is 10 to 400 ms, before the kill.
        QThread::usleep(random.bounded(10000u, 400000u));
        p.kill();
        ASSERT_TRUE(p.waitForFinished(30000));
        // CrashExit proves the kill ended the process. A saver that had already exited would not
        // have been interrupted mid-save.
        ASSERT_EQ(p.exitStatus(), QProcess::CrashExit) << "the saver stopped before it was killed";
        const int variant = variantOfStore(config.path());
        ASSERT_NE(variant, -1) << "round " << round << ", seed " << seed << ": the store holds a mix";
        ++seen[variant];
    }
    EXPECT_EQ(seen[0] + seen[1], kRounds);
    // What killed saves leave beside the store is removed by the next save: at most the last.
    const QStringList temps =
        QDir(config.path()).entryList({QStringLiteral("*~kestrune-*")}, QDir::Files | QDir::Hidden);
    // Leftover files matching the store's temporary name pattern are allowed only up to one, the
    // one from the last killed save.
    EXPECT_LE(temps.size(), 1) << temps.join(u' ').toStdString();
}

} // namespace
