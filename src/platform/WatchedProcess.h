#pragma once

#include <optional>
#include <QObject>
#include <QString>
#include <QStringList>

namespace kestrune {

/// A program started to be watched until it ends: made by IProgramStarter::watched, started
/// by start(). It runs in a process group of its own, so that ending it ends whatever it
/// started (a program under Wine, helpers), and on Linux it dies with us: were we killed
/// outright, nobody would end it or read its outcome. Signals arrive on the thread that made it.
class IWatchedProcess : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;
    ~IWatchedProcess() override = default;

    /// Starts the program. A start that fails emits failedToStart, possibly before this returns.
    virtual void start() = 0;
    /// The process id once started, else 0.
    virtual qint64 pid() const = 0;
    /// Asks the program and its group to end (SIGTERM).
    virtual void terminate() = 0;
    /// Ends the program and its group at once (SIGKILL).
    virtual void kill() = 0;
    /// Ends it at once and waits up to `milliseconds` for it to be gone.
    virtual void killAndWait(int milliseconds) = 0;

  signals:
    /// The program ended: its exit status, or nothing when a signal ended it.
    void finished(std::optional<int> exitStatus);
    /// The program could not be started; `reason` says why.
    void failedToStart(const QString& reason);
};

/// What a watched program is started with.
struct WatchedStart {
    QString program;
    QStringList arguments;
    QString workingFolder;
    /// Its standard output and error go here (truncated first); empty: discarded.
    QString outputFile;
};

} // namespace kestrune
