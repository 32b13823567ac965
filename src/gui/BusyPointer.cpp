/*
 * Sets the wait cursor when built and restores it exactly once, from release() or from the
 * destructor. m_on stops a second restore from popping someone else's cursor.
 */
#include "gui/BusyPointer.h"

#include <QApplication>

namespace kestrune {

BusyPointer::BusyPointer() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyPointer::~BusyPointer() {
    release();
}

void BusyPointer::release() {
    if (m_on)
        QApplication::restoreOverrideCursor();
    m_on = false;
}

} // namespace kestrune
