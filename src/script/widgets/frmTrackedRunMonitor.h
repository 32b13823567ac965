#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <memory>
#include <QDialog>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeView;

namespace kestrune {

class TrackedRunModel;
class TrackedRunWatch;

/// " Run Progress": a Create && RUN or sessions run with Track progress on, as its progress
/// files tell it: each drawing's stage, each session's count, time and estimate, where a CAD
/// program stopped, and what to do then. Not modal; closing it only hides it, the watch goes
/// on (its time-out and restarts matter most when nobody looks).
class frmTrackedRunMonitor : public QDialog {
    Q_OBJECT
  public:
    frmTrackedRunMonitor(AppServices& services, QWidget* parent = nullptr);
    ~frmTrackedRunMonitor() override;

    /// The window's controls (frmTrackedRunMonitorLayout.cpp).
    static const WindowLayout& layout();

    /// Shows and follows a started watch. A watch still running is not replaced (false).
    bool follow(std::unique_ptr<TrackedRunWatch> watch);
    /// Null before the first tracked run.
    TrackedRunWatch* watch() const { return m_watch.get(); }
    TrackedRunModel* model() const { return m_model; }

    /// Reads what the progress files gained and redraws (the window's timer calls it).
    void refresh();

  signals:
    /// "&Queue the Rest": the drawings not saved become the queue.
    void queueRestRequested(const QStringList& drawings);
    /// "Open &Progress": the progress file of the selected drawing's session.
    void progressRequested(const QString& path);

  private:
    void updateButtons();
    void skipAndContinue();
    QString stopText() const;

    AppServices& m_services;
    std::unique_ptr<TrackedRunWatch> m_watch;
    TrackedRunModel* m_model = nullptr;
    QLabel* m_summary = nullptr;
    QTreeView* m_table = nullptr;
    QListWidget* m_sessions = nullptr;
    QLabel* m_stop = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_remaining = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_openProgress = nullptr;
    QPushButton* m_skip = nullptr;
    QPushButton* m_queueRest = nullptr;
    QTimer* m_tick = nullptr;
};

} // namespace kestrune
