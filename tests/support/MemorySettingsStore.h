#pragma once

#include "platform/SettingsStore.h"

#include <QList>
#include <QPair>
#include <QStringList>

namespace kestrune::test {

/// A settings store in memory, names matched without regard to case; records the order of
/// writes and can be told to refuse them (a refused batch changes nothing).
class MemorySettingsStore final : public kestrune::ISettingsStore {
  public:
    QString read(const QString& section, const QString& key, const QString& defaultValue) const override;
    bool contains(const QString& section, const QString& key) const override;
    bool write(const QString& section, const QString& key, const QString& value) override;
    bool writeMany(const QList<kestrune::SettingValue>& values) override;
    bool deleteSection(const QString& section) override;
    bool deleteSections(const QStringList& sections) override;
    QString lastError() const override {
        return m_failWrites ? QStringLiteral("refused by the test") : QString();
    }

    void failWrites(bool fail) { m_failWrites = fail; }
    /// "Section/Key" of every accepted write, in order.
    const QStringList& writeLog() const { return m_log; }
    void clearLog() {
        m_log.clear();
        m_changes = 0;
    }
    /// How many changes reached the store since the log was last cleared: one per write,
    /// writeMany, deleteSection or deleteSections, however many keys each held.
    int changeCount() const { return m_changes; }

  private:
    struct Item {
        QString section, key, value;
    };
    QList<Item> m_items;
    QStringList m_log;
    bool m_failWrites = false;
    int m_changes = 0;
};

} // namespace kestrune::test
