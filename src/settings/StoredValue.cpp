/*
 * Thin wrappers that turn a StoredKey into the section and name the ISettingsStore takes and pass
 * each read or write straight through; a batch of writes or a list of sections reaches the store
 * in a single call, which is what lets the store apply it as one change.
 */
#include "settings/StoredValue.h"

namespace kestrune {

QString readStored(const ISettingsStore& store, StoredKey key, const QString& fallback) {
    return store.read(key.section(), key.name(), fallback);
}

int readStoredNumber(const ISettingsStore& store, StoredKey key) {
    const QString fallback = key.tableDefault();
    bool ok = false;
    // Blanks are trimmed first, so " 12 " gives 12, while "12a" or an empty value fails; the table
    // default is then parsed with toInt, which gives 0 if it is no number.
    const int value = readStored(store, key, fallback).trimmed().toInt(&ok);
    return ok ? value : fallback.toInt();
}

bool writeStored(ISettingsStore& store, StoredKey key, const QString& text) {
    return store.write(key.section(), key.name(), text);
}

bool writeStoredFlag(ISettingsStore& store, StoredKey key, bool on) {
    return writeStored(store, key, flagText(on));
}

bool writeStoredNumber(ISettingsStore& store, StoredKey key, int number) {
    return writeStored(store, key, QString::number(number));
}

bool writeStored(ISettingsStore& store, const QList<StoredWrite>& batch) {
    QList<SettingValue> values;
    values.reserve(batch.size());
    for (const StoredWrite& w : batch)
        values.append({w.key.section(), w.key.name(), w.text});
    return store.writeMany(values);
}

bool deleteStored(ISettingsStore& store, std::span<const Section> sections) {
    QStringList names;
    names.reserve(qsizetype(sections.size()));
    for (const Section section : sections)
        names << sectionName(section);
    return store.deleteSections(names);
}

} // namespace kestrune
