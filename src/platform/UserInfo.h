#pragma once

#include <QString>

namespace kestrune {

/// Names of the logged-on user and of the computer.
class IUserInfo {
  public:
    virtual ~IUserInfo() = default;
    virtual QString userName() const = 0;
    virtual QString computerName() const = 0;
};

/// The login name and the host name; empty when the system reports none.
class SystemUserInfo final : public IUserInfo {
  public:
    QString userName() const override;
    QString computerName() const override;
};

} // namespace kestrune
