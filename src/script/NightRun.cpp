#include "script/NightRun.h"

#include <cstdlib>
#include <QRegularExpression>

namespace kestrune {

namespace {

/// How late a delayed tick may still start the run: a timer held up by a busy machine is
/// caught, a machine woken hours later in the morning is not.
constexpr qint64 kLateStartLimitSeconds = 60;

} // namespace

NightRun::NightRun(const IClock& clock, std::function<void()> createAndRun)
    : m_clock(clock), m_createAndRun(std::move(createAndRun)) {
    m_view.windowCaption = kCaption;
    m_view.runButtonCaption = kRunButtonCaption;
}

bool NightRun::setArmed(bool armed) {
    if (armed) {
        // Also after a disarm by hand during that start: a new arming inside the old run's
        // boxes could start a second Create & RUN nested in the first.
        if (m_state == State::Firing || m_insideRun)
            return false;
        if (m_state == State::Disarmed) {
            m_state = State::Armed;
            m_lastDifference.reset();
            m_view.windowCaption = kArmedCaption;
            m_view.runButtonEnabled = false;
        }
        return true;
    }
    disarm();
    return true;
}

void NightRun::disarm() {
    m_state = State::Disarmed;
    m_lastDifference.reset();
    m_view.windowCaption = kCaption;
    m_view.countDown.clear();
    m_view.runButtonEnabled = true;
    m_view.runButtonCaption = kRunButtonCaption;
}

void NightRun::tick() {
    if (m_state == State::Disarmed)
        return;
    const auto runAt = parseTimeOfDay(m_runTime);
    if (!runAt) {
        m_view.countDown = kCorrectTime;
        m_lastDifference.reset();
        return;
    }
    const qint64 nowMs = m_clock.now().time().msecsSinceStartOfDay();
    const qint64 differenceMs = qint64(*runAt) - nowMs; // within one day either way
    const qint64 shown = (std::abs(differenceMs) + 500) / 1000;
    const qint64 signedSeconds = differenceMs < 0 ? -shown : shown;
    const QString text = formatCountDown(shown);
    m_view.countDown = QStringLiteral(" Batch will Start in ") + text;
    m_view.runButtonCaption = QStringLiteral(" Batch Starts in ") + text;

    // Due at the tick showing 0:00:01 (a second before the time, or a second after it when
    // no tick showed it before), or at the first tick after a delayed timer skipped both.
    const bool skippedPast = m_lastDifference && *m_lastDifference > 1 && signedSeconds <= 0 &&
                             signedSeconds >= -kLateStartLimitSeconds;
    m_lastDifference = signedSeconds;
    if (m_state != State::Armed || !(shown == 1 || skippedPast))
        return;

    // The arming is spent before Create & RUN runs: ticks that arrive while its boxes are
    // open still count down but can never start a second run.
    m_state = State::Firing;
    m_insideRun = true;
    if (m_createAndRun)
        m_createAndRun();
    m_insideRun = false;
    disarm();
}

std::optional<int> NightRun::parseTimeOfDay(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral(R"(^\s*(\d{1,2})(?::(\d{2})(?::(\d{2}))?)?\s*(?:([AaPp])\.?[Mm]\.?)?\s*$)"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    int hours = m.captured(1).toInt();
    const bool hasMinutes = m.capturedLength(2) > 0;
    const int minutes = hasMinutes ? m.captured(2).toInt() : 0;
    const int seconds = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    const QString half = m.captured(4).toUpper();
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    if (half.isEmpty()) {
        if (!hasMinutes || hours > 23)
            return std::nullopt;
    } else {
        if (hours < 1 || hours > 12)
            return std::nullopt;
        hours %= 12;
        if (half == u'P')
            hours += 12;
    }
    return ((hours * 60 + minutes) * 60 + seconds) * 1000;
}

QString NightRun::formatCountDown(qint64 seconds) {
    const qint64 h = seconds / 3600;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    return QStringLiteral("%1:%2:%3").arg(h).arg(m, 2, 10, QLatin1Char('0')).arg(s, 2, 10, QLatin1Char('0'));
}

} // namespace kestrune
