#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrune {

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

template <class W> W* FormBuilder::make(const char* name, QRect twips, const QString& tooltip) {
    auto* w = new W(m_parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    if (!tooltip.isEmpty())
        w->setToolTip(tooltip);
    return w;
}

QPushButton* FormBuilder::button(const char* name, QRect twips, const QString& caption,
                                 const QString& tooltip) {
    auto* b = make<QPushButton>(name, twips, tooltip);
    b->setText(caption);
    b->setAutoDefault(false);
    return b;
}

QCheckBox* FormBuilder::checkBox(const char* name, QRect twips, const QString& caption,
                                 const QString& tooltip) {
    auto* c = make<QCheckBox>(name, twips, tooltip);
    c->setText(caption);
    return c;
}

QRadioButton* FormBuilder::option(const char* name, QRect twips, const QString& caption,
                                  const QString& tooltip) {
    auto* o = make<QRadioButton>(name, twips, tooltip);
    o->setText(caption);
    return o;
}

QLineEdit* FormBuilder::textBox(const char* name, QRect twips, const QString& text, const QString& tooltip) {
    auto* t = make<QLineEdit>(name, twips, tooltip);
    t->setText(text);
    return t;
}

QPlainTextEdit* FormBuilder::multiLine(const char* name, QRect twips, const QString& tooltip) {
    auto* t = make<QPlainTextEdit>(name, twips, tooltip);
    t->setFont(fixedFont());
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab moves on to the next control, as in every other box: script lines are separated by
    // blanks, not tabs, and without this the keyboard could not leave the box.
    t->setTabChangesFocus(true);
    return t;
}

QLabel* FormBuilder::label(const char* name, QRect twips, const QString& caption, Qt::Alignment align) {
    auto* l = make<QLabel>(name, twips, {});
    l->setText(caption);
    l->setAlignment(align);
    return l;
}

QGroupBox* FormBuilder::frame(const char* name, QRect twips, const QString& caption, const QString& tooltip) {
    auto* f = make<QGroupBox>(name, twips, tooltip);
    f->setTitle(caption);
    return f;
}

QComboBox* FormBuilder::comboBox(const char* name, QRect twips, const QString& tooltip) {
    return make<QComboBox>(name, twips, tooltip);
}

QListView* FormBuilder::listView(const char* name, QRect twips, const QString& tooltip) {
    return make<QListView>(name, twips, tooltip);
}

QFont FormBuilder::fixedFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

} // namespace kestrune
