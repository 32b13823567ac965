#pragma once

#include <QStringList>

namespace kestrune {

/// The entries of every tag drop-down (title-block values, the advanced editor): an empty
/// entry, the 14 built-in tags and "$TAG1$" to "$TAG40$", 55 in all.
const QStringList& tagPickList();

} // namespace kestrune
