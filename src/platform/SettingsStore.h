#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kestrune {

/// The per-user store of preferences: text values addressed by section and key within one
/// application. Section and key names are matched without regard to case.
/// One key to store, as part of a batch.
struct SettingValue {
    QString section;
    QString key;
    QString value;
};

class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;

    /// The stored text, or defaultValue when the key is absent.
    virtual QString read(const QString& section, const QString& key, const QString& defaultValue) const = 0;
    /// True when the key is present.
    virtual bool contains(const QString& section, const QString& key) const = 0;
    /// Stores the text exactly; false when it could not be kept (see lastError()).
    virtual bool write(const QString& section, const QString& key, const QString& value) = 0;
    /// Stores every value of the batch, in order, as one change: afterwards the store holds
    /// all of them or, when false comes back, none (see lastError()). A later value of the
    /// same key wins.
    virtual bool writeMany(const QList<SettingValue>& values) = 0;
    /// Removes the section and all of its keys; false when that could not be kept.
    virtual bool deleteSection(const QString& section) = 0;
    /// Removes every section of the list as one change, all or none.
    virtual bool deleteSections(const QStringList& sections) = 0;
    /// The lock file held around a read-modify-write of the store and the working-state
    /// files (see StoreLock); empty when the store needs none.
    virtual QString lockFilePath() const { return {}; }
    /// Words for the user when the last write or delete failed.
    virtual QString lastError() const = 0;
    /// Why the stored settings cannot be read now (then every read gives its default), in
    /// words naming the file; empty when they can, or when there are none yet.
    virtual QString readProblem() const { return {}; }
};

} // namespace kestrune
