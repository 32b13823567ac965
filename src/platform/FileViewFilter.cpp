/*
 * Turns a file-view wildcard pattern into a case-insensitive expression anchored to the whole name
 * and keeps only its pattern text. matches and filter rebuild the expression on each call, filter
 * once for the whole list. An invalid pattern makes both answer no.
 */
#include "platform/FileViewFilter.h"

#include <QRegularExpression>

namespace kestrune {

namespace {
QRegularExpression viewRegex(const QString& pattern) {
    QRegularExpression re(QRegularExpression::wildcardToRegularExpression(
                              pattern, QRegularExpression::UnanchoredWildcardConversion),
                          QRegularExpression::CaseInsensitiveOption);
    // Wrapping the unanchored conversion in \A(?:...)\z makes "*.kjob" take "a.kjob" but not
    // "a.kjob.bak".
    re.setPattern(QStringLiteral("\\A(?:%1)\\z").arg(re.pattern()));
    return re;
}
} // namespace

FileViewFilter::FileViewFilter(const QString& pattern) {
    const QRegularExpression re = viewRegex(pattern);
    m_valid = re.isValid();
    m_regex = re.pattern();
}

bool FileViewFilter::matches(const QString& fileName) const {
    if (!m_valid)
        return false;
    // The stored pattern is compiled again here with the same case option it was built with.
    const QRegularExpression re(m_regex, QRegularExpression::CaseInsensitiveOption);
    return re.match(fileName).hasMatch();
}

QStringList FileViewFilter::filter(const QStringList& fileNames) const {
    QStringList names;
    if (!m_valid)
        return names;
    const QRegularExpression re(m_regex, QRegularExpression::CaseInsensitiveOption);
    for (const QString& name : fileNames) {
        if (re.match(name).hasMatch())
            names.append(name);
    }
    return names;
}

} // namespace kestrune
