#pragma once

#include "platform/Clipboard.h"

namespace kestrune::test {

/// Holds the text in memory and counts how often it was replaced.
class FakeClipboard final : public kestrune::IClipboard {
  public:
    void setText(const QString& text) override {
        m_text = text;
        ++m_sets;
    }
    QString text() const override { return m_text; }
    int setCount() const { return m_sets; }

  private:
    QString m_text;
    int m_sets = 0;
};

} // namespace kestrune::test
