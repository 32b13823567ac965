#pragma once

#include "queue/widgets/QuickPickWindow.h"

#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace kestrune {

/// " Quick Pick - Queue": the queue's drawings by file name, kept above every other window
/// while the main window is hidden. The lists are filled once, from the queue as it was when
/// the window opened. Its place is kept in QPQueueLeft and QPQueueTop; it is discarded when
/// closed.
class frmQueueQuickPick : public QuickPickWindow {
    Q_OBJECT
  public:
    frmQueueQuickPick(AppServices& services, const QStringList& queueEntries, QWidget* parent = nullptr);

    /// The window's controls (frmQueueQuickPickLayout.cpp).
    static const WindowLayout& layout();

    /// What lstFileNames shows and what lstPaths holds behind it.
    QStringList fileNames() const;
    QStringList paths() const;
    /// The full path of the entry under a point of lstFileNames' viewport; empty over no entry.
    QString pathAt(const QPoint& viewportPos) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onClicked(QListWidgetItem* item);

    QListWidget* m_names = nullptr;
    QListWidget* m_paths = nullptr;
};

} // namespace kestrune
