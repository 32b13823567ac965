/*
 * Starts programs detached after resolving each to an absolute file, builds watched processes that
 * run in their own process group so that they and their helpers are signalled together, and opens
 * targets with xdg-open or QDesktopServices. On Unix other than macOS the opener runs on its own:
 * openWithDefaultHandler returns once it has started, and its finished handler reports a failure
 * later through the OpenFailure callback. canFind resolves names the same way as startDetached,
 * but a path must also be an executable regular file.
 */
#include "platform/QtProgramStarter.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/types.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace kestrune {

QUrl DesktopUrlFor(const QString& target) {
    // A scheme of two letters or more ("http:", "mailto:", "file:"); one letter is a drive.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(target).hasMatch()) {
        const QUrl url(target, QUrl::TolerantMode);
        if (url.isValid())
            return url;
    }
    // A text that fails to parse as a URL ends here too; absoluteFilePath resolves a relative
    // target against the current folder.
    return QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath());
}

StartResult QtProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                            const QString& workingFolder) {
    if (program.isEmpty())
        return StartResult::NotFound;

    QString resolved;
    // QDir::separator() adds the backslash on Windows; either separator makes the text a path, not
    // a name to search for.
    if (program.contains(u'/') || program.contains(QDir::separator())) {
        // A relative path means the same file whatever folder the program is started in.
        const QFileInfo info(program);
        if (!info.exists())
            return StartResult::NotFound;
        resolved = info.absoluteFilePath();
    } else {
        resolved = QStandardPaths::findExecutable(program);
        if (resolved.isEmpty())
            return StartResult::NotFound;
    }

    QProcess process;
    process.setProgram(resolved);
    process.setArguments(arguments);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    // The resolved absolute file is started directly, never through a shell.
    return process.startDetached() ? StartResult::Started : StartResult::Failed;
}

namespace {

// The whole group: a program under Wine, or one that starts helpers, must not leave them
// running when it is ended.
void signalGroup(qint64 pid, bool hard) {
#ifdef Q_OS_UNIX
    // A negative number signals the whole group; pid 0 (never started) is skipped, since kill with
    // 0 would signal our own group.
    if (pid > 0)
        ::kill(-pid_t(pid), hard ? SIGKILL : SIGTERM);
#else
    Q_UNUSED(pid);
    Q_UNUSED(hard);
#endif
}

class QtWatchedProcess final : public IWatchedProcess {
  public:
    explicit QtWatchedProcess(const WatchedStart& request) {
        m_process.setProgram(request.program);
        m_process.setArguments(request.arguments);
        if (!request.workingFolder.isEmpty())
            m_process.setWorkingDirectory(request.workingFolder);
        // Standard error is merged so that it lands in the same output file, which Truncate
        // empties at each start.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setStandardOutputFile(request.outputFile.isEmpty() ? QProcess::nullDevice()
                                                                     : request.outputFile,
                                        QIODevice::Truncate);
#ifdef Q_OS_UNIX
        const pid_t us = ::getpid();
        // Runs in the child before exec: setpgid makes it lead a new group, which signalGroup can
        // then reach.
        m_process.setChildProcessModifier([us] {
            ::setpgid(0, 0);
#ifdef Q_OS_LINUX
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The child is killed when its parent goes; if the parent was gone before prctl took
            // effect, getppid differs and the child ends at once with 127.
            if (::getppid() != us)
                ::_exit(127);
#else
            Q_UNUSED(us);
#endif
        });
#endif
        // A crash exit gives nullopt, so a killed run is not mistaken for an exit code.
        connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
            // Helpers it left behind go with it.
            signalGroup(m_pid, true);
            emit finished(status == QProcess::CrashExit ? std::nullopt : std::optional<int>(exitCode));
        });
        connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // Only FailedToStart is passed on; other process errors are not reported here.
            if (error == QProcess::FailedToStart)
                emit failedToStart(m_process.errorString());
        });
    }

    ~QtWatchedProcess() override {
        if (m_process.state() != QProcess::NotRunning)
            killAndWait(5000);
    }

    void start() override {
        m_process.start();
        // It stays 0 when the start fails, and signalGroup then does nothing.
        m_pid = m_process.processId();
    }
    qint64 pid() const override { return m_pid; }
    void terminate() override {
        signalGroup(m_pid, false);
        m_process.terminate();
    }
    void kill() override {
        signalGroup(m_pid, true);
        m_process.kill();
    }
    void killAndWait(int milliseconds) override {
        // Disconnecting first means that a deliberate kill emits neither finished nor
        // failedToStart.
        m_process.disconnect(this);
        kill();
        m_process.waitForFinished(milliseconds);
    }

  private:
    QProcess m_process;
    qint64 m_pid = 0;
};

} // namespace

std::unique_ptr<IWatchedProcess> QtProgramStarter::watched(const WatchedStart& start) {
    return std::make_unique<QtWatchedProcess>(start);
}

QString openFailureText(const QString& target, const QString& reason) {
    return QStringLiteral("Kestrune could not open\r\n%1\r\n%2\r\nNo program may be set up for it on this "
                          "desktop: open it by hand, or choose a default program for it in the desktop's "
                          "settings.")
        .arg(target, reason);
}

bool QtProgramStarter::openWithDefaultHandler(const QString& target) {
    const QUrl url = DesktopUrlFor(target);
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // QDesktopServices reports only whether xdg-open started, never whether it found a program
    // for the target; its exit status says that.
    auto* opener = new QProcess;
    opener->setProgram(m_opener);
    opener->setArguments({url.isLocalFile() ? url.toLocalFile() : url.toString()});
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    // The callback is copied so that the handler needs nothing from this object when the opener
    // ends later.
    const OpenFailure notice = m_openFailure;
    QObject::connect(opener, &QProcess::finished, opener, [opener, notice, target](int code, QProcess::ExitStatus how) {
        if ((how != QProcess::NormalExit || code != 0) && notice) {
            // split always yields at least one element; "x\nno method available" gives the reason
            // "no method available", and empty output falls back to the exit status.
            const QStringList said = QString::fromLocal8Bit(opener->readAllStandardError()).trimmed().split(u'\n');
            const QString last = said.last().trimmed();
            notice(target, !last.isEmpty() ? last
                                           : QStringLiteral("%1 ended with status %2.").arg(opener->program()).arg(code));
        }
        opener->deleteLater();
    });
    opener->start();
    if (opener->waitForStarted()) // the opener is a short script; it may take longer to end
        return true;
    // A process that never started emits no finished, so it is deleted and the failure reported
    // here.
    const QString why = QStringLiteral("%1 could not be started: %2").arg(m_opener, opener->errorString());
    delete opener;
    if (m_openFailure)
        m_openFailure(target, why);
    return false;
#else
    // Only the result of openUrl is known here, so the reason is always the same fixed text.
    const bool opened = QDesktopServices::openUrl(url);
    if (!opened && m_openFailure)
        m_openFailure(target, QStringLiteral("The desktop has no program for it."));
    return opened;
#endif
}

bool QtProgramStarter::canFind(const QString& program) const {
    if (program.isEmpty())
        return false;
    if (program.contains(u'/') || program.contains(QDir::separator())) {
        const QFileInfo info(program);
        // Stricter than startDetached, which needs only that the path exists.
        return info.isFile() && info.isExecutable();
    }
    return !QStandardPaths::findExecutable(program).isEmpty();
}

} // namespace kestrune
