#pragma once

#include "platform/MessageBoxes.h"
#include "platform/PathStyle.h"
#include "platform/FileWalk.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The script browser's work without its window: which file a click shows, what the viewer
/// then holds, the "+" collection and the hand-over to the main window.
class ScriptBrowser {
  public:
    inline static const QString kCaption = QStringLiteral("Script Browser");

    /// A file of the file list: the chosen directory, a separator unless it ends in one, the
    /// name. (An entry of the path list is already a full path.)
    static QString fileListPath(const QString& dir, const QString& fileName,
                                PathStyle style = hostPathStyle());

    /// What the viewer holds after showing `path`: the content less its last two characters
    /// (empty for a shorter file); nullopt when the file cannot be opened, so the viewer
    /// keeps its text.
    static std::optional<QString> viewerTextOf(const QString& path);

    /// "+": appends the full path of every "*.scr" file (any case, at least five characters)
    /// below `dir`, depth first; the list is not emptied first. The walk ends link cycles
    /// and skips folders it may not read. Returns the number of paths added.
    static qint64 collectSubScripts(const QString& dir, QStringList& paths,
                                    const WalkCallbacks& callbacks = {});
    /// The box after "+": "Scan Complete", the count and " Files Added to Queue.".
    static MessageBoxRequest scanCompleteMessage(qint64 added);

    /// Asked before the hand-over when the main window's user script is not empty; No is
    /// the default button.
    static MessageBoxRequest overwriteQuestion();
    /// The main window's script name after a hand-over: the shown file's name without its
    /// folder and without its last four characters.
    static QString scriptNameOf(const QString& shownPath, PathStyle style = hostPathStyle());
};

} // namespace kestrune
