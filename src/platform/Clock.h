#pragma once

#include <QDateTime>

namespace kestrune {

/// Wall clock, so that tags, script headers and the night run can be tested at a fixed time.
class IClock {
  public:
    virtual ~IClock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public IClock {
  public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace kestrune
