#include "app/WorkingState.h"
#include "CliContext.h"
#include "platform/TextFile.h"
#include "wizards/LogTextWizard.h"
#include "wizards/PageSetupWizard.h"
#include "wizards/PurgeWizard.h"
#include "wizards/ReplaceTextWizard.h"
#include "wizards/ReportLimitsWizard.h"
#include "wizards/TitleBlockTemplates.h"

#include <map>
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

int usage(CliContext& ctx, const QString& problem) {
    ctx.err << "kestrune-cli wizard: " << problem << "\n\n" << kWizardUsage;
    return kUsage;
}

int failed(CliContext& ctx, const QString& problem) {
    ctx.err << "kestrune-cli wizard: " << problem << "\n";
    return kFailed;
}

struct ParsedOptions {
    std::map<QString, QString> values;
    bool print = false;
    bool help = false;
    QString problem;

    std::optional<QString> value(const char* name) const {
        const auto it = values.find(QString::fromLatin1(name));
        if (it == values.end())
            return std::nullopt;
        return it->second;
    }
};

/// Options of the form --name VALUE or --name=VALUE, each at most once, only those allowed.
ParsedOptions parseOptions(const QStringList& args, const QStringList& allowed) {
    ParsedOptions p;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QStringLiteral("--help") || arg == QStringLiteral("-h")) {
            p.help = true;
            continue;
        }
        if (arg == QStringLiteral("--print")) {
            p.print = true;
            continue;
        }
        if (!arg.startsWith(QStringLiteral("--"))) {
            p.problem = QStringLiteral("unexpected argument '%1'").arg(arg);
            return p;
        }
        QString name = arg.mid(2);
        QString value;
        const qsizetype eq = name.indexOf(u'=');
        if (eq >= 0) {
            value = name.mid(eq + 1);
            name.truncate(eq);
        } else if (i + 1 < args.size()) {
            value = args.at(++i);
        } else {
            p.problem = QStringLiteral("--%1 needs a value").arg(name);
            return p;
        }
        if (!allowed.contains(name)) {
            p.problem = QStringLiteral("unknown option '--%1'").arg(name);
            return p;
        }
        if (p.values.count(name)) {
            p.problem = QStringLiteral("--%1 given twice").arg(name);
            return p;
        }
        p.values[name] = value;
    }
    return p;
}

std::optional<bool> yesNo(const QString& word) {
    if (word.compare(QStringLiteral("yes"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QStringLiteral("no"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

/// Stores the script as the window's hand-back does: the user script file only.
int deliver(CliContext& ctx, const ParsedOptions& options, const WizardOutput& output) {
    if (!output.ok())
        return failed(ctx, output.problem);
    if (options.print) {
        ctx.out << output.script << "\r\n";
        return kOk;
    }
    const QString path = WorkingStateFiles::of(ctx.env).script;
    const FileResult written = writeFileAtomically(path, textBoxFileBytes(output.script));
    if (!written.ok())
        return failed(ctx,
                      QStringLiteral("cannot store the user script in %1: %2").arg(path, written.detail));
    return kOk;
}

const QStringList kAllowed[] = {
    {QStringLiteral("type")},
    {QStringLiteral("search"), QStringLiteral("replace"), QStringLiteral("text"), QStringLiteral("dims"),
     QStringLiteral("blocks")},
    {QStringLiteral("pattern"), QStringLiteral("report")},
    {QStringLiteral("report")},
    {QStringLiteral("drawing"), QStringLiteral("name")},
    {QStringLiteral("template")},
};
const char* const kWizardNames[] = {"purge", "replace", "log", "limits", "pagesetup", "titleblock"};

} // namespace

int runWizard(CliContext& ctx, const QStringList& arguments) {
    QStringList args = arguments;
    if (args.isEmpty())
        return usage(ctx, QStringLiteral("no wizard given"));
    const QString wizard = args.takeFirst();
    if (wizard == QStringLiteral("--help") || wizard == QStringLiteral("-h")) {
        ctx.out << kWizardUsage;
        return kOk;
    }
    int which = -1;
    for (int i = 0; i < 6; ++i) {
        if (wizard == QString::fromLatin1(kWizardNames[i]))
            which = i;
    }
    if (which < 0)
        return usage(ctx, QStringLiteral("unknown wizard '%1'").arg(wizard));
    const ParsedOptions options = parseOptions(args, kAllowed[which]);
    if (options.help) {
        ctx.out << kWizardUsage;
        return kOk;
    }
    if (!options.problem.isEmpty())
        return usage(ctx, options.problem);
    const QString& programDir = ctx.env.programDir;
    const PathStyle style = ctx.env.style;

    switch (which) {
    case 0: {
        PurgeFields fields;
        if (const auto type = options.value("type")) {
            const auto parsed = purgeTypeNamed(*type);
            if (!parsed)
                return usage(ctx, QStringLiteral("--type takes one of %1").arg(purgeTypeNames().join(u'|')));
            fields.type = *parsed;
        }
        return deliver(ctx, options, {PurgeScript(fields), {}});
    }
    case 1: {
        ReplaceTextFields fields;
        const auto search = options.value("search");
        const auto replace = options.value("replace");
        if (!search || !replace)
            return usage(ctx, QStringLiteral("replace needs --search and --replace"));
        fields.searchFor = *search;
        fields.replaceWith = *replace;
        for (auto [name, flag] : {std::pair{"text", &fields.regularText}, std::pair{"dims", &fields.dims},
                                  std::pair{"blocks", &fields.blocks}}) {
            if (const auto word = options.value(name)) {
                const auto on = yesNo(*word);
                if (!on)
                    return usage(ctx, QStringLiteral("--%1 takes yes or no").arg(QString::fromLatin1(name)));
                *flag = *on;
            }
        }
        return deliver(ctx, options, ReplaceTextScript(fields, programDir, style));
    }
    case 2: {
        LogTextFields fields;
        fields.searchFor = options.value("pattern").value_or(fields.searchFor);
        fields.output = options.value("report").value_or(fields.output);
        return deliver(ctx, options, LogTextScript(fields, programDir, style));
    }
    case 3: {
        ReportLimitsFields fields;
        fields.output = options.value("report").value_or(fields.output);
        return deliver(ctx, options, ReportLimitsScript(fields, programDir, style));
    }
    case 4: {
        PageSetupFields fields;
        const auto drawing = options.value("drawing");
        if (!drawing)
            return usage(ctx, QStringLiteral("pagesetup needs --drawing"));
        fields.sourceDrawing = *drawing;
        fields.pageSetup = options.value("name").value_or(fields.pageSetup);
        return deliver(ctx, options, PageSetupScript(fields));
    }
    default: {
        const auto name = options.value("template");
        if (!name)
            return usage(ctx, QStringLiteral("titleblock needs --template"));
        const TitleBlockTemplates templates(ctx.env.dataDir());
        TitleBlockSet set;
        if (!templates.load(*name, set))
            return failed(
                ctx, QStringLiteral("there is no readable template '%1' in %2 (saved templates: %3)")
                         .arg(*name, ctx.env.dataDir(),
                              templates.names().isEmpty() ? QStringLiteral("none")
                                                          : templates.names().join(QStringLiteral(", "))));
        return deliver(ctx, options, TitleBlockScript(set, programDir, style));
    }
    }
}

} // namespace kestrune::cli
