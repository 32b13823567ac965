#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// Where the CAD program finds this machine's files when it runs under Wine or on a Windows
/// machine reading them from a share: local folder prefixes and the Windows prefixes they
/// stand for. Only what is written for the CAD program goes through it; the queue, the
/// working files and every check on the file system keep the local paths.
///
/// The text form is `LOCAL=WINDOWS` pairs separated by ";", e.g. "/=Z:\" or
/// "/srv/projects/=P:\;/home/=H:\". A pair splits at the first "=" that is followed by a
/// drive letter and ":" or by "\\", so a local folder may hold "=". Empty text is the empty
/// map: paths are written as on this machine.
class CadPathMap {
  public:
    struct Pair {
        QString local;   ///< an absolute local folder, as typed
        QString windows; ///< a drive ("Z:\") or a share ("\\server\share\"), as typed
    };

    /// The map of the text, or the reason it is none (one sentence naming the bad pair).
    struct Parsed;
    static Parsed parse(const QString& text);

    bool isEmpty() const { return m_pairs.isEmpty(); }
    const QList<Pair>& pairs() const { return m_pairs; }

    /// The path as the CAD program sees it: the longest local prefix that ends at a folder
    /// boundary replaced by its Windows prefix and every "/" after it turned into "\". The
    /// case is kept. nullopt when no prefix matches, or when the rest holds a character a
    /// Windows path cannot carry (a backslash, which would split a name, or one of : * ? < > |).
    /// With the empty map the path comes back unchanged.
    std::optional<QString> toCad(const QString& localPath) const;

    /// Why toCad gave nothing for `localPath`, for messages.
    QString unmappedReason(const QString& localPath) const;

    /// One line per pair, "LOCAL -> WINDOWS", for listings.
    QStringList describe() const;

  private:
    const Pair* longestMatch(const QString& localPath) const;

    QList<Pair> m_pairs;
};

struct CadPathMap::Parsed {
    std::optional<CadPathMap> map;
    QString error;
};

} // namespace kestrune
