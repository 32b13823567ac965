#pragma once

#include "settings/SettingsSchema.h"

#include <QPoint>

namespace kestrune {

class ISettingsStore;

/// Where a small window opens: a left and a top in twips under two keys of the store, each
/// read with its key's default (a stored value that is no whole number counts as absent) and
/// written back together as decimal text when the window goes away.
class WindowPosition {
  public:
    WindowPosition(OtherKey left, OtherKey top) : m_left(left), m_top(top) {}

    QPoint read(const ISettingsStore& store) const;
    /// Both values in one change of the store.
    void store(ISettingsStore& store, QPoint twips) const;

    /// The twips to store for a window now at `nowPixels` that was placed at `placedPixels`
    /// from `placedTwips`: an axis the window was not moved along keeps its exact twips, so
    /// that whole pixels do not creep into the stored place at every opening.
    static QPoint twipsToStore(QPoint placedTwips, QPoint placedPixels, QPoint nowPixels, int twipsPerPixel);

  private:
    OtherKey m_left;
    OtherKey m_top;
};

} // namespace kestrune
