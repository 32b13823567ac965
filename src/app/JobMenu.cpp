/*
 * Saves and opens job files for the File menu. Saving asks for a path, adds the .kjob suffix when
 * none was typed, writes the window's current inputs and records the job among the recent jobs.
 * Opening reads the file, parses it, checks any CAD profile it names against the CAD programs
 * found, drops drawings that are gone with a warning, loads the job into the window and records
 * it. Every failure shows a box and returns false before the window is touched.
 */
#include "app/JobMenu.h"

#include "platform/NameCheck.h"
#include "platform/TextFile.h"
#include "settings/RecentJobs.h"

#include <QDir>
#include <QFileInfo>

namespace kestrune {

namespace {
const QString kJobFilter = QStringLiteral("Kestrune jobs (*.kjob)");

// Paths shown in boxes: printable, with the platform's own separators.
QString shown(const QString& path) {
    return QDir::toNativeSeparators(printableName(path));
}
} // namespace

JobMenu::JobMenu(AppServices& services, Window window, IFileChooser& files, QObject* parent)
    : QObject(parent), m_services(services), m_window(std::move(window)), m_files(files),
      m_places(CadSearchPlaces::ofThisMachine()) {
    setObjectName(QStringLiteral("JobMenu"));
    connect(&m_window.menus, &MainMenus::recentJobChosen, this, &JobMenu::openJobFile);
    // Filled at once, so the menu shows the stored list before any job is handled.
    refreshRecentJobs();
}

void JobMenu::refreshRecentJobs() {
    m_window.menus.setRecentJobs(readRecentJobs(m_services.store));
}

void JobMenu::remember(const QString& path) {
    // A job that was handled but not remembered still did what was asked: no box.
    rememberRecentJob(m_services.store, QFileInfo(path).absoluteFilePath());
    refreshRecentJobs();
}

void JobMenu::tell(const QString& text, MsgIcon icon) {
    m_services.boxes.show({kMessageTitle, text, icon, MsgButtons::Ok, {}});
}

QString JobMenu::startFolder() const {
    const QStringList recent = readRecentJobs(m_services.store);
    if (!recent.isEmpty())
        return QFileInfo(recent.first()).absolutePath();
    return m_window.folder();
}

void JobMenu::saveJob() {
    QString path = m_files.saveFile({QStringLiteral("Save Job"), startFolder(), QString(), kJobFilter});
    if (path.isEmpty())
        return;
    // The dialog of some desktops gives the name as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".kjob");
    saveJobTo(path);
}

bool JobMenu::saveJobTo(const QString& path) {
    const QByteArray bytes = jobBytes(jobOf(m_window.inputs()));
    // Only a successful write is remembered among the recent jobs.
    const FileResult written = writeFileAtomically(path, bytes);
    if (!written.ok()) {
        tell(QStringLiteral("The job could not be saved to %1.\r\n%2").arg(shown(path), written.detail),
             MsgIcon::Critical);
        return false;
    }
    remember(path);
    return true;
}

void JobMenu::openJob() {
    const QString path = m_files.openFile({QStringLiteral("Open Job"), startFolder(), QString(), kJobFilter});
    if (!path.isEmpty())
        openJobFile(path);
}

bool JobMenu::openJobFile(const QString& path) {
    FileResult read;
    const auto bytes = readWholeFile(path, &read);
    if (!bytes) {
        tell(QStringLiteral("The job %1 could not be read.\r\n%2").arg(shown(path), read.detail), MsgIcon::Critical);
        return false;
    }
    // readJob gets the window's current settings and the job file's folder; any problem it lists
    // stops the opening here, before the window changes.
    const JobRead job = readJob(*bytes, m_window.inputs().settings, QFileInfo(path).absolutePath());
    if (!job.ok()) {
        tell(QStringLiteral("The job %1 was not opened; nothing was changed:\r\n%2")
                 .arg(shown(path), job.problems.join(QStringLiteral("\r\n"))),
             MsgIcon::Critical);
        return false;
    }
    SavedJob loaded = job.job;
    // An empty profile name keeps the settings as read. A named one must match a CAD program found
    // in m_places, and its settings go into the loaded job only, reaching the window through
    // load().
    if (!loaded.cadProfile.isEmpty()) {
        const QList<CadProfile> found = findCadPrograms(m_places);
        const std::optional<CadProfile> profile = cadProfileNamed(found, loaded.cadProfile);
        // The box lists every program that was found, so the user can see which names would match.
        if (!profile) {
            QStringList names;
            for (const CadProfile& p : found)
                names << p.name;
            tell(QStringLiteral("The job %1 was not opened; nothing was changed:\r\nit runs the CAD program '%2', "
                                "and no CAD program of that name was found%3")
                     .arg(shown(path), loaded.cadProfile,
                          names.isEmpty() ? QStringLiteral(" (none was found at all).")
                                          : QStringLiteral(". Found:\r\n") + names.join(QStringLiteral("\r\n"))),
                 MsgIcon::Critical);
            return false;
        }
        applyCadProfile(*profile, loaded.settings);
    }
    const QStringList gone = goneDrawings(loaded);
    // Example: two gone drawings give "2 drawings of the job X are gone and left out of the
    // queue:", one gives "One drawing of the job X is gone ...".
    if (!gone.isEmpty()) {
        QStringList names;
        for (const QString& g : gone)
            names << shown(g);
        tell(QStringLiteral("%1 of the job %2 %3 gone and left out of the queue:\r\n%4")
                 .arg(gone.size() == 1 ? QStringLiteral("One drawing") : QStringLiteral("%1 drawings").arg(gone.size()),
                      shown(path), gone.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
                      names.join(QStringLiteral("\r\n"))),
             MsgIcon::Warning);
        // removeAll drops every copy of a gone path from the queue.
        for (const QString& g : gone)
            loaded.drawings.removeAll(g);
    }
    // Loading comes after every check, so a refused job changes nothing in the window.
    m_window.load(loaded);
    remember(path);
    return true;
}

} // namespace kestrune
