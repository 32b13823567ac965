#pragma once

#include "gui/ControlRow.h"
#include "gui/FormControls.h"

#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace kestrune {

/// Windows are laid out from the designer's measurements in twips: 15 twips make one
/// logical pixel (Qt scales logical pixels on high-DPI screens).
constexpr int kTwipsPerPixel = 15;
constexpr int pixels(int twips) {
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}
constexpr int twipsOf(int px) {
    return px * kTwipsPerPixel;
}
QRect twipsRect(int left, int top, int width, int height);
/// Sets a widget's geometry (relative to its parent) from twips.
void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height);

/// The one way every window of the program builds its controls: each control is created
/// on its parent at its designed place, with the object name other code and the tests
/// find it by. Captions keep their '&' mnemonics ("&&" shows one ampersand).
class FormBuilder {
  public:
    explicit FormBuilder(QWidget* parent) : m_parent(parent) {}

    /// Makes every control of the layout on the builder's widget (or on the control named as
    /// its parent), in the layout's order. The layout's size is the host's client size; the
    /// host's own size is left to the window.
    FormControls build(std::span<const ControlRow> layout);
    FormControls build(const WindowLayout& layout) { return build(layout.controls); }
    /// One control of a layout on `parent`.
    static QWidget* makeControl(const ControlRow& row, QWidget* parent);

    QPushButton* button(const char* name, QRect twips, const QString& caption, const QString& tooltip = {});
    QCheckBox* checkBox(const char* name, QRect twips, const QString& caption, const QString& tooltip = {});
    QRadioButton* option(const char* name, QRect twips, const QString& caption, const QString& tooltip = {});
    QLineEdit* textBox(const char* name, QRect twips, const QString& text = {}, const QString& tooltip = {});
    QPlainTextEdit* multiLine(const char* name, QRect twips, const QString& tooltip = {});
    QLabel* label(const char* name, QRect twips, const QString& caption,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
    QGroupBox* frame(const char* name, QRect twips, const QString& caption, const QString& tooltip = {});
    QComboBox* comboBox(const char* name, QRect twips, const QString& tooltip = {});
    QListView* listView(const char* name, QRect twips, const QString& tooltip = {});

    /// Courier New 8.25 pt, the face of the script and queue boxes.
    static QFont fixedFont();

    QWidget* parent() const { return m_parent; }

  private:
    template <class W> W* make(const char* name, QRect twips, const QString& tooltip);
    QWidget* m_parent;
};

/// The control of that object name below root, or null.
template <class W> W* control(const QWidget* root, const char* name) {
    return root->findChild<W*>(QString::fromLatin1(name));
}

} // namespace kestrune
