#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <memory>
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;

namespace kestrune {

class ConsoleRun;
class ConsoleRunModel;

/// " Run in Console": the drawings of a console run with their status, time and exit
/// status, the progress and the time left, and the run's controls. Not modal, so that the
/// main window stays usable while a long run goes on. Closing it while drawings run asks
/// whether to cancel them.
class frmRunMonitor : public QDialog {
    Q_OBJECT
  public:
    frmRunMonitor(AppServices& services, QWidget* parent = nullptr);
    ~frmRunMonitor() override;

    /// The window's controls (frmRunMonitorLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the run's drawings and starts them. A run still going is not replaced (false).
    /// Opening the window starts nothing: a run starts from "&Start Run" (startRequested).
    bool startRun(std::unique_ptr<ConsoleRun> run);
    /// Null before the first run.
    ConsoleRun* run() const { return m_run.get(); }
    ConsoleRunModel* model() const { return m_model; }
    /// The texts the window shows now (for the tests).
    QString summaryText() const;
    QString remainingText() const;

  signals:
    /// "&Start Run": the owner prepares a run of the queue and hands it to startRun().
    void startRequested();
    /// "Open &Log": the selected drawing's log, for the configured text editor.
    void logRequested(const QString& path);
    /// "&Queue Failed": these drawings become the queue.
    void queueFailedRequested(const QStringList& drawings);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape closes as the close box does: during a run it asks first.
    void reject() override { close(); }

  private:
    void refresh();
    void updateButtons();
    void openLog();

    AppServices& m_services;
    std::unique_ptr<ConsoleRun> m_run;
    ConsoleRunModel* m_model = nullptr;
    QTreeView* m_table = nullptr;
    QLabel* m_summary = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_remaining = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_openLog = nullptr;
    QPushButton* m_rerun = nullptr;
    QPushButton* m_queueFailed = nullptr;
    QPushButton* m_start = nullptr;
    QTimer* m_tick = nullptr;
};

} // namespace kestrune
