// The settings store reader: any bytes either parse or are refused, and whatever parses is
// written back so that it reads the same again, and written identically the second time.
// Groups built from the input are written and read back unchanged, whatever the names and
// values hold.
#include "FuzzInput.h"
#include "platform/IniSettingsStore.h"

using kestrune::IniSettingsStore;
using Groups = QList<IniSettingsStore::Group>;

namespace {

QString describe(const Groups& groups) {
    QString out;
    for (const auto& g : groups) {
        out += QStringLiteral("[%1]\n").arg(g.name);
        for (const auto& e : g.entries)
            out += QStringLiteral("  %1=%2\n").arg(e.key, e.value);
    }
    return out;
}

bool same(const Groups& a, const Groups& b) {
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].entries.size() != b[i].entries.size())
            return false;
        for (qsizetype j = 0; j < a[i].entries.size(); ++j)
            if (a[i].entries[j].key != b[i].entries[j].key || a[i].entries[j].value != b[i].entries[j].value)
                return false;
    }
    return true;
}

void roundTrip(const Groups& groups, const char* what) {
    const QByteArray written = IniSettingsStore::serialize(groups);
    const auto again = IniSettingsStore::parse(written);
    if (!again)
        fuzz::fail(what, QStringLiteral("written store refused:\n") + QString::fromUtf8(written));
    if (!same(*again, groups))
        fuzz::fail(what, describe(groups) + QStringLiteral("--- read back as ---\n") + describe(*again));
    fuzz::check(IniSettingsStore::serialize(*again) == written, "second write differs from the first");
}

bool containsFolded(const QStringList& names, const QString& name) {
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    if (const auto groups = IniSettingsStore::parse(bytes))
        roundTrip(*groups, "parsed store does not read back the same");

    // Fields: group name, then key and value pairs; a field starting with 0x01 opens a new
    // group. Names that differ only in case are one name to the store, so later ones are
    // left out; empty names cannot be stored and are left out too.
    const fuzz::Fields f(data, size);
    Groups built;
    QStringList groupNames;
    QStringList keys;
    for (qsizetype i = 0; i < f.count(); ++i) {
        QString field = f.text(i);
        const bool newGroup = field.startsWith(QChar(1)) || built.isEmpty();
        if (newGroup) {
            const QString name = field.startsWith(QChar(1)) ? field.mid(1) : field;
            if (name.isEmpty() || containsFolded(groupNames, name))
                continue;
            groupNames << name;
            built.append({name, {}});
            keys.clear();
            continue;
        }
        const QString value = f.text(i + 1);
        ++i;
        if (field.isEmpty() || containsFolded(keys, field))
            continue;
        keys << field;
        built.last().entries.append({field, value});
    }
    roundTrip(built, "written store does not read back the same");
    return 0;
}
