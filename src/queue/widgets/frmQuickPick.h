#pragma once

#include "app/AppServices.h"
#include "gui/ControlRow.h"
#include "gui/WindowPlace.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QListWidgetItem;

namespace kestrune {

/// " Quick Pick": a small list of the files of the drawing file selector's folder, kept above
/// every other window while the main window is hidden. A click previews a drawing, a
/// double-click or Enter opens it with the desktop's handler. Its place is kept in QPLeft and
/// QPTop; it is discarded when closed.
class frmQuickPick : public QDialog {
    Q_OBJECT
  public:
    /// directory and pattern: the selector's file view.
    frmQuickPick(AppServices& services, const QString& directory, const QString& pattern,
                 QWidget* parent = nullptr);

    /// The window's controls (frmQuickPickLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the window, not modal, at the stored place and above all others.
    void openAtStoredPlace();
    /// The names `File1` lists.
    QStringList files() const;
    /// `File1` re-reads the folder ("Refresh", a click on the window's free area).
    void refresh();
    /// The full path of a listed name.
    QString pathOf(const QString& name) const;

  signals:
    /// A click on a file: the preview may show it.
    void previewRequested(const QString& path);
    /// The window went away (its place stored); the main window comes back.
    void closed();

  protected:
    void closeEvent(QCloseEvent* event) override;
    /// Escape closes the window as its close box does, so that the main window comes back.
    void reject() override { close(); }
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onClicked(QListWidgetItem* item);
    void openItem(QListWidgetItem* item);

    AppServices& m_services;
    QString m_directory;
    QString m_pattern;
    QListWidget* m_files = nullptr;
    WindowPlace m_place{OtherKey::QPLeft, OtherKey::QPTop};
    bool m_closed = false;
};

} // namespace kestrune
