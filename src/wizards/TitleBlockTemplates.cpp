/*
 * Keeps title-block templates as files directly in the DATA folder. Every lookup goes through
 * templateFileNames, which lists the folder afresh on each call, and fileOf, which tries the exact
 * name and then a case-insensitive match, so save, load and remove reach the file the list shows.
 * Writes go through writeFileAtomically and report failures in message boxes; reads decode the
 * bytes and hand the text to TitleBlockSet::applyTemplateText.
 */
#include "wizards/TitleBlockTemplates.h"

#include "platform/MessageBoxes.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kestrune {

namespace {

const QString kExtension = QStringLiteral(".TBW");

bool isTemplateFileName(const QString& fileName) {
    // The name must be longer than the extension, so a file named just ".TBW" is not listed.
    return fileName.size() > kExtension.size() && fileName.endsWith(kExtension, Qt::CaseInsensitive);
}

QString listedNameOf(const QString& fileName) {
    // Drops the last four characters, whatever their case, and upper-cases the rest; for example,
    // "Lot 7.tbw" is listed as "LOT 7".
    return fileName.left(fileName.size() - kExtension.size()).toUpper();
}

void showNoDataFolder(IMessageBoxes& boxes) {
    boxes.ok(kAppTitle, QStringLiteral("/DATA/ directory does not exist in the Kestrune directory...\r\n"
                                       " Please create it, and try saving again."));
}

// The numbers and words the program has always shown for these failures.
void showSaveError(IMessageBoxes& boxes, FileError error) {
    // Every error other than AccessDenied gets number 75 and the generic description.
    int number = 75;
    QString description = QStringLiteral("Path/File access error");
    if (error == FileError::AccessDenied) {
        number = 70;
        description = QStringLiteral("Permission denied");
    }
    boxes.ok(
        kAppTitle,
        QStringLiteral("Error %1 (%2) in procedure SaveTBW of Form frmTBWiz").arg(number).arg(description));
}

} // namespace

TitleBlockTemplates::TitleBlockTemplates(QString dataDir) : m_dataDir(std::move(dataDir)) {
    // On Linux a backslash belongs to a folder name, so only the host's own separators count.
    const bool endsInSeparator =
        m_dataDir.endsWith(u'/') || (hostPathStyle() == PathStyle::Windows && m_dataDir.endsWith(u'\\'));
    // For example, "C:/Kes/DATA" becomes "C:/Kes/DATA/", so paths can be built by plain
    // concatenation.
    if (!endsInSeparator)
        m_dataDir += u'/';
}

QStringList TitleBlockTemplates::templateFileNames() const {
    QStringList out;
    const QDir dir(m_dataDir);
    // A missing DATA folder yields an empty list, so names() shows nothing and fileOf finds
    // nothing.
    if (!dir.exists())
        return out;
    // Hidden and system files count too, and the list is sorted by name, so the case-insensitive
    // search below takes the first match in that order.
    const QStringList all =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& fileName : all) {
        if (isTemplateFileName(fileName))
            out.append(fileName);
    }
    return out;
}

QStringList TitleBlockTemplates::names() const {
    QStringList out;
    for (const QString& fileName : templateFileNames())
        out.append(listedNameOf(fileName));
    return out;
}

QString TitleBlockTemplates::fileOf(const QString& name) const {
    if (name.isEmpty())
        return {};
    const QStringList files = templateFileNames();
    const QString exact = name + kExtension;
    // An exact match wins; otherwise the first listed file whose upper-cased stem equals the name,
    // ignoring case, is used.
    if (files.contains(exact))
        return m_dataDir + exact;
    for (const QString& fileName : files) {
        if (listedNameOf(fileName).compare(name, Qt::CaseInsensitive) == 0)
            return m_dataDir + fileName;
    }
    return {};
}

bool TitleBlockTemplates::nameStaysInData(const QString& name) {
    // The check is on the text alone: any slash, backslash or ".." anywhere refuses the name, even
    // "a..b".
    return !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QStringLiteral(".."));
}

bool TitleBlockTemplates::write(const QString& path, const TitleBlockSet& set, IMessageBoxes& boxes,
                                const AtomicWriteHooks* hooks) const {
    const FileResult result = writeFileAtomically(path, set.templateBytes(), hooks);
    if (result.ok())
        return true;
    // PathNotFound is read as a missing DATA folder; any other error gets the SaveTBW error box.
    if (result.error == FileError::PathNotFound)
        showNoDataFolder(boxes);
    else
        showSaveError(boxes, result.error);
    return false;
}

bool TitleBlockTemplates::save(const QString& name, const TitleBlockSet& set, IMessageBoxes& boxes) const {
    if (name.isEmpty())
        return false;
    // A name that could lead out of DATA is answered with the missing-folder box, and nothing is
    // written.
    if (!nameStaysInData(name)) {
        showNoDataFolder(boxes);
        return false;
    }
    // Going through fileOf means a file whose name differs only in case is overwritten under its
    // own name instead of a second file being made beside it.
    QString path = fileOf(name);
    if (path.isEmpty())
        path = m_dataDir + name + kExtension;
    return write(path, set, boxes);
}

bool TitleBlockTemplates::saveWorking(const TitleBlockSet& set, IMessageBoxes& boxes,
                                      const AtomicWriteHooks* hooks) const {
    return write(m_dataDir + kWorkingFile, set, boxes, hooks);
}

bool TitleBlockTemplates::read(const QString& path, TitleBlockSet& set) const {
    if (path.isEmpty())
        return false;
    // When the file cannot be read, `set` is left as it was.
    const auto bytes = readWholeFile(path);
    if (!bytes)
        return false;
    set.applyTemplateText(decodeText(*bytes));
    return true;
}

bool TitleBlockTemplates::load(const QString& name, TitleBlockSet& set) const {
    // An unknown name makes fileOf return an empty text, which read rejects before touching the
    // disk.
    return read(fileOf(name), set);
}

bool TitleBlockTemplates::loadWorking(TitleBlockSet& set) const {
    return read(m_dataDir + kWorkingFile, set);
}

TitleBlockTemplates::DeleteResult TitleBlockTemplates::remove(const QString& name,
                                                              IMessageBoxes& boxes) const {
    const QString path = fileOf(name);
    if (path.isEmpty()) {
        boxes.ok(kNameTitle, QStringLiteral("File not found!!"), MsgIcon::Warning);
        return DeleteResult::NotFound;
    }
    // A failed removal returns Failed without showing any box.
    return QFile::remove(path) ? DeleteResult::Deleted : DeleteResult::Failed;
}

void TitleBlockTemplates::addSavedName(QStringList& list, const QString& name) {
    // Case counts here, so "LOT 7" and "Lot 7" can both end up in the list.
    if (!list.contains(name))
        list.append(name);
}

} // namespace kestrune
