#pragma once

#include "settings/AppEnvironment.h"
#include "platform/TextFile.h"

#include <optional>
#include <QStringList>

namespace kestrune {

class DrawingQueue;
class IMessageBoxes;

/// File lists: named copies of the queue in DATA, one entry per line with CR LF.

/// The path a list saved under `name` gets: DATA + name + ".LST" (also when the name
/// already ends in ".lst").
QString fileListPath(const AppEnvironment& env, const QString& name);

/// True when the name could leave the DATA folder: it holds "/" or "\".
bool nameHoldsPathSeparator(const QString& name);

enum class FileListSave { Saved, EmptyName, BadName, Failed };

/// "&Save New": writes the entries to fileListPath (created or overwritten without asking).
/// An empty name saves nothing and says nothing. A name holding a path separator is refused
/// with the "Kestrune Alert" box "File names cannot contain the following characters...";
/// nothing is written. Other failures end the save without a message; `failure`, when given,
/// receives the reason (a name too long for a file name, a full disk, ...).
FileListSave saveFileList(const AppEnvironment& env, const QString& name, const QStringList& entries,
                          IMessageBoxes& boxes, FileResult* failure = nullptr);

/// The bytes of a list file: every entry followed by CR LF.
QByteArray fileListBytes(const QStringList& entries);

/// Reads a list file of DATA (`fileName` as the file view shows it, extension included):
/// every line, empty ones too, is an entry. nullopt when it cannot be read or the name
/// holds a path separator; `failure`, when given, receives why (a folder, a FIFO or a device
/// is refused without being opened). A list that is no UTF-8 (written on Windows) is read as
/// Windows-1252 and `windows1252` set, so the caller can say so.
std::optional<QStringList> readFileList(const AppEnvironment& env, const QString& fileName,
                                        FileResult* failure = nullptr, bool* windows1252 = nullptr);

/// Loading a list: replaces the queue, or appends to it when `append`. When the file cannot
/// be read the queue is left as it was and the result is false.
bool loadFileList(const AppEnvironment& env, const QString& fileName, bool append, DrawingQueue& queue,
                  QStringList* skipped = nullptr, bool* windows1252 = nullptr);

enum class FileListRename {
    Renamed,
    /// The window stays open for another name (a box was shown).
    StayOpen,
};

/// `cmdOk` of the rename window. When the new name ends in neither ".LST" nor ".TXT", the
/// "Ooops..." question offers to add ".LST" (Yes) or keeps the name as typed (No). An
/// existing target gives the "Ooops" box; any other failure a box in the application's title
/// naming both files and the system's reason (renameFailedText). A name holding a path
/// separator is refused with the same box as saving.
FileListRename renameFileList(const AppEnvironment& env, const QString& oldName, const QString& newName,
                              IMessageBoxes& boxes);

/// "&Delete": deletes the named files of DATA from the last to the first, without asking.
/// The first failure ends the deletion silently (files already deleted stay deleted) and the
/// result is false: the view is then not re-read.
bool deleteFileLists(const AppEnvironment& env, const QStringList& fileNames);

namespace filelisttexts {
/// "File names cannot contain..." with the forbidden characters on a line of their own.
QString badNameText();
inline const QString kExtensionTitle = QStringLiteral("Ooops...");
inline const QString kExtensionText = QStringLiteral(
    "You have not indicated a valid file extension.\r\n\r\nWould you like me to add it for you?");
inline const QString kExistsTitle = QStringLiteral("Ooops");
inline const QString kExistsText =
    QStringLiteral("A file by that name already exists.\r\n\r\nPlease delete or rename it.");
/// The rename failed: which list could not get which name, then the reason on its own line.
QString renameFailedText(const QString& oldName, const QString& newName, const QString& reason);
/// The reason when the list to rename has gone since the view was read.
inline const QString kRenameSourceGone = QStringLiteral("The file no longer exists.");
} // namespace filelisttexts

} // namespace kestrune
