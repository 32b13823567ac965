#pragma once

#include "queue/widgets/QuickPickWindow.h"

#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace kestrune {

/// " Quick Pick": a small list of the files of the drawing file selector's folder, kept above
/// every other window while the main window is hidden. A click previews a drawing, a
/// double-click or Enter opens it with the desktop's handler. Its place is kept in QPLeft and
/// QPTop; it is discarded when closed.
class frmQuickPick : public QuickPickWindow {
    Q_OBJECT
  public:
    /// directory and pattern: the selector's file view.
    frmQuickPick(AppServices& services, const QString& directory, const QString& pattern,
                 QWidget* parent = nullptr);

    /// The window's controls (frmQuickPickLayout.cpp).
    static const WindowLayout& layout();

    /// The names `File1` lists.
    QStringList files() const;
    /// `File1` re-reads the folder ("Refresh", a click on the window's free area).
    void refresh();
    /// The full path of a listed name.
    QString pathOf(const QString& name) const;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onClicked(QListWidgetItem* item);
    void openItem(QListWidgetItem* item);

    QString m_directory;
    QString m_pattern;
    QListWidget* m_files = nullptr;
};

} // namespace kestrune
