/*
 * Starts a tracked CAD run and follows it by reading each program's progress file. start launches
 * the run through createAndRun, reads its run list and makes one WatchedProgram per started
 * process. poll is then called again and again: it reads new progress, moves drawings forward,
 * ends programs that fall silent (terminate, then kill) and settles programs that have ended. A
 * settled program that left a drawing unsaved becomes a stop, written to the stops file of the
 * first run folder. The drawings after a stop may go on in a one-session restart, by itself under
 * WatchRules or through skipAndContinue. All drawings keep the first run's numbering, and only the
 * first fault is kept and signalled.
 */
#include "actions/TrackedRunWatch.h"

#include "actions/CreateAndRunAction.h"
#include "actions/WatchingStarter.h"
#include "platform/Clock.h"
#include "platform/TextFile.h"
#include "script/RunRecord.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace kestrune {

namespace {

// What one poll reads of a file at most: a watcher that fell far behind catches up over a few
// polls instead of holding the whole gain at once.
constexpr qint64 kMostReadAtOnce = 8 * 1024 * 1024;

} // namespace

WatchRules WatchRules::of(const Settings& settings) {
    WatchRules rules;
    // Negative settings become 0; a time-out of 0 turns the silence check in poll off.
    rules.drawingTimeOutSeconds = std::max(0, int(settings.number(Key::DrawingTimeOut)));
    rules.goOnAfterStop = settings.flag(Key::GoOnAfterStop);
    rules.restartLimit = std::max(0, int(settings.number(Key::GoOnRestarts)));
    return rules;
}

QString stopCauseText(StopCause cause) {
    switch (cause) {
    case StopCause::Ended:
        return QStringLiteral("ended");
    case StopCause::TimedOut:
        return QStringLiteral("timed out");
    case StopCause::Cancelled:
        return QStringLiteral("cancelled");
    }
    return {};
}

/// One CAD program of the watched run: the first run's session, or a restart.
struct WatchedProgram {
    int index = 0; ///< in the starter
    int session = 1; ///< the first run's session it works on
    const RunList* list = nullptr; ///< its own run's list
    std::unique_ptr<RunList> ownList; ///< a restart's list
    int listSession = 1;              ///< the session of `list` it plays
    QList<int> numbers;               ///< first-run number of each drawing of `list`; empty: the same
    std::unique_ptr<ProgressParser> parser;
    QString progressPath;
    qint64 offset = 0;
    QDateTime lastLineAt; ///< its start, then its last progress line
    QDateTime endAsked;   ///< when the watcher asked it to end; invalid before
    bool killed = false;
    std::optional<StopCause> cause; ///< why the watcher ended it
    bool faulty = false;
    bool settled = false;

    // A restart's own numbers map through `numbers`: with numbers {7,8,9}, its drawing 2 is
    // first-run drawing 8.
    int firstNumber(int own) const { return numbers.isEmpty() ? own : numbers.at(own - 1); }
    /// Its drawings, in the first run's numbering.
    QList<int> drawings() const {
        QList<int> out;
        for (const RunDrawing& d : list->drawings)
            if (d.session == listSession)
                out << firstNumber(d.number);
        return out;
    }
};

struct TrackedRunWatch::Private {
    Private(ActionInputs in, const ActionServices& base, IActionFace& f, WatchRules r, PathStyle s)
        : inputs(std::move(in)), clock(base.clock), starter(base.starter),
          services{base.env, base.user, base.clock, base.boxes, starter}, face(f), rules(r), style(s) {}

    // `starter` is declared before `services`, so `services` can hand this watch's own starter to
    // createAndRun and every process it starts is counted there.
    ActionInputs inputs;
    const IClock& clock;
    WatchingStarter starter;
    ActionServices services;
    IActionFace& face;
    IActionFace* restartFace = nullptr;
    IMessageBoxes* restartBoxes = nullptr;
    WatchRules rules;
    PathStyle style;

