/*
 * Saves, reads, loads, renames and deletes queue list files in the DATA directory, and builds the
 * message texts they show. Each entry point turns away names holding a path separator first, so no
 * file outside DATA is touched. Saving writes the CR LF format of fileListBytes, and loadFileList
 * builds on readFileList before handing the lines to the queue. Renaming asks about the extension,
 * checks target and source, then renames; deleting works from the last name to the first and stops
 * at the first failure.
 */
#include "queue/FileLists.h"

#include "platform/MessageBoxes.h"
#include "platform/TextEncoding.h"
#include "platform/TextFile.h"
#include "queue/DrawingQueue.h"
#include "queue/QueueNameRule.h"

#include <QFile>
#include <QFileInfo>

namespace kestrune {

namespace filelisttexts {

QString badNameText() {
    // 24 blanks, then each forbidden character followed by two blanks.
    QString line(24, u' ');
    for (const char16_t c : {u'\\', u'/', u':', u'*', u'?', u'<', u'>', u'|'}) {
        line += QChar(c);
        line += QStringLiteral("  ");
    }
    return QStringLiteral("File names cannot contain the following characters...\r\n\r\n") + line;
}

QString renameFailedText(const QString& oldName, const QString& newName, const QString& reason) {
    // One arg call with three strings fills all placeholders in a single pass, so a "%" sequence
    // inside a file name is not expanded again.
    return QStringLiteral("The file list \"%1\" could not be renamed to \"%2\".\r\n\r\n%3")
        .arg(oldName, newName, reason);
}

} // namespace filelisttexts

namespace {

void showBadName(IMessageBoxes& boxes) {
    boxes.ok(kAlertTitle, filelisttexts::badNameText());
}

bool hasListExtension(const QString& path) {
    // Only the last four characters count, in any case: "plan.lst" and "a.TXT" pass, "plan.ls"
    // fails.
    const QString last4 = path.right(4);
    return last4.compare(QStringLiteral(".LST"), Qt::CaseInsensitive) == 0 ||
           last4.compare(QStringLiteral(".TXT"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString fileListPath(const AppEnvironment& env, const QString& name) {
    return env.dataDir() + name + QStringLiteral(".LST");
}

bool nameHoldsPathSeparator(const QString& name) {
    return name.contains(u'/') || name.contains(u'\\');
}

QByteArray fileListBytes(const QStringList& entries) {
    return encodeText(joinLinesCrLf(entries));
}

FileListSave saveFileList(const AppEnvironment& env, const QString& name, const QStringList& entries,
                          IMessageBoxes& boxes, FileResult* failure) {
    // An empty name returns before any box is shown.
    if (name.isEmpty())
        return FileListSave::EmptyName;
    // A separator would write outside DATA; the same box as for any other forbidden
    // character keeps the user's view of it simple.
    if (nameHoldsPathSeparator(name)) {
        showBadName(boxes);
        return FileListSave::BadName;
    }
    const FileResult written = writeFileAtomically(fileListPath(env, name), fileListBytes(entries));
    // The result is handed over on success too, not only on failure.
    if (failure)
        *failure = written;
    return written.ok() ? FileListSave::Saved : FileListSave::Failed;
}

std::optional<QStringList> readFileList(const AppEnvironment& env, const QString& fileName,
                                        FileResult* failure, bool* windows1252) {
    // Rejected names are reported as NotFound, so a caller cannot tell them from a file that is
    // not there.
    if (fileName.isEmpty() || nameHoldsPathSeparator(fileName)) {
        if (failure)
            *failure = {FileError::NotFound, QStringLiteral("No list file of DATA is named \"%1\".").arg(fileName)};
        return std::nullopt;
    }
    const auto bytes = readWholeFile(env.dataDir() + fileName, failure, readlimits::kQueue);
    if (!bytes)
        return std::nullopt;
    // The decoder chooses the encoding; its choice is passed on so the caller can mention a
    // Windows-1252 list.
    DecodedText decoded = decodeInputText(*bytes);
    if (windows1252)
        *windows1252 = decoded.windows1252;
    return splitLines(decoded.text);
}

bool loadFileList(const AppEnvironment& env, const QString& fileName, bool append, DrawingQueue& queue,
                  QStringList* skipped, bool* windows1252) {
    // No failure pointer: a caller of loadFileList learns only that loading failed.
    const auto lines = readFileList(env, fileName, nullptr, windows1252);
    if (!lines)
        return false;
    QStringList left;
    // carriedNames splits the lines: what it returns is queued, and what it puts in `left` is
    // handed back through `skipped`.
    const QStringList carried = carriedNames(*lines, left);
    if (append)
        queue.AppendMany(carried);
    else
        queue.SetEntries(carried);
    if (skipped)
        *skipped = left;
    return true;
}

FileListRename renameFileList(const AppEnvironment& env, const QString& oldName, const QString& newName,
                              IMessageBoxes& boxes) {
    if (nameHoldsPathSeparator(oldName) || nameHoldsPathSeparator(newName)) {
        showBadName(boxes);
        return FileListRename::StayOpen;
    }
    const QString oldPath = env.dataDir() + oldName;
    QString newPath = env.dataDir() + newName;
    // The test uses the full new path, which ends the same way the typed name does.
    if (!hasListExtension(newPath)) {
        const MsgAnswer answer = boxes.show({filelisttexts::kExtensionTitle,
                                             filelisttexts::kExtensionText,
                                             MsgIcon::Warning,
                                             MsgButtons::YesNo,
                                             {}});
        // On No the name is kept exactly as typed and the rename goes on.
        if (answer == MsgAnswer::Yes)
            newPath += QStringLiteral(".LST");
    }
    const QFileInfo target(newPath);
    // exists() follows a symbolic link and reports false for a dangling one, so isSymLink also
    // catches a link whose target is gone.
    if (target.exists() || target.isSymLink()) {
        boxes.ok(filelisttexts::kExistsTitle, filelisttexts::kExistsText, MsgIcon::Warning);
        return FileListRename::StayOpen;
    }
    // Said in words: which file could not get which name, and why, rather than a code number.
    auto failure = [&](const QString& reason) {
        boxes.ok(QString(),
                 filelisttexts::renameFailedText(oldName, newPath.mid(env.dataDir().size()), reason));
        return FileListRename::StayOpen;
    };
    // The source is checked first so that a list removed since the view was read gets a plain
    // sentence rather than a system error.
    if (!QFileInfo::exists(oldPath))
        return failure(filelisttexts::kRenameSourceGone);
    // QFile::rename never replaces an existing file, so a name taken meanwhile is safe too.
    QFile file(oldPath);
    if (!file.rename(newPath))
        return failure(file.errorString());
    return FileListRename::Renamed;
}

bool deleteFileLists(const AppEnvironment& env, const QStringList& fileNames) {
    // Names are taken from the end of the list back to the start.
    for (auto it = fileNames.crbegin(); it != fileNames.crend(); ++it) {
        // An empty name or one holding a separator ends the run just as a failed removal does;
        // files deleted before it stay deleted.
        if (it->isEmpty() || nameHoldsPathSeparator(*it))
            return false;
        if (!QFile::remove(env.dataDir() + *it))
            return false;
    }
    return true;
}

} // namespace kestrune
