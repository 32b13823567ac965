#pragma once

#include "platform/MessageBoxes.h"

#include <QString>
#include <QStringList>

namespace kestrune {

class IClock;

/// The boxes of a run nobody watches (the night run): every box is answered at once as its
/// default button would answer it, and what it said is appended to the run log, so the run
/// never waits on a box nobody sees.
class UnattendedBoxes final : public IMessageBoxes {
  public:
    /// logPath: the file the lines are appended to (created when missing).
    UnattendedBoxes(QString logPath, const IClock& clock);

    MsgAnswer show(const MessageBoxRequest& request) override;
    /// A line of the log that no box asked for (what the run did instead of a window).
    void note(const QString& text);

    const QString& logPath() const { return m_logPath; }
    /// The lines written by this object, without their time stamps.
    const QStringList& written() const { return m_written; }

    /// The run log of a night run: "nightrun.log" in the program's DATA folder.
    static QString nightRunLog(const QString& dataDir);

  private:
    void append(const QString& text);

    QString m_logPath;
    const IClock& m_clock;
    QStringList m_written;
};

} // namespace kestrune
