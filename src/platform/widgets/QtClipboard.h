#pragma once

#include "platform/Clipboard.h"

namespace kestrune {

/// The system clipboard through the application's QClipboard.
class QtClipboard final : public IClipboard {
  public:
    void setText(const QString& text) override;
    QString text() const override;
};

} // namespace kestrune
