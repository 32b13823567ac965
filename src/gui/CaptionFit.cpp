/*
 * Checks whether a control's caption fits the width its style leaves for text and, if not, shrinks
 * the control's face in steps. captionOf picks the caption and shownCaption removes the access-key
 * marks. captionRoom subtracts indicator, spacing or frame widths, and fitCaption repeats the
 * captionFits test after each step.
 */
#include "gui/CaptionFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace kestrune {

// "&&" becomes one '&' and "&Start" becomes "Start"; a lone '&' at the end is kept, because there
// is no character after it to take its place.
QString shownCaption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

QString captionOf(const QWidget* w) {
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    // Word-wrapped and rich-text labels give an empty caption, so their width is never measured
    // against the text.
    if (auto* l = qobject_cast<const QLabel*>(w); l && !l->wordWrap() && l->textFormat() != Qt::RichText)
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return {};
}

int captionRoom(const QWidget* w) {
    const QStyle* style = w->style();
    if (qobject_cast<const QCheckBox*>(w))
        return w->width() - style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) -
               style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w);
    if (qobject_cast<const QRadioButton*>(w))
        return w->width() - style->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, w) -
               style->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, w);
    if (qobject_cast<const QPushButton*>(w))
        return w->width() - 2 * style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, w);
    return w->width();
}

bool captionFits(const QWidget* w) {
    return QFontMetrics(w->font()).horizontalAdvance(shownCaption(captionOf(w))) <= captionRoom(w);
}

void fitCaption(QWidget* w) {
    if (captionFits(w))
        return;
    const QFont designed = w->font();
    // A frame's controls keep the face they had: only the frame's own title gets smaller.
    for (QWidget* child : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->setFont(child->font());
    // Each step takes 5 % off the original size rather than off the last one: 10 pt gives 9.5, 9,
    // 8.5 and then 8. The loop stops at the first size that fits; after four steps the face stays
    // at 80 % even if the caption is still too wide.
    for (int step = 1; step <= 4 && !captionFits(w); ++step) {
        QFont smaller = designed;
        smaller.setPointSizeF(designed.pointSizeF() * (1.0 - 0.05 * step));
        w->setFont(smaller);
    }
}

} // namespace kestrune
