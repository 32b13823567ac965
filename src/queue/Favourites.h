#pragma once

#include "settings/AppEnvironment.h"
#include "platform/TextFile.h"

#include <optional>
#include <QStringList>

namespace kestrune {

/// The favourite directories kept in "Favourites.dat" in the program directory: one
/// directory per line with CR LF, rewritten whole on every save. In memory the list stays
/// sorted without regard to case whatever order entries come in. A missing or unwritable
/// file never produces a message.
class Favourites {
  public:
    /// `entryStyle`: the separator the selector's directories end in (the program's own by
    /// default).
    explicit Favourites(const AppEnvironment& env, std::optional<PathStyle> entryStyle = std::nullopt);

    /// programPath() + "Favourites.dat".
    QString filePath() const;

    /// `LoadRecentDir`: empties the list and fills it from the file; a missing file leaves it
    /// empty, a failure while reading keeps what was read.
    void LoadRecentDir();
    /// `SaveFavourites`: writes the list, each entry followed by CR LF. Returns false when
    /// the file could not be written (nothing is reported). The file is replaced atomically;
    /// `hooks` lets a test stop the write where a crash would.
    bool SaveFavourites(const AtomicWriteHooks* hooks = nullptr) const;
    /// `AddCurrentDirToFavourites`: adds `dir` (plus a separator when it lacks one) unless it
    /// is empty or an entry equals it without regard to case, then saves in every case.
    /// Returns true when the list grew.
    bool AddCurrentDirToFavourites(const QString& dir);

    /// Adds one entry at its sorted place (after entries equal to it), as the list box does.
    void add(const QString& entry);
    /// Removes the given positions ("&Remove Selected"); nothing is saved.
    void removeAt(const QList<int>& positions);

    const QStringList& entries() const { return m_entries; }

  private:
    AppEnvironment m_env;
    PathStyle m_entryStyle;
    QStringList m_entries;
};

} // namespace kestrune
