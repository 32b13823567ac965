#pragma once

#include "app/AppEnvironment.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "platform/UserInfo.h"

namespace kestrune {

class IProgramStarter;
class IClipboard;

/// The platform facilities a window may use, handed down from main() or from a test.
/// The pointers are set by main(); a test sets those its window needs.
struct AppServices {
    ISettingsStore& store;
    IMessageBoxes& boxes;
    IClock& clock;
    AppEnvironment env;
    IUserInfo* user = nullptr;
    IProgramStarter* starter = nullptr;
    IClipboard* clipboard = nullptr;
};

} // namespace kestrune
