#pragma once

#include "platform/PathStyle.h"

#include <optional>
#include <QString>

namespace kestrune {

/// Text up to and including the last separator; empty when there is none.
QString DirectoryOf(const QString& path, PathStyle style = hostPathStyle());

/// Text after the last separator; the whole text when there is none.
QString FileNameOf(const QString& path, PathStyle style = hostPathStyle());

/// FileNameOf less its last four characters (a three-letter extension and its dot), counted
/// as code points.
/// A name shorter than four characters has no base name: callers treat that as a failure.
std::optional<QString> BaseNameOf(const QString& path, PathStyle style = hostPathStyle());

/// Joins a directory and a name with exactly one separator between them.
QString JoinPath(const QString& dir, const QString& name, PathStyle style = hostPathStyle());

/// A local path as one name for one file: made absolute against `currentDir` (itself an
/// absolute path), "." and empty parts dropped, each ".." taking the part before it away (by
/// the text alone: a link is not followed), no separator at the end but the root's. So
/// "./a.dwg", "dw/../a.dwg" and "a.dwg" all give "<currentDir>/a.dwg".
QString CleanAbsolutePath(const QString& path, const QString& currentDir);

} // namespace kestrune
