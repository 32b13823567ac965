#include "support/MemorySettingsStore.h"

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
    if (m_failWrites)
        return false;
    m_log << section + u'/' + key;
    for (Item& i : m_items) {
        if (same(i.section, section) && same(i.key, key)) {
            i.value = value;
            return true;
        }
    }
    m_items.append({section, key, value});
    return true;
}

bool MemorySettingsStore::deleteSection(const QString& section) {
    if (m_failWrites)
        return false;
    m_items.removeIf([&](const Item& i) { return same(i.section, section); });
    return true;
}

} // namespace kestrune::test
