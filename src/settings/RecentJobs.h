#pragma once

#include "platform/SettingsStore.h"

#include <QStringList>

namespace kestrune {

/// How many job files the File menu offers again.
constexpr int kRecentJobCount = 4;

/// The job files opened or saved last, newest first (RecentJob1 to RecentJob4; empty keys
/// are passed over).
QStringList readRecentJobs(const ISettingsStore& store);

/// `path` becomes the newest entry; an entry of the same file is taken out, the oldest falls
/// off. Written in one change; false when the store did not keep it.
bool rememberRecentJob(ISettingsStore& store, const QString& path);

} // namespace kestrune
