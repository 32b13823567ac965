/*
 * Runs the Favourites dialog over a Favourites list shared with the rest of the run. Ok or a
 * double-click emits directoryRequested for the focused entry. The owner then answers with
 * directoryMoveEnded, which either asks to drop a missing folder, stays open after a drive
 * failure, or hides and saves. Removals change the widget and the shared list at once but reach
 * the file only through closeAndSave. showAndReload reads the file back after exec, so removals
 * that were not saved are undone.
 */
#include "queue/widgets/frmDirSelector.h"

#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "queue/Favourites.h"

#include <QListWidget>
#include <QPushButton>

namespace kestrune {

namespace {
const QString kOopsTitle = QStringLiteral("Oops");
const QString kOopsText = QStringLiteral(
    " The Directory you selected was renamed or deleted... Would you like to remove it from the list?");
} // namespace

frmDirSelector::frmDirSelector(AppServices& services, Favourites& favourites, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_favourites(favourites) {
    setObjectName(QStringLiteral("frmDirSelector"));
    setWindowTitle(QStringLiteral(" Favourites"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_list = c.at<QListWidget>("DirectoryList");
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_remove = c.at<QPushButton>("Command2");
    // Remove starts disabled, is enabled by a click on an entry and is disabled again when the
    // list empties.
    m_remove->setEnabled(false);
    auto* ok = c.at<QPushButton>("Command1");
    auto* cancel = c.at<QPushButton>("Command3");

    connect(m_list, &QListWidget::itemClicked, this, [this] {
        if (m_list->count() > 0)
            m_remove->setEnabled(true);
    });
    connect(m_list, &QListWidget::itemDoubleClicked, this, &frmDirSelector::goToFocusedEntry);
    connect(m_remove, &QPushButton::clicked, this, &frmDirSelector::removeSelected);
    connect(ok, &QPushButton::clicked, this, &frmDirSelector::goToFocusedEntry);
    // Cancel only hides, so nothing is saved and showAndReload then reads the file back.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
    fillList();
}

void frmDirSelector::showAndReload() {
    exec();
    // Runs after exec returns, whichever way the window closed.
    m_favourites.LoadRecentDir();
    fillList();
}

QStringList frmDirSelector::shownEntries() const {
    QStringList entries;
    for (int i = 0; i < m_list->count(); ++i)
        entries.append(m_list->item(i)->text());
    return entries;
}

void frmDirSelector::showEvent(QShowEvent* event) {
    // Additions made while the window was hidden are in the shared list already.
    if (shownEntries() != m_favourites.entries())
        fillList();
    if (!m_shownOnce) {
        m_shownOnce = true;
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void frmDirSelector::fillList() {
    m_list->clear();
    m_list->addItems(m_favourites.entries());
}

void frmDirSelector::removeSelected() {
    QList<int> rows;
    // Rows are gathered from the bottom up, so taking each item out leaves the indexes still to
    // come valid; selected rows 1 and 3 are taken as 3, then 1.
    for (int i = m_list->count() - 1; i >= 0; --i)
        if (m_list->item(i)->isSelected())
            rows.append(i);
    // The shared list gets the same descending row numbers as the widget.
    m_favourites.removeAt(rows);
    for (int row : rows)
        delete m_list->takeItem(row);
    if (m_list->count() == 0)
        m_remove->setEnabled(false);
}

void frmDirSelector::goToFocusedEntry() {
    const QListWidgetItem* focused = m_list->currentItem();
    const QString entry = focused ? focused->text() : QString();
    // An empty list or no current item gives an empty entry, which closes and saves without moving
    // the selector.
    if (entry.isEmpty())
        closeAndSave();
    else
        emit directoryRequested(entry);
}

void frmDirSelector::directoryMoveEnded(SelectorMove outcome) {
    if (outcome == SelectorMove::DirectoryMissing) {
        const MsgAnswer answer =
            m_services.boxes.show({kOopsTitle, kOopsText, MsgIcon::None, MsgButtons::YesNo, std::nullopt});
        // Either answer leaves the window open; only Yes removes the selected rows.
        if (answer == MsgAnswer::Yes)
            removeSelected();
        return;
    }
    // The selector has shown its own drive box.
    if (outcome == SelectorMove::DriveNotResponding)
        return;
    closeAndSave();
}

void frmDirSelector::closeAndSave() {
    hide();
    // Also keeps the removals made while the window was open.
    m_favourites.SaveFavourites();
}

} // namespace kestrune
