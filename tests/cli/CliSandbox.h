#pragma once

#include "settings/AppEnvironment.h"
#include "settings/WorkingState.h"
#include "platform/IniSettingsStore.h"
#include "platform/UserInfo.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"
#include "support/UnprivilegedRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrune::test {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

/// A copy of the built kestrune-cli in a temporary program directory, with its own settings
/// store (XDG_CONFIG_HOME) and US English as the locale.
class CliSandbox {
  public:
    CliSandbox() : m_program(SystemUserInfo().userName()) {
        m_cli = m_program.path() + QStringLiteral("/kestrune-cli");
        QFile::copy(cliProgram(), m_cli);
        QFile::setPermissions(m_cli, QFile::permissions(cliProgram()));
    }

    bool isValid() const { return m_program.isValid() && m_config.isValid() && QFile::exists(m_cli); }

    /// Starts the copy with `args` in `p` without waiting for it.
    void start(QProcess& p, const QStringList& args, const QString& workingDir = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(workingDir.isEmpty() ? m_program.path() : workingDir);
        p.start(m_cli, args);
        p.waitForStarted();
    }

    CliRun run(const QStringList& args, const QByteArray& input = {}, const QString& workingDir = {}) const {
        QProcess p;
        start(p, args, workingDir);
        return finish(p, input);
    }

    /// As run(), in a process held to the permission bits like any user's: as root, the copy
    /// runs as nobody, and its folders and store belong to nobody while it runs.
    CliRun runUnprivileged(const QStringList& args, const QByteArray& input = {}) const {
        const bool root = ::geteuid() == 0;
        const QStringList folders{m_program.tempFolder(), m_config.path()};
        if (root && !giveTrees(folders, kNobody, kNobody))
            return {-1, {}, "the folders could not be given to nobody\n"};
        QProcess p;
        p.setChildProcessModifier([] {
            if (!dropRootRights())
                ::_exit(125);
        });
        start(p, args);
        const CliRun result = finish(p, input);
        if (root)
            giveTrees(folders, 0, 0);
        return result;
    }

    /// The environment the copied program sees.
    AppEnvironment env() const {
        AppEnvironment e = m_program.env();
        e.userName = SystemUserInfo().userName();
        e.host = HostDefaults::detect();
        return e;
    }
    WorkingStateFiles files() const { return WorkingStateFiles::of(env()); }
    /// The same store the copied program works on.
    IniSettingsStore store() const {
        return IniSettingsStore(m_config.path(), IniSettingsStore::kApplication);
    }
    /// The folder of the store's files (XDG_CONFIG_HOME).
    QString configFolder() const { return m_config.path(); }
    const TempProgramDir& program() const { return m_program; }
    QString tempPath(const QString& name) const { return m_program.path() + u'/' + name; }

  private:
    static CliRun finish(QProcess& p, const QByteArray& input) {
        if (!input.isEmpty())
            p.write(input);
        p.closeWriteChannel();
        // A run still going is no success: its exit code would read 0.
        if (!p.waitForFinished(30000)) {
            p.kill();
            p.waitForFinished();
            return {-1, p.readAllStandardOutput(), "did not end within 30 s\n" + p.readAllStandardError()};
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    TempProgramDir m_program;
    QTemporaryDir m_config;
    QString m_cli;
};

} // namespace kestrune::test
