#pragma once

#include "settings/Settings.h"
#include "settings/SettingsSchema.h"

namespace kestrune::test {

/// Two sets of settings that differ in as many saved keys as the keys' types allow, for
/// telling an old store from a new one after a save was killed.
inline Settings saveVariant(int variant) {
    Settings settings = Settings::defaults(HostDefaults{});
    const QString letter = variant == 0 ? QStringLiteral("A") : QStringLiteral("B");
    for (const Key key : kSaveOrder) {
        const QStringList candidates = {
            letter + QStringLiteral("-") + QString(1500, variant == 0 ? u'a' : u'b'),
            variant == 0 ? QStringLiteral("100") : QStringLiteral("200"),
            variant == 0 ? QStringLiteral("0") : QStringLiteral("1"),
        };
        for (const QString& text : candidates)
            if (settings.assignStoreText(key, text))
                break;
    }
    return settings;
}

} // namespace kestrune::test
