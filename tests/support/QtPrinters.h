#pragma once

// Readable gtest output for Qt text: failures show the text rather than its bytes.
#include <ostream>
#include <QString>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
