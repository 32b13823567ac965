#include "actions/RunGuard.h"

#include "platform/BoxTitles.h"
#include "platform/MessageBoxes.h"
#include "settings/WorkingState.h"

#include <QFileInfo>

namespace kestrune {

QString runLockPath(const AppEnvironment& env) {
    return WorkingStateFiles::of(env).queue + QStringLiteral(".run.lock");
}

std::unique_ptr<RunLock> takeRunLock(const ActionServices& services, ActionOutcome& outcome) {
    // Without a DATA folder there is no stored queue either: the window runs what it shows,
    // and nothing of another program can run it at the same time.
    if (!QFileInfo(services.env.dataDir()).isDir())
        return std::make_unique<RunLock>();
    auto lock = std::make_unique<RunLock>(runLockPath(services.env));
    if (lock->isHeld())
        return lock;
    outcome.status = ActionStatus::RunBusy;
    outcome.reason = lock->isBusy()
                         ? QStringLiteral("Another run of this drawing queue is going (%1). Wait for its end, or "
                                          "end it there; nothing was written or started.")
                               .arg(lock->errorText())
                         : QStringLiteral("The run was not started: %1").arg(lock->errorText());
    services.boxes.ok(kAlertTitle, outcome.reason);
    return nullptr;
}

} // namespace kestrune