    RunList first;
    QString firstFolder;
    QStringList folders;
    QList<WatchedDrawing> drawings;
    std::vector<std::unique_ptr<WatchedProgram>> programs;
    QList<WatchedStop> stops;
    StageCounts counts;
    QList<QList<int>> rests; ///< per stop: the drawings a restart would go on with
    RunRecord record;
    QString fault;
    QDateTime startedAt;
    QList<int> savedIn;             ///< per session
    QList<int> totalIn;             ///< per session
    QList<QDateTime> sessionEnd;    ///< per session: when its last program ended
    int restartsDone = 0;
    bool cancelled = false;
    // True until a start succeeds; it makes poll emit ended once each time the run stops running.
    bool endedShown = true;
};

TrackedRunWatch::TrackedRunWatch(ActionInputs inputs, const ActionServices& services, IActionFace& face,
                                 WatchRules rules, PathStyle style)
    : d(std::make_unique<Private>(std::move(inputs), services, face, rules, style)) {}

TrackedRunWatch::~TrackedRunWatch() = default;

void TrackedRunWatch::setRestartFace(IActionFace& face, IMessageBoxes& boxes) {
    d->restartFace = &face;
    d->restartBoxes = &boxes;
}

ActionOutcome TrackedRunWatch::start() {
    // The programs write progress files only with this flag, and the watch reads nothing else.
    d->inputs.settings.setFlag(Key::TrackProgress, true);
    d->startedAt = d->clock.now();
    const ActionOutcome outcome = createAndRun(d->inputs, d->services, d->face, d->style);
    // A partly started run is watched for the programs that did start.
    if (outcome.status != ActionStatus::Done && outcome.status != ActionStatus::PartlyStarted)
        return outcome;
    d->firstFolder = outcome.runFolder;
    d->folders << outcome.runFolder;
    QString error;
    if (std::optional<RunList> list = readRunList(outcome.runFolder, &error)) {
        d->first = std::move(*list);
    } else {
        // Without a run list the drawings stay empty and every program is made faulty below, so no
        // progress file is read.
        d->fault = QStringLiteral("%1/%2: %3").arg(outcome.runFolder, kRunListFileName, error);
        emit faultFound(d->fault);
    }
    d->drawings.reserve(d->first.drawings.size());
    d->savedIn.fill(0, d->first.sessions);
    d->totalIn.fill(0, d->first.sessions);
    d->sessionEnd.resize(d->first.sessions);
    for (const RunDrawing& drawing : d->first.drawings) {
        d->drawings.append({drawing, DrawingStage::Waiting, {}, {}, false});
        ++d->counts.waiting;
        ++d->totalIn[drawing.session - 1];
    }
    // Program k plays session k+1 of the first run, which is also its slot in the starter.
    for (int k = 0; k < d->starter.started(); ++k) {
        auto program = std::make_unique<WatchedProgram>();
        program->index = k;
        program->session = k + 1;
        program->list = &d->first;
        program->listSession = k + 1;
        program->parser = std::make_unique<ProgressParser>(d->first, k + 1);
        program->progressPath = progressFilePath(outcome.runFolder, k + 1, d->first.sessions);
        program->lastLineAt = d->startedAt;
        program->faulty = !d->fault.isEmpty();
        d->programs.push_back(std::move(program));
    }
    d->endedShown = false;
    return outcome;
}

void TrackedRunWatch::poll() {
    // Every program is read before any is settled, so lines written just before a program ended
    // still count.
    const QDateTime now = d->clock.now();
    for (size_t i = 0; i < d->programs.size(); ++i)
        if (!d->programs.at(i)->settled)
            readNew(*d->programs.at(i), now);
    // A restart adds to the list while it is walked.
    for (size_t i = 0; i < d->programs.size(); ++i) {
        WatchedProgram& p = *d->programs.at(i);
        if (p.settled)
            continue;
        if (d->starter.hasEnded(p.index)) {
            settle(p, now);
        } else if (!p.endAsked.isValid() && d->rules.drawingTimeOutSeconds > 0 &&
                   p.lastLineAt.msecsTo(now) >= qint64(d->rules.drawingTimeOutSeconds) * 1000) {
            p.cause = StopCause::TimedOut;
            p.endAsked = now;
            d->starter.process(p.index).terminate();
        } else if (p.endAsked.isValid() && !p.killed && p.endAsked.msecsTo(now) >= kKillDelaySeconds * 1000) {
            p.killed = true;
            d->starter.process(p.index).kill();
        }
    }
    if (!d->endedShown && !running()) {
        d->endedShown = true;
        emit ended();
    }
}

