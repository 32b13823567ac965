/*
 * Provides the output helpers of every command. DatedLines stamps each line written to a C stream
 * with the clock's time. finishOutput flushes the streams at the end of a command and turns a
 * failed standard output into status 1.
 */
#include "CliOutput.h"

#include "CliContext.h"

#include <cstring>
#include <QDateTime>
#include <QFileDevice>

namespace kestrune::cli {

DatedLines::DatedLines(std::FILE* stream, const IClock& clock) : m_stream(stream), m_clock(clock) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

QByteArray logTimeStamp(const QDateTime& time) {
    // Converting to a fixed offset equal to the time's own makes the ISO text carry that offset.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate).toUtf8();
}

qint64 DatedLines::writeData(const char* data, qint64 size) {
    QByteArray text;
    // Scans up to each newline in turn. The stamp is added only at the start of a line, and
    // m_atLineStart carries across calls, so a line written in two pieces is stamped once.
    for (qint64 start = 0; start < size;) {
        if (m_atLineStart) {
            text += logTimeStamp(m_clock.now());
            text += ' ';
            m_atLineStart = false;
        }
        const char* end = static_cast<const char*>(std::memchr(data + start, '\n', size_t(size - start)));
        const qint64 stop = end ? end - data + 1 : size;
        text.append(data + start, stop - start);
        m_atLineStart = end != nullptr;
        start = stop;
    }
    // Each call is written and flushed at once. A short write or a failed flush returns -1;
    // otherwise the caller's size is returned, not the stamped length.
    if (std::fwrite(text.constData(), 1, size_t(text.size()), m_stream) != size_t(text.size()) ||
        std::fflush(m_stream) != 0)
        return -1;
    return size;
}

int finishOutput(QTextStream& out, QTextStream& err, int status) {
    out.flush();
    // Only standard output is checked. When it failed, the reason shown is the device's error
    // string, if there is one.
    if (out.status() == QTextStream::Ok) {
        err.flush();
        return status;
    }
    const QIODevice* device = out.device();
    const QString reason = device ? device->errorString() : QString();
    err << "kestrune-cli: error writing to standard output"
        << (reason.isEmpty() ? QString() : QStringLiteral(": ") + reason) << '\n';
    err.flush();
    return kFailed;
}

} // namespace kestrune::cli
