#pragma once

#include "app/AppEnvironment.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "platform/UserInfo.h"

namespace kestrune {

/// The platform facilities a window may use, handed down from main() or from a test.
struct AppServices {
    ISettingsStore& store;
    IMessageBoxes& boxes;
    IClock& clock;
    AppEnvironment env;
};

} // namespace kestrune
