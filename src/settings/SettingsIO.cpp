#include "settings/SettingsIO.h"

#include "settings/StoredValue.h"
#include "platform/StoreLock.h"

#include <iterator>

namespace kestrune {

void readAllKeys(const ISettingsStore& store, IMessageBoxes& boxes, const HostDefaults& host,
                 Settings& settings) {
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = Key(i);
        const QString stored = readStored(store, key, defaultText(key, host));
        if (!settings.assignStoreText(key, stored))
            boxes.ok(kMessageTitle, texts::kBadReadValue);
    }
}

bool refuseRootDirectory(const AppEnvironment& env, IMessageBoxes& boxes) {
    if (!env.runsFromRoot())
        return false;
    boxes.show({texts::kRootTitle, texts::kRootText, MsgIcon::Critical, MsgButtons::Ok, {}});
    return true;
}

LoadOutcome loadSettings(const ISettingsStore& store, IMessageBoxes& boxes, const AppEnvironment& env,
                         Settings& settings, WorkingState& state, EncodedLines* undecodedQueue) {
    readAllKeys(store, boxes, env.host, settings);
    if (refuseRootDirectory(env, boxes))
        return LoadOutcome::RefusedRootDirectory;
    readWorkingState(WorkingStateFiles::of(env), state, undecodedQueue);
    return LoadOutcome::Loaded;
}

qint16 storedCounter(const ISettingsStore& store) {
    Settings read;
    if (!read.assignStoreText(Key::Counter, readStored(store, Key::Counter, QStringLiteral("0"))))
        return 0;
    return read.number(Key::Counter);
}

SaveOutcome saveSettings(ISettingsStore& store, IMessageBoxes& boxes, const AppEnvironment& env,
                         const Settings& settings, const WorkingState& state, const AtomicWriteHooks* hooks,
                         const TotalsChange* totals) {
    SaveOutcome outcome;
    auto refuse = [&](const QString& reason) {
        boxes.show({kMessageTitle,
                    QStringLiteral("Kestrune could not save its settings.\r\n%1").arg(reason),
                    MsgIcon::Critical,
                    MsgButtons::Ok,
                    {}});
        outcome.completed = false;
        return outcome;
    };
    // One lock for the store and the working-state files, so that a kestrune-cli run at the
    // same moment sees either all of this save or none of it.
    const StoreLock lock(store.lockFilePath());
    if (!lock)
        return refuse(lock.errorText());
    std::optional<qint16> counter;
    if (totals)
        counter = totals->counterFor(storedCounter(store));
    QList<StoredWrite> values;
    values.reserve(qsizetype(std::size(kSaveOrder)));
    for (const Key key : kSaveOrder) {
        const QString text =
            key == Key::Counter && counter ? QString::number(*counter) : settings.storeText(key);
        values.append({key, text});
    }
    // One write for every key: a crash leaves the old store or the new one, never a mix.
    if (!writeStored(store, values))
        return refuse(store.lastError());
    outcome.counterStored = counter;
    // The queue is edited, never overwritten blind: what another program (kestrune-cli) did to
    // it since it was read is merged with this one's edits, under the lock.
    const WorkingStateFiles files = WorkingStateFiles::of(env);
    WorkingState toWrite = state;
    FileResult queueRead;
    const std::optional<QByteArray> storedNow = readStoredQueueBytes(files, &queueRead);
    if (!storedNow) {
        toWrite.queueUnreadable = queueRead.detail;
    } else if (!state.queueUnreadable.isEmpty()) {
        // Unreadable when this one started, readable now: its queue is not what it shows.
        toWrite.queueUnreadable = state.queueUnreadable;
    } else if (state.storedQueueBytes && *storedNow != *state.storedQueueBytes) {
        toWrite.queue = mergeQueue(EncodedLines(*state.storedQueueBytes).decodeAll(),
                                   EncodedLines(*storedNow).decodeAll(), state.queue);
        outcome.queueStored = toWrite.queue;
    }
    const WorkingStateWriteResult written = writeWorkingState(files, toWrite, hooks);
    if (written.ok() && toWrite.queueUnreadable.isEmpty())
        outcome.storedQueueBytes = queueFileBytes(toWrite.queue);
    if (written.ok() && !toWrite.queueUnreadable.isEmpty()) {
        boxes.show({kMessageTitle,
                    QStringLiteral("Kestrune did not save the drawing queue: the file %1 that holds it could "
                                   "not be read, and it was left as it is.\r\n%2")
                        .arg(files.queue, toWrite.queueUnreadable),
                    MsgIcon::Critical,
                    MsgButtons::Ok,
                    {}});
    }
    if (written.ok())
        return outcome;
    switch (written.result.error) {
    case FileError::PathNotFound:
        // The DATA folder is gone; the other two files would fail the same way.
        boxes.show({texts::kDataMissing, texts::kDataMissing, MsgIcon::None, MsgButtons::Ok, {}});
        outcome.resetSelectorDirectory = true;
        break;
    case FileError::NotFound:
        boxes.ok(kMessageTitle, QStringLiteral(" Error #53 was generated by Kestrune.\r"));
        outcome.completed = false;
        break;
    case FileError::None:
    case FileError::AccessDenied:
    case FileError::IsDirectory:
    case FileError::NotRegular:
    case FileError::TooLarge:
    case FileError::Other:
        boxes.show(
            {kMessageTitle,
             QStringLiteral("Kestrune could not save %1.\r\n%2").arg(written.path, written.result.detail),
             MsgIcon::Critical,
             MsgButtons::Ok,
             {}});
        outcome.completed = false;
        break;
    }
    return outcome;
}

bool recordApplicationPath(ISettingsStore& store, const AppEnvironment& env) {
    return writeStored(store, OtherKey::ApplicationPath, env.programPath());
}

} // namespace kestrune