void TrackedRunWatch::readNew(WatchedProgram& p, const QDateTime& now) {
    if (p.faulty)
        return;
    QFile file(p.progressPath);
    if (!file.exists())
        return;
    const qint64 size = file.size();
    if (size == p.offset)
        return;
    QByteArray gained;
    // A file that shrank, or that cannot be opened, sought or read, makes this program faulty for
    // good, and later polls skip it.
    if (size < p.offset || !file.open(QIODevice::ReadOnly) || !file.seek(p.offset) ||
        (gained = file.read(std::min(size - p.offset, kMostReadAtOnce))).isEmpty()) {
        p.faulty = true;
        noteFault(size < p.offset ? QStringLiteral("%1: it is shorter than it was").arg(p.progressPath)
                                  : QStringLiteral("%1: %2").arg(p.progressPath, file.errorString()));
        return;
    }
    p.offset += gained.size();
    const ProgressReading reading = p.parser->feed(gained);
    for (const ProgressEntry& e : reading.entries) {
        const int number = p.firstNumber(e.number);
        WatchedDrawing& w = d->drawings[number - 1];
        // Any line, even one that changes nothing, counts as a sign of life for the time-out.
        p.lastLineAt = now;
        emit progressLine(number, e.stage);
        // Stages only move forward in their enum order, so a repeated or older line leaves the
        // drawing as it is.
        if (e.stage <= w.stage)
            continue;
        // A drawing whose first line is already Saved gets openedAt equal to savedAt, so its time
        // reads zero.
        if (!w.openedAt.isValid())
            w.openedAt = now;
        if (e.stage == DrawingStage::Saved) {
            w.savedAt = now;
            ++d->savedIn[w.drawing.session - 1];
        }
        d->counts.remove(w.stage);
        d->counts.add(e.stage);
        w.stage = e.stage;
        emit drawingChanged(number);
    }
    // The entries before the fault are applied; the file is not read any further.
    if (!reading.sound()) {
        p.faulty = true;
        noteFault(QStringLiteral("%1: %2").arg(p.progressPath, reading.faults.first()));
    }
}

void TrackedRunWatch::noteFault(const QString& fault) {
    // Only the first fault is kept and signalled; later ones are dropped.
    if (!d->fault.isEmpty())
        return;
    d->fault = fault;
    emit faultFound(fault);
}

void TrackedRunWatch::settle(WatchedProgram& p, const QDateTime& now) {
    p.settled = true;
    d->sessionEnd[p.session - 1] = now;
    const QList<int> mine = p.drawings();
    // In list order, stoppedOn becomes the first drawing not saved and lastOpened the last one
    // past Waiting. If every drawing was saved, there is no stop.
    int lastOpened = 0;
    int stoppedOn = 0;
    for (int number : mine) {
        const DrawingStage stage = d->drawings.at(number - 1).stage;
        if (stage != DrawingStage::Waiting)
            lastOpened = number;
        if (stage != DrawingStage::Saved && stoppedOn == 0)
            stoppedOn = number;
    }
    if (stoppedOn == 0)
        return;
    // Ended well without a line: what we started was not the CAD program that plays the
    // script (a launcher that hands it on, another machine) or one that runs no AutoLISP.
    // Nothing can be said of its drawings, and going on could open them twice.
    if (!p.cause && !d->cancelled && !p.faulty && p.offset == 0 && d->starter.exitStatus(p.index) == 0) {
        noteFault(QStringLiteral("The CAD program of session %1 ended with status 0 without writing any "
                                 "progress: it cannot be watched from here (a launcher that starts it elsewhere, "
                                 "or a CAD program that runs no AutoLISP). Nothing goes on by itself.")
                      .arg(p.session));
        return;
    }
    // The watcher's own reason comes first; otherwise a cancel of the run, otherwise a plain end.
    const StopCause cause = p.cause.value_or(d->cancelled ? StopCause::Cancelled : StopCause::Ended);
    // A drawing it opened after the stopped one (a save that failed and a script that went
    // on) is never offered again: only what lies after everything it opened goes on.
    const int after = std::max(stoppedOn, lastOpened);
    QList<int> rest;
    for (int number : mine)
        if (number > after && d->drawings.at(number - 1).stage == DrawingStage::Waiting)
            rest << number;
    d->stops.append({stoppedOn, p.session, cause, now, false});
    d->rests.append(rest);
    d->drawings[stoppedOn - 1].stopped = true;
    // In the order list, a value of 0 or more indexes stops and -1-i indexes restart i, so the
    // record keeps how the two came in turn.
    d->record.order << int(d->record.stops.size());
    d->record.stops.append({stoppedOn, p.session, stopCauseText(cause), now});
    writeRecord();
    emit stopped(d->stops.last());
    // An automatic restart needs the rule switched on, no cancel, no fault so far and restarts
    // left under the limit.
    if (d->rules.goOnAfterStop && cause != StopCause::Cancelled && !d->cancelled && d->fault.isEmpty() &&
        d->restartsDone < d->rules.restartLimit)
        goOn(int(d->stops.size()) - 1, true);
}

