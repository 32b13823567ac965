/*
 * Keeps the recently used job files in the RecentJob keys: the reader gathers them newest first,
 * and rememberRecentJob puts a path in front of that list and writes back every slot.
 */
#include "settings/RecentJobs.h"

#include "settings/StoredValue.h"

namespace kestrune {

namespace {
OtherKey recentKey(int index) {
    return OtherKey(int(OtherKey::RecentJob1) + index);
}
} // namespace

QStringList readRecentJobs(const ISettingsStore& store) {
    QStringList jobs;
    for (int i = 0; i < kRecentJobCount; ++i) {
        const QString path = readStored(store, recentKey(i), QString());
        if (!path.isEmpty() && !jobs.contains(path))
            jobs << path;
    }
    return jobs;
}

bool rememberRecentJob(ISettingsStore& store, const QString& path) {
    QStringList jobs = readRecentJobs(store);
    jobs.removeAll(path);
    jobs.prepend(path);
    QList<StoredWrite> batch;
    for (int i = 0; i < kRecentJobCount; ++i)
        batch << StoredWrite{recentKey(i), i < jobs.size() ? jobs.at(i) : QString()};
    return writeStored(store, batch);
}

} // namespace kestrune
