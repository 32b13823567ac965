/*
 * Keeps settings as a flat list of section, key and value entries, and compares section and key
 * names without regard to case. Single writes and deletes go through their batch forms, so the
 * refusal switch, the change counter and the write log each live in one place.
 */
#include "support/MemorySettingsStore.h"

#include <algorithm>

namespace kestrune::test {

namespace {
bool same(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}
} // namespace

QString MemorySettingsStore::read(const QString& section, const QString& key,
                                  const QString& defaultValue) const {
    for (const Item& i : m_items)
        if (same(i.section, section) && same(i.key, key))
            return i.value;
    return defaultValue;
}

bool MemorySettingsStore::contains(const QString& section, const QString& key) const {
    for (const Item& i : m_items)
        if (same(i.section, section) && same(i.key, key))
            return true;
    return false;
}

bool MemorySettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return writeMany({kestrune::SettingValue{section, key, value}});
}

bool MemorySettingsStore::writeMany(const QList<kestrune::SettingValue>& values) {
    // A refused batch returns before the counter, the log or the items are touched.
    if (m_failWrites)
        return false;
    // Each batch counts as one change, however many values it holds, even none.
    ++m_changes;
    for (const kestrune::SettingValue& v : values) {
        m_log << v.section + u'/' + v.key;
        auto it = std::find_if(m_items.begin(), m_items.end(), [&](const Item& i) {
            return same(i.section, v.section) && same(i.key, v.key);
        });
        // An existing entry keeps the spelling of section and key it was first written with; only
        // its value is replaced.
        if (it != m_items.end())
            it->value = v.value;
        else
            m_items.append({v.section, v.key, v.value});
    }
    return true;
}

bool MemorySettingsStore::deleteSection(const QString& section) {
    return deleteSections({section});
}

bool MemorySettingsStore::deleteSections(const QStringList& sections) {
    if (m_failWrites)
        return false;
    ++m_changes;
    for (const QString& section : sections)
        m_items.removeIf([&](const Item& i) { return same(i.section, section); });
    return true;
}

} // namespace kestrune::test
