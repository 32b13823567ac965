#include "queue/QueueSort.h"

#include <algorithm>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

int compareTextNoCase(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive);
}

namespace {

/// Entries as the comparison sees them. For pure ASCII text, folding case is only A-Z to
/// a-z, so a byte comparison of the lowered bytes gives exactly compareTextNoCase's answer;
/// other text goes through compareTextNoCase itself.
class FoldedKeys {
  public:
    explicit FoldedKeys(const QStringList& entries) : m_entries(entries), m_keys(entries.size()) {
        // One buffer for all keys: a million small strings would cost a million allocations.
        size_t total = 0;
        for (const QString& e : entries)
            total += size_t(e.size());
        m_bytes.resize(total);
        size_t at = 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            const QString& e = entries.at(i);
            const char16_t* in = reinterpret_cast<const char16_t*>(e.constData());
            char* out = m_bytes.data() + at;
            bool ascii = true;
            for (qsizetype k = 0; k < e.size(); ++k) {
                const char16_t c = in[k];
                ascii = ascii && c < 128;
                out[k] = char(c >= u'A' && c <= u'Z' ? c + 32 : c);
            }
            m_keys[size_t(i)] = {at, size_t(e.size()), ascii};
            at += size_t(e.size());
        }
    }

    int compare(int x, int y) const {
        const Key& a = m_keys[size_t(x)];
        const Key& b = m_keys[size_t(y)];
        if (a.ascii && b.ascii)
            return std::string_view(m_bytes.data() + a.at, a.length)
                .compare(std::string_view(m_bytes.data() + b.at, b.length));
        return compareTextNoCase(m_entries.at(x), m_entries.at(y));
    }

  private:
    struct Key {
        size_t at = 0;
        size_t length = 0;
        bool ascii = true;
    };
    const QStringList& m_entries;
    std::string m_bytes;
    std::vector<Key> m_keys;
};

/// Rank of every entry: equal ranks for entries equal without regard to case, ranks growing
/// with the entries.
std::vector<int> ranksOf(const QStringList& entries) {
    if (entries.isEmpty())
        return {};
    const int n = int(entries.size());
    const FoldedKeys keys(entries);
    std::vector<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int x, int y) { return keys.compare(x, y) < 0; });
    std::vector<int> rank(n);
    int r = -1;
    for (int k = 0; k < n; ++k) {
        if (k == 0 || keys.compare(order[k], order[k - 1]) != 0)
            ++r;
        rank[order[k]] = r;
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

QList<int> sortTextArrayOrder(const QStringList& entries) {
    const int n = int(entries.size());
    QList<int> at(n); // at[k]: original position of the entry now at place k
    std::iota(at.begin(), at.end(), 0);
    if (n < 2)
        return at;
    std::vector<int> rank = ranksOf(entries);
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
    }
    return at;
}

std::vector<int> caseBlindRanks(const QStringList& entries) {
    return ranksOf(entries);
}

void SortTextArray(QStringList& a) {
    const QList<int> order = sortTextArrayOrder(a);
    QStringList sorted;
    sorted.reserve(a.size());
    for (int from : order)
        sorted.append(a.at(from));
    a = std::move(sorted);
}

} // namespace kestrune
