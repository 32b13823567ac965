/*
 * Declares a file chooser holding a non-owning window pointer that setParent can change later.
 */
#pragma once

#include "platform/FileChooser.h"

class QWidget;

namespace kestrune {

/// QFileDialog over the given window.
class QtFileChooser final : public IFileChooser {
  public:
    explicit QtFileChooser(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }
    QString openFile(const FileChoice& choice) override;
    QString saveFile(const FileChoice& choice) override;

  private:
    // Not owned; may be null.
    QWidget* m_parent;
};

} // namespace kestrune
