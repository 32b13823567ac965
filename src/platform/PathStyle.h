#pragma once

#include <QString>

namespace kestrune {

/// Which separator the path helpers look for. The Windows style is kept so that scripts
/// and lists written for Windows machines are handled exactly as they would be there.
enum class PathStyle { Windows, Posix };

/// The style of the machine the program runs on.
constexpr PathStyle hostPathStyle() {
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

inline QChar separatorOf(PathStyle style) {
    return style == PathStyle::Windows ? u'\\' : u'/';
}

} // namespace kestrune
