/*
 * Names the main window and routes loading, saving and closing through the settings I/O functions,
 * using the window's own settings record and working state.
 */
#include "app/widgets/frmMain.h"

#include "app/Version.h"

#include <QCloseEvent>

namespace kestrune {

frmMain::frmMain(AppServices& services, QWidget* parent) : QMainWindow(parent), m_services(services)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainWindowCaption());
}

LoadOutcome frmMain::loadSettings()
{
    return kestrune::loadSettings(m_services.store, m_services.boxes, m_services.env, m_settings, m_state);
}

SaveOutcome frmMain::saveSettings()
{
    return kestrune::saveSettings(m_services.store, m_services.boxes, m_services.env, m_settings, m_state);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The save outcome is not looked at: the close always goes ahead.
    saveSettings();
    event->accept();
}

} // namespace kestrune
