#pragma once

#include "platform/SettingsStore.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>

namespace kestrune {

/// The settings store as one INI-style file per user and application.
///
/// A value is the text after "key=" to the end of the line, exactly as typed, so a
/// hand-edited `C:\temp\new` stays what it says. Only a value that could not be read back
/// that way (CR, LF, blanks at either end, a leading double quote) is written in double
/// quotes, with \\, \", \r and \n inside them. Files of the earlier form, which escaped every
/// backslash, are recognised by their first line and read as before.
///
/// Every change takes the store's lock (see StoreLock), reads the file afresh, applies the
/// change and replaces the file whole (a temporary file renamed over it), so the program and
/// kestrune-cli can share the store and a crash never leaves half a file. A file that cannot
/// be parsed is renamed aside (never deleted) and the store starts empty; a file that cannot
/// be read at all is never written. The notice callback tells the user once.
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
    bool writeMany(const QList<SettingValue>& values) override;
    bool deleteSection(const QString& section) override;
    bool deleteSections(const QStringList& sections) override;
    QString lastError() const override { return m_lastError; }
    QString readProblem() const override;
    QString lockFilePath() const override { return m_path + QStringLiteral(".lock"); }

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
    struct Index;
    static std::optional<QList<Group>> parse(const QByteArray& bytes, std::shared_ptr<Index>* index);
    void refresh(bool force = false) const;
    void rebuildIndex() const;
    qsizetype groupAt(const QString& section) const;
    qsizetype entryAt(qsizetype group, const QString& key) const;
    void setValue(const SettingValue& value);
    bool persist();
    /// Runs `change` on the groups as the file holds them now, under the lock; the change
    /// returns false when it changed nothing.
    bool modify(const std::function<bool(QList<Group>&)>& change);

    QString m_path;
    Notice m_notice;
    mutable QList<Group> m_groups;
    /// Lookups by name without regard to case, so that reading and writing stay linear in
    /// the size of the store.
    mutable std::shared_ptr<Index> m_index;
    struct Stamp {
        bool exists = false;
        qint64 inode = 0, size = 0, seconds = 0, nanoseconds = 0;
        int error = 0; ///< why the file could not be looked at, when it could not
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(const QString& path);
    mutable Stamp m_stamp;
    mutable bool m_loaded = false;
    /// Why the existing file could not be read; while set, nothing is written.
    mutable QString m_unreadable;
    QString m_lastError;
};

} // namespace kestrune
