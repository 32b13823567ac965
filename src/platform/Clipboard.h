#pragma once

#include <QString>

namespace kestrune {

/// The clipboard's text. The program's one uses the system clipboard; tests use a fake.
class IClipboard {
  public:
    virtual ~IClipboard() = default;
    /// Empties the clipboard and puts the text on it.
    virtual void setText(const QString& text) = 0;
    virtual QString text() const = 0;
};

} // namespace kestrune
