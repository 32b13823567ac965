/*
 * Turns `wizard NAME [FIELDS]` into the user script that wizard's window would write, and either
 * prints it or stores it in this user's script file. runWizard parses the arguments twice. The
 * first pass only takes the wizard name and looks it up in kWizards. A second CommandArguments,
 * holding just that wizard's fields plus --print, then parses the rest. Field values go into the
 * wizard's Fields struct, whose initial values stand for anything left out, and the script built
 * from it goes to deliver. Every wizard except purge and pagesetup also needs the program folder
 * as the CAD program sees it, which comes from the stored CAD path map.
 */
#include "settings/SettingsSchema.h"
#include "settings/StoredValue.h"
#include "settings/WorkingState.h"
#include "CommandArguments.h"
#include "platform/TextFile.h"
#include "wizards/LispLoadLine.h"
#include "wizards/LogTextWizard.h"
#include "wizards/PageSetupWizard.h"
#include "wizards/PurgeWizard.h"
#include "wizards/ReplaceTextWizard.h"
#include "wizards/ReportLimitsWizard.h"
#include "wizards/TitleBlockTemplates.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kestrune::cli {

namespace {

const char* const kWizardUsage =
    "Usage: kestrune-cli wizard NAME [FIELDS] [--print]\n"
    "Writes the user script a wizard window would write and stores it as the user script\n"
    "Kestrune keeps for this user (the script name is left as it is). With --print the\n"
    "script goes to standard output instead (lines end with CR LF) and nothing is stored.\n"
    "Fields left out take the values the window opens with.\n\n"
    "Wizards and their fields:\n"
    "  purge [--type T]            T: all (initial), blocks, dimstyles, layers, linetypes,\n"
    "                              plotstyles, shapes, textstyles, mlinestyles\n"
    "  replace --search TEXT --replace TEXT [--text yes|no] [--dims yes|no] [--blocks yes|no]\n"
    "                              text yes, dims no, blocks no initially; TEXT is written\n"
    "                              as given, blanks and case kept\n"
    "  log [--pattern P] [--report PATH]\n"
    "                              P: \"*SEARCH TEXT*\", PATH: \"C:\\OUTPUT.TXT\" initially\n"
    "  limits [--report PATH]      PATH: \"C:\\LIMITS_OUT.CSV\" initially\n"
    "  pagesetup --drawing PATH [--name NAME]\n"
    "                              NAME: \"<default>\" initially\n"
    "  titleblock --template NAME  a template saved by the title-block wizard (DATA/NAME.TBW,\n"
    "                              names matched without regard to case)\n\n"
    "Each option takes its value as the next argument or after '=' (--type=layers).\n"
    "A field holding a line break (or, for pagesetup, a double quote) cannot be written to a\n"
    "script line and is refused.\n\n"
    "Exit status: 0 done, 1 failed, 2 wrong arguments.\n";

// Writes the problem to standard error after the command's name and returns kFailed, so each
// failure below ends in one line and the same exit status.
int failed(CliContext& ctx, const QString& problem) {
    ctx.err << "kestrune-cli wizard: " << problem << "\n";
    return kFailed;
}

// Case is ignored, so "YES" or "No" are accepted. Any other word gives nullopt, which the caller
// turns into a usage error rather than a default.
std::optional<bool> yesNo(const QString& word) {
    if (word.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

/// Stores the script as the window's hand-back does: the user script file only.
int deliver(CliContext& ctx, bool print, const WizardOutput& output) {
    // A script that reports a problem is neither printed nor stored; its problem text becomes the
    // failure message.
    if (!output.ok())
        return failed(ctx, output.problem);
    if (print) {
        // A CR LF follows the printed script, as the usage text promises, and nothing is written
        // to the store in this case.
        ctx.out << output.script << "\r\n";
        return kOk;
    }
    // Only the script file at this user's working-state path is replaced, written as a whole in
    // the text-box byte form; the script name is not touched.
    const QString path = WorkingStateFiles::of(ctx.env).script;
    const FileResult written = writeFileAtomically(path, textBoxFileBytes(output.script));
    if (!written.ok())
        return failed(ctx,
                      QStringLiteral("cannot store the user script in %1: %2").arg(path, written.detail));
    return kOk;
}

// Each wizard and the fields it takes, as options of the same names.
struct WizardFields {
    const char* name;
    // Slots left out of an initialiser are null pointers, so purge holds "type" and four nulls;
    // the option loop in runWizard skips them.
    std::array<const char*, 5> fields;
};
constexpr WizardFields kWizards[] = {
    {"purge", {"type"}},
    {"replace", {"search", "replace", "text", "dims", "blocks"}},
    {"log", {"pattern", "report"}},
    {"limits", {"report"}},
    {"pagesetup", {"drawing", "name"}},
    {"titleblock", {"template"}},
};

} // namespace

// Returns 0 once the script is printed or stored, kFailed on a lookup, template or write problem,
// and whatever parse or usageError returns for bad arguments.
int runWizard(CliContext& ctx, const QStringList& arguments) {
    // The wizard's name first; its fields are parsed with the arguments after it.
    CommandArguments command(ctx, QStringLiteral("wizard"), kWizardUsage);
    // This first pass only separates the wizard name from the rest; the same words are parsed
    // again below against the chosen wizard's own options.
    command.argumentsAsGiven();
    if (const auto status = command.parse(arguments))
        return *status;
    if (command.arguments().isEmpty())
        return command.usageError(QStringLiteral("no wizard given"));
    const QString wizard = command.arguments().first();
    // The name is matched exactly, case included, so "Purge" is an unknown wizard.
    const auto found = std::find_if(std::begin(kWizards), std::end(kWizards), [&](const WizardFields& w) {
        return wizard == QLatin1StringView(w.name);
    });
    if (found == std::end(kWizards))
        return command.usageError(QStringLiteral("unknown wizard '%1'").arg(wizard));

    // Only this wizard's fields become options here, so a field of another wizard, such as
    // --search for log, is not one of them.
    CommandArguments line(ctx, QStringLiteral("wizard"), kWizardUsage);
    for (const char* field : found->fields) {
        if (field)
            line.option(QString::fromLatin1(field), QStringLiteral("VALUE"));
    }
    line.option(QStringLiteral("print"));
    if (const auto status = line.parse(command.arguments().mid(1)))
        return *status;
    // A plain word left after the name, as in `wizard log extra`, is refused rather than ignored.
    if (!line.arguments().isEmpty())
        return line.usageError(QStringLiteral("unexpected argument '%1'").arg(line.arguments().first()));
    // Gives nullopt for an option that was not given, which lets each branch tell a missing field
    // from an empty one.
    auto value = [&line](const char* name) { return line.value(QString::fromLatin1(name)); };
    const bool print = line.isSet(QStringLiteral("print"));
    // The load lines name the program folder as the CAD program sees it.
    const CadPathMap::Parsed map = CadPathMap::parse(readStored(ctx.store, Key::CADPathMap, QString()));
    QString lispError = map.error;
    // lispFolderForCad may replace lispError with its own reason. Without a parsed map it is not
    // called, and the parse error stands.
    const std::optional<LispFolder> lisp =
        map.map ? lispFolderForCad(ctx.env.programDir, ctx.env.style, *map.map, &lispError) : std::nullopt;
    // The purge and pagesetup scripts take no folder, so a missing or bad path map stops only the
    // other four wizards.
    const bool needsLisp = wizard != u"purge" && wizard != u"pagesetup";
    if (needsLisp && !lisp)
        return failed(ctx, lispError);
    // Without a folder, which is possible only for purge and pagesetup, the host's program folder
    // and path style are used.
    const QString programDir = lisp ? lisp->programDir : ctx.env.programDir;
    const PathStyle style = lisp ? lisp->style : ctx.env.style;

    if (wizard == u"purge") {
        PurgeFields fields;
        // An unknown type name is a usage error that lists the accepted names joined by '|'.
        // Without --type, the struct's initial type stays.
        if (const auto type = value("type")) {
            const auto parsed = purgeTypeNamed(*type);
            if (!parsed)
                return line.usageError(
                    QStringLiteral("--type takes one of %1").arg(purgeTypeNames().join(u'|')));
            fields.type = *parsed;
        }
        return deliver(ctx, print, {PurgeScript(fields), {}});
    }
    if (wizard == u"replace") {
        ReplaceTextFields fields;
        const auto search = value("search");
        const auto replace = value("replace");
        if (!search || !replace)
            return line.usageError(QStringLiteral("replace needs --search and --replace"));
        fields.searchFor = *search;
        fields.replaceWith = *replace;
        // Each pair ties an option to the flag it sets, so --dims yes sets fields.dims; flags not
        // given keep their initial values.
        for (auto [name, flag] : {std::pair{"text", &fields.regularText}, std::pair{"dims", &fields.dims},
                                  std::pair{"blocks", &fields.blocks}}) {
            if (const auto word = value(name)) {
                const auto on = yesNo(*word);
                if (!on)
                    return line.usageError(
                        QStringLiteral("--%1 takes yes or no").arg(QString::fromLatin1(name)));
                *flag = *on;
            }
        }
        return deliver(ctx, print, ReplaceTextScript(fields, programDir, style));
    }
    if (wizard == u"log") {
        LogTextFields fields;
        // value_or keeps the window's initial pattern and report path when the option is absent.
        fields.searchFor = value("pattern").value_or(fields.searchFor);
        fields.output = value("report").value_or(fields.output);
        return deliver(ctx, print, LogTextScript(fields, programDir, style));
    }
    if (wizard == u"limits") {
        ReportLimitsFields fields;
        fields.output = value("report").value_or(fields.output);
        return deliver(ctx, print, ReportLimitsScript(fields, programDir, style));
    }
    if (wizard == u"pagesetup") {
        PageSetupFields fields;
        const auto drawing = value("drawing");
        if (!drawing)
            return line.usageError(QStringLiteral("pagesetup needs --drawing"));
        fields.sourceDrawing = *drawing;
        fields.pageSetup = value("name").value_or(fields.pageSetup);
        return deliver(ctx, print, PageSetupScript(fields));
    }
    // Reached only for titleblock: kWizards holds no other name, and every other wizard returned
    // above.
    const auto name = value("template");
    if (!name)
        return line.usageError(QStringLiteral("titleblock needs --template"));
    const TitleBlockTemplates templates(ctx.env.dataDir());
    TitleBlockSet set;
    // A failed load lists the saved template names, or "none", so the user can pick an existing
    // one.
    if (!templates.load(*name, set)) {
        const QStringList saved = templates.names();
        return failed(ctx,
                      QStringLiteral("there is no readable template '%1' in %2 (saved templates: %3)")
                          .arg(*name, ctx.env.dataDir(),
                               saved.isEmpty() ? QStringLiteral("none") : saved.join(QStringLiteral(", "))));
    }
    return deliver(ctx, print, TitleBlockScript(set, programDir, style));
}

} // namespace kestrune::cli
