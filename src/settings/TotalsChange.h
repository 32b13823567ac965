#pragma once

#include <algorithm>
#include <optional>
#include <QtGlobal>

namespace kestrune {

/// What the main window did to the Totals since it last read or stored the Counter: the
/// drawings its own compiles added, or a reset by the user. The Counter is shared with
/// `kestrune-cli compile`, which adds to the stored value while the window is open, so the
/// window's save applies its change to the Counter as stored at that moment (under the
/// store's lock) instead of writing the number on its button over it.
class TotalsChange {
  public:
    /// The window's compiles added `drawings` (the caption grew by as much).
    void add(qint64 drawings) { m_added += drawings; }
    /// The user reset the Totals when the store held `storedNow`; what was counted before
    /// goes, what is counted afterwards (by the window or the command line) stays.
    void reset(qint16 storedNow) {
        m_resetFrom = storedNow;
        m_added = 0;
    }

    qint64 added() const { return m_added; }
    std::optional<qint16> resetFrom() const { return m_resetFrom; }

    /// The Counter to store when the store holds `storedNow`. After a reset, only what the
    /// store gained since the reset is kept (none when another writer lowered it). A sum
    /// beyond the 16-bit Counter leaves the stored value as it is.
    qint16 counterFor(qint16 storedNow) const {
        qint64 base = storedNow;
        if (m_resetFrom)
            base = std::max<qint64>(0, qint64(storedNow) - *m_resetFrom);
        const qint64 total = base + m_added;
        return total >= -32768 && total <= 32767 ? qint16(total) : storedNow;
    }

  private:
    qint64 m_added = 0;
    std::optional<qint16> m_resetFrom;
};

} // namespace kestrune
