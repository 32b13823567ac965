#pragma once

#include "settings/AppEnvironment.h"
#include "platform/Clock.h"
#include "platform/UserInfo.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace kestrune::test {

class FixedClock final : public kestrune::IClock {
  public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(const QDateTime& at) { m_at = at; }

  private:
    QDateTime m_at;
};

class FakeUserInfo final : public kestrune::IUserInfo {
  public:
    FakeUserInfo(QString user, QString computer) : m_user(std::move(user)), m_computer(std::move(computer)) {}
    QString userName() const override { return m_user; }
    QString computerName() const override { return m_computer; }

  private:
    QString m_user, m_computer;
};

/// A program directory in a temporary folder, with DATA, SCRIPTS, LISP and help below it.
class TempProgramDir {
  public:
    explicit TempProgramDir(const QString& user = QStringLiteral("drafter"));
    const QString& path() const { return m_programDir; }
    /// The temporary folder the program directory lies in.
    QString tempFolder() const { return m_dir.path(); }
    kestrune::AppEnvironment env() const;
    QString dataFile(const QString& name) const;
    QString file(const QString& relative) const;
    bool isValid() const { return m_dir.isValid(); }

  private:
    QTemporaryDir m_dir;
    QString m_programDir;
    QString m_user;
};

/// Whole-file helpers for byte-exact comparisons.
QByteArray readBytes(const QString& path);
void writeBytes(const QString& path, const QByteArray& bytes);

} // namespace kestrune::test
