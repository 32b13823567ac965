#include "dwg/widgets/frmDWGPreview.h"

#include "dwg/DwgPreviewLayout.h"
#include "dwg/widgets/DwgThumbnail.h"
#include "gui/FormBuilder.h"

#include <QCloseEvent>
#include <QLabel>

namespace kestrune {

namespace {
// Forced sizes are rounded up so that the window really ends above the limit in twips.
int pixelsAtLeast(int twips) {
    return (twips + kTwipsPerPixel - 1) / kTwipsPerPixel;
}
} // namespace

frmDWGPreview::frmDWGPreview(ISettingsStore& store, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_store(store) {
    setObjectName(QStringLiteral("frmDWGPreview"));
    setWindowTitle(QStringLiteral(" Kestrune Preview"));
    setModal(false);
    setSizeGripEnabled(false);
    // A picture beside the main window: showing it or a new drawing must not take the focus.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlag(Qt::WindowDoesNotAcceptFocus);
    const FormControls c = FormBuilder(this).build(layout());
    m_thumbnail = new DwgThumbnail(c.at<QLabel>("DwgThumbnail1"));
    resize(pixels(layout().twips.width()), pixels(layout().twips.height()));
    if (parent)
        parent->installEventFilter(this);
}

bool frmDWGPreview::eventFilter(QObject* watched, QEvent* event) {
    // The program ends with its main window: the preview then goes without storing its place,
    // which only the user's close and "&Preview" do.
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Close)
            m_ownerClosing = true;
        else if (event->type() == QEvent::Show)
            m_ownerClosing = false;
    }
    return QDialog::eventFilter(watched, event);
}

void frmDWGPreview::toggle() {
    if (isVisible())
        closeAndStore();
    else
        showAtStoredPlace();
}

void frmDWGPreview::showAtStoredPlace() {
    show();
    m_place.restore(this, m_store);
}

void frmDWGPreview::closeAndStore() {
    if (!isVisible())
        return;
    m_place.save(this, m_store);
    if (windowFlags() & Qt::WindowStaysOnTopHint)
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
    hide();
}

void frmDWGPreview::previewDrawing(const QString& path) {
    if (!isVisible())
        return;
    raise();
    if (!m_thumbnail->setDwgFileName(path))
        m_thumbnail->setDwgFileName(QString());
}

void frmDWGPreview::closeEvent(QCloseEvent* event) {
    if (m_ownerClosing)
        hide();
    else
        closeAndStore();
    event->accept();
}

void frmDWGPreview::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    applyResizeRule();
}

void frmDWGPreview::applyResizeRule() {
    if (m_resizing)
        return;
    m_resizing = true;
    QLabel* surface = m_thumbnail->surface();
    // The rule's sizes are the window's outer ones, border and caption included.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize outer = frameGeometry().size();
        const QSize decorations = outer - size();
        const QSize windowTwips(twipsOf(outer.width()), twipsOf(outer.height()));
        const QSize pictureTwips(twipsOf(surface->width()), twipsOf(surface->height()));
        const DwgPreviewLayout::Sizes rule = DwgPreviewLayout::afterResize(windowTwips, pictureTwips);
        if (rule.window != windowTwips) {
            const QSize before = size();
            resize(rule.window.width() != windowTwips.width()
                       ? pixelsAtLeast(rule.window.width()) - decorations.width()
                       : width(),
                   rule.window.height() != windowTwips.height()
                       ? pixelsAtLeast(rule.window.height()) - decorations.height()
                       : height());
            if (size() == before)
                break; // the platform keeps its size
            continue;
        }
        surface->setGeometry(0, 0, qMin(pixels(rule.picture.width()), width()),
                             qMin(pixels(rule.picture.height()), height()));
        break;
    }
    m_resizing = false;
}

} // namespace kestrune
