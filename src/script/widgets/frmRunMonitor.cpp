/*
 * Builds the non-modal Run in Console window and drives one ConsoleRun at a time through it.
 * startRun() takes ownership of a run, points the ConsoleRunModel table at it and starts both the
 * run and a 250 ms timer. Each timer tick and the run's finished signal call refresh(), which
 * redraws the counts, the progress and the time left, and stops the timer once the run is over.
 * updateButtons() then enables the controls from the run's state and the selected row. The window
 * never creates a run itself: Start only emits startRequested, and the owner answers with
 * startRun().
 */
#include "script/widgets/frmRunMonitor.h"

#include "gui/FlatTable.h"
#include "gui/FormBuilder.h"
#include "platform/BoxTitles.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramStarter.h"
#include "script/ConsoleRun.h"
#include "script/ConsoleRunModel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

namespace kestrune {

namespace {
// Keeps its leading space for the window title; closeEvent() trims it for the message box title.
const QString kTitle = QStringLiteral(" Run in Console");
const QString kCancelQuestion =
    QStringLiteral("Drawings are still running in the console.\r\nCancel them and close the window?");
} // namespace

frmRunMonitor::frmRunMonitor(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinimizeButtonHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmRunMonitor"));
    setWindowTitle(kTitle);
    setModal(false);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_summary = c.at<QLabel>("lblSummary");
    m_table = c.at<QTreeView>("tvwDrawings");
    m_progress = c.at<QProgressBar>("prgRun");
    m_remaining = c.at<QLabel>("lblRemaining");
    m_cancel = c.at<QPushButton>("cmdCancel");
    m_openLog = c.at<QPushButton>("cmdOpenLog");
    m_rerun = c.at<QPushButton>("cmdRerunFailed");
    m_queueFailed = c.at<QPushButton>("cmdQueueFailed");
    m_start = c.at<QPushButton>("cmdStartRun");
    auto* close = c.at<QPushButton>("cmdClose");

    m_model = new ConsoleRunModel(this);
    setUpFlatTable(m_table, m_model, ConsoleRunModel::Drawing);
    m_progress->setTextVisible(true);

    // Only asks the run to stop; the counts and buttons follow at the next refresh.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run->cancel();
    });
    connect(m_openLog, &QPushButton::clicked, this, &frmRunMonitor::openLog);
    // Rerun redraws only when rerunFailed() accepts. Otherwise a non-empty lockRefusal() names the
    // other run and is shown in a box, and an empty one leaves the click silent.
    connect(m_rerun, &QPushButton::clicked, this, [this] {
        if (m_run && m_run->rerunFailed())
            refresh();
        else if (m_run && !m_run->lockRefusal().isEmpty())
            m_services.boxes.ok(kAlertTitle, QStringLiteral("Another run of this drawing queue is going (%1). "
                                                            "Wait for its end, or end it there.")
                                                 .arg(m_run->lockRefusal()));
    });
    connect(m_queueFailed, &QPushButton::clicked, this, [this] {
        if (m_run && !m_run->failedDrawings().isEmpty())
            emit queueFailedRequested(m_run->failedDrawings());
    });
    connect(m_start, &QPushButton::clicked, this, &frmRunMonitor::startRequested);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Open Log depends on the selected row, so a row change checks the buttons again.
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &frmRunMonitor::updateButtons);

    // The counts, the progress and the times are redrawn a few times a second rather than at
    // every drawing, so a run of short drawings does not drown the window in repaints.
    m_tick = new QTimer(this);
    m_tick->setInterval(250);
    connect(m_tick, &QTimer::timeout, this, &frmRunMonitor::refresh);
    // Drawn once with no run, so the window opens in its "No console run yet." state with the
    // timer still stopped.
    refresh();
}

frmRunMonitor::~frmRunMonitor() {
    // m_run is destroyed with the members before QDialog's destructor deletes the child model, so
    // the model has to let go of the run first.
    m_model->setRun(nullptr);
}

bool frmRunMonitor::startRun(std::unique_ptr<ConsoleRun> run) {
    // A finished or absent run is replaced; one still going keeps its place.
    if (m_run && m_run->isRunning())
        return false;
    // The model drops its pointer before the assignment below destroys the old run.
    m_model->setRun(nullptr);
    m_run = std::move(run);
    m_model->setRun(m_run.get());
    // Both slots run on finished in the order they are connected, so the counts are redrawn before
    // any box about the report appears.
    connect(m_run.get(), &ConsoleRun::finished, this, &frmRunMonitor::refresh);
    // A report that says less than what happened would have a resume run drawings again.
    connect(m_run.get(), &ConsoleRun::finished, this, [this] {
        if (m_run && !m_run->reportError().isEmpty())
            m_services.boxes.ok(kAlertTitle, QStringLiteral("The report %1 could not be written: %2")
                                                 .arg(m_run->reportPath(), m_run->reportError()));
    });
    m_run->start();
    m_tick->start();
    // Shows the new run at once instead of after the first 250 ms tick.
    refresh();
    return true;
}

