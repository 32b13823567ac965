#pragma once

#include "settings/Settings.h"
#include "platform/SettingsStore.h"

#include <array>
#include <QString>

namespace kestrune {

/// What the user tags window's boxes hold.
struct UserTagsForm {
    QString firstFileChars;
    QString sheetChars;
    bool trimZeros = false;
    QString counterStart;
    QString counterStep;
    std::array<QString, 40> tags; ///< $TAG1$ to $TAG40$
};

/// The boxes as the settings fill them (the counter values as decimal text).
UserTagsForm UserTagsFormFrom(const Settings& settings);

/// A character count box holds exactly one digit from 1 to 9.
bool IsOneDigitCount(const QString& text);

/// The warning of a character count box and the value it is reset to.
struct CountCheck {
    QString title;
    QString text;
    QString resetValue;
};
/// "$FIRSTFILECHARS$" resets to "4", "$SHEET$" to "1".
CountCheck FirstFileCharsCheck();
CountCheck SheetCharsCheck();

/// OK: every value written to "UserTags" as typed, each then copied into the settings used by
/// the next compile. A counter text that is no 16-bit whole number is stored as typed, and
/// the value in memory stays what it was (the compile never sees a made-up number).
void StoreUserTags(const UserTagsForm& form, Settings& settings, ISettingsStore& store);

} // namespace kestrune
