/*
 * Runs the `cad` command and the `--cad NAME` lookup, which share one path. findCadPrograms
 * searches this machine, and cadProfileNamed picks one profile from what was found. The caller
 * then prints it, stores its settings under the store lock, or puts it into one run's settings
 * without storing anything. runCad parses the line with CommandArguments and chooses by the first
 * argument, detect or use; any other action is a usage error with status 2. Each lookup searches
 * the machine anew, so nothing is kept between calls.
 */
#include "CadCommand.h"

#include "CommandArguments.h"
#include "platform/StoreLock.h"
#include "settings/StoredValue.h"
#include "shell/CadPrograms.h"

namespace kestrune::cli {

namespace {

const char* const kCadUsage =
    "Usage: kestrune-cli cad detect\n"
    "       kestrune-cli cad use NAME\n"
    "Finds the CAD programs on this machine that run AutoCAD-style scripts: the Windows\n"
    "programs (AutoCAD and its console, BricsCAD, ZWCAD, GstarCAD, progeCAD) in the Wine\n"
    "prefixes of $WINEPREFIX, ~/.wine, winetricks, Bottles, PlayOnLinux, Lutris (~/Games) and\n"
    "CrossOver, and the native Linux programs below /opt and on the PATH. Each is a profile:\n"
    "the settings that start it.\n\n"
    "  detect    print each profile: its name, then the program found and its settings\n"
    "  use NAME  store the settings of the profile NAME (Paths AutoCADEXE, Switches,\n"
    "            ScriptSwitch, CADPathMap, and Console ConsoleEXE and ConsoleArgs when it has\n"
    "            a console program)\n"
    "'kestrune-cli run --cad NAME' runs with a profile once, leaving the stored settings;\n"
    "'run --cad NAME --console' runs its console program (with the Wine profile's path map).\n\n"
    "Exit status: 0 done, 1 no CAD program found or none named NAME, 2 usage error.\n";

/// The profile found under `name`, or the reason and the names found on standard error.
std::optional<CadProfile> namedCad(CliContext& ctx, const QString& command, const QString& name) {
    // The search runs on every call. The whole list is kept so the names found can be listed when
    // none matches.
    const QList<CadProfile> found = findCadPrograms(CadSearchPlaces::ofThisMachine());
    if (std::optional<CadProfile> profile = cadProfileNamed(found, name))
        return profile;
    // The message is written in pieces: this first sentence, then either " (none was found at
    // all)" or "; found:" followed by one indented name per line.
    ctx.err << "kestrune-cli " << command << ": no CAD program named '" << name << "' was found";
    if (found.isEmpty()) {
        ctx.err << " (none was found at all)\n";
        return std::nullopt;
    }
    ctx.err << "; found:\n";
    for (const CadProfile& p : found)
        ctx.err << "  " << p.name << "\n";
    return std::nullopt;
}

// The name is printed unindented and each setting is indented by two spaces. The Wine prefix line
// appears only for a profile that has one. The two console lines appear only when a console
// program was found, matching the keys useProfile stores.
void printProfile(CliContext& ctx, const CadProfile& p) {
    ctx.out << p.name << "\n";
    ctx.out << "  program: " << p.program << "\n";
    if (!p.winePrefix.isEmpty())
        ctx.out << "  Wine prefix: " << p.winePrefix << "\n";
    ctx.out << "  AutoCADEXE: " << p.executable << "\n";
    ctx.out << "  Switches: " << p.switches << "\n";
    ctx.out << "  ScriptSwitch: " << p.scriptSwitch << "\n";
    ctx.out << "  CADPathMap: " << p.pathMap << "\n";
    if (!p.consoleExecutable.isEmpty()) {
        ctx.out << "  ConsoleEXE: " << p.consoleExecutable << "\n";
        ctx.out << "  ConsoleArgs: " << p.consoleArguments << "\n";
    }
}

// The lookup runs before the lock is taken, so an unknown name fails with status 1 without
// touching the lock file.
int useProfile(CliContext& ctx, const QString& name) {
    const std::optional<CadProfile> profile = namedCad(ctx, QStringLiteral("cad"), name);
    if (!profile)
        return kFailed;
    // The lock is held until the function returns, so it covers the whole batch write. Failing to
    // take it gives status 1 with the lock's own reason.
    const StoreLock lock(ctx.store.lockFilePath());
    if (!lock) {
        ctx.err << "kestrune-cli cad: " << lock.errorText() << "\n";
        return kFailed;
    }
    // These four keys are always written. The console pair is added only for a profile with a
    // console program, so a profile without one leaves the stored ConsoleEXE and ConsoleArgs as
    // they were.
    QList<StoredWrite> batch{{Key::AutoCADEXE, profile->executable},
                             {Key::Switches, profile->switches},
                             {Key::ScriptSwitch, profile->scriptSwitch},
                             {Key::CADPathMap, profile->pathMap}};
    if (!profile->consoleExecutable.isEmpty())
        batch << StoredWrite{Key::ConsoleEXE, profile->consoleExecutable}
              << StoredWrite{Key::ConsoleArgs, profile->consoleArguments};
    // Every key goes through a single writeStored call. On failure the store's lastError is
    // reported and the status is 1.
    if (!writeStored(ctx.store, batch)) {
        ctx.err << "kestrune-cli cad: the settings could not be stored: " << ctx.store.lastError() << "\n";
        return kFailed;
    }
    return kOk;
}

} // namespace

// Unlike useProfile, this puts the profile only into the caller's Settings, without the lock or
// the store, so the stored settings stay as they were.
bool applyNamedCad(CliContext& ctx, const QString& command, const QString& name, Settings& settings,
                   bool console) {
    const std::optional<CadProfile> profile = namedCad(ctx, command, name);
    if (!profile)
        return false;
    // Without it the run would start whatever console program the settings name.
    if (console && profile->consoleExecutable.isEmpty()) {
        ctx.err << "kestrune-cli " << command << ": the CAD program '" << profile->name
                << "' has no console program\n";
        return false;
    }
    applyCadProfile(*profile, settings);
    return true;
}

// detect prints every profile found, with status 1 when there are none; use NAME stores one
// profile. Each action checks its own argument count: for example, both "cad use" and "cad use A
// B" give the usage error "use takes one NAME" and status 2.
int runCad(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("cad"), kCadUsage);
    // A status here means parsing ended the command: --help printed the usage (0), or the line was
    // bad (2).
    if (const auto status = line.parse(arguments))
        return *status;
    const QStringList& args = line.arguments();
    if (args.isEmpty())
        return line.usageError(QStringLiteral("no action given"));
    if (args.first() == QStringLiteral("detect")) {
        if (args.size() != 1)
            return line.usageError(QStringLiteral("detect takes no arguments"));
        const QList<CadProfile> found = findCadPrograms(CadSearchPlaces::ofThisMachine());
        if (found.isEmpty()) {
            ctx.err << "kestrune-cli cad: no CAD program was found\n";
            return kFailed;
        }
        for (const CadProfile& p : found)
            printProfile(ctx, p);
        return kOk;
    }
    if (args.first() == QStringLiteral("use")) {
        if (args.size() != 2)
            return line.usageError(QStringLiteral("use takes one NAME"));
        return useProfile(ctx, args.at(1));
    }
    return line.usageError(QStringLiteral("unknown action '%1'").arg(args.first()));
}

} // namespace kestrune::cli
