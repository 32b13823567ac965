#include "queue/QueueSort.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <vector>

namespace kestrune {

int compareTextNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

namespace {

/// Entries as the comparison sees them. For pure ASCII text, folding case is only A-Z to
/// a-z, so comparing the folded characters one by one gives exactly compareTextNoCase's
/// answer; other text goes through compareTextNoCase itself. Folded on the fly: a folded copy
/// of a million entries would cost as much memory as the entries' bytes.
class FoldedKeys {
  public:
    explicit FoldedKeys(const QStringList& entries) : m_entries(entries), m_isAscii(size_t(entries.size())) {
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString& e = entries.at(i);
            const char16_t* in = reinterpret_cast<const char16_t*>(e.constData());
            m_isAscii[size_t(i)] = std::all_of(in, in + e.size(), [](char16_t c) { return c < 128; });
        }
    }

    int compare(int x, int y) const {
        const QString& a = m_entries.at(x);
        const QString& b = m_entries.at(y);
        if (!m_isAscii[size_t(x)] || !m_isAscii[size_t(y)])
            return compareTextNoCase(a, b);
        const char16_t* p = reinterpret_cast<const char16_t*>(a.constData());
        const char16_t* q = reinterpret_cast<const char16_t*>(b.constData());
        const qsizetype n = std::min(a.size(), b.size());
        // Entries of one queue share long prefixes in the same case: skip the equal part
        // four characters at a time, then fold from the first difference on.
        qsizetype k = 0;
        for (; k + 4 <= n; k += 4) {
            std::uint64_t u = 0;
            std::uint64_t v = 0;
            std::memcpy(&u, p + k, sizeof u);
            std::memcpy(&v, q + k, sizeof v);
            if (u != v)
                break;
        }
        for (; k < n; ++k) {
            const char16_t c = fold(p[k]);
            const char16_t d = fold(q[k]);
            if (c != d)
                return c < d ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }

  private:
    static char16_t fold(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }

    const QStringList& m_entries;
    std::vector<bool> m_isAscii;
};

/// Thrown from inside std::sort's comparison when the progress says stop; the half-sorted
/// order it leaves is thrown away with it.
struct Stopped {};

/// Rank of every entry: equal ranks for entries equal without regard to case, ranks growing
/// with the entries. Nothing when the progress said stop.
std::optional<std::vector<int>> ranksOf(const QStringList& entries, ProgressSteps& steps) {
    if (entries.isEmpty())
        return std::vector<int>{};
    const int n = int(entries.size());
    const FoldedKeys keys(entries);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    try {
        std::sort(order.begin(), order.end(), [&](int x, int y) {
            if (!steps.step())
                throw Stopped{};
            return keys.compare(x, y) < 0;
        });
    } catch (const Stopped&) {
        return std::nullopt;
    }
    std::vector<int> rank(n);
    int r = -1;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || keys.compare(order[k], order[k - 1]) != 0)
            ++r;
        rank[order[k]] = r;
        if (!steps.step())
            return std::nullopt;
    }
    return rank;
}

/// Max tree over positions, answering "the first position holding the greatest rank".
/// Finished places hold -1 so that the whole tree is always the unsorted prefix.
class FirstMaxTree {
  public:
    explicit FirstMaxTree(const std::vector<int>& values) {
        while (m_size < values.size())
            m_size *= 2;
        m_max.assign(2 * m_size, -1);
        std::copy(values.begin(), values.end(), m_max.begin() + m_size);
        for (size_t node = m_size - 1; node >= 1; --node)
            m_max[node] = std::max(m_max[2 * node], m_max[2 * node + 1]);
    }

    int max() const { return m_max[1]; }

    /// The first position whose value is max().
    size_t firstMax() const {
        size_t node = 1;
        while (node < m_size)
            node = m_max[2 * node] == m_max[node] ? 2 * node : 2 * node + 1;
        return node - m_size;
    }

    void set(size_t pos, int value) {
        size_t node = pos + m_size;
        m_max[node] = value;
        for (node /= 2; node >= 1; node /= 2)
            m_max[node] = std::max(m_max[2 * node], m_max[2 * node + 1]);
    }

  private:
    size_t m_size = 1;
    std::vector<int> m_max;
};

} // namespace

qint64 rankingSteps(qsizetype n) {
    // std::sort compares about n log2 n times; the ranking pass adds one step an entry.
    return qint64(n) * (std::bit_width(quint64(n)) + 1);
}

std::optional<QList<int>> sortTextArrayOrder(const QStringList& entries, ProgressSteps& steps) {
    const int n = int(entries.size());
    QList<int> at(n); // at[k]: original position of the entry now at place k
    std::iota(at.begin(), at.end(), 0);
    if (n < 2)
        return at;
    std::optional<std::vector<int>> ranked = ranksOf(entries, steps);
    if (!ranked)
        return std::nullopt;
    const std::vector<int>& rank = *ranked;
    FirstMaxTree tree(rank);
    // Place i gets the first of the greatest entries of 0..i, unless the entry already at i
    // is one of the greatest: a strict greater-than never replaces an equal candidate.
    for (int i = n - 1; i > 0; --i) {
        const int current = rank[at[i]];
        if (current != tree.max()) {
            const int p = int(tree.firstMax());
            std::swap(at[p], at[i]);
            tree.set(p, current);
        }
        tree.set(i, -1);
        if (!steps.step())
            return std::nullopt;
    }
    return at;
}

QList<int> sortTextArrayOrder(const QStringList& entries) {
    const QueueProgress none;
    ProgressSteps steps(none, 0);
    return *sortTextArrayOrder(entries, steps);
}

std::vector<int> caseBlindRanks(const QStringList& entries) {
    const QueueProgress none;
    ProgressSteps steps(none, 0);
    return *ranksOf(entries, steps);
}

std::optional<std::vector<int>> caseBlindRanks(const QStringList& entries, ProgressSteps& steps) {
    return ranksOf(entries, steps);
}

std::optional<QStringList> sortedTextArray(const QStringList& entries, bool descending,
                                           const QueueProgress& progress) {
    ProgressSteps steps(progress, rankingSteps(entries.size()) + 2 * qint64(entries.size()));
    if (!steps.ask())
        return std::nullopt;
    const std::optional<QList<int>> order = sortTextArrayOrder(entries, steps);
    if (!order)
        return std::nullopt;
    QStringList sorted;
    sorted.reserve(entries.size());
    for (int from : *order) {
        sorted.append(entries.at(from));
        if (!steps.step())
            return std::nullopt;
    }
    if (descending)
        std::reverse(sorted.begin(), sorted.end());
    return sorted;
}

void SortTextArray(QStringList& a) {
    a = *sortedTextArray(a, false, {});
}

} // namespace kestrune
