/*
 * Keeps the saved filter patterns in memory, sorted without regard to case, and mirrors every
 * change to filter.dat through an atomic whole-file write. The load replaces the list from the
 * file. add and removeAt change the list and then call SaveFilter, whose result they discard.
 */
#include "queue/SavedFilters.h"

#include "queue/QueueSort.h"

#include <algorithm>

namespace kestrune {

SavedFilters::SavedFilters(const AppEnvironment& env) : m_env(env) {}

QString SavedFilters::filePath() const {
    // No separator is inserted, so programPath() is expected to end in one.
    return m_env.programPath() + QStringLiteral("filter.dat");
}

void SavedFilters::loadAtFirstDisplay() {
    m_entries.clear();
    FileResult why;
    const auto bytes = readWholeFile(filePath(), &why);
    if (!bytes) {
        // Only a missing file is created; other read errors leave the list empty and the file
        // untouched.
        if (why.error == FileError::NotFound)
            writeFileAtomically(filePath(), QByteArray());
        return;
    }
    for (const QString& line : splitLines(decodeText(*bytes)))
        insertSorted(line);
}

bool SavedFilters::add(const QString& pattern) {
    // An empty or duplicate pattern still causes a save.
    const bool grows = !pattern.isEmpty() && !m_entries.contains(pattern, Qt::CaseSensitive);
    if (grows)
        insertSorted(pattern);
    SaveFilter();
    return grows;
}

void SavedFilters::removeAt(const QList<int>& positions) {
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Removing from the highest position down keeps lower positions valid, and out-of-range
    // positions are ignored; e.g. {3, 1, 3} becomes 1, 3, removing 3 first.
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (*it >= 0 && *it < m_entries.size())
            m_entries.removeAt(*it);
    SaveFilter();
}

FileResult SavedFilters::SaveFilter(const AtomicWriteHooks* hooks) const {
    return writeFileAtomically(filePath(), encodeText(joinLinesCrLf(m_entries)), hooks);
}

void SavedFilters::insertSorted(const QString& entry) {
    // upper_bound puts a new entry after its case-blind equals; inserting "*.DWG" into ["*.dwg"]
    // gives ["*.dwg", "*.DWG"].
    const auto at =
        std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                         [](const QString& a, const QString& b) { return compareTextNoCase(a, b) < 0; });
    m_entries.insert(at, entry);
}

} // namespace kestrune
