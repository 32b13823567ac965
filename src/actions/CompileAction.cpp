#include "actions/CompileAction.h"

#include "platform/MessageBoxes.h"
#include "queue/QueueChecks.h"
#include "script/BatchCompile.h"
#include "script/CompileRun.h"
#include "script/RunProgress.h"

#include <QFileInfo>
#include <QSet>
#include <thread>

namespace kestrune {

void showSyntaxWarnings(const ActionInputs& inputs, const ActionServices& services) {
    warnBeforeCompile(inputs.settings, inputs.userScript, services.boxes);
}

QStringList leaveOutReadOnly(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) {
    QSet<QString> out;
    for (const ReadOnlyDrawing& d : found)
        out.insert(d.path);
    QStringList kept;
    kept.reserve(drawings.size());
    for (const QString& path : drawings) {
        if (!out.contains(path))
            kept << path;
    }
    return kept;
}

QString readOnlyDrawingsQuestion(const QList<ReadOnlyDrawing>& found) {
    constexpr qsizetype kNamed = 10;
    QString text =
        found.size() == 1
            ? QStringLiteral("This queued drawing would open read-only, and its save would stop the "
                             "batch at a question:\r\n\r\n")
            : QStringLiteral("These %1 queued drawings would open read-only, and their save would stop "
                             "the batch at a question:\r\n\r\n")
                  .arg(found.size());
    for (qsizetype i = 0; i < found.size() && i < kNamed; ++i)
        text += describeReadOnlyDrawing(found.at(i)) + QStringLiteral("\r\n");
    if (found.size() > kNamed)
        text += QStringLiteral("... and %1 more.\r\n").arg(found.size() - kNamed);
    text += QStringLiteral("\r\nLeave them out of this batch script? They stay in the queue.");
    return text;
}

ActionOutcome compileQueue(const ActionInputs& inputs, const ActionServices& services, IActionFace& face,
                           const CompileTarget& target) {
    // A script without drawings, or drawings without a script, would start the CAD program
    // on nothing and count a run that did nothing.
    if (inputs.drawings.isEmpty())
        return ActionOutcome{ActionStatus::EmptyQueue, {}, 0, {}};
    if (inputs.userScript.isEmpty())
        return ActionOutcome{ActionStatus::EmptyScript, {}, 0, {}};

    showSyntaxWarnings(inputs, services);
    QStringList drawings = inputs.drawings;
    if (inputs.settings.flag(Key::VerifyFiles)) {
        const QStringList problems = VerifyQueueFiles(drawings);
        if (!problems.isEmpty())
            drawings = face.reviewQueueProblems(drawings, problems);
        if (drawings.isEmpty())
            return ActionOutcome{ActionStatus::AllLeftOut, {}, 0, {}};
    }

    const SaveMode mode = saveModeOf(inputs.settings);
    const QString path = target.path ? *target.path : scrOutputPath(inputs.settings);
    ProgressTarget progress;
    if (!target.runFolder.isEmpty()) {
        progress.File = target.runFolder + u'/' + kProgressFileName;
        progress.Run = QFileInfo(target.runFolder).fileName();
    }
    CompileOutcome outcome;
    QStringList written;
    auto compile = [&](const std::function<bool()>& beforeReplace) {
        if (target.sessions > 1) {
            const SessionsOutcome dealt = compileSessionScripts(
                inputs.settings, drawings, inputs.userScript, mode, path, target.sessions, services.env,
                services.user, services.clock, inputs.locale, progress, beforeReplace);
            outcome = dealt.outcome;
            written = dealt.written() ? dealt.paths : QStringList();
        } else {
            outcome =
                compileBatchScript(inputs.settings, drawings, inputs.userScript, mode, path, services.env,
                                   services.user, services.clock, inputs.locale, progress, beforeReplace);
            written = outcome.written() ? QStringList{outcome.path} : QStringList();
        }
    };

    // Only a save into the drawing's own folder meets a read-only drawing: a trial run or No
    // Save closes it unsaved, a SAVEAS to another folder writes a new file there.
    const bool savesInPlace =
        mode == SaveMode::QSave ||
        (mode == SaveMode::SaveAs && inputs.settings.number(Key::SaveAsOriginalLocation) == -1);
    bool compiled = false;
    if (savesInPlace) {
        // The check asks the system about every drawing, which on a long queue takes as long
        // as building the script, so the two run side by side: the script replaces the old
        // one only once the check found nothing. Else it is thrown away unwritten, and the
        // drawings are reviewed and the script built again, as if it had never been.
        QList<ReadOnlyDrawing> readOnly;
        std::thread check([&readOnly, all = drawings] { readOnly = DrawingsOpeningReadOnly(all); });
        bool checked = false;
        auto checkFoundNone = [&] {
            if (!checked) {
                check.join();
                checked = true;
            }
            return readOnly.isEmpty();
        };
        face.busy(true);
        compile(checkFoundNone);
        compiled = checkFoundNone();
        face.busy(false);
        if (!compiled) {
            drawings = face.reviewReadOnlyDrawings(drawings, readOnly);
            if (drawings.isEmpty())
                return ActionOutcome{ActionStatus::AllLeftOut, {}, 0, {}};
        }
    }
    if (!compiled) {
        face.busy(true);
        compile({});
        face.busy(false);
    }
    if (!outcome.written()) {
        reportCompileOutcome(outcome, services.boxes,
                             [&face] { face.settingNeeded(NeededSetting::ScriptLocation); });
        return ActionOutcome{ActionStatus::CompileFailed, {}, 0, {}};
    }

    if (progress.isOn()) {
        // Without its list the run's progress could not be checked, nor resumed: the scripts
        // are written, but nothing starts.
        const FileResult listed = writeFileAtomically(
            target.runFolder + u'/' + kRunListFileName,
            runListBytes(runListOf(
                progress.Run, drawings, dealIntoSessions(int(drawings.size()), target.sessions),
                CadPathMap::parse(inputs.settings.text(Key::CADPathMap)).map.value_or(CadPathMap{}))));
        if (!listed.ok()) {
            services.boxes.ok(
                kAlertTitle,
                QStringLiteral("The run's list of drawings could not be written:\r\n%1").arg(listed.detail));
            return ActionOutcome{ActionStatus::CompileFailed, {}, 0, {}};
        }
    }

    CompileReport report;
    report.kind = target.kind;
    report.scripts = written;
    report.drawings = outcome.drawingsWritten;
    report.totalsAddition = countsTowardTotals(mode) ? outcome.drawingsWritten : 0;
    face.compiled(report);
    return {ActionStatus::Done, written, outcome.drawingsWritten, {}};
}

} // namespace kestrune
