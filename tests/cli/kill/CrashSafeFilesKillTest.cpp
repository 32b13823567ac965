// kestrune-cli killed with SIGKILL at random moments while it replaces a file: afterwards the
// file is the old one or the new one, whole, and the next run succeeds and leaves no
// temporary file behind. The moments are spread over the time a whole run takes, measured
// first; the seed is printed so that a failure can be repeated (KESTRUNE_KILL_SEED).
#include "../CliSandbox.h"
#include "settings/WorkingState.h"
#include "platform/IniSettingsStore.h"
#include "platform/TextFile.h"
#include "platform/TextLines.h"
#include "queue/FileLists.h"
#include "support/TestEnv.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <random>
#include <thread>

using namespace kestrune;
using kestrune::test::CliSandbox;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

constexpr int kDrawings = 200000;
/// Spent on one command: its killed runs and the whole runs after them, at least kMinRounds.
constexpr qint64 kBudgetMs = 10000;
constexpr qint64 kMinRounds = 8;

unsigned seed() {
    static const unsigned s = [] {
        bool ok = false;
        const unsigned given = qEnvironmentVariable("KESTRUNE_KILL_SEED").toUInt(&ok);
        const unsigned chosen = ok ? given : std::random_device{}();
        std::printf("kill seed %u (KESTRUNE_KILL_SEED repeats it)\n", chosen);
        return chosen;
    }();
    return s;
}

QStringList drawings(const QString& tag, int count = kDrawings) {
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("/projects/%1/sheet %2.dwg").arg(tag).arg(i, 6, 10, QLatin1Char('0'));
    return out;
}

/// The script header carries the time it was made; two runs differ only there.
QByteArray withoutCreationTime(QByteArray script) {
    const qsizetype at = script.indexOf(" - SCRIPT CREATED ");
    if (at >= 0)
        script.remove(at, script.indexOf("\r\n", at) - at);
    return script;
}

class CrashSafeFilesKill : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(box.isValid());
        rng.seed(seed());
        // The drawings need not exist: the queue check is off, as it may be in the program.
        ASSERT_EQ(box.run({"settings", "set", "Startup", "VerifyFiles", "0"}).exitCode, 0);
        writeBytes(box.files().queue, queueFileBytes(drawings(QStringLiteral("a"))));
    }

    struct Outcome {
        bool killed = false; ///< false when the run had ended before the kill
        int exitCode = -1;
    };

    Outcome runAndKill(const QStringList& args, qint64 afterUs) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(box.program().path());
        p.start(box.program().path() + QStringLiteral("/kestrune-cli"), args);
        if (!p.waitForStarted())
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(afterUs));
        p.kill();
        p.waitForFinished(60000);
        return {p.exitStatus() == QProcess::CrashExit, p.exitCode()};
    }

    /// Milliseconds a whole run of `args` takes.
    qint64 timeOf(const QStringList& args) {
        QElapsedTimer t;
        t.start();
        const auto r = box.run(args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return std::max<qint64>(1, t.elapsed());
    }

    /// Kills `args` at moments spread over its whole run until the budget is spent; `check`
    /// looks at the files after every kill, `rerun` then runs the command again to its end.
    int killMany(const QStringList& args, qint64 wholeRunMs, const std::function<void(int)>& check,
                 qint64 minRounds = kMinRounds) {
        // A round: the killed run (half a whole one on average) and one or two whole runs.
        const int rounds = int(std::clamp<qint64>(kBudgetMs / (wholeRunMs * 5 / 2 + 30), minRounds, 200));
        std::uniform_int_distribution<qint64> moment(0, wholeRunMs * 1100);
        int kills = 0;
        for (int round = 0; round < rounds && !HasFatalFailure(); ++round) {
            const Outcome o = runAndKill(args, moment(rng));
            if (o.killed)
                ++kills;
            else
                EXPECT_EQ(o.exitCode, 0) << "a run that was not killed failed";
            SCOPED_TRACE("after kill " + std::to_string(round));
            check(round);
        }
        std::printf("%s: %d runs killed of %d (a whole run %lld ms)\n", qPrintable(args.join(u' ')), kills,
                    rounds, static_cast<long long>(wholeRunMs));
        return kills;
    }

    QString configDir() const { return QFileInfo(box.store().filePath()).absolutePath(); }

    /// The settings store still reads, and nothing was put aside as unreadable.
    void expectStoreWhole() const {
        const auto groups = IniSettingsStore::parse(readBytes(box.store().filePath()));
        EXPECT_TRUE(groups.has_value()) << "the settings store no longer reads";
        const QStringList names = QDir(configDir()).entryList(QDir::Files | QDir::Hidden);
        for (const QString& name : names)
            EXPECT_TRUE(name.endsWith(QStringLiteral(".ini")) || name.endsWith(QStringLiteral(".lock")) ||
                        name.startsWith(QFileInfo(atomicWriteTempPrefix(box.store().filePath())).fileName()))
                << name.toStdString();
    }

    /// After a run to its end no temporary file of `target` is left.
    static void expectNoTemporaryLeft(const QString& target) {
        const QString prefix = QFileInfo(atomicWriteTempPrefix(target)).fileName();
        const QStringList left = QDir(QFileInfo(target).absolutePath())
                                     .entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
    }

    CliSandbox box;
    std::mt19937 rng;
};

