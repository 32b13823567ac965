#pragma once

#include <QtGlobal>

namespace kestrune {

/// Tells the system that a large buffer about to be filled once, front to back, is best kept
/// in large pages: the first touch then costs a few dozen page faults instead of thousands.
/// Only the whole large pages inside the buffer are advised; where the system has no such
/// advice it does nothing.
void adviseLargePages(char* data, qsizetype size);

} // namespace kestrune