QString frmRunMonitor::summaryText() const {
    return m_summary->text();
}

QString frmRunMonitor::remainingText() const {
    return m_remaining->text();
}

void frmRunMonitor::refresh() {
    if (!m_run) {
        m_summary->setText(QStringLiteral("No console run yet."));
        m_remaining->setText(QString());
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        updateButtons();
        return;
    }
    const int total = int(m_run->jobs().size());
    const int done = m_run->count(ConsoleOutcome::Done);
    const int failed = m_run->count(ConsoleOutcome::Failed);
    const int timedOut = m_run->count(ConsoleOutcome::TimedOut);
    const int cancelled = m_run->count(ConsoleOutcome::Cancelled);
    const int running = m_run->count(ConsoleOutcome::Running);
    const int waiting = m_run->count(ConsoleOutcome::Waiting);
    m_summary->setText(
        QStringLiteral("%1 drawings: %2 done, %3 failed, %4 timed out, %5 cancelled, %6 running, "
                       "%7 waiting")
            .arg(total)
            .arg(done)
            .arg(failed)
            .arg(timedOut)
            .arg(cancelled)
            .arg(running)
            .arg(waiting));
    // max(1, total) keeps a valid range for an empty run: 0 jobs give a 0..1 bar at 0. The value
    // counts every drawing that reached an end: 10 drawings with 6 done, 1 failed, 1 timed out and
    // 2 running show 8 of 10.
    m_progress->setRange(0, std::max(1, total));
    m_progress->setValue(done + failed + timedOut + cancelled);
    // Starts the timer again if it was stopped while the run still goes on.
    if (m_run->isRunning() && !m_tick->isActive())
        m_tick->start();
    if (!m_run->isRunning()) {
        // Any cancelled or still waiting drawing makes the ended run "Stopped"; an end with only
        // done, failed or timed-out drawings is "Finished".
        m_remaining->setText(cancelled > 0 || waiting > 0 ? QStringLiteral("Stopped")
                                                          : QStringLiteral("Finished"));
        m_tick->stop();
    } else if (const auto left = m_run->remainingMilliseconds()) {
        m_remaining->setText(QStringLiteral("Remaining: about %1").arg(ConsoleRunModel::durationText(*left)));
    } else {
        m_remaining->setText(QStringLiteral("Remaining: estimating"));
    }
    // Running drawings' times grow even when no outcome changes, so the model's times are
    // refreshed on every pass.
    m_model->refreshRunningTimes();
    updateButtons();
}

void frmRunMonitor::updateButtons() {
    const bool running = m_run && m_run->isRunning();
    // Rerun and Queue Failed need a run that has ended with failed drawings; Start is enabled
    // whenever nothing runs, also before the first run.
    const bool failures = m_run && !running && !m_run->failedDrawings().isEmpty();
    m_cancel->setEnabled(running);
    m_start->setEnabled(!running);
    m_rerun->setEnabled(failures);
    m_queueFailed->setEnabled(failures);
    const QModelIndex current = m_table->currentIndex();
    // The table row is taken as the index into jobs(); a waiting drawing has no log to offer yet.
    m_openLog->setEnabled(m_run && current.isValid() &&
                          m_run->jobs().at(current.row()).outcome != ConsoleOutcome::Waiting);
}

void frmRunMonitor::openLog() {
    const QModelIndex current = m_table->currentIndex();
    if (!m_run || !current.isValid())
        return;
    // The log path is only emitted; the owner opens it.
    emit logRequested(m_run->jobs().at(current.row()).log);
}

void frmRunMonitor::closeEvent(QCloseEvent* event) {
    // During a run it asks first, with No as the default answer; any answer but Yes keeps the
    // window open and the run going, and Yes cancels the run before closing.
    if (m_run && m_run->isRunning()) {
        const MsgAnswer answer = m_services.boxes.show(
            {kTitle.trimmed(), kCancelQuestion, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No});
        if (answer != MsgAnswer::Yes) {
            event->ignore();
            return;
        }
        m_run->cancel();
    }
    event->accept();
}

} // namespace kestrune
