/*
 * Reads up to kMaxTips lines of the tips file into a list, turning blank pairs into paragraph
 * breaks, and keeps a current index that next() and previous() wrap around. load() records a
 * LoadResult, and text() uses it to choose between the current tip and a fixed message. A tip is
 * shown only after a load that found lines.
 */
#include "shell/TipsOfTheDay.h"

#include "platform/TextFile.h"

namespace kestrune {

QString TipsOfTheDay::filePath(const AppEnvironment& env) {
    return env.dataDir() + QStringLiteral("tips.txt");
}

QString TipsOfTheDay::applyBlankPairs(const QString& line) {
    QString out = line;
    // QString::replace scans left to right without overlap, so three blanks become one break and a
    // blank, and four blanks become two breaks.
    out.replace(QStringLiteral("  "), QStringLiteral("\r\n\r\n"));
    return out;
}

TipsOfTheDay::LoadResult TipsOfTheDay::load(const QString& path, int tipNumber) {
    m_tips.clear();
    m_index = 0;
    FileResult why;
    const auto bytes = readWholeFile(path, &why);
    if (!bytes) {
        // Both missing-file errors give NotFound. Any other read failure gives Unreadable, and
        // text() then returns an empty string.
        m_result = (why.error == FileError::NotFound || why.error == FileError::PathNotFound)
                       ? LoadResult::NotFound
                       : LoadResult::Unreadable;
        return m_result;
    }
    const QStringList lines = splitLines(decodeText(*bytes));
    for (const QString& line : lines.mid(0, kMaxTips))
        m_tips.append(applyBlankPairs(line));
    if (m_tips.isEmpty()) {
        m_result = LoadResult::Empty;
        return m_result;
    }
    // Done in 64 bits so that a stored INT_MAX does not overflow when one is added. With 10 tips,
    // tipNumber 3 gives index 4, and 9 gives 10, which falls back to 0.
    const qint64 wanted = qint64(tipNumber) + 1;
    m_index = (wanted < 0 || wanted >= count()) ? 0 : int(wanted);
    m_result = LoadResult::Loaded;
    return m_result;
}

QString TipsOfTheDay::text() const {
    switch (m_result) {
    case LoadResult::Loaded:
        return m_tips.at(m_index);
    case LoadResult::Empty:
        return kEmptyText;
    case LoadResult::NotFound:
        return kNotFoundText;
    case LoadResult::Unreadable:
        break;
    }
    return {};
}

QString TipsOfTheDay::label() const {
    return QStringLiteral("Tip ") + QString::number(m_index + 1) + u'/' + QString::number(count());
}

void TipsOfTheDay::next() {
    if (m_tips.isEmpty())
        return;
    // At the last index this wraps to 0. previous() does the reverse, going from 0 to count() - 1.
    m_index = (m_index + 1 >= count()) ? 0 : m_index + 1;
}

void TipsOfTheDay::previous() {
    if (m_tips.isEmpty())
        return;
    m_index = (m_index <= 0) ? count() - 1 : m_index - 1;
}

} // namespace kestrune
