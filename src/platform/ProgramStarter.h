#pragma once

#include "platform/WatchedProcess.h"

#include <memory>
#include <QString>
#include <QStringList>

namespace kestrune {

/// What became of a request to start a program.
enum class StartResult {
    Started,  ///< the program runs on its own
    NotFound, ///< no program file of that name (on the search path when the name has no folder)
    Failed,   ///< found, but the system would not start it (not executable, folder missing, ...)
};

/// Starts other programs and hands documents to the desktop. Programs are always started
/// directly with an argument list, never through a command interpreter, so that no text
/// from a setting or a path can run a command of its own.
class IProgramStarter {
  public:
    virtual ~IProgramStarter() = default;

    /// Starts `program` with `arguments`, detached: the program outlives us and we never wait
    /// for it. An empty workingFolder keeps the current folder of this process.
    virtual StartResult startDetached(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder) = 0;

    /// A program to be started and watched until it ends (see IWatchedProcess), its standard
    /// input empty. Not started yet, so that the caller can connect first.
    virtual std::unique_ptr<IWatchedProcess> watched(const WatchedStart& start) = 0;

    /// Opens a file, a folder, or a web or mail address with the desktop's default handler.
    /// True when the desktop accepted the request.
    virtual bool openWithDefaultHandler(const QString& target) = 0;

    /// Whether `program` (a path, or a bare name looked up on the PATH) is there to start;
    /// asked before a start that would otherwise end in a box at every compile.
    virtual bool canFind(const QString& program) const {
        Q_UNUSED(program);
        return true;
    }
};

} // namespace kestrune
