#pragma once

#include "platform/BoxTitles.h"

#include <optional>
#include <QString>

namespace kestrune {

enum class MsgIcon { None, Information, Warning, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgAnswer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

/// The answer of a box's first button: what a box answers when nobody chooses otherwise.
constexpr MsgAnswer firstButtonOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel:
        return MsgAnswer::Yes;
    case MsgButtons::RetryCancel:
        return MsgAnswer::Retry;
    case MsgButtons::AbortRetryIgnore:
        return MsgAnswer::Abort;
    case MsgButtons::Ok:
    case MsgButtons::OkCancel:
        break;
    }
    return MsgAnswer::Ok;
}

struct MessageBoxRequest {
    QString title;
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
    /// Which button Enter presses; unset means the toolkit's first button.
    std::optional<MsgAnswer> defaultButton;
};

/// Modal message boxes. The program's real one draws a dialog; tests queue answers.
class IMessageBoxes {
  public:
    virtual ~IMessageBoxes() = default;
    virtual MsgAnswer show(const MessageBoxRequest& request) = 0;

    MsgAnswer ok(const QString& title, const QString& text, MsgIcon icon = MsgIcon::None) {
        return show({title, text, icon, MsgButtons::Ok, {}});
    }
};

} // namespace kestrune
