#pragma once

#include "platform/MessageBoxes.h"

class QWidget;

namespace kestrune {

/// Message boxes drawn by Qt, modal over the active window.
class QtMessageBoxes final : public IMessageBoxes {
  public:
    MsgAnswer show(const MessageBoxRequest& request) override;
};

} // namespace kestrune
