#pragma once

#include "platform/Clock.h"

#include <functional>
#include <optional>
#include <QString>

namespace kestrune {

/// The night run: presses Create & RUN by itself at a time of day. The window owns a timer
/// that calls tick() once a second for the rest of the run and shows view() after each
/// call; everything else (arming, the count-down, the single start) lives here.
class NightRun {
  public:
    /// What the window and the main window's Create & RUN button show.
    struct View {
        QString windowCaption;
        QString countDown;        ///< `lblCountDown`
        QString runButtonCaption; ///< the main window's `cmdCreateAndRun`
        bool runButtonEnabled = true;
    };

    inline static const QString kDesignRunTime = QStringLiteral("8:30:00 PM");
    inline static const QString kCaption = QStringLiteral("Night Run");
    inline static const QString kArmedCaption = QStringLiteral("Night Run - ACTIVATED");
    inline static const QString kRunButtonCaption = QStringLiteral("Create && &RUN Batch Script");
    inline static const QString kCorrectTime = QStringLiteral(" Please Correct your Start-Time");

    /// `createAndRun` is the Click of Create & RUN; it may open modal boxes, during which
    /// further ticks arrive.
    NightRun(const IClock& clock, std::function<void()> createAndRun);

    /// `tbRunTime` as typed; read again at every tick.
    void setRunTime(const QString& text) { m_runTime = text; }
    const QString& runTime() const { return m_runTime; }

    /// A click of `chkActivate`. Arming while the start of an earlier arming is still inside
    /// Create & RUN is refused (false), also when that arming was cleared by hand meanwhile:
    /// that arming ends when Create & RUN returns.
    bool setArmed(bool armed);
    bool armed() const { return m_state == State::Armed || m_state == State::Firing; }
    /// True while the run started by this arming is inside Create & RUN.
    bool firing() const { return m_state == State::Firing; }

    /// One timer tick: updates the count-down and starts Create & RUN when it is due.
    void tick();

    const View& view() const { return m_view; }

    /// The typed time as milliseconds since midnight: H:MM, H:MM:SS on the 24-hour clock,
    /// or with AM / PM (upper or lower case, blank before it optional) also H alone on the
    /// 12-hour clock. nullopt when the text is not such a time.
    static std::optional<int> parseTimeOfDay(const QString& text);

    /// H:MM:SS of a number of seconds below one day, hours without a leading zero.
    static QString formatCountDown(qint64 seconds);

  private:
    enum class State { Disarmed, Armed, Firing };

    void disarm();

    const IClock& m_clock;
    std::function<void()> m_createAndRun;
    QString m_runTime = kDesignRunTime;
    State m_state = State::Disarmed;
    View m_view;
    /// The signed difference (seconds) seen by the previous tick of this arming, so that a
    /// tick the system delayed past the start time is noticed.
    std::optional<qint64> m_lastDifference;
    /// Create & RUN started by a tick has not returned yet (even if disarmed by hand since).
    bool m_insideRun = false;
};

} // namespace kestrune
