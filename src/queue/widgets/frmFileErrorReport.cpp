#include "queue/widgets/frmFileErrorReport.h"

#include "gui/CaptionFit.h"
#include "gui/FormBuilder.h"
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

namespace {

// Used when the services bring no clipboard of their own.

} // namespace

frmFileErrorReport::frmFileErrorReport(AppServices& services, DrawingQueue& queue, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_queue(queue) {
    setObjectName(QStringLiteral("frmFileErrorReport"));
    setWindowTitle(QStringLiteral("  File Access Error Report"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, 7800, 5070).size());

    auto* frame = FormBuilder(this).frame(
        "Frame1", QRect(120, 60, 7560, 4890),
        QStringLiteral(
            "The Following files either no longer exist, are \"in-use\" (locked) by another user, or are "
            "marked \"read-only\"."));
    FormBuilder f(frame);
    auto* label =
        f.label("Label1", QRect(120, 300, 7320, 495),
                QStringLiteral("Your script was still created, but you might want to consider removing these "
                               "files from the queue, and re-create your batch script."),
                Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    auto* list = f.listView("lstFileErrors", QRect(120, 855, 7320, 3300));
    m_model = new QStringListModel(this);
    list->setModel(m_model);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_remove = f.button("cmdRemoveFilesfromQueue", QRect(120, 4320, 3000, 405),
                        QStringLiteral("&Remove these Files from Queue"));
    m_remove->setDefault(true);
    auto* copy =
        f.button("cmdCopytoClip", QRect(3240, 4320, 2160, 405), QStringLiteral("Copy &List to Clipboard"));
    auto* close = f.button("cmdClose", QRect(5520, 4320, 1920, 405), QStringLiteral("&Close/Ignore Warning"));

    connect(m_remove, &QPushButton::clicked, this, &frmFileErrorReport::removeFromQueue);
    connect(copy, &QPushButton::clicked, this, &frmFileErrorReport::copyToClipboard);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // The described title is wider in our face than the frame; the frame's controls keep theirs.
    fitCaption(frame);
}

void frmFileErrorReport::setReport(const QStringList& paths) {
    m_model->setStringList(paths);
    m_remove->setEnabled(!paths.isEmpty());
}

QStringList frmFileErrorReport::report() const {
    return m_model->stringList();
}

void frmFileErrorReport::removeFromQueue() {
    const int removed = removeReportedFiles(m_queue, report(), m_services.boxes);
    if (removed > 0) {
        m_remove->setEnabled(false);
        emit entriesRemoved(removed);
    }
}

void frmFileErrorReport::copyToClipboard() {
    CopyListToClipboard(report(), m_services.clipboard, m_services.boxes);
}

} // namespace kestrune
