#pragma once

#include "app/AppServices.h"
#include "gui/ControlRow.h"
#include "gui/WindowPlace.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace kestrune {

/// " Quick Pick - Queue": the queue's drawings by file name, kept above every other window
/// while the main window is hidden. The lists are filled once, from the queue as it was when
/// the window opened. Its place is kept in QPQueueLeft and QPQueueTop; it is discarded when
/// closed.
class frmQueueQuickPick : public QDialog {
    Q_OBJECT
  public:
    frmQueueQuickPick(AppServices& services, const QStringList& queueEntries, QWidget* parent = nullptr);

    /// The window's controls (frmQueueQuickPickLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the window, not modal, at the stored place and above all others.
    void openAtStoredPlace();
    /// What lstFileNames shows and what lstPaths holds behind it.
    QStringList fileNames() const;
    QStringList paths() const;
    /// The full path of the entry under a point of lstFileNames' viewport; empty over no entry.
    QString pathAt(const QPoint& viewportPos) const;

  signals:
    /// A click on an entry: the preview may show it.
    void previewRequested(const QString& path);
    /// The window went away (its place stored); the main window comes back.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    /// Escape closes the window as its close box does, so that the main window comes back.
    void reject() override { close(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onClicked(QListWidgetItem* item);

    AppServices& m_services;
    QListWidget* m_names = nullptr;
    QListWidget* m_paths = nullptr;
    WindowPlace m_place{OtherKey::QPQueueLeft, OtherKey::QPQueueTop};
    bool m_closed = false;
};

} // namespace kestrune
