#pragma once

#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"

#include <functional>
#include <optional>
#include <QString>

namespace kestrune {

/// " Create Script in Another Location": one batch script written to a file the user names,
/// and the deletes of its file list.
class ScriptToLocation {
  public:
    inline static const QString kWrittenTitle = QStringLiteral(" Script Written");
    inline static const QString kConfirmDeleteTitle = QStringLiteral("Confirm Delete");

    /// The steps of Create/Save that belong to others.
    struct Steps {
        /// The compile with all its effects, writing to `target` instead of SCROutputPath
        /// (which stays as it is); true when written. Its failures are its own to report.
        std::function<bool(const QString& target)> compile;
        /// Refreshes `File1`.
        std::function<void()> refreshFiles;
        /// Hides the window before the box.
        std::function<void()> hide;
    };

    /// The folder, a separator unless it ends with one, and the name; ".SCR" is added when the
    /// path does not end with ".scr" in any case.
    static QString targetPath(const QString& folder, const QString& name, PathStyle style = hostPathStyle());

    /// Create/Save: the compile to the target path, the file list refreshed and the window
    /// hidden, then the " Script Written" box when the script was written (a compile that
    /// failed has said so already). Returns the target when written, else nothing.
    static std::optional<QString> write(const QString& folder, const QString& name, const Steps& steps,
                                        IMessageBoxes& boxes, PathStyle style = hostPathStyle());

    /// Delete: asks "Confirm Delete" and removes the file `name` of `folder`. A name that is
    /// not a plain file of that folder (a separator, "..", a link or folder) is refused
    /// without asking, so the list can only ever delete what it lists. True when deleted.
    static bool deleteListed(const QString& folder, const QString& name, IMessageBoxes& boxes);
};

} // namespace kestrune
