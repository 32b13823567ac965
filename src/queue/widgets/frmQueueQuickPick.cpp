/*
 * Builds the queue quick-pick window from its layout, filling a visible list of file names and a
 * hidden list of full queue entries row for row. Row k of one list always pairs with row k of the
 * other, because both are filled only here, in the same loop. A click asks for a preview of the
 * row's full entry and brings this window back to the front. A double-click opens the entry with
 * the shell. Moving the pointer over the names without a button held puts the full path in the
 * tooltip.
 */
#include "queue/widgets/frmQueueQuickPick.h"

#include "gui/FormBuilder.h"
#include "platform/PathHelpers.h"
#include "script/Starters.h"

#include <QListWidget>
#include <QMouseEvent>

namespace kestrune {

frmQueueQuickPick::frmQueueQuickPick(AppServices& services, const QStringList& queueEntries, QWidget* parent)
    : QuickPickWindow(services, layout(), QStringLiteral(" Quick Pick - Queue"),
                      {OtherKey::QPQueueLeft, OtherKey::QPQueueTop}, parent) {

    const FormControls c = FormBuilder(this).build(layout());
    m_names = c.at<QListWidget>("lstFileNames");
    m_paths = c.at<QListWidget>("lstPaths");
    // lstPaths only stores the full entries; it stays hidden, and row indices taken from
    // lstFileNames look entries up in it.
    m_paths->hide();
    for (const QString& entry : queueEntries) {
        m_names->addItem(FileNameOf(entry, services.env.style));
        m_paths->addItem(entry);
    }
    // Tracking on both the list and its viewport lets plain moves reach the filter; without it
    // only moves with a button held would arrive.
    m_names->setMouseTracking(true);
    m_names->viewport()->setMouseTracking(true);
    m_names->viewport()->installEventFilter(this);
    connect(m_names, &QListWidget::itemClicked, this, &frmQueueQuickPick::onClicked);
    connect(m_names, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            OpenWithShell(m_services.starter, m_paths->item(m_names->row(item))->text());
    });
}

QStringList frmQueueQuickPick::fileNames() const {
    QStringList names;
    for (int i = 0; i < m_names->count(); ++i)
        names.append(m_names->item(i)->text());
    return names;
}

QStringList frmQueueQuickPick::paths() const {
    QStringList all;
    for (int i = 0; i < m_paths->count(); ++i)
        all.append(m_paths->item(i)->text());
    return all;
}

QString frmQueueQuickPick::pathAt(const QPoint& viewportPos) const {
    const QModelIndex index = m_names->indexAt(viewportPos);
    // A point below the last row gives an invalid index, and the row check keeps a row with no
    // partner from reaching m_paths->item.
    if (!index.isValid() || index.row() >= m_paths->count())
        return {};
    return m_paths->item(index.row())->text();
}

void frmQueueQuickPick::onClicked(QListWidgetItem* item) {
    if (!item)
        return;
    emit previewRequested(m_paths->item(m_names->row(item))->text());
    // The preview window may have come up over this one.
    raise();
    activateWindow();
}

bool frmQueueQuickPick::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_names->viewport() && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        // Only moves with no button held set the tooltip, so a drag leaves the shown path
        // unchanged.
        if (move->buttons() == Qt::NoButton)
            m_names->setToolTip(pathAt(move->position().toPoint()));
    }
    // The move is never consumed, so the list still gets its own handling.
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrune
