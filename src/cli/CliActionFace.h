#pragma once

#include "actions/ActionFace.h"
#include "actions/ActionInputs.h"
#include "actions/ActionOutcome.h"
#include "CliContext.h"
#include "platform/QtProgramStarter.h"
#include "platform/UserInfo.h"

#include <optional>
#include <QList>

namespace kestrune::cli {

/// The terminal's face of the actions: the queue check lists its problems and keeps every
/// drawing, the Totals go straight into the store (the command holds the store lock), and
/// what the user must set is said once the action has ended, as a command to type.
class CliActionFace final : public IActionFace {
  public:
    /// `command` starts every message ("compile", "run"); with `outputGiven` the script
    /// location of the settings was not used, so it is not asked for.
    CliActionFace(CliContext& ctx, const Settings& settings, QString command, bool outputGiven = false);

    QStringList reviewQueueProblems(const QStringList& drawings, const QStringList& problems) override;
    QStringList reviewReadOnlyDrawings(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) override;
    void settingNeeded(NeededSetting setting) override;
    /// --skip-read-only: drawings that would open read-only are left out, not only listed.
    void setLeaveOutReadOnly(bool on) { m_leaveOutReadOnly = on; }
    /// A job's run: the Totals in the store stay as they are, like every other stored setting.
    void setStoreUntouched(bool on) { m_storeUntouched = on; }
    void compiled(const CompileReport& report) override;

    /// After the action: the refusal or the reason it did not go on, then what to set, on
    /// standard error.
    void reportEnd(const ActionOutcome& outcome);

  private:
    CliContext& m_ctx;
    const Settings& m_settings;
    QString m_command;
    bool m_outputGiven;
    bool m_leaveOutReadOnly = false;
    bool m_storeUntouched = false;
    QList<NeededSetting> m_needed;
};

/// The action's inputs as the store holds them: every setting and the saved queue and user
/// script. Read under the caller's store lock. A queue file that cannot be read is said on
/// standard error (as `command`) and gives nullopt.
std::optional<ActionInputs> storedInputs(CliContext& ctx, const QString& command);

/// The platform facilities of a command's action.
struct CliServices {
    SystemUserInfo user;
    QtProgramStarter starter;
    ActionServices of(CliContext& ctx) { return {ctx.env, user, ctx.clock, ctx.boxes, starter}; }
};

} // namespace kestrune::cli
