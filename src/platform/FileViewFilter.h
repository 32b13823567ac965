#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

/// The file view's filter: the platform's file-name wildcards ("*", "?", "[...]") over the
/// whole name, without regard to case. False for every name when the pattern is no valid
/// wildcard pattern.
class FileViewFilter {
  public:
    explicit FileViewFilter(const QString& pattern);
    bool isValid() const { return m_valid; }
    bool matches(const QString& fileName) const;
    /// The names that match, in the order given.
    QStringList filter(const QStringList& fileNames) const;

  private:
    QString m_regex;
    bool m_valid = false;
};

} // namespace kestrune
