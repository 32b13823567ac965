/*
 * Places windows: centred on the primary screen, or at a remembered position kept in twips that
 * restore() reads and save() writes back.
 */
#include "gui/WindowPlace.h"

#include "gui/FormBuilder.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kestrune {

void centreOnScreen(QWidget* window) {
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
}

void WindowPlace::restore(QWidget* window, const ISettingsStore& store) {
    m_placedTwips = m_position.read(store);
    window->move(pixels(m_placedTwips.x()), pixels(m_placedTwips.y()));
    // Example: 1000 twips moves to (1000 + 7) / 15 = 67 px, and 67 × 15 is 1005, so the pixels
    // reached are kept next to the twips read for the conversion back.
    m_placedPixels = window->pos();
}

QPoint WindowPlace::twipsNow(const QWidget* window) const {
    return WindowPosition::twipsToStore(m_placedTwips, m_placedPixels, window->pos(), kTwipsPerPixel);
}

void WindowPlace::save(const QWidget* window, ISettingsStore& store) const {
    m_position.store(store, twipsNow(window));
}

} // namespace kestrune
