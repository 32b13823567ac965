#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"
#include "queue/SelectorMove.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace kestrune {

class Favourites;

/// " Favourites": the favourite directories. "&Ok" takes the selector to the focused entry
/// and saves the list; removals reach "Favourites.dat" only through "&Ok", because the list
/// is read again from the file whenever the window has closed.
class frmDirSelector : public QDialog {
    Q_OBJECT
  public:
    /// `favourites` is the list of the run, shared with `AddCurrentDirToFavourites`.
    frmDirSelector(AppServices& services, Favourites& favourites, QWidget* parent = nullptr);

    /// The window's controls (frmDirSelectorLayout.cpp).
    static const WindowLayout& layout();

    /// The selector's "&Favourites": shows the window modally; once it has closed, however
    /// it closed, `LoadRecentDir` (which drops removals that "&Ok" did not save).
    void showAndReload();

    /// The entries as the list shows them.
    QStringList shownEntries() const;

    /// The owner's answer to directoryRequested: how the selector's move ended. A folder
    /// that is gone brings the "Oops" question; a move that worked closes the window.
    void directoryMoveEnded(kestrune::SelectorMove outcome);

  signals:
    /// "&Ok" on an entry: the owner takes the selector there and answers with
    /// directoryMoveEnded.
    void directoryRequested(const QString& dir);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fillList();
    void removeSelected();
    void goToFocusedEntry();
    void closeAndSave();

    AppServices& m_services;
    Favourites& m_favourites;
    QListWidget* m_list = nullptr;
    QPushButton* m_remove = nullptr;
    bool m_shownOnce = false;
};

} // namespace kestrune
