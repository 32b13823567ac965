#pragma once

#include "script/BatchCompile.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kestrune {

class IClock;
class IMessageBoxes;
class IUserInfo;
class Settings;
struct AppEnvironment;

/// The compile as "&Create Batch Script" and `kestrune-cli compile` both run it. Each caller
/// runs its queue check between the two steps (the window may remove entries there).

/// Step 1: the syntax warnings for the script and the blocks of settings.
void warnBeforeCompile(const Settings& settings, const QString& userScript, IMessageBoxes& boxes);

/// Step 2: the tag values, the inputs from settings (with mode as the save mode) and the
/// batch script written whole to path.
CompileOutcome compileBatchScript(const Settings& settings, const QStringList& drawings,
                                  const QString& userScript, SaveMode mode, const QString& path,
                                  const AppEnvironment& env, const IUserInfo& user, const IClock& clock,
                                  const QLocale& locale = QLocale::system(),
                                  const ProgressTarget& progress = {},
                                  const std::function<bool()>& beforeReplace = {});

/// Step 2 for several CAD sessions: as compileBatchScript, the queue dealt into `sessions`
/// scripts beside `path` (writeSessionScripts).
SessionsOutcome compileSessionScripts(const Settings& settings, const QStringList& drawings,
                                      const QString& userScript, SaveMode mode, const QString& path,
                                      int sessions, const AppEnvironment& env, const IUserInfo& user,
                                      const IClock& clock, const QLocale& locale = QLocale::system(),
                                      const ProgressTarget& progress = {},
                                      const std::function<bool()>& beforeReplace = {});

} // namespace kestrune
