#pragma once

#include <QString>

class QWidget;

namespace kestrune {

/// A caption as it is drawn: "&&" shows one ampersand, a single '&' marks the access key.
QString shownCaption(const QString& caption);
/// The caption of a button, check box, option box, one-line label or frame ("" for others).
QString captionOf(const QWidget* control);
/// The width the control gives its caption: its own less what the style draws beside it.
int captionRoom(const QWidget* control);
/// Whether the caption fits in the control's face.
bool captionFits(const QWidget* control);
/// Where a described caption is wider in our face than the described control, the control's
/// face is made smaller (to four fifths at most) until the caption fits. The place and size
/// of the control stay as described.
void fitCaption(QWidget* control);

} // namespace kestrune
