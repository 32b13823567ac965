/*
 * Lists the files of one folder that match a pattern in a single-selection list, and turns a click
 * into a preview request and a double-click or Enter into opening with the shell. refresh re-reads
 * the folder when the window is built, on the Refresh button and on any mouse press that reaches
 * the window itself. pathOf joins the folder and a listed name, and both the preview and the
 * opening go through it.
 */
#include "queue/widgets/frmQuickPick.h"

#include "gui/BusyPointer.h"
#include "gui/FormBuilder.h"
#include "platform/PathStyle.h"
#include "platform/FileViewFilter.h"
#include "script/Starters.h"

#include <QDir>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>

namespace kestrune {

frmQuickPick::frmQuickPick(AppServices& services, const QString& directory, const QString& pattern,
                           QWidget* parent)
    : QuickPickWindow(services, layout(), QStringLiteral(" Quick Pick"), {OtherKey::QPLeft, OtherKey::QPTop},
                      parent),
      m_directory(directory), m_pattern(pattern) {

    const FormControls c = FormBuilder(this).build(layout());
    m_files = c.at<QListWidget>("File1");
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    // The filter sits on the list itself, so Return and Enter are caught before the list's own key
    // handling.
    m_files->installEventFilter(this);
    auto* refreshButton = c.at<QPushButton>("cmdRefresh");
    connect(refreshButton, &QPushButton::clicked, this, &frmQuickPick::refresh);
    connect(m_files, &QListWidget::itemClicked, this, &frmQuickPick::onClicked);
    connect(m_files, &QListWidget::itemDoubleClicked, this, &frmQuickPick::openItem);
    refresh();
}

QStringList frmQuickPick::files() const {
    QStringList names;
    for (int i = 0; i < m_files->count(); ++i)
        names.append(m_files->item(i)->text());
    return names;
}

void frmQuickPick::refresh() {
    BusyPointer busy;
    const FileViewFilter filter(m_pattern);
    // An invalid pattern gives an empty list rather than the whole folder. Hidden and system files
    // are read too, sorted by name ignoring case; the pattern filter then decides what is shown,
    // keeping that order.
    const QStringList all = filter.isValid() ? QDir(m_directory)
                                                   .entryList(QDir::Files | QDir::Hidden | QDir::System,
                                                              QDir::Name | QDir::IgnoreCase)
                                             : QStringList();
    // Clearing drops the selection and current item, so after a refresh Enter opens nothing until
    // a row is picked again.
    m_files->clear();
    m_files->addItems(filter.filter(all));
}

QString frmQuickPick::pathOf(const QString& name) const {
    const QChar sep = separatorOf(m_services.env.style);
    // A separator is added only when the folder lacks a trailing one: with a backslash style,
    // "C:\dwg" and "C:\dwg\" both give "C:\dwg\a.dwg" for "a.dwg".
    return m_directory + (m_directory.endsWith(sep) ? QString() : QString(sep)) + name;
}

void frmQuickPick::onClicked(QListWidgetItem* item) {
    if (!item)
        return;
    // raise() and activateWindow() follow the emit so this window comes back to the front.
    emit previewRequested(pathOf(item->text()));
    // The preview window may have come up over this one.
    raise();
    activateWindow();
}

void frmQuickPick::openItem(QListWidgetItem* item) {
    if (item)
        OpenWithShell(m_services.starter, pathOf(item->text()));
}

bool frmQuickPick::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_files && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // currentItem can be null when nothing is current, and openItem then does nothing.
            // Returning true keeps the key from reaching the list.
            openItem(m_files->currentItem());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmQuickPick::mousePressEvent(QMouseEvent* event) {
    // Presses taken by the list or the button are not passed on to here, so this runs for clicks
    // on the window's free area, such as the strip below the button.
    QDialog::mousePressEvent(event);
    refresh();
}

} // namespace kestrune
