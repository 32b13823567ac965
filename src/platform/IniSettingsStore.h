#pragma once

#include "platform/SettingsStore.h"

#include <functional>
#include <QList>
#include <QString>

namespace kestrune {

/// The settings store as one INI-style file per user and application.
///
/// Values are kept exactly: the text after "key=" to the end of the line, with backslash,
/// CR and LF written as \\, \r and \n. Every change re-reads the file when another process
/// changed it, then writes a temporary file and renames it over the old one, so the
/// program and kestrune-cli can share the store and a crash never leaves half a file.
/// A file that cannot be parsed is renamed aside (never deleted) and the store starts
/// empty; the notice callback tells the user once.
class IniSettingsStore final : public ISettingsStore {
  public:
    using Notice = std::function<void(const QString& message)>;

    /// The store of `application` in configDir; the file's name is matched without regard
    /// to case, so "kestrunepowertool" finds "KestrunePowerTool.ini".
    IniSettingsStore(const QString& configDir, const QString& application, Notice notice = {});

    /// The store of "KestrunePowerTool" under $XDG_CONFIG_HOME (default ~/.config).
    static QString defaultConfigDir();
    static inline const QString kApplication = QStringLiteral("KestrunePowerTool");

    QString filePath() const { return m_path; }

    QString read(const QString& section, const QString& key, const QString& defaultValue) const override;
    bool contains(const QString& section, const QString& key) const override;
    bool write(const QString& section, const QString& key, const QString& value) override;
    bool deleteSection(const QString& section) override;
    QString lastError() const override { return m_lastError; }

    /// Parses file text; nullopt when it is not a store file written by us or by hand.
    struct Entry {
        QString key;
        QString value;
    };
    struct Group {
        QString name;
        QList<Entry> entries;
    };
    static std::optional<QList<Group>> parse(const QByteArray& bytes);
    static QByteArray serialize(const QList<Group>& groups);

  private:
    void refresh() const;
    bool persist();
    Group* findGroup(const QString& section);
    const Group* findGroup(const QString& section) const;

    QString m_path;
    Notice m_notice;
    mutable QList<Group> m_groups;
    struct Stamp {
        bool exists = false;
        qint64 inode = 0, size = 0, seconds = 0, nanoseconds = 0;
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    QString m_lastError;
};

} // namespace kestrune
