#pragma once

#include <algorithm>
#include <functional>
#include <QtGlobal>

namespace kestrune {

/// What a long queue operation tells as it goes: `done` of `total` steps (total 0 when it
/// cannot know, as in a walk). The answer says whether to go on: false stops the operation,
/// and a stopped operation leaves the queue exactly as it found it. An empty function is
/// never called; the terminal passes none.
using QueueProgress = std::function<bool(qint64 done, qint64 total)>;

/// Counts the steps of one operation and asks the progress once every kStride of them, so
/// a million cheap steps cost a few hundred calls. `done` never passes `total`.
class ProgressSteps {
  public:
    static constexpr qint64 kStride = 4096;

    ProgressSteps(const QueueProgress& progress, qint64 total) : m_progress(progress), m_total(total) {}

    /// One step more; false once the progress said stop.
    bool step(qint64 count = 1) {
        const qint64 before = m_done;
        m_done += count;
        if (m_progress && before / kStride != m_done / kStride)
            return ask();
        return !m_stopped;
    }
    /// Asks now (at the start of an operation and between its phases).
    bool ask() {
        if (m_progress && !m_stopped)
            m_stopped = !m_progress(m_total > 0 ? std::min(m_done, m_total) : m_done, m_total);
        return !m_stopped;
    }
    bool stopped() const { return m_stopped; }
    bool reporting() const { return bool(m_progress); }

  private:
    const QueueProgress& m_progress;
    qint64 m_total;
    qint64 m_done = 0;
    bool m_stopped = false;
};

} // namespace kestrune
