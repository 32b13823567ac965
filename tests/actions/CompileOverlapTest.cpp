// The read-only check runs beside the script's build. The face reviews what the check found
// before any script is written, and no script built before the review replaces the old one.

#include "actions/CompileAction.h"
#include "script/BatchCompile.h"
#include "support/FakeMessageBoxes.h"
#include "support/FakeProgramStarter.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QTemporaryDir>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Each script path is filled with these bytes before the run. The review can then see whether the
// build beside the check has already written over the script, and the end of the test can see that
// the script was replaced after all.
const QByteArray kOldScript = "; the previous batch script\r\n";

/// Records what it is asked and, at the review, what the script file holds then.
class PeekingFace final : public IActionFace {
  public:
    // The face reads this path at the review; the test gives it the first script path, which is
    // the only one when there is a single session.
    explicit PeekingFace(QString script) : m_script(std::move(script)) {}
    // The queue check's review keeps every drawing and records nothing, so only the read-only
    // check can shorten the queue here.
    QStringList reviewQueueProblems(const QStringList& drawings, const QStringList&) override {
        return drawings;
    }
    // Records "read-only" with the count found, and the script's bytes at that moment. With a lock
    // beside A-0 only, one drawing is found, and leaving it out turns 40 written drawings into 39.
    QStringList reviewReadOnlyDrawings(const QStringList& drawings,
                                       const QList<ReadOnlyDrawing>& found) override {
        events << QStringLiteral("read-only %1").arg(found.size());
        scriptAtReview = readBytes(m_script);
        return leaveOut ? leaveOutReadOnly(drawings, found) : drawings;
    }
    // No case expects this event, so any request for a setting fails the comparison of events.
    void settingNeeded(NeededSetting setting) override {
        events << QStringLiteral("setting %1").arg(int(setting));
    }
    void compiled(const CompileReport& report) override {
        events << QStringLiteral("compiled %1").arg(report.drawings);
    }
    // Each case expects one on/off pair for the check and build. When anything was found, a second
    // pair follows the review.
    void busy(bool on) override { events << (on ? QStringLiteral("busy on") : QStringLiteral("busy off")); }

    QStringList events;
    QByteArray scriptAtReview;
    bool leaveOut = false;

  private:
    QString m_script;
};

// One parameter set. sessions is 1 for the single script file, or else the number of session
// scripts. events is the exact order the face must record. written is the drawing count in both
// the compiled event and the outcome.
struct OverlapCase {
    const char* name;
    bool locked;   ///< a lock file beside the first drawing: it would open read-only
    bool leaveOut; ///< the face leaves it out
    int sessions;
    QStringList events;
    int written;
};

// Lets a failing case print under its name.
void PrintTo(const OverlapCase& c, std::ostream* os) {
    *os << c.name;
}

class CompileOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(CompileOverlapTest, TheFaceAndTheDiskSeeTheCheckBeforeTheScript) {
    const OverlapCase& c = GetParam();
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("kestrune.scr"));
    QStringList drawings;
    for (int i = 0; i < 40; ++i) {
        drawings << dir.filePath(QStringLiteral("A-%1.dwg").arg(i));
        writeBytes(drawings.last(), "AC1015");
    }
    // The lock file takes its drawing's base name, so only A-0 would open read-only.
    if (c.locked)
        writeBytes(dir.filePath(QStringLiteral("A-0.dwl")), "bob\r\n");
    QStringList scripts;
    // One session keeps the configured path; three use sessionScriptPath for k = 1 to 3. Each file
    // starts out holding the old script.
    for (int k = 1; k <= c.sessions; ++k)
        scripts << (c.sessions == 1 ? script : sessionScriptPath(script, k));
    for (const QString& p : scripts)
        writeBytes(p, kOldScript);

    ActionInputs inputs;
    inputs.settings = Settings::defaults(HostDefaults{});
    inputs.settings.setText(Key::OutputNorm, script);
    inputs.settings.setNumber(Key::VerifyFiles, 0);
    inputs.drawings = drawings;
    inputs.userScript = QStringLiteral("_AUDIT\r\n_Y");
    AppEnvironment env{QStringLiteral("/opt/Kestrune"), QStringLiteral("ann"), PathStyle::Posix, {}};
    FakeUserInfo user{QStringLiteral("ann"), QStringLiteral("CADPC")};
    FixedClock clock{QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33))};
    FakeMessageBoxes boxes;
    FakeProgramStarter starter;
    PeekingFace face(scripts.first());
    face.leaveOut = c.leaveOut;
    CompileTarget target;
    target.sessions = c.sessions;

    const ActionOutcome outcome = compileQueue(inputs, {env, user, clock, boxes, starter}, face, target);

    ASSERT_TRUE(outcome.done());
    EXPECT_EQ(face.events, c.events);
    // Only when something was found: at the review, the first script must still hold the old
    // bytes.
    if (c.locked)
        EXPECT_EQ(face.scriptAtReview, kOldScript) << "the script built beside the check was not thrown away";
    EXPECT_EQ(outcome.drawings, c.written);
    const QByteArray first = readBytes(scripts.first());
    EXPECT_NE(first, kOldScript);
    // A-0 is the drawing left out, so its path is in the script only when all 40 were written.
    EXPECT_EQ(first.contains("A-0.dwg\""), c.written == 40);
    // Hidden files count too, so a temporary script left in the folder would make this number
    // larger than the number of script paths.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.scr")}, QDir::Files | QDir::Hidden).size(),
              scripts.size())
        << "no temporary file is left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompileOverlapTest,
    ::testing::Values(
        OverlapCase{"NothingFound", false, false, 1, {"busy on", "busy off", "compiled 40"}, 40},
        OverlapCase{"FoundAndKept",
                    true,
                    false,
                    1,
                    {"busy on", "busy off", "read-only 1", "busy on", "busy off", "compiled 40"},
                    40},
        OverlapCase{"FoundAndLeftOut",
                    true,
                    true,
                    1,
                    {"busy on", "busy off", "read-only 1", "busy on", "busy off", "compiled 39"},
                    39},
        OverlapCase{"SessionsNothingFound", false, false, 3, {"busy on", "busy off", "compiled 40"}, 40},
        OverlapCase{"SessionsFoundAndLeftOut",
                    true,
                    true,
                    3,
                    {"busy on", "busy off", "read-only 1", "busy on", "busy off", "compiled 39"},
                    39}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