TEST_F(CrashSafeFilesKill, CompileLeavesTheOldScriptOrTheNewOne) {
    const QString target = box.tempPath(QStringLiteral("night run.scr"));
    const QStringList args = {QStringLiteral("compile"), QStringLiteral("--output"), target};
    const QString scripts[] = {QStringLiteral("_ZOOM E"), QStringLiteral("_AUDIT Y\r\n_REGEN")};
    QByteArray expected[2];
    for (int i = 0; i < 2; ++i) {
        writeBytes(box.files().script, textBoxFileBytes(scripts[i]));
        ASSERT_EQ(box.run(args).exitCode, 0);
        expected[i] = withoutCreationTime(readBytes(target));
    }
    ASSERT_NE(expected[0], expected[1]);
    ASSERT_GT(expected[1].count("\r\n"), kDrawings * 3);
    const qint64 whole = timeOf(args);

    int now = 1; // the script the target holds
    const int kills = killMany(args, whole, [&](int) {
        const QByteArray got = withoutCreationTime(readBytes(target));
        ASSERT_TRUE(got == expected[0] || got == expected[1])
            << "the script is neither the old one nor the new one (" << got.size() << " bytes)";
        expectStoreWhole();
        // The next compile of the other user script succeeds and writes it whole.
        now = 1 - now;
        writeBytes(box.files().script, textBoxFileBytes(scripts[now]));
        const auto r = box.run(args);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        ASSERT_EQ(withoutCreationTime(readBytes(target)), expected[now]);
        expectNoTemporaryLeft(target);
    });
    EXPECT_GT(kills, 0);
}

TEST_F(CrashSafeFilesKill, AMillionDrawingCompileKilledLeavesTheOldScriptWhole) {
    // The script goes to disk while it is built: a kill at any moment of that must leave the
    // script that was there, byte for byte, or the new one complete once the run got that far.
    writeBytes(box.files().queue, queueFileBytes(drawings(QStringLiteral("archive"), 1000000)));
    const QString target = box.tempPath(QStringLiteral("archive.scr"));
    const QStringList args = {QStringLiteral("compile"), QStringLiteral("--output"), target};
    const QString scripts[] = {QStringLiteral("_ZOOM E"), QStringLiteral("_AUDIT Y\r\n_REGEN")};
    QByteArray expected[2];
    writeBytes(box.files().script, textBoxFileBytes(scripts[0]));
    ASSERT_EQ(box.run(args).exitCode, 0);
    expected[0] = withoutCreationTime(readBytes(target));
    writeBytes(box.files().script, textBoxFileBytes(scripts[1]));
    const qint64 whole = timeOf(args);
    QByteArray held = readBytes(target);
    expected[1] = withoutCreationTime(held);
    ASSERT_GT(expected[1].count("\r\n"), 1000000 * 3);

    int now = 1; // the script the target holds; every run compiles the other one
    writeBytes(box.files().script, textBoxFileBytes(scripts[0]));
    int oldKept = 0;
    const int kills = killMany(args, whole, [&](int) {
        const QByteArray got = readBytes(target);
        if (got == held) {
            ++oldKept;
            return;
        }
        ASSERT_EQ(withoutCreationTime(got), expected[1 - now])
            << "the script is neither the old one nor the new one (" << got.size() << " bytes)";
        held = got;
        now = 1 - now;
        writeBytes(box.files().script, textBoxFileBytes(scripts[1 - now]));
    }, 5);
    EXPECT_GT(kills, 0);
    EXPECT_GT(oldKept, 0);
    // What the killed runs left beside the script goes with the next whole run.
    const auto r = box.run(args);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(withoutCreationTime(readBytes(target)), expected[1 - now]);
    expectNoTemporaryLeft(target);
}

