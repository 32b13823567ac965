/*
 * Shows the queued paths that failed checks in a read-only list view backed by a QStringListModel,
 * and acts on that same list. setReport replaces the model's strings and enables removal only when
 * there are any. removeFromQueue hands the list to removeReportedFiles with a progress window, and
 * copyToClipboard hands it to CopyListToClipboard.
 */
#include "queue/widgets/frmFileErrorReport.h"

#include "gui/CaptionFit.h"
#include "gui/FormBuilder.h"
#include "gui/OperationProgress.h"
#include "platform/Clipboard.h"
#include "queue/ClipboardExport.h"
#include "queue/DrawingQueue.h"
#include "queue/QueueChecks.h"

#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>

namespace kestrune {

frmFileErrorReport::frmFileErrorReport(AppServices& services, DrawingQueue& queue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_queue(queue) {
    setObjectName(QStringLiteral("frmFileErrorReport"));
    setWindowTitle(QStringLiteral("  File Access Error Report"));
    setModal(true);
    // Sized through twipsRect, taking the size of a rectangle placed at the origin.
    setFixedSize(twipsRect(0, 0, layout().twips.width(), layout().twips.height()).size());

    const FormControls c = FormBuilder(this).build(layout());
    auto* list = c.at<QListView>("lstFileErrors");
    m_model = new QStringListModel(this);
    list->setModel(m_model);
    // Editing is turned off, so report() returns what setReport put in.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_remove = c.at<QPushButton>("cmdRemoveFilesfromQueue");
    auto* copy = c.at<QPushButton>("cmdCopytoClip");
    auto* close = c.at<QPushButton>("cmdClose");

    connect(m_remove, &QPushButton::clicked, this, &frmFileErrorReport::removeFromQueue);
    connect(copy, &QPushButton::clicked, this, &frmFileErrorReport::copyToClipboard);
    // Close only hides; the report stays in the model until the next setReport.
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
}

void frmFileErrorReport::setReport(const QStringList& paths) {
    m_model->setStringList(paths);
    m_remove->setEnabled(!paths.isEmpty());
}

QStringList frmFileErrorReport::report() const {
    return m_model->stringList();
}

void frmFileErrorReport::removeFromQueue() {
    // A cancelled removal leaves the queue whole and the button ready for another try.
    OperationProgress progress(this, QStringLiteral("Removing drawings..."), m_services.clock);
    const int removed =
        removeReportedFiles(m_queue, report(), m_services.boxes, [&progress](qint64 done, qint64 total) {
            return progress.report(done, total);
        }).value_or(0);
    if (removed > 0) {
        m_remove->setEnabled(false);
        emit entriesRemoved(removed);
    }
}

void frmFileErrorReport::copyToClipboard() {
    CopyListToClipboard(report(), m_services.clipboard, m_services.boxes);
}

} // namespace kestrune
