#pragma once

#include "settings/SettingsSchema.h"
#include "platform/SettingsStore.h"

#include <span>

namespace kestrune {

/// A key of the settings table, of either kind, with its place in the store as the table
/// spells it. Every read and write of a single key goes through here, so that a key's
/// section and name are never put together by hand.
class StoredKey {
  public:
    StoredKey(Key key) : m_def(&definition(key)) {}
    StoredKey(OtherKey key) : m_def(&definition(key)) {}

    QString section() const { return sectionName(m_def->section); }
    QString name() const { return QString::fromUtf16(m_def->name); }
    /// The table's default text (for Source and TextEditor the machine may decide another;
    /// see defaultText(Key, HostDefaults)).
    QString tableDefault() const { return QString::fromUtf16(m_def->defaultText); }

  private:
    const SettingDef* m_def;
};

/// One key of a batch: the text it is to hold.
struct StoredWrite {
    StoredKey key;
    QString text;
};

/// The stored text, or `fallback` when the key is absent.
QString readStored(const ISettingsStore& store, StoredKey key, const QString& fallback);
/// The stored whole number (blanks around it allowed); a value that is absent or no whole
/// number gives the table's default.
int readStoredNumber(const ISettingsStore& store, StoredKey key);

/// Stores the text exactly, in one change of the store; false when it was not kept.
bool writeStored(ISettingsStore& store, StoredKey key, const QString& text);
/// "1" or "0".
bool writeStoredFlag(ISettingsStore& store, StoredKey key, bool on);
/// Decimal text.
bool writeStoredNumber(ISettingsStore& store, StoredKey key, int number);
/// Every value of the batch, in order, as one change: all of them or none.
bool writeStored(ISettingsStore& store, const QList<StoredWrite>& batch);

/// Deletes the sections with all their keys, in one change: all of them or none.
bool deleteStored(ISettingsStore& store, std::span<const Section> sections);

/// The stored text of a flag.
inline QString flagText(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace kestrune
