#pragma once

#include "platform/TextFile.h"
#include "wizards/TitleBlockSet.h"

#include <QStringList>

namespace kestrune {

class IMessageBoxes;

/// The title-block templates of the DATA folder: "<name>.TBW" files and the working file
/// "tbw_temp" that carries the window's fields from one run to the next.
///
/// A template name is looked up among the files the list shows, without regard to case,
/// so that a name saved as "Lot 7" and listed as "LOT 7" finds its file again. Load and
/// Delete only ever reach a file found that way, directly in DATA.
class TitleBlockTemplates {
  public:
    /// `dataDir` is the DATA folder, with or without its trailing separator.
    explicit TitleBlockTemplates(QString dataDir);

    static inline const QString kWorkingFile = QStringLiteral("tbw_temp");

    /// The template list: every file directly in DATA whose name ends in ".TBW" (any case)
    /// after at least one character, upper-cased and without the extension, by file name.
    QStringList names() const;

    /// Save: writes the set to "<name>.TBW", replacing it without asking (an existing file
    /// whose name differs only in case is the one replaced). A name holding "/", "\" or ".."
    /// could leave DATA and is refused with the "/DATA/ directory does not exist..." box, as
    /// is a missing DATA folder; any other failure shows "Error ... in procedure SaveTBW of
    /// Form frmTBWiz". True when the file was written. An empty name writes nothing.
    bool save(const QString& name, const TitleBlockSet& set, IMessageBoxes& boxes) const;

    /// Writes "tbw_temp" whole or not at all, so a crash while the window closes never
    /// leaves half a template for the next start. Failures are shown as by save().
    bool saveWorking(const TitleBlockSet& set, IMessageBoxes& boxes,
                     const AtomicWriteHooks* hooks = nullptr) const;

    /// Fills `set` from the template listed as `name`; false, and `set` untouched, when
    /// there is no such template or it cannot be read.
    bool load(const QString& name, TitleBlockSet& set) const;
    bool loadWorking(TitleBlockSet& set) const;

    enum class DeleteResult { Deleted, NotFound, Failed };
    /// Delete: removes the template listed as `name` at once, whether the name was picked
    /// from the list or typed. A name that matches no listed template shows "File not
    /// found!!" (title "Kestrune") and removes nothing; other failures say nothing.
    DeleteResult remove(const QString& name, IMessageBoxes& boxes) const;

    /// The file of the template listed as `name`, or an empty text when there is none.
    QString fileOf(const QString& name) const;

    /// After a successful save: a name not already in the list (exactly, case counting) is
    /// added at its end.
    static void addSavedName(QStringList& list, const QString& name);

    /// True when "<name>.TBW" cannot leave the DATA folder.
    static bool nameStaysInData(const QString& name);

  private:
    QStringList templateFileNames() const;
    bool write(const QString& path, const TitleBlockSet& set, IMessageBoxes& boxes,
               const AtomicWriteHooks* hooks = nullptr) const;
    bool read(const QString& path, TitleBlockSet& set) const;

    QString m_dataDir; ///< with a trailing "/"
};

} // namespace kestrune
