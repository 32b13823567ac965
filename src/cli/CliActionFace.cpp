/*
 * Answers an action's callbacks for a terminal. Queue and read-only reviews are printed on
 * standard error. Needed settings are collected while the action runs and said by reportEnd as
 * commands to type. Compile reports add to the Totals counter in the store. setLeaveOutReadOnly
 * and setStoreUntouched change how the reviews and reports are handled, so they are meant to be
 * set before the action runs. storedInputs gathers every stored setting, the saved queue and the
 * user script that an action starts from.
 */
#include "CliActionFace.h"

#include "actions/CompileAction.h"
#include "platform/NameCheck.h"
#include "script/BatchCompile.h"
#include "settings/SettingsIO.h"
#include "settings/StoredValue.h"
#include "settings/WorkingState.h"

namespace kestrune::cli {

CliActionFace::CliActionFace(CliContext& ctx, const Settings& settings, QString command, bool outputGiven)
    : m_ctx(ctx), m_settings(settings), m_command(std::move(command)), m_outputGiven(outputGiven) {}

// Only lists the problem drawings. The input list is returned unchanged, so no drawing is removed
// from the queue.
QStringList CliActionFace::reviewQueueProblems(const QStringList& drawings, const QStringList& problems) {
    m_ctx.err << "kestrune-cli " << m_command
              << ": these queued drawings cannot be opened or written (they stay in the queue):\n";
    for (const QString& path : problems)
        m_ctx.err << "  " << printableName(path) << "\n";
    return drawings;
}

QStringList CliActionFace::reviewReadOnlyDrawings(const QStringList& drawings,
                                                  const QList<ReadOnlyDrawing>& found) {
    // The heading changes with --skip-read-only. Without it the drawings stay, and the user is
    // warned that their save would stop the batch.
    m_ctx.err << "kestrune-cli " << m_command
              << (m_leaveOutReadOnly ? ": these queued drawings would open read-only; they are left out of the "
                                       "script (--skip-read-only):\n"
                                     : ": warning: these queued drawings would open read-only, and their save "
                                       "would stop the batch (--skip-read-only leaves them out):\n");
    for (const ReadOnlyDrawing& d : found)
        m_ctx.err << "  " << printableName(describeReadOnlyDrawing(d)) << "\n";
    return m_leaveOutReadOnly ? leaveOutReadOnly(drawings, found) : drawings;
}

// Each needed setting is kept once, in the order it was first asked for. However often the action
// asks, reportEnd gives each hint only once.
void CliActionFace::settingNeeded(NeededSetting setting) {
    if (!m_needed.contains(setting))
        m_needed.append(setting);
}

// With nothing to add, or on a job's run, the counter is left alone.
void CliActionFace::compiled(const CompileReport& report) {
    if (report.totalsAddition == 0 || m_storeUntouched)
        return;
    const qint16 before = m_settings.number(Key::Counter);
    // A result that differs from the plain sum is taken as the 32767 limit: a warning is given and
    // nothing is stored. A result equal to the old value writes nothing either.
    const qint16 after = counterAfter(before, report.totalsAddition);
    if (after != before + report.totalsAddition)
        m_ctx.err << "kestrune-cli " << m_command
                  << ": warning: the Totals counter cannot go past 32767 and stays at " << before << "\n";
    else if (after != before && !writeStoredNumber(m_ctx.store, Key::Counter, after))
        m_ctx.err << "kestrune-cli " << m_command
                  << ": warning: the Totals counter could not be stored: " << m_ctx.store.lastError() << "\n";
}

void CliActionFace::reportEnd(const ActionOutcome& outcome) {
    const QString prefix = QStringLiteral("kestrune-cli ") + m_command + QStringLiteral(": ");
    // Only refusals and start failures are said here. Every other status prints nothing at this
    // point.
    switch (outcome.status) {
    case ActionStatus::EmptyQueue:
        m_ctx.err << prefix << refusalText(outcome.status)
                  << " Add drawings with 'kestrune-cli queue add'.\n";
        break;
    case ActionStatus::EmptyScript:
        m_ctx.err << prefix << refusalText(outcome.status)
                  << " Set it with 'kestrune-cli script set FILE'.\n";
        break;
    case ActionStatus::AllLeftOut:
        m_ctx.err << prefix << refusalText(outcome.status) << "\n";
        break;
    case ActionStatus::NotPlanned:
        m_ctx.err << prefix << outcome.reason << "\n";
        break;
    case ActionStatus::StartFailed:
        m_ctx.err << prefix << "AutoCAD could not be started\n";
        break;
    case ActionStatus::PartlyStarted:
        m_ctx.err << prefix << "not every AutoCAD session could be started\n";
        break;
    case ActionStatus::Done:
    case ActionStatus::CompileFailed:
    case ActionStatus::NoExecutable:
    case ActionStatus::InvalidExecutable:
    case ActionStatus::ScriptUnmapped:
    case ActionStatus::RunBusy: // said by its box
        break;
    }
    // The hints follow the status message. The script location hint is dropped when --output was
    // given, and it names OutputNorm or OutputAlt according to the OutputToDefaultPath flag.
    for (const NeededSetting setting : m_needed) {
        switch (setting) {
        case NeededSetting::ScriptLocation:
            if (!m_outputGiven)
                m_ctx.err << prefix << "set the script location with 'kestrune-cli settings set Paths "
                          << (m_settings.flag(Key::OutputToDefaultPath) ? "OutputNorm" : "OutputAlt") << " PATH' or give --output PATH\n";
            break;
        case NeededSetting::AutoCADExe:
            m_ctx.err << prefix << "set the AutoCAD executable with 'kestrune-cli settings set Paths AutoCADEXE PATH'\n";
            break;
        case NeededSetting::ConsoleExe:
            m_ctx.err << prefix << "set it with 'kestrune-cli settings set Console ConsoleEXE PATH'\n";
            break;
        }
    }
}

// Settings are read first, then the queue. An unreadable queue fails the whole call, but a user
// script that cannot be read becomes an empty script.
std::optional<ActionInputs> storedInputs(CliContext& ctx, const QString& command) {
    ActionInputs inputs;
    readAllKeys(ctx.store, ctx.boxes, ctx.env.host, inputs.settings);
    const WorkingStateFiles files = WorkingStateFiles::of(ctx.env);
    // Read in pieces, as the queue commands read it: a million drawings never stand in
    // memory twice.
    FileResult failure;
    std::optional<QStringList> queue = readStoredQueue(files, &failure);
    // Taken for an empty queue, it would be refused as one: the reason is the file.
    if (!queue) {
        ctx.err << "kestrune-cli " << command << ": cannot read the queue: " << failure.detail << '\n';
        return std::nullopt;
    }
    inputs.drawings = std::move(*queue);
    inputs.userScript = readStoredScript(files).value_or(QString());
    return inputs;
}

} // namespace kestrune::cli