TEST_F(CrashSafeFilesKill, SettingsSetLeavesTheOldValueOrTheNewOne) {
    // A store of some size, so that a write takes long enough to be caught halfway.
    {
        IniSettingsStore store = box.store();
        QList<SettingValue> filler;
        for (int i = 0; i < 20000; ++i)
            filler.append({QStringLiteral("Filler"), QStringLiteral("Key%1").arg(i), QString(40, u'x')});
        ASSERT_TRUE(store.writeMany(filler));
    }
    auto stored = [&] {
        return box.store().read(QStringLiteral("UserTags"), QStringLiteral("TAG1"), QStringLiteral("<none>"));
    };
    auto setArgs = [](int n) {
        return QStringList{QStringLiteral("settings"), QStringLiteral("set"), QStringLiteral("UserTags"),
                           QStringLiteral("TAG1"), QStringLiteral("value %1\r\nsecond line").arg(n)};
    };
    ASSERT_EQ(box.run(setArgs(0)).exitCode, 0);
    const qint64 whole = timeOf(setArgs(0));

    // Every killed run sets value 1 over value 0.
    const int kills = killMany(setArgs(1), whole, [&](int) {
        const QString got = stored();
        ASSERT_TRUE(got == setArgs(0).last() || got == setArgs(1).last()) << got.toStdString();
        expectStoreWhole();
        ASSERT_EQ(box.store().read(QStringLiteral("Filler"), QStringLiteral("Key19999"), {}),
                  QString(40, u'x'));
        ASSERT_EQ(box.run(setArgs(1)).exitCode, 0);
        ASSERT_EQ(stored(), setArgs(1).last());
        expectNoTemporaryLeft(box.store().filePath());
        ASSERT_EQ(box.run(setArgs(0)).exitCode, 0);
    });
    EXPECT_GT(kills, 0);
}

TEST_F(CrashSafeFilesKill, QueueAddAndSaveLeaveTheOldListOrTheNewOne) {
    const QString queueFile = box.files().queue;
    QStringList queue = drawings(QStringLiteral("a"));

    // queue add: the queue file has the entry added or not, nothing in between. The drawing
    // must exist to be queued, and a queued one is not added twice: every run starts from the
    // queue without it, so that each killed run has the whole file to write.
    const QString added = box.tempPath(QStringLiteral("late sheet.dwg"));
    writeBytes(added, "AC1015");
    const QByteArray without = readBytes(queueFile);
    const QStringList addArgs = {QStringLiteral("queue"), QStringLiteral("add"), added};
    const qint64 addWhole = timeOf(addArgs);
    QStringList longer = queue;
    longer << added;
    ASSERT_EQ(decodeLines(readBytes(queueFile)), longer);
    writeBytes(queueFile, without);
    int addKills = killMany(addArgs, addWhole, [&](int) {
        const QStringList got = decodeLines(readBytes(queueFile));
        ASSERT_TRUE(got == queue || got == longer) << got.size() << " entries";
        // The next add runs to its end on whatever the kill left.
        ASSERT_EQ(box.run(addArgs).exitCode, 0);
        ASSERT_EQ(decodeLines(readBytes(queueFile)), longer);
        expectNoTemporaryLeft(queueFile);
        writeBytes(queueFile, without);
    });
    EXPECT_GT(addKills, 0);

    // queue save: the list file is the queue of the last save or of this one.
    const QString list = fileListPath(box.env(), QStringLiteral("night"));
    const QStringList saveArgs = {QStringLiteral("queue"), QStringLiteral("save"), QStringLiteral("night")};
    const QByteArray queues[] = {queueFileBytes(drawings(QStringLiteral("b"))),
                                 queueFileBytes(drawings(QStringLiteral("c")))};
    writeBytes(queueFile, queues[0]);
    ASSERT_EQ(box.run(saveArgs).exitCode, 0);
    const qint64 saveWhole = timeOf(saveArgs);
    int now = 0;
    writeBytes(queueFile, queues[1]);
    const int saveKills = killMany(saveArgs, saveWhole, [&](int) {
        const QByteArray got = readBytes(list);
        ASSERT_TRUE(got == fileListBytes(decodeLines(queues[now])) ||
                    got == fileListBytes(decodeLines(queues[1 - now])))
            << "the list file is neither the old one nor the new one (" << got.size() << " bytes)";
        ASSERT_EQ(box.run(saveArgs).exitCode, 0);
        ASSERT_EQ(readBytes(list), fileListBytes(decodeLines(queues[1 - now])));
        expectNoTemporaryLeft(list);
        now = 1 - now;
        writeBytes(queueFile, queues[1 - now]);
    });
    EXPECT_GT(saveKills, 0);
}

} // namespace
