#pragma once

#include "script/CreateAndRun.h"

#include <memory>
#include <QObject>

namespace kestrune {

class frmMain;
class frmOptions;
class frmVARSetup;
class IProgramStarter;

/// Joins the options window, the user tags window and the starters to the main window,
/// through the main window's public members only: "Create && &RUN Batch Script", "&Options",
/// "&View Previous Batch Script", the main window's hooks (options from the compile and the
/// completion window, the editor after a compile) and every effect of the options window on
/// the main window.
///
/// Create it once, right after the main window has loaded its settings: the two windows are
/// created hidden then and filled from the loaded settings, and `SetMenus` runs for the
/// loaded LT. It lives as a child of the main window.
class Launcher : public QObject {
    Q_OBJECT
  public:
    /// Uses the program starter of the main window's services, or one of its own when none is set.
    static Launcher* attach(frmMain& main);

    frmOptions* options() const { return m_options; }
    frmVARSetup* userTags() const { return m_userTags; }

    /// "Create && &RUN Batch Script".
    CreateAndRunOutcome createAndRun();
    /// "&View Previous Batch Script" (SCROutputPath) and the editor after a compile (the
    /// path that compile wrote, which differs when the script went to another location).
    void viewBatchScript(const QString& path = {});

  private:
    explicit Launcher(frmMain& main);
    IProgramStarter& starter();

    frmMain& m_main;
    std::unique_ptr<IProgramStarter> m_ownStarter;
    frmOptions* m_options = nullptr;
    frmVARSetup* m_userTags = nullptr;
};

} // namespace kestrune
