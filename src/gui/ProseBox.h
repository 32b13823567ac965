#pragma once

#include <QPlainTextEdit>

namespace kestrune {

/// A multi-line box of sentences (a tip, instructions): lines wrap at the box's width and no
/// horizontal scroll bar shows. Boxes of script lines keep NoWrap, where a wrapped line would
/// look like two script lines.
inline void wrapAsProse(QPlainTextEdit* box) {
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

} // namespace kestrune