ActionOutcome TrackedRunWatch::goOn(int stopIndex, bool byItself) {
    const QList<int> rest = d->rests.at(stopIndex);
    if (rest.isEmpty())
        return ActionOutcome{ActionStatus::NotPlanned, {}, 0, QStringLiteral("No drawing comes after it.")};
    // Never offered twice, whatever becomes of this start.
    d->rests[stopIndex].clear();
    // The count rises even if the start below fails, so failed starts also use up the limit.
    ++d->restartsDone;
    ActionInputs inputs = d->inputs;
    inputs.drawings.clear();
    for (int number : rest)
        inputs.drawings << d->first.drawings.at(number - 1).local;
    // The rest runs as one session in a single CAD program, whatever the first run dealt.
    inputs.settings.setNumber(Key::Sessions, 1);
    const int before = d->starter.started();
    // A restart that goes on by itself may come at any hour: it must not wait on a question.
    IActionFace& face = byItself && d->restartFace ? *d->restartFace : d->face;
    IMessageBoxes& boxes = byItself && d->restartBoxes ? *d->restartBoxes : d->services.boxes;
    const ActionServices services{d->services.env, d->services.user, d->services.clock, boxes, d->starter};
    const ActionOutcome outcome = createAndRun(inputs, services, face, d->style);
    // Unless exactly one new process started, the restart is not watched; its rest was cleared
    // already.
    if (outcome.status != ActionStatus::Done || d->starter.started() != before + 1)
        return outcome;
    const QDateTime now = d->clock.now();
    QString error;
    std::optional<RunList> list = readRunList(outcome.runFolder, &error);
    const std::optional<QList<int>> numbers =
        list ? restartNumbers(d->first, rest.first(), *list) : std::nullopt;
    auto program = std::make_unique<WatchedProgram>();
    program->index = before;
    // The restart works for the stopped session, so sessions() and skipAndContinue count it under
    // that session.
    program->session = d->stops.at(stopIndex).session;
    program->lastLineAt = now;
    if (list && numbers) {
        program->ownList = std::make_unique<RunList>(std::move(*list));
        program->numbers = *numbers;
        // The restart run has one session, so its progress file is that of session 1 of 1.
        program->progressPath = progressFilePath(outcome.runFolder, 1, 1);
    } else {
        // An empty list gives the parser something to hold, and it makes drawings() return nothing
        // when this program settles.
        program->ownList = std::make_unique<RunList>();
        program->faulty = true;
        noteFault(list ? QStringLiteral("%1: its drawings are not those it was given").arg(outcome.runFolder)
                       : QStringLiteral("%1/%2: %3").arg(outcome.runFolder, kRunListFileName, error));
    }
    program->list = program->ownList.get();
    program->parser = std::make_unique<ProgressParser>(*program->list, 1);
    d->programs.push_back(std::move(program));
    d->folders << outcome.runFolder;
    d->stops[stopIndex].restarted = true;
    d->record.order << -1 - int(d->record.restarts.size());
    d->record.restarts.append(
        {rest.first(), int(d->programs.back()->list->drawings.size()), QFileInfo(outcome.runFolder).fileName(), now});
    writeRecord();
    d->endedShown = false;
    emit restarted(outcome.runFolder, int(d->programs.back()->list->drawings.size()));
    return outcome;
}

