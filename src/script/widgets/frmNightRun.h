#pragma once

#include "gui/ControlRow.h"
#include "script/NightRun.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace kestrune {

/// "Night Run": arms the night run and shows its count-down. The window only shows the
/// core's view; `Timer1` ticks from the first load for the rest of the run, also while the
/// window is hidden, so an armed night run goes on after "&Close".
class frmNightRun : public QDialog {
    Q_OBJECT
  public:
    explicit frmNightRun(const IClock& clock, QWidget* parent = nullptr);

    /// The window's controls (frmNightRunLayout.cpp).
    static const WindowLayout& layout();

    /// One tick of `Timer1`: the core's tick, then its view on the window and, while armed
    /// or when the tick disarmed, on the main window's button.
    void tick();

    const NightRun& nightRun() const { return m_night; }
    /// `Timer1`, for the owner that drives the ticks itself (tests stop it).
    QTimer* timer() const { return m_timer; }

  signals:
    /// The main window's `cmdCreateAndRun` should show this caption and be enabled so.
    void runButtonChanged(const QString& caption, bool enabled);
    /// The run time came: the Click of the main window's Create & RUN button, although the
    /// button is disabled while armed.
    void createAndRunRequested();

  private:
    void onActivateClicked(bool checked);
    void showView(bool runButtonToo);

    NightRun m_night;
    QLineEdit* m_runTime = nullptr;
    QCheckBox* m_activate = nullptr;
    QLabel* m_countDown = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace kestrune
