#pragma once

#include "actions/ActionInputs.h"
#include "actions/SavedJob.h"
#include "app/MainMenus.h"
#include "platform/FileChooser.h"
#include "settings/AppServices.h"
#include "shell/CadPrograms.h"

#include <functional>
#include <QObject>
#include <QString>

namespace kestrune {

/// The jobs of the File menu: "&Save Job..." writes what the window would run as a `.kjob`
/// file, "&Open Job..." (and "Recent &Jobs", and a job dropped on the window) puts a job into
/// the window. Opening follows kestrune-cli's rules: a job with a fault loads nothing, its
/// drawings that are gone are named and left out.
class JobMenu : public QObject {
    Q_OBJECT
  public:
    /// What the menu needs of the main window, given by the owner (only it knows the window).
    struct Window {
        MainMenus& menus;
        /// What a run would take now (frmMain::actionInputs).
        std::function<ActionInputs()> inputs;
        /// Puts an opened job into the window (frmMain::loadJob).
        std::function<void(const SavedJob&)> load;
        /// The selector's folder: where the first dialog starts.
        std::function<QString()> folder;
    };
    JobMenu(AppServices& services, Window window, IFileChooser& files, QObject* parent = nullptr);

    /// Where a job's `cad: NAME` is looked for.
    void setCadSearchPlaces(const CadSearchPlaces& places) { m_places = places; }

    /// Asks for a file, then saveJobTo.
    void saveJob();
    /// The queue, user script and run settings the window shows, written to `path` in one
    /// step; it joins the recent jobs. False (after a box) when it could not be written.
    bool saveJobTo(const QString& path);
    /// Asks for a job file, then openJobFile.
    void openJob();
    /// The job of `path` put into the window. False (after a box naming every fault) when
    /// nothing was loaded.
    bool openJobFile(const QString& path);
    /// "Recent &Jobs" as the store holds it.
    void refreshRecentJobs();

  private:
    void remember(const QString& path);
    void tell(const QString& text, MsgIcon icon);
    /// Where the dialogs start: the folder of the newest recent job, or the selector's.
    QString startFolder() const;

    AppServices& m_services;
    Window m_window;
    IFileChooser& m_files;
    CadSearchPlaces m_places;
};

} // namespace kestrune
