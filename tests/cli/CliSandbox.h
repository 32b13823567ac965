#pragma once

#include "settings/AppEnvironment.h"
#include "settings/WorkingState.h"
#include "platform/IniSettingsStore.h"
#include "platform/UserInfo.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"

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
    const TempProgramDir& program() const { return m_program; }
    QString tempPath(const QString& name) const { return m_program.path() + u'/' + name; }

  private:
    TempProgramDir m_program;
    QTemporaryDir m_config;
    QString m_cli;
};

} // namespace kestrune::test
