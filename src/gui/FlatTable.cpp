/*
 * Sets up a QTreeView as a flat, read-only, single-selection table. Uniform row heights let the
 * view skip measuring each row.
 */
#include "gui/FlatTable.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTreeView>

namespace kestrune {

void setUpFlatTable(QTreeView* table, QAbstractItemModel* model, int stretch) {
    table->setModel(model);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setItemsExpandable(false);
    table->setAllColumnsShowFocus(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Turning off the last-section stretch leaves only column stretch to fill the width. A stretch
    // outside the column range makes every column fit its contents.
    table->header()->setStretchLastSection(false);
    for (int column = 0; column < model->columnCount(); ++column)
        table->header()->setSectionResizeMode(column, column == stretch ? QHeaderView::Stretch
                                                                        : QHeaderView::ResizeToContents);
}

} // namespace kestrune
