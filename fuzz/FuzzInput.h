#pragma once

// What every fuzz target shares: the input cut into fields, and a check that stops the run
// with the broken promise named, so that a finding says which property failed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QList>
#include <QString>

namespace fuzz {

/// The input cut at every NUL byte, so that one input carries several texts; missing fields
/// are empty.
class Fields {
  public:
    Fields(const uint8_t* data, size_t size)
        : m_parts(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0')) {}

    QByteArray bytes(qsizetype i) const { return i < m_parts.size() ? m_parts.at(i) : QByteArray(); }
    QString text(qsizetype i) const { return QString::fromUtf8(bytes(i)); }
    /// A field as UTF-16, so that lone surrogates reach the code under test too.
    QString utf16(qsizetype i) const {
        const QByteArray b = bytes(i);
        return QString(reinterpret_cast<const QChar*>(b.constData()), b.size() / 2);
    }
    qsizetype count() const { return m_parts.size(); }

  private:
    QList<QByteArray> m_parts;
};

[[noreturn]] inline void fail(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "property broken: %s\n%s\n", what, qPrintable(detail));
    std::abort();
}

inline void check(bool ok, const char* what, const QString& detail = {}) {
    if (!ok)
        fail(what, detail);
}

/// Where a text holds a CR or LF that is not part of a CR LF pair; -1 when it holds none.
inline qsizetype bareLineEnd(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            if (i + 1 < text.size() && text.at(i + 1) == u'\n') {
                ++i;
                continue;
            }
            return i;
        }
        if (text.at(i) == u'\n')
            return i;
    }
    return -1;
}

} // namespace fuzz
