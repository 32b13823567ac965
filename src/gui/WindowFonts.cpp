#include "gui/WindowFonts.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>

namespace kestrune {

QList<FontMapping> windowFontMappings() {
    const QStringList families = QFontDatabase::families();
    const auto entry = [&families](const char* designed, const char* metric) {
        const QString m = QString::fromLatin1(metric);
        return FontMapping{QString::fromLatin1(designed), m, families.contains(m, Qt::CaseInsensitive)};
    };
    return {entry("MS Sans Serif", "Liberation Sans"), entry("Arial", "Liberation Sans"),
            entry("Courier New", "Liberation Mono")};
}

QList<FontMapping> installWindowFonts() {
    const QList<FontMapping> mappings = windowFontMappings();
    bool dialogFace = false;
    for (const FontMapping& m : mappings) {
        if (!m.installed)
            continue;
        QFont::insertSubstitution(m.designed, m.metric);
        if (m.designed == QLatin1String("MS Sans Serif"))
            dialogFace = true;
    }
    if (dialogFace) {
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSize(8);
        QApplication::setFont(font);
    }
    return mappings;
}

} // namespace kestrune
