#pragma once

#include "settings/SettingsSchema.h"

#include <array>
#include <QString>

namespace kestrune {

/// Every persisted preference while the program runs, one field per key of the schema.
/// A new record holds zero, false and empty text: the state before anything was read.
class Settings {
  public:
    /// A record holding every default, converted as a read from an empty store would.
    static Settings defaults(const HostDefaults& host);

    qint16 number(Key key) const { return m_values[idx(key)].number; }
    void setNumber(Key key, qint16 value) { m_values[idx(key)].number = value; }
    /// Sets a 16-bit field from a wider number; false (field unchanged) when it does not fit.
    bool setNumberChecked(Key key, qint64 value);

    /// A flag is set when it holds 1.
    bool flag(Key key) const { return number(key) == 1; }
    void setFlag(Key key, bool on) { setNumber(key, on ? 1 : 0); }

    bool boolean(Key key) const { return m_values[idx(key)].boolean; }
    void setBoolean(Key key, bool value) { m_values[idx(key)].boolean = value; }

    QString text(Key key) const { return m_values[idx(key)].text; }
    void setText(Key key, const QString& value) { m_values[idx(key)].text = value; }

    /// $TAG1$ to $TAG40$.
    QString tag(int number) const { return text(tagKey(number)); }

    /// The field as it is written to the store: decimal text, "True"/"False", or the text.
    QString storeText(Key key) const;
    /// Converts stored text by the key's type; false (field unchanged) for a bad value:
    /// not a 16-bit number, or not a boolean.
    bool assignStoreText(Key key, const QString& stored);

  private:
    struct Value {
        qint16 number = 0;
        bool boolean = false;
        QString text;
    };
    static int idx(Key key) { return int(key); }
    std::array<Value, kKeyCount> m_values{};
};

} // namespace kestrune
