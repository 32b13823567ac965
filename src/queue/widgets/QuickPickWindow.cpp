/*
 * Builds the shared quick pick tool window as a fixed-size, non-modal dialog that stays on top and
 * deletes itself when closed. openAtStoredPlace shows it at its stored place, and closeEvent
 * stores that place and emits closed().
 */
#include "queue/widgets/QuickPickWindow.h"

#include "gui/FormBuilder.h"

#include <QCloseEvent>

namespace kestrune {

QuickPickWindow::QuickPickWindow(AppServices& services, const WindowLayout& layout, const QString& title,
                                 WindowPlace place, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_place(place) {
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(title);
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // The main window is hidden while this one shows: closing this one must not end the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The layout's twips width and height are converted to pixels, so the user cannot resize the
    // window.
    setFixedSize(pixels(layout.twips.width()), pixels(layout.twips.height()));
}

void QuickPickWindow::openAtStoredPlace() {
    show();
    // The place is restored after show(), and raise() then puts the window above the others.
    m_place.restore(this, m_services.store);
    raise();
}

void QuickPickWindow::closeEvent(QCloseEvent* event) {
    // This guard keeps a repeated close event from storing the place again and from emitting
    // closed() a second time.
    if (!m_closed) {
        m_closed = true;
        m_place.save(this, m_services.store);
        emit closed();
    }
    event->accept();
}

} // namespace kestrune
