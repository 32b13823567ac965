#pragma once

#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"

#include <functional>
#include <QString>

namespace kestrune {

/// " Create Script in Another Location": one batch script written to a file the user names,
/// and the deletes of its file list.
class ScriptToLocation {
  public:
    inline static const QString kWrittenTitle = QStringLiteral(" Script Written");
    inline static const QString kConfirmDeleteTitle = QStringLiteral("Confirm Delete");

    /// What Create/Save needs from the main window.
    struct Hooks {
        std::function<QString()> scrOutputPath;
        std::function<void(const QString&)> setScrOutputPath;
        /// `Command1_Compile_Click` with all its effects; its failures are its own to report.
        std::function<bool()> compile;
        /// Refreshes `File1`.
        std::function<void()> refreshFiles;
        /// Hides the window before the box.
        std::function<void()> hide;
    };

    /// The folder, a separator unless it ends with one, and the name; ".SCR" is added when the
    /// path does not end with ".scr" in any case.
    static QString targetPath(const QString& folder, const QString& name, PathStyle style = hostPathStyle());

    /// Create/Save: the compile to the target path with SCROutputPath put back afterwards
    /// (also when the compile failed), then the " Script Written" box. Returns the target.
    static QString write(const QString& folder, const QString& name, const Hooks& hooks, IMessageBoxes& boxes,
                         PathStyle style = hostPathStyle());

    /// Delete: asks "Confirm Delete" and removes the file `name` of `folder`. A name that is
    /// not a plain file of that folder (a separator, "..", a link or folder) is refused
    /// without asking, so the list can only ever delete what it lists. True when deleted.
    static bool deleteListed(const QString& folder, const QString& name, IMessageBoxes& boxes);
};

} // namespace kestrune
