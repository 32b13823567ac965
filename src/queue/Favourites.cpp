/*
 * Keeps the favourite-directory list in memory in case-blind sorted order and mirrors it to a file
 * in the program directory. LoadRecentDir refills the list through add, so entries land sorted
 * whatever order the file holds them in. AddCurrentDirToFavourites gives a directory a trailing
 * separator, skips case-blind duplicates and then saves. removeAt changes memory only, so a caller
 * must save afterwards to keep the change.
 */
#include "queue/Favourites.h"

#include "platform/TextFile.h"
#include "queue/QueueSort.h"

#include <algorithm>

namespace kestrune {

Favourites::Favourites(const AppEnvironment& env, std::optional<PathStyle> entryStyle)
    : m_env(env), m_entryStyle(entryStyle.value_or(env.style)) {}

QString Favourites::filePath() const {
    return m_env.programPath() + QStringLiteral("Favourites.dat");
}

void Favourites::LoadRecentDir() {
    m_entries.clear();
    // A null failure pointer drops the reason, which is why a missing or unreadable file shows
    // nothing.
    const auto bytes = readWholeFile(filePath(), nullptr, readlimits::kTextBox);
    if (!bytes)
        return;
    for (const QString& line : splitLines(decodeText(*bytes)))
        add(line);
}

bool Favourites::SaveFavourites(const AtomicWriteHooks* hooks) const {
    return writeFileAtomically(filePath(), encodeText(joinLinesCrLf(m_entries)), hooks).ok();
}

bool Favourites::AddCurrentDirToFavourites(const QString& dir) {
    QString entry = dir;
    const QChar sep = separatorOf(m_entryStyle);
    // Adding the separator makes "/home/x" and "/home/x/" the same entry, so the duplicate test
    // below sees them as equal.
    if (!entry.isEmpty() && !entry.endsWith(sep))
        entry += sep;
    const bool known = std::any_of(m_entries.cbegin(), m_entries.cend(),
                                   [&](const QString& e) { return compareTextNoCase(e, entry) == 0; });
    const bool grows = !entry.isEmpty() && !known;
    if (grows)
        add(entry);
    // Saves even when the list did not grow.
    SaveFavourites();
    return grows;
}

void Favourites::add(const QString& entry) {
    // upper_bound puts the new entry after any equal to it: inserting "b" into ["a","B","c"] lands
    // at index 2, after "B".
    const auto at =
        std::upper_bound(m_entries.begin(), m_entries.end(), entry,
                         [](const QString& a, const QString& b) { return compareTextNoCase(a, b) < 0; });
    m_entries.insert(at, entry);
}

void Favourites::removeAt(const QList<int>& positions) {
    QList<int> sorted = positions;
    // Sorting and dropping repeats lets each position be removed once. Going from the highest down
    // keeps lower positions valid: {3,1,3} removes 3, then 1.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (auto it = sorted.crbegin(); it != sorted.crend(); ++it)
        if (*it >= 0 && *it < m_entries.size())
            m_entries.removeAt(*it);
}

} // namespace kestrune
