/*
 * Compiles the batch script for `compile` and `run` from the stored settings. compileFromStore
 * reads the working state, warns about the user script, and lists queue problems when VerifyFiles
 * is set. It then writes one script, or several session scripts, through the batch compile
 * functions. Refusals go out through ctx.boxes and standard error. On success the Totals counter
 * in the store is advanced when the save mode counts toward totals, and the written path is
 * returned.
 */
#include "CliCompile.h"

#include "settings/Settings.h"
#include "settings/SettingsIO.h"
#include "settings/WorkingState.h"
#include "platform/NameCheck.h"
#include "platform/UserInfo.h"
#include "queue/QueueChecks.h"
#include "script/CompileRun.h"

#include <QFileInfo>

namespace kestrune::cli {

std::optional<QString> compileFromStore(CliContext& ctx, const Settings& settings, const QString& command,
                                        const std::optional<QString>& output, int sessions,
                                        QStringList* sessionPaths) {
    WorkingState state;
    readWorkingState(WorkingStateFiles::of(ctx.env), state);

    warnBeforeCompile(settings, state.script, ctx.boxes);

    if (settings.flag(Key::VerifyFiles)) {
        const QStringList problems = VerifyQueueFiles(state.queue);
        if (!problems.isEmpty()) {
            ctx.err << "kestrune-cli " << command
                    << ": these queued drawings cannot be opened or written "
                       "(they stay in the queue):\n";
            for (const QString& path : problems)
                ctx.err << "  " << printableName(path) << "\n";
        }
    }

    // A relative --output names a file below the folder the command runs in.
    QString path = output ? *output : scrOutputPath(settings);
    // An empty --output stays empty instead of being made absolute. A relative one, such as
    // "out.scr", becomes that name in the current folder.
    if (output && !output->isEmpty())
        path = QFileInfo(*output).absoluteFilePath();

    SystemUserInfo user;
    const SaveMode mode = saveModeOf(settings);
    CompileOutcome outcome;
    // With more than one session, the outcome comes from the dealt set and every path is copied
    // out. A single script hands out its one path only when it was written.
    if (sessions > 1) {
        const SessionsOutcome dealt = compileSessionScripts(settings, state.queue, state.script, mode, path,
                                                            sessions, ctx.env, user, ctx.clock);
        outcome = dealt.outcome;
        if (sessionPaths)
            *sessionPaths = dealt.paths;
    } else {
        outcome =
            compileBatchScript(settings, state.queue, state.script, mode, path, ctx.env, user, ctx.clock);
        if (sessionPaths && outcome.written())
            *sessionPaths = QStringList{outcome.path};
    }
    if (!outcome.written()) {
        reportCompileOutcome(outcome, ctx.boxes);
        // The location hint is given only when the compile asks for the options window and no
        // --output was given at all.
        if (outcome.openOptionsWindow && !output)
            ctx.err << "kestrune-cli " << command
                    << ": set the script location with 'kestrune-cli settings set Paths "
                    << (settings.flag(Key::OutputToDefaultPath) ? "OutputNorm" : "OutputAlt")
                    << " PATH' or give --output PATH\n";
        return std::nullopt;
    }

    if (countsTowardTotals(mode)) {
        const qint16 before = settings.number(Key::Counter);
        const qint16 after = counterAfter(before, outcome.drawingsWritten);
        // The count is widened to qint64 before the sum is compared. A mismatch is taken as the
        // 32767 limit: a warning is given and nothing is stored.
        if (after != before + qint64(outcome.drawingsWritten))
            ctx.err << "kestrune-cli " << command
                    << ": warning: the Totals counter cannot go past 32767 and stays at " << before << "\n";
        else if (after != before && !ctx.store.write(sectionName(definition(Key::Counter).section),
                                                     nameOf(Key::Counter), QString::number(after)))
            ctx.err << "kestrune-cli " << command
                    << ": warning: the Totals counter could not be stored: " << ctx.store.lastError() << "\n";
    }
    return outcome.path;
}

} // namespace kestrune::cli
