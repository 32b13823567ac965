#pragma once

class QAbstractItemModel;
class QTreeView;

namespace kestrune {

/// A table of many equal rows over `model` (the drawings of a run): no tree marks, one row
/// height for all so the view need not measure a hundred thousand of them, one row selected,
/// nothing edited. Column `stretch` takes the width left; the others fit their contents.
void setUpFlatTable(QTreeView* table, QAbstractItemModel* model, int stretch);

} // namespace kestrune
