#pragma once

#include <QString>

namespace kestrune::loadtexts {

/// The box of LoadSettings when the stored drawing folder is gone.
inline const QString kNoBigDealTitle = QStringLiteral(" No big deal...");
inline const QString kSourceUnavailable =
    QStringLiteral(" The previously saved working-path is unavailable (possibly renamed)...");
inline const QString kDefaulting = QStringLiteral(" Defaulting to current path.");

} // namespace kestrune::loadtexts
