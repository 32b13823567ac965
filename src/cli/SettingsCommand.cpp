/*
 * Implements the settings subcommand over the user's store ctx.store, with the subcommands list,
 * get, set, reset and path-map. Keys are looked up by section and name in two tables: the schema's
 * Key values and the OtherKey values. The KnownKey that lookUp builds carries the stored key and
 * the default text, and for schema keys also the Key used to check values. set refuses any value
 * settingValueFault rejects. It stores the rest exactly as given, then warns when
 * Settings::assignStoreText or CadPathMap::parse would reject the value on reading.
 */
#include "settings/Settings.h"
#include "settings/SettingsSchema.h"
#include "settings/StoredValue.h"
#include "CliContext.h"
#include "CommandArguments.h"
#include "platform/CadPathMap.h"
#include "settings/Settings.h"
#include "settings/SettingsSchema.h"

namespace kestrune::cli {

namespace {

const char* const kSettingsUsage =
    "Usage: kestrune-cli settings list [SECTION]\n"
    "       kestrune-cli settings get SECTION KEY\n"
    "       kestrune-cli settings set SECTION KEY VALUE\n"
    "       kestrune-cli settings reset\n"
    "       kestrune-cli settings path-map [PATH...]\n"
    "Reads and writes the settings that Kestrune keeps for this user.\n\n"
    "  list   prints every key Kestrune keeps (of SECTION only, when given), one a line:\n"
    "         SECTION, KEY and the stored value or the default, separated by tabs; a line\n"
    "         break in a value is shown as \\r or \\n ('settings get' gives it as it is)\n"
    "  get    prints the stored value, or the default when the key is not stored\n"
    "  set    stores VALUE exactly as given (blanks, CR LF and && included); a value the\n"
    "         batch script would carry wrongly is refused (Startup TrialRunDelay takes 0 to\n"
    "         32767, digits only; Startup Encoding, the bytes of the written batch script,\n"
    "         takes UTF-8, UTF-8 BOM or Windows-1252)\n"
    "  reset  deletes the sections Startup, Paths, Programs, Compatible and UserTags\n"
    "  path-map  shows the CAD path map (Paths CADPathMap), one LOCAL -> WINDOWS pair a line,\n"
    "         then each PATH as the CAD program will see it; status 1 when the map cannot be\n"
    "         read or a PATH lies outside it\n\n"
    "SECTION and KEY are the names Kestrune uses (for example Startup Initialize,\n"
    "Paths OutputNorm, UserTags TAG1), matched without regard to case.\n";

// A key of the schema, with its names spelt as the program spells them.
struct KnownKey {
    // The key as the store names it, built from either table.
    StoredKey stored;
    // Text printed by get and list when the store has no value for the key.
    QString defaultValue;
    std::optional<Key> key; // unset for the keys other windows keep on their own
};

// Schema keys are tried first, so a name found in both tables is treated as a schema key, with its
// value checks. A schema key's default comes from defaultText with the host defaults; another
// key's default comes from its table.
std::optional<KnownKey> lookUp(const QString& section, const QString& name, const HostDefaults& host) {
    if (const auto key = keyByName(section, name))
        return KnownKey{*key, defaultText(*key, host), *key};
    if (const auto other = otherKeyByName(section, name)) {
        const StoredKey stored(*other);
        return KnownKey{stored, stored.tableDefault(), {}};
    }
    return std::nullopt;
}

// One line per key for a list meant for grep and cut: the value's own line breaks and tabs
// would split it.
QString oneLine(const QString& value) {
    QString text = value;
    // "a\r\nb" becomes a, backslash, r, backslash, n, b on one line. A backslash already in the
    // value is left as it is, so a value holding a backslash followed by n prints the same as one
    // holding a line feed.
    text.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n")).replace(u'\t', QStringLiteral("\\t"));
    return text;
}

int listSettings(CliContext& ctx, const std::optional<Section>& only) {
    // Output order is the section order of kAllSections. Within a section, schema keys come first
    // and then other keys, each in index order.
    for (const Section section : kAllSections) {
        if (only && section != *only)
            continue;
        // Each key is printed with its stored value, or the given default when it is not stored.
        auto print = [&](const StoredKey& stored, const QString& defaultValue) {
            ctx.out << sectionName(section) << '\t' << stored.name() << '\t'
                    << oneLine(readStored(ctx.store, stored, defaultValue)) << '\n';
        };
        for (int i = 0; i < kKeyCount; ++i)
            if (definition(Key(i)).section == section)
                print(StoredKey(Key(i)), defaultText(Key(i), ctx.env.host));
        for (int i = 0; i < kOtherKeyCount; ++i)
            if (definition(OtherKey(i)).section == section) {
                const StoredKey stored{OtherKey(i)};
                print(stored, stored.tableDefault());
            }
    }
    return kOk;
}

int showPathMap(CliContext& ctx, const QStringList& paths) {
    // An unstored CADPathMap reads as an empty string before parsing.
    const QString text = readStored(ctx.store, Key::CADPathMap, QString());
    const CadPathMap::Parsed parsed = CadPathMap::parse(text);
    if (!parsed.map) {
        ctx.err << "kestrune-cli settings: " << parsed.error << "\n";
        return kFailed;
    }
    const CadPathMap& map = *parsed.map;
    if (map.isEmpty())
        ctx.out << "(empty: the CAD program sees the paths of this machine)\n";
    for (const QString& line : map.describe())
        ctx.out << line << "\n";
    // Every PATH is tried even after one fails. Any unmapped PATH makes the status kFailed, while
    // the mapped ones are still printed.
    int status = kOk;
    for (const QString& path : paths) {
        if (const auto cad = map.toCad(path)) {
            ctx.out << path << " -> " << *cad << "\n";
        } else {
            ctx.err << "kestrune-cli settings: " << map.unmappedReason(path) << "\n";
            status = kFailed;
        }
    }
    return status;
}

} // namespace

int runSettings(CliContext& ctx, const QStringList& arguments) {
    // A value is stored exactly as typed, "-1" and "--x" included.
    CommandArguments line(ctx, QStringLiteral("settings"), kSettingsUsage);
    line.argumentsAsGiven();
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    if (args.isEmpty())
        return line.usageError(QStringLiteral("a subcommand is needed"));
    const QString& sub = args.first();

    // reset is checked before the argument count of get and set, so "settings reset" needs no
    // SECTION or KEY.
    if (sub == QStringLiteral("reset")) {
        if (args.size() != 1)
            return line.usageError(QStringLiteral("reset takes no arguments"));
        // All of them in one change: the store never holds half a reset.
        if (!deleteStored(ctx.store, kAllSections)) {
            ctx.err << "kestrune-cli settings: could not reset: " << ctx.store.lastError() << "\n";
            return kFailed;
        }
        return kOk;
    }

    if (sub == QStringLiteral("list")) {
        if (args.size() > 2)
            return line.usageError(QStringLiteral("list takes at most one SECTION"));
        std::optional<Section> only;
        // Matching ignores case, so "paths" selects Paths. Should two names match, the last one in
        // kAllSections wins.
        if (args.size() == 2) {
            for (const Section section : kAllSections)
                if (sectionName(section).compare(args.at(1), Qt::CaseInsensitive) == 0)
                    only = section;
            if (!only)
                return line.usageError(QStringLiteral("Kestrune keeps no section %1").arg(args.at(1)));
        }
        return listSettings(ctx, only);
    }

    // path-map takes any number of PATHs, including none, in which case only the map is shown.
    if (sub == QStringLiteral("path-map"))
        return showPathMap(ctx, args.mid(1));

    const bool get = sub == QStringLiteral("get");
    const bool set = sub == QStringLiteral("set");
    if (!get && !set)
        return line.usageError(QStringLiteral("unknown subcommand '%1'").arg(sub));
    // get SECTION KEY is three words and set SECTION KEY VALUE is four, for example "set Startup
    // LT 1".
    if (args.size() != (get ? 3 : 4))
        return line.usageError(get ? QStringLiteral("get takes SECTION and KEY")
                                   : QStringLiteral("set takes SECTION, KEY and VALUE"));
    // An unknown key is a usage error, so get and set never touch names the schema lacks.
    const auto known = lookUp(args.at(1), args.at(2), ctx.env.host);
    if (!known)
        return line.usageError(
            QStringLiteral("Kestrune keeps no setting %1 in section %2").arg(args.at(2), args.at(1)));

    if (get) {
        // The default printed for a store that cannot be read would pass for the stored value.
        if (const QString problem = ctx.store.readProblem(); !problem.isEmpty()) {
            ctx.err << "kestrune-cli settings: " << problem << "\n";
            return kFailed;
        }
        // readStored returns the default when the key is absent, which is why the read problem is
        // checked first.
        ctx.out << readStored(ctx.store, known->stored, known->defaultValue) << "\n";
        return kOk;
    }
    const QString& value = args.at(3);
    // A value the batch script would carry into the CAD program as it is must be one the CAD
    // program takes: it is refused here, not stored.
    if (known->key)
        if (const std::optional<QString> fault = settingValueFault(*known->key, value)) {
            ctx.err << "kestrune-cli settings: " << *fault << " Nothing was stored.\n";
            return kFailed;
        }
    // Other keys, which have no Key, skip the value check above and are written without one.
    if (!writeStored(ctx.store, known->stored, value)) {
        ctx.err << "kestrune-cli settings: could not store " << known->stored.name() << ": "
                << ctx.store.lastError() << "\n";
        return kFailed;
    }
    // Stored as asked; say so when Kestrune will report the value as bad on reading it.
    Settings probe;
    // A fresh Settings object only tests whether assignStoreText accepts the text. The value stays
    // stored either way, and the status stays kOk.
    if (known->key && !probe.assignStoreText(*known->key, value))
        ctx.err << "kestrune-cli settings: warning: Kestrune will not accept \"" << value << "\" for "
                << known->stored.name() << " and will report it as a bad value\n";
    // Comparing the optional with Key::CADPathMap is false for other keys and for keys without a
    // Key. A map that fails to parse only draws this warning.
    if (known->key == Key::CADPathMap)
        if (const CadPathMap::Parsed map = CadPathMap::parse(value); !map.map)
            ctx.err << "kestrune-cli settings: warning: " << map.error
                    << " Every compile fails until it is corrected.\n";
    return kOk;
}

} // namespace kestrune::cli
