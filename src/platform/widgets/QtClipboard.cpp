/*
 * Passes text to and from the application's system clipboard, clearing it before each write.
 */
#include "platform/widgets/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kestrune {

void QtClipboard::setText(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(text);
}

QString QtClipboard::text() const {
    return QGuiApplication::clipboard()->text();
}

} // namespace kestrune
