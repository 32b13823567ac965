/*
 * Runs the saved-pattern dialog: SavedFilters supplies the entries, a list widget shows them and a
 * line edit holds the pattern being edited. A single click copies an entry into the edit box, and
 * a double-click also emits patternChosen and hides the dialog. The store is loaded only on the
 * first prepare. Every add or remove goes through SavedFilters and then refills the widget from
 * it.
 */
#include "queue/widgets/frmDWGFilter.h"

#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kestrune {

frmDWGFilter::frmDWGFilter(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_filters(services.env) {
    setObjectName(QStringLiteral("frmDWGFilter"));
    setWindowTitle(QStringLiteral("  File Filter"));
    setModal(true);
    // The fixed size is the layout's twips size converted to pixels.
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_list = c.at<QListWidget>("List1");
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pattern = c.at<QLineEdit>("tbDWGFilter");
    auto* remove = c.at<QPushButton>("cmdRemove");
    auto* add = c.at<QPushButton>("cmdAdd");

    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { m_pattern->setText(item->text()); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const QString pattern = item->text();
        m_pattern->setText(pattern);
        emit patternChosen(pattern);
        // Hiding ends a running exec, so showWith returns once a pattern has been chosen.
        hide();
    });
    connect(add, &QPushButton::clicked, this, &frmDWGFilter::add);
    connect(remove, &QPushButton::clicked, this, &frmDWGFilter::removeSelected);
}

void frmDWGFilter::prepare(const QString& selectorPattern) {
    // m_loaded keeps later calls from reloading, so the list stays as the add and remove buttons
    // left it.
    if (!m_loaded) {
        m_loaded = true;
        m_filters.loadAtFirstDisplay();
        fillList();
    }
    // The edit box is overwritten on every call, not only the first.
    m_pattern->setText(selectorPattern);
}

void frmDWGFilter::showWith(const QString& selectorPattern) {
    prepare(selectorPattern);
    exec();
}

QStringList frmDWGFilter::shownPatterns() const {
    QStringList patterns;
    for (int i = 0; i < m_list->count(); ++i)
        patterns.append(m_list->item(i)->text());
    return patterns;
}

QString frmDWGFilter::editedPattern() const {
    return m_pattern->text();
}

void frmDWGFilter::showEvent(QShowEvent* event) {
    if (!m_shownOnce) {
        m_shownOnce = true;
        // Centred only on the first show; later shows keep wherever the user moved the window.
        centreOnScreen(this);
    }
    QDialog::showEvent(event);
}

void frmDWGFilter::fillList() {
    m_list->clear();
    m_list->addItems(m_filters.entries());
}

void frmDWGFilter::add() {
    // A file that cannot be written keeps its last content; the list still changes for this
    // run and nothing is reported (see SavedFilters).
    if (m_filters.add(m_pattern->text()))
        fillList();
}

void frmDWGFilter::removeSelected() {
    QList<int> rows;
    // Single selection mode means at most one row is collected. The widget is rebuilt from the
    // store afterwards even when no row was selected.
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->isSelected())
            rows.append(i);
    m_filters.removeAt(rows);
    fillList();
}

} // namespace kestrune
