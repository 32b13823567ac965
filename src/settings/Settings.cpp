/*
 * Converts settings between their stored text and the 16-bit, boolean and text fields of a
 * Settings record, by the type the schema gives each key; defaults runs every table default
 * through the same conversion a read would.
 */
#include "settings/Settings.h"

#include "settings/NumberText.h"

namespace kestrune {

Settings Settings::defaults(const HostDefaults& host) {
    Settings s;
    for (int i = 0; i < kKeyCount; ++i)
        s.assignStoreText(Key(i), defaultText(Key(i), host));
    return s;
}

bool Settings::setNumberChecked(Key key, qint64 value) {
    // For example 40000 does not fit, so false is returned and the field stays as it was.
    if (!fitsInt16(value))
        return false;
    setNumber(key, qint16(value));
    return true;
}

QString Settings::storeText(Key key) const {
    switch (definition(key).type) {
    case SettingType::Text:
        return text(key);
    case SettingType::Bool:
        return boolean(key) ? QStringLiteral("True") : QStringLiteral("False");
    case SettingType::Int:
    case SettingType::Flag:
    case SettingType::Option:
    case SettingType::Twips:
        break;
    }
    return QString::number(number(key));
}

bool Settings::assignStoreText(Key key, const QString& stored) {
    switch (definition(key).type) {
    case SettingType::Text:
        setText(key, stored);
        return true;
    case SettingType::Bool: {
        const auto b = parseBoolean(stored);
        if (!b)
            return false;
        setBoolean(key, *b);
        return true;
    }
    case SettingType::Int:
    case SettingType::Flag:
    case SettingType::Option:
    case SettingType::Twips:
        break;
    }
    // A number outside 16 bits is treated like text that is no number: reported, and the
    // field keeps what it had.
    const auto n = parseWholeNumber(stored);
    return n && setNumberChecked(key, *n);
}

} // namespace kestrune
