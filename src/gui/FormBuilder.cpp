/*
 * Turns ControlRow tables into Qt widgets. build goes through the rows in order and looks up each
 * parent by name among the controls already made, so a parent row must come before its controls.
 * makeControl maps each kind to a FormBuilder helper and then applies the row's flags. make gives
 * every widget its object name, its geometry converted from twips and its tool tip. Captions are
 * fitted in a second pass after all controls exist.
 */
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
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeView>

namespace kestrune {

// Each of the four values is converted to pixels on its own, so rounding happens per value rather
// than on the corner points.
QRect twipsRect(int left, int top, int width, int height) {
    return QRect(pixels(left), pixels(top), pixels(width), pixels(height));
}

void setTwipsGeometry(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(twipsRect(left, top, width, height));
}

// Every widget is created as a child of m_parent, which owns it.
template <class W> W* FormBuilder::make(const char* name, QRect twips, const QString& tooltip) {
    auto* w = new W(m_parent);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    // An empty tip leaves the widget without a tool tip.
    if (!tooltip.isEmpty())
        w->setToolTip(tooltip);
    return w;
}

QPushButton* FormBuilder::button(const char* name, QRect twips, const QString& caption,
                                 const QString& tooltip) {
    auto* b = make<QPushButton>(name, twips, tooltip);
    b->setText(caption);
    // With autoDefault off, a focused button does not become the dialog's default; only rows with
    // the Default flag are.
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

QWidget* FormBuilder::makeControl(const ControlRow& row, QWidget* parent) {
    FormBuilder b(parent);
    // A row with no caption or tool tip gives empty strings here.
    const QString caption = QString::fromUtf8(row.caption);
    const QString tip = QString::fromUtf8(row.toolTip);
    QWidget* w = nullptr;
    switch (row.kind) {
    case ControlKind::Button: {
        auto* button = b.button(row.name, row.twips, caption, tip);
        button->setDefault(row.flags & Default);
        w = button;
        break;
    }
    case ControlKind::CheckBox:
        w = b.checkBox(row.name, row.twips, caption, tip);
        break;
    case ControlKind::Option:
        w = b.option(row.name, row.twips, caption, tip);
        break;
    case ControlKind::TextBox: {
        auto* box = b.textBox(row.name, row.twips, caption, tip);
        box->setReadOnly(row.flags & ReadOnly);
        w = box;
        break;
    }
    case ControlKind::MultiLine: {
        auto* box = b.multiLine(row.name, row.twips, tip);
        box->setReadOnly(row.flags & ReadOnly);
        w = box;
        break;
    }
    case ControlKind::Label: {
        // Later flags override earlier ones: RightAligned wins over Centred, which wins over the
        // top-left alignment of WordWrap. Word wrap itself is still set from WordWrap alone.
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        if (row.flags & WordWrap)
            align = Qt::AlignLeft | Qt::AlignTop;
        if (row.flags & Centred)
            align = Qt::AlignCenter;
        if (row.flags & RightAligned)
            align = Qt::AlignRight | Qt::AlignVCenter;
        auto* label = b.label(row.name, row.twips, caption, align);
        label->setWordWrap(row.flags & WordWrap);
        if (row.flags & PlainText)
            label->setTextFormat(Qt::PlainText);
        if (!tip.isEmpty())
            label->setToolTip(tip);
        w = label;
        break;
    }
    case ControlKind::Frame:
        w = b.frame(row.name, row.twips, caption, tip);
        break;
    case ControlKind::ComboBox: {
        auto* combo = b.comboBox(row.name, row.twips, tip);
        combo->setEditable(row.flags & Editable);
        w = combo;
        break;
    }
    case ControlKind::ListView:
        w = b.listView(row.name, row.twips, tip);
        break;
    case ControlKind::ListBox:
        // List boxes, trees, tab strips and progress bars need nothing beyond make.
        w = b.make<QListWidget>(row.name, row.twips, tip);
        break;
    case ControlKind::TreeView:
        w = b.make<QTreeView>(row.name, row.twips, tip);
        break;
    case ControlKind::TabStrip:
        w = b.make<QTabWidget>(row.name, row.twips, tip);
        break;
    case ControlKind::TabPage: {
        // A page is placed by its strip; its twips size only bounds its controls.
        auto* page = new QWidget;
        page->setObjectName(QString::fromLatin1(row.name));
        if (auto* strip = qobject_cast<QTabWidget*>(parent))
            strip->addTab(page, caption);
        else
            page->setParent(parent);
        w = page;
        break;
    }
    case ControlKind::Line: {
        auto* line = b.make<QFrame>(row.name, row.twips, tip);
        line->setFrameShape(QFrame::VLine);
        w = line;
        break;
    }
    case ControlKind::Progress:
        w = b.make<QProgressBar>(row.name, row.twips, tip);
        break;
    }
    // The font flags apply in this order and stack: FixedFace replaces the face, SmallerFace
    // scales the current size, and Bold goes on top. For example, FixedFace with SmallerFace gives
    // 8.25 × 0.85 = 7.0125 pt.
    if (row.flags & FixedFace)
        w->setFont(fixedFont());
    if (row.flags & SmallerFace) {
        QFont small = w->font();
        small.setPointSizeF(small.pointSizeF() * 0.85);
        w->setFont(small);
    }
    if (row.flags & Bold) {
        QFont bold = w->font();
        bold.setBold(true);
        w->setFont(bold);
    }
    return w;
}

FormControls FormBuilder::build(std::span<const ControlRow> layout) {
    FormControls made;
    for (const ControlRow& row : layout) {
        // at() looks up a control made by an earlier row; rows without a parent go straight onto
        // the builder's own parent.
        QWidget* parent = row.parent ? made.at<QWidget>(row.parent) : m_parent;
        made.add(row.name, makeControl(row, parent));
    }
    // Captions are fitted once every control is in place, so that a frame's smaller title
    // leaves its controls' faces as they are.
    for (const ControlRow& row : layout)
        if (row.flags & FitCaption)
            fitCaption(made.at<QWidget>(row.name));
    return made;
}

// The TypeWriter hint lets the font system substitute a monospaced face where Courier New is not
// installed.
QFont FormBuilder::fixedFont() {
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

} // namespace kestrune
