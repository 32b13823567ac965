#pragma once

#include "platform/ProgramStarter.h"

#include <QUrl>

#include <functional>

namespace kestrune {

/// The address the desktop is asked to open for a target: web and mail addresses as they
/// are, anything else as a local file or folder (relative paths from the current folder).
QUrl DesktopUrlFor(const QString& target);

/// What is said when the desktop could not open a target: `reason` is the opener's own last
/// words, or the exit status when it said nothing.
QString openFailureText(const QString& target, const QString& reason);

/// Starts programs with QProcess (directly, never through a shell) and opens documents
/// with the desktop's opener (xdg-open on Linux, QDesktopServices elsewhere).
class QtProgramStarter final : public IProgramStarter {
  public:
    /// Called, from the event loop, when the opener fails or cannot be started: the window
    /// says so in a box instead of leaving the user waiting for a browser that never comes.
    using OpenFailure = std::function<void(const QString& target, const QString& reason)>;
    explicit QtProgramStarter(OpenFailure openFailure = {}, QString opener = QStringLiteral("xdg-open"))
        : m_openFailure(std::move(openFailure)), m_opener(std::move(opener)) {}

    StartResult startDetached(const QString& program, const QStringList& arguments,
                              const QString& workingFolder) override;
    std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) override;
    bool openWithDefaultHandler(const QString& target) override;
    bool canFind(const QString& program) const override;

  private:
    OpenFailure m_openFailure;
    QString m_opener;
};

} // namespace kestrune
