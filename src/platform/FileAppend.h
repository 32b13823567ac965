#pragma once

#include "platform/TextFile.h"

#include <QByteArrayView>
#include <QString>

namespace kestrune {

/// Adds `bytes` to the end of the regular file `path`, which must be exactly `expectedSize`
/// bytes long (a file that changed since it was read is left alone, as Other). The file is
/// flushed to the disk afterwards. A write that fails or stops short (a full disk, a size
/// limit) or a failed flush cuts the file back to `expectedSize`, so it holds what it held.
/// A symbolic link is not followed (NotRegular).
FileResult appendToFile(const QString& path, qint64 expectedSize, QByteArrayView bytes);

} // namespace kestrune
