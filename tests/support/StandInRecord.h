#pragma once

// What the tests that start the stand-in CAD program need to read what it recorded.

#include <QDateTime>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace kestrune::test {

/// Waits for a file the stand-in writes; false when it has not come after twenty seconds.
inline bool waitForFile(const QString& path) {
    // The stand-in runs detached; give it time to start on a busy machine.
    QDeadlineTimer deadline(20000);
    while (!QFileInfo::exists(path)) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

/// The time a batch script's header says it was created (US English forms); invalid when
/// the second line is no such header.
inline QDateTime headerTime(const QByteArray& script) {
    static const QRegularExpression header(QStringLiteral(
        "^;  KESTRUNE .* - SCRIPT CREATED (\\d{1,2}/\\d{1,2}/\\d{4}) : (\\d{1,2}:\\d\\d:\\d\\d [AP]M)\r$"));
    const auto m = header.match(QString::fromUtf8(script).section(u'\n', 1, 1));
    if (!m.hasMatch())
        return {};
    return QDateTime(QDate::fromString(m.captured(1), QStringLiteral("M/d/yyyy")),
                     QTime::fromString(m.captured(2), QStringLiteral("h:mm:ss AP")));
}

} // namespace kestrune::test
