#pragma once

#include "settings/AppEnvironment.h"

#include <QString>
#include <QStringList>

namespace kestrune {

/// The tip of the day: the table read from DATA/tips.txt and the tip showing. The window
/// shows text(), label() and navigationVisible() and calls next(), previous() and
/// indexToStore(); it writes `TipsShow` and `TipNumber` itself.
class TipsOfTheDay {
  public:
    /// The table holds tips 0 to 100; lines beyond them are not read.
    static constexpr int kMaxTips = 101;

    inline static const QString kNotFoundText =
        QStringLiteral("TIPS.TXT file not found in Kestrune directory");
    inline static const QString kEmptyText = QStringLiteral("TIPS.TXT file is empty");

    enum class LoadResult { Loaded, Empty, NotFound, Unreadable };

    /// DATA/tips.txt in the program directory.
    static QString filePath(const AppEnvironment& env);

    /// Every pair of blanks, left to right without overlap, becomes a paragraph break.
    static QString applyBlankPairs(const QString& line);

    /// Reads the table (once per run) and picks the tip after `tipNumber`, the first one when
    /// that is past the table. A stored number below -1 (a damaged store) starts at the first
    /// tip too, so the index is always inside the table.
    LoadResult load(const QString& path, int tipNumber);

    int count() const { return int(m_tips.size()); }
    int index() const { return m_index; }
    const QStringList& tips() const { return m_tips; }

    /// What `Text1` shows: the current tip, or the text for a missing or empty file (empty
    /// when the file could not be read for another reason).
    QString text() const;
    /// "Tip " + (index + 1) + "/" + count.
    QString label() const;
    /// "<<", ">>", the check box and the number are shown only over a table with tips.
    bool navigationVisible() const { return !m_tips.isEmpty(); }

    /// ">>": one on, from the last tip to the first.
    void next();
    /// "<<": one back, from the first tip to the last.
    void previous();
    /// What "&Close" writes to `TipNumber`.
    int indexToStore() const { return m_index; }

  private:
    QStringList m_tips;
    int m_index = 0;
    LoadResult m_result = LoadResult::Unreadable;
};

} // namespace kestrune
