#pragma once

#include <QString>

namespace kestrune {

/// The per-user store of preferences: text values addressed by section and key within one
/// application. Section and key names are matched without regard to case.
class ISettingsStore {
  public:
    virtual ~ISettingsStore() = default;

    /// The stored text, or defaultValue when the key is absent.
    virtual QString read(const QString& section, const QString& key, const QString& defaultValue) const = 0;
    /// True when the key is present.
    virtual bool contains(const QString& section, const QString& key) const = 0;
    /// Stores the text exactly; false when it could not be kept (see lastError()).
    virtual bool write(const QString& section, const QString& key, const QString& value) = 0;
    /// Removes the section and all of its keys; false when that could not be kept.
    virtual bool deleteSection(const QString& section) = 0;
    /// Words for the user when the last write or delete failed.
    virtual QString lastError() const = 0;
};

} // namespace kestrune
