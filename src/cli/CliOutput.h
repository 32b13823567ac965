#pragma once

#include "platform/Clock.h"

#include <cstdio>
#include <QByteArray>
#include <QIODevice>
#include <QTextStream>

namespace kestrune::cli {

/// A write-only device over a C stream that starts every line with the local date and time
/// (ISO 8601 with the offset from UTC, then a blank): the standard error of runs started by
/// cron or a systemd timer is read as a log.
class DatedLines final : public QIODevice {
  public:
    DatedLines(std::FILE* stream, const IClock& clock);

  protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

  private:
    std::FILE* m_stream;
    const IClock& m_clock;
    bool m_atLineStart = true;
};

/// The local time as `run` writes it before each line of standard error.
QByteArray logTimeStamp(const QDateTime& time);

/// The end of every command, as GNU tools end: standard output is flushed, and a write or the
/// flush that failed (a full disk, /dev/full, a closed pipe reader) is reported on standard
/// error and turns the exit status into 1, since what was asked for did not reach its reader.
int finishOutput(QTextStream& out, QTextStream& err, int status);

} // namespace kestrune::cli
