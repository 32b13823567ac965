#pragma once

#include "settings/AppEnvironment.h"
#include "settings/Settings.h"
#include "settings/TotalsChange.h"
#include "settings/WorkingState.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

namespace kestrune {

enum class LoadOutcome { Loaded, RefusedRootDirectory };

/// The part of start-up that needs no window: every key read into `settings` in table
/// order (a bad value is reported once per key and the field keeps what it had), the
/// program-directory check, then the three working-state files.
LoadOutcome loadSettings(const ISettingsStore& store, IMessageBoxes& boxes, const AppEnvironment& env,
                         Settings& settings, WorkingState& state, EncodedLines* undecodedQueue = nullptr);

/// Reads every key into `settings`; the first step of loadSettings, also used on its own by
/// kestrune-cli. Reports bad values through `boxes`.
void readAllKeys(const ISettingsStore& store, IMessageBoxes& boxes, const HostDefaults& host,
                 Settings& settings);

/// Shows the "Ooops" box when the program runs from a root directory; true when it must end.
bool refuseRootDirectory(const AppEnvironment& env, IMessageBoxes& boxes);

struct SaveOutcome {
    bool completed = true;
    /// The DATA folder was missing: the selector goes back to the current directory.
    bool resetSelectorDirectory = false;
    /// The Counter stored, when a Totals change was applied and the store was written.
    std::optional<qint16> counterStored;
    /// Set when the stored queue had been changed by another program: what was stored, the
    /// other's edits merged with this one's, for the window to show.
    std::optional<QStringList> queueStored;
    /// The queue file's bytes as this save left them; nullopt when it did not write the queue.
    std::optional<QByteArray> storedQueueBytes;
};

/// The part of saving that needs no window: the keys in save order, then the three
/// working-state files. Failures are reported through `boxes`. With `totals`, the Counter
/// stored is that change applied to the Counter the store holds under the lock (so that
/// compiles of kestrune-cli meanwhile stay counted), not the record's Counter.
SaveOutcome saveSettings(ISettingsStore& store, IMessageBoxes& boxes, const AppEnvironment& env,
                         const Settings& settings, const WorkingState& state,
                         const AtomicWriteHooks* hooks = nullptr, const TotalsChange* totals = nullptr);

/// The Counter the store holds now; a value that is no 16-bit number counts as 0, as it
/// does on loading.
qint16 storedCounter(const ISettingsStore& store);

/// Start-up records where the program lives under Paths "Application Path".
bool recordApplicationPath(ISettingsStore& store, const AppEnvironment& env);

/// Message texts of loading and saving.
namespace texts {
inline const QString kBadReadValue = QStringLiteral(" Hey, error #13 - Bad Read Value from Registry\r");
inline const QString kRootTitle = QStringLiteral("Ooops");
inline const QString kRootText =
    QStringLiteral("You have attempted to launch Kestrune from the ROOT directory on a drive.\r\n\r\n"
                   "Please place the Kestrune files into a directory, then relaunch Kestrune\r\n\r\nThanks.");
inline const QString kDataMissing =
    QStringLiteral(" Your DWG source path was renamed... Please reselect your working path");
} // namespace texts

} // namespace kestrune
