#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"
#include "gui/WindowPlace.h"

#include <QDialog>

namespace kestrune {

/// What the two quick pick windows share: a small tool window built from its layout table,
/// kept above every other window while the main window is hidden, opened at the place kept
/// under its two keys, and discarded when closed (its place stored, closed() sent, so that
/// the main window comes back).
class QuickPickWindow : public QDialog {
    Q_OBJECT
  public:
    /// Shows the window, not modal, at the stored place and above all others.
    void openAtStoredPlace();

  signals:
    /// A click on a drawing: the preview may show it.
    void previewRequested(const QString& path);
    /// The window went away (its place stored); the main window comes back.
    void closed();

  protected:
    QuickPickWindow(AppServices& services, const WindowLayout& layout, const QString& title, WindowPlace place,
                    QWidget* parent);

    void closeEvent(QCloseEvent* event) override;
    /// Escape closes the window as its close box does, so that the main window comes back.
    void reject() override { close(); }

    AppServices& m_services;

  private:
    WindowPlace m_place;
    bool m_closed = false;
};

} // namespace kestrune
