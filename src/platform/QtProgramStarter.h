#pragma once

#include "platform/ProgramStarter.h"

#include <QUrl>

namespace kestrune {

/// The address the desktop is asked to open for a target: web and mail addresses as they
/// are, anything else as a local file or folder (relative paths from the current folder).
QUrl DesktopUrlFor(const QString& target);

/// Starts programs with QProcess (directly, never through a shell) and opens documents
/// through QDesktopServices.
class QtProgramStarter final : public IProgramStarter {
  public:
    StartResult startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) override;
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override;
    bool openWithDefaultHandler(const QString& target) override;
    bool canFind(const QString& program) const override;
};

} // namespace kestrune
