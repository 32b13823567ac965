#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QStringListModel;

namespace kestrune {

class DrawingQueue;

/// "  File Access Error Report": the queued files that failed the verification, with
/// buttons to remove them from the queue, copy the list, or close.
class frmFileErrorReport : public QDialog {
    Q_OBJECT
  public:
    frmFileErrorReport(AppServices& services, DrawingQueue& queue, QWidget* parent = nullptr);

    /// The window's controls (frmFileErrorReportLayout.cpp).
    static const WindowLayout& layout();

    /// Fills lstFileErrors and enables "&Remove these Files from Queue".
    void setReport(const QStringList& paths);
    QStringList report() const;

  signals:
    /// "&Remove these Files from Queue" removed entries.
    void entriesRemoved(int count);

  private:
    void removeFromQueue();
    void copyToClipboard();

    AppServices& m_services;
    DrawingQueue& m_queue;
    QStringListModel* m_model = nullptr;
    QPushButton* m_remove = nullptr;
};

} // namespace kestrune
