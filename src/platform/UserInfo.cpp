/*
 * Gets the effective user's login name from the password database on Unix, falling back to USER,
 * or USERNAME elsewhere; the host name comes from Qt.
 */
#include "platform/UserInfo.h"

#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

namespace kestrune {

QString SystemUserInfo::userName() const {
#ifdef Q_OS_UNIX
    if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
#else
    return qEnvironmentVariable("USERNAME");
#endif
}

QString SystemUserInfo::computerName() const {
    return QSysInfo::machineHostName();
}

} // namespace kestrune
