#pragma once

#include "settings/AppEnvironment.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"
#include "platform/UserInfo.h"

namespace kestrune {

class IProgramStarter;
class IClipboard;

/// The platform facilities a window may use, handed down from main() or from a test. Every
/// one is required: a window never falls back to the real desktop, so a test that passes its
/// doubles knows nothing else is reached.
struct AppServices {
    ISettingsStore& store;
    IMessageBoxes& boxes;
    IClock& clock;
    AppEnvironment env;
    IUserInfo& user;
    IProgramStarter& starter;
    IClipboard& clipboard;
};

} // namespace kestrune
