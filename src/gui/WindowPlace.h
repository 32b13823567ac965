#pragma once

#include "settings/WindowPosition.h"

#include <QPoint>

class QWidget;

namespace kestrune {

class ISettingsStore;

/// Moves the window so that it sits in the middle of the primary screen's free area (the
/// screen without its panels); a window with no screen to go to stays where it is.
void centreOnScreen(QWidget* window);

/// A window's remembered place: moved to the stored twips when it opens, the place it has
/// when it goes away written back. A window the user did not move writes back exactly what
/// was read.
class WindowPlace {
  public:
    WindowPlace(OtherKey left, OtherKey top) : m_position(left, top) {}

    /// Reads the stored place and moves the window there.
    void restore(QWidget* window, const ISettingsStore& store);
    /// Writes the window's place (its frame's top left corner) to the store.
    void save(const QWidget* window, ISettingsStore& store) const;
    /// The twips save() would write now.
    QPoint twipsNow(const QWidget* window) const;

  private:
    WindowPosition m_position;
    QPoint m_placedTwips;
    QPoint m_placedPixels{-1000000, -1000000};
};

} // namespace kestrune