void TrackedRunWatch::writeRecord() {
    // Every stop and restart goes to the one record in the first run folder, replaced whole on
    // each write.
    const QString path = d->firstFolder + u'/' + kStopsFileName;
    const FileResult written = writeFileAtomically(path, runRecordBytes(d->record));
    if (!written.ok())
        noteFault(QStringLiteral("%1 could not be written: %2").arg(path, written.detail));
}

void TrackedRunWatch::cancel() {
    d->cancelled = true;
    const QDateTime now = d->clock.now();
    for (const auto& p : d->programs) {
        // A program already asked to end keeps its first cause; poll kills it later if needed, and
        // settle records it as Cancelled.
        if (p->settled || d->starter.hasEnded(p->index) || p->endAsked.isValid())
            continue;
        p->cause = StopCause::Cancelled;
        p->endAsked = now;
        d->starter.process(p->index).terminate();
    }
}

bool TrackedRunWatch::running() const {
    return std::any_of(d->programs.begin(), d->programs.end(), [](const auto& p) { return !p->settled; });
}

QString TrackedRunWatch::runFolder() const {
    return d->firstFolder;
}

QStringList TrackedRunWatch::runFolders() const {
    return d->folders;
}

QString TrackedRunWatch::fault() const {
    return d->fault;
}

const QList<WatchedDrawing>& TrackedRunWatch::drawings() const {
    return d->drawings;
}

QList<WatchedSession> TrackedRunWatch::sessions() const {
    QList<WatchedSession> out;
    const QDateTime now = d->clock.now();
    for (int s = 1; s <= d->totalIn.size(); ++s) {
        WatchedSession session;
        session.session = s;
        session.running = std::any_of(d->programs.begin(), d->programs.end(),
                                      [s](const auto& p) { return !p->settled && p->session == s; });
        session.saved = d->savedIn.at(s - 1);
        session.total = d->totalIn.at(s - 1);
        // A session's time runs from the start of the whole run until now, or until its last
        // program ended.
        const QDateTime end = session.running || !d->sessionEnd.at(s - 1).isValid() ? now : d->sessionEnd.at(s - 1);
        session.elapsedMs = std::max<qint64>(0, d->startedAt.msecsTo(end));
        if (session.saved > 0)
            session.remainingMs = session.elapsedMs / session.saved * (session.total - session.saved);
        out << session;
    }
    return out;
}

QList<WatchedStop> TrackedRunWatch::stops() const {
    return d->stops;
}

StageCounts TrackedRunWatch::counts() const {
    return d->counts;
}

QDateTime TrackedRunWatch::startedAt() const {
    return d->startedAt;
}

QStringList TrackedRunWatch::notSaved() const {
    QStringList out;
    for (const WatchedDrawing& w : d->drawings)
        if (w.stage != DrawingStage::Saved)
            out << w.drawing.local;
    return out;
}

ActionOutcome TrackedRunWatch::skipAndContinue(int session) {
    auto refused = [](const QString& why) { return ActionOutcome{ActionStatus::NotPlanned, {}, 0, why}; };
    // A session with a live program, a first run or a restart, cannot be continued by hand.
    const bool busy = std::any_of(d->programs.begin(), d->programs.end(),
                                  [session](const auto& p) { return !p->settled && p->session == session; });
    if (busy)
        return refused(QStringLiteral("Session %1 is still running.").arg(session));
    // Only the latest stop of the session is considered; earlier stops of it are never offered
    // here.
    for (qsizetype i = d->stops.size() - 1; i >= 0; --i) {
        if (d->stops.at(i).session != session)
            continue;
        if (d->stops.at(i).restarted || d->rests.at(i).isEmpty())
            return refused(QStringLiteral("The drawings after drawing %1 were started already, or there are none.")
                               .arg(d->stops.at(i).number));
        return goOn(int(i), false);
    }
    return refused(QStringLiteral("Session %1 did not stop.").arg(session));
}

} // namespace kestrune
