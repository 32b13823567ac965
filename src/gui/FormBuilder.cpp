#include "gui/FormBuilder.h"

#include "gui/CaptionFit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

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

QWidget* FormBuilder::makeControl(const ControlSpec& spec, QWidget* parent) {
    FormBuilder b(parent);
    const QString caption = QString::fromUtf8(spec.caption);
    const QString tip = QString::fromUtf8(spec.toolTip);
    QWidget* w = nullptr;
    switch (spec.kind) {
    case ControlKind::Button: {
        auto* button = b.button(spec.name, spec.twips, caption, tip);
        button->setDefault(spec.flags & Default);
        w = button;
        break;
    }
    case ControlKind::CheckBox:
        w = b.checkBox(spec.name, spec.twips, caption, tip);
        break;
    case ControlKind::Option:
        w = b.option(spec.name, spec.twips, caption, tip);
        break;
    case ControlKind::TextBox: {
        auto* box = b.textBox(spec.name, spec.twips, caption, tip);
        box->setReadOnly(spec.flags & ReadOnly);
        w = box;
        break;
    }
    case ControlKind::MultiLine: {
        auto* box = b.multiLine(spec.name, spec.twips, tip);
        box->setReadOnly(spec.flags & ReadOnly);
        w = box;
        break;
    }
    case ControlKind::Label: {
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (spec.flags & WordWrap)
            align = Qt::AlignLeft | Qt::AlignTop;
        if (spec.flags & Centred)
            align = Qt::AlignCenter;
        if (spec.flags & RightAligned)
            align = Qt::AlignRight | Qt::AlignVCenter;
        auto* label = b.label(spec.name, spec.twips, caption, align);
        label->setWordWrap(spec.flags & WordWrap);
        if (spec.flags & PlainText)
            label->setTextFormat(Qt::PlainText);
        if (!tip.isEmpty())
            label->setToolTip(tip);
        w = label;
        break;
    }
    case ControlKind::Frame:
        w = b.frame(spec.name, spec.twips, caption, tip);
        break;
    case ControlKind::ComboBox: {
        auto* combo = b.comboBox(spec.name, spec.twips, tip);
        combo->setEditable(spec.flags & Editable);
        w = combo;
        break;
    }
    case ControlKind::ListView:
        w = b.listView(spec.name, spec.twips, tip);
        break;
    case ControlKind::ListBox:
        w = b.make<QListWidget>(spec.name, spec.twips, tip);
        break;
    case ControlKind::TreeView:
        w = b.make<QTreeView>(spec.name, spec.twips, tip);
        break;
    case ControlKind::TabStrip:
        w = b.make<QTabWidget>(spec.name, spec.twips, tip);
        break;
    case ControlKind::TabPage: {
        // A page is placed by its strip; its twips size only bounds its controls.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(spec.name));
        if (auto* strip = qobject_cast<QTabWidget*>(parent))
            strip->addTab(page, caption);
        else
            page->setParent(parent);
        w = page;
        break;
    }
    case ControlKind::Line: {
        auto* line = b.make<QFrame>(spec.name, spec.twips, tip);
        line->setFrameShape(QFrame::VLine);
        w = line;
        break;
    }
    }
    if (spec.flags & FixedFace)
        w->setFont(fixedFont());
    if (spec.flags & SmallerFace) {
        QFont small = w->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        w->setFont(small);
    }
    if (spec.flags & Bold) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
    }
    return w;
}

FormControls FormBuilder::build(std::span<const ControlSpec> layout) {
    FormControls made;
    for (const ControlSpec& spec : layout) {
        QWidget* parent = spec.parent ? made.at<QWidget>(spec.parent) : m_parent;
        made.add(spec.name, makeControl(spec, parent));
    }
    // Captions are fitted once every control is in place, so that a frame's smaller title
    // leaves its controls' faces as they are.
    for (const ControlSpec& spec : layout)
        if (spec.flags & FitCaption)
            fitCaption(made.at<QWidget>(spec.name));
    return made;
}

QFont FormBuilder::fixedFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

} // namespace kestrune
