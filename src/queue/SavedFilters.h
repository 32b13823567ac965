#pragma once

#include "settings/AppEnvironment.h"
#include "platform/TextFile.h"

#include <QStringList>

namespace kestrune {

/// The saved file filters of "filter.dat" in the program directory: one pattern per line
/// with CR LF, rewritten whole after every change. In memory the list stays sorted without
/// regard to case; duplicates are judged with case counting ("*.dwg" and "*.DWG" are two).
///
/// When the file cannot be written (a read-only program directory), the list still changes
/// for this run, the file keeps its last good content and nothing is reported.
class SavedFilters {
  public:
    explicit SavedFilters(const AppEnvironment& env);

    /// programPath() + "filter.dat".
    QString filePath() const;

    /// The first display: fills the list from the file; a missing file is created empty.
    /// Lines read before a failure stay.
    void loadAtFirstDisplay();

    /// "&Add": adds the pattern unless it is empty or already listed exactly, then saves in
    /// every case. True when the list grew.
    bool add(const QString& pattern);
    /// "&Remove": removes the given positions, last to first, then saves.
    void removeAt(const QList<int>& positions);

    /// `SaveFilter`: the list, each entry followed by CR LF, written atomically (`hooks` lets
    /// a test stop the write where a crash would).
    FileResult SaveFilter(const AtomicWriteHooks* hooks = nullptr) const;

    const QStringList& entries() const { return m_entries; }

  private:
    void insertSorted(const QString& entry);

    AppEnvironment m_env;
    QStringList m_entries;
};

} // namespace kestrune
