#pragma once

#include <chrono>
#include <functional>
#include <QDateTime>
#include <QPointer>
#include <QString>

class QProgressDialog;
class QWidget;

namespace kestrune {

class IClock;

/// Progress and Cancel around one long operation that runs on the window's thread in steps.
/// For the first `threshold` nothing shows and no event runs; from then on a window-modal
/// progress dialog stands over the window, and the window's events run between the steps
/// (at most once every kEventGap) so that it repaints and Cancel answers. The dialog goes
/// when the object does.
class OperationProgress {
  public:
    static constexpr std::chrono::milliseconds kThreshold{200};
    static constexpr std::chrono::milliseconds kEventGap{40};

    /// `shown` is called once, when the dialog appears.
    OperationProgress(QWidget* parent, const QString& label, const IClock& clock,
                      std::chrono::milliseconds threshold = kThreshold,
                      std::function<void(QProgressDialog*)> shown = {});
    ~OperationProgress();
    OperationProgress(const OperationProgress&) = delete;
    OperationProgress& operator=(const OperationProgress&) = delete;

    /// `done` of `total` steps (total 0: not known, the bar only moves); false once the
    /// user cancelled.
    bool report(qint64 done, qint64 total);

    bool shown() const { return m_wasShown; }
    bool cancelled() const { return m_cancelled; }

  private:
    qint64 elapsedMs(const QDateTime& since) const;

    QWidget* m_parent;
    QString m_label;
    const IClock& m_clock;
    std::chrono::milliseconds m_threshold;
    std::function<void(QProgressDialog*)> m_shown;
    QDateTime m_started;
    QDateTime m_lastEvents;
    QPointer<QProgressDialog> m_dialog;
    bool m_cancelled = false;
    bool m_wasShown = false;
};

} // namespace kestrune
