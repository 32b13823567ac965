#pragma once

// The desktop facilities every window needs, as doubles: no window test reaches the real
// desktop, clipboard or user account.

#include "support/FakeClipboard.h"
#include "support/FakeProgramStarter.h"
#include "support/TestEnv.h"

namespace kestrune::test {

struct DesktopDoubles {
    FakeUserInfo user{QStringLiteral("drafter"), QStringLiteral("CADPC")};
    FakeProgramStarter starter;
    FakeClipboard clipboard;
};

} // namespace kestrune::test
