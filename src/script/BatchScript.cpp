#include "script/BatchScript.h"

#include "platform/PathHelpers.h"

namespace kestrune {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kStarLine = QStringLiteral("; ") + QString(63, u'*');

void appendLine(QString& out, QStringView line) {
    out += line;
    out += kCrLf;
}

} // namespace

SaveMode saveModeFrom(bool saveAs, bool trialRun, bool noSave) {
    if (saveAs)
        return SaveMode::SaveAs;
    if (trialRun)
        return SaveMode::Trial;
    if (noSave)
        return SaveMode::NoSave;
    return SaveMode::QSave;
}

QStringList FillOutputFormats(bool r14) {
    if (r14)
        return {kDontChangeFormat, QStringLiteral("R12"), QStringLiteral("R13"), QStringLiteral("R14")};
    return {kDontChangeFormat, QStringLiteral("R13"), QStringLiteral("R14"), QStringLiteral("2000")};
}

std::optional<QString> SaveAsTarget(const CompileInputs& in, const QString& path) {
    const auto base = BaseNameOf(path, in.Style);
    if (!base)
        return std::nullopt;
    const QString name = in.NamePrefix + *base + in.NameSuffix + path.right(4);
    // No separator is added: the folder picker always leaves one, and a typed folder
    // without it is written as typed.
    const QString folder = in.SaveAsOriginalLocation ? DirectoryOf(path, in.Style) : in.DWGOutFolder;
    return folder + name;
}

std::optional<QString> saveAsLine(const CompileInputs& in, const QString& path) {
    const auto target = SaveAsTarget(in, path);
    if (!target)
        return std::nullopt;
    const QString format =
        in.SaveAsType.compare(kDontChangeFormat, Qt::CaseInsensitive) == 0 ? QString() : in.SaveAsType;
    QString line = QStringLiteral("_SAVEAS ") + format + QStringLiteral(" \"") + *target + u'"';
    if (in.OverWriteFiles && in.FileExists && in.FileExists(*target))
        line += QStringLiteral(" Y");
    return line;
}

BatchScriptText BuildBatchScript(const CompileInputs& in) {
    BatchScriptText result;
    QString& out = result.text;
    // A rough size keeps the appends from re-growing the buffer many times on long queues.
    const qsizetype perDrawing =
        in.UserScript.size() + in.PreUserScript.size() + in.PostUserScript.size() + 160;
    out.reserve(256 + in.PreBatch.size() + in.PostBatch.size() + perDrawing * in.Drawings.size());

    appendLine(out, kStarLine);
    appendLine(out, QStringLiteral(";  KESTRUNE ") + in.VersionText + QStringLiteral(" - SCRIPT CREATED ") +
                        datetext::shortDate(in.Created.date(), in.Locale) + QStringLiteral(" : ") +
                        datetext::longTime(in.Created.time(), in.Locale));
    appendLine(out, kStarLine);

    if (!in.PreBatch.isEmpty()) {
        if (in.DebugComments)
            appendLine(out, u"; << START OF PRE-BATCH COMMANDS >>");
        appendLine(out, in.PreBatch);
        if (in.DebugComments)
            appendLine(out, u"; << END OF PRE-BATCH COMMANDS >>");
    }

    QString prefix;
    if (!in.PreUserScript.isEmpty()) {
        if (in.DebugComments)
            appendLine(prefix, u"; << START OF PRE-USERSCRIPT COMMANDS >>");
        appendLine(prefix, in.PreUserScript);
        if (in.DebugComments)
            appendLine(prefix, u"; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>");
    }
    QString postfix;
    if (!in.PostUserScript.isEmpty()) {
        if (in.DebugComments)
            appendLine(postfix, u"; << END OF USER SCRIPT - START OF POST-USERSCRIPT COMMANDS >>");
        appendLine(postfix, in.PostUserScript);
        if (in.DebugComments)
            appendLine(postfix, u"; << END OF POST-USERSCRIPT COMMANDS >>");
    }
    const QString delayLine = QStringLiteral("_DELAY ") + in.TrialRunDelay;

    // Trial runs and R14 SAVEAS keep the drawing open while the next one is opened, so
    // every open after the first must answer AutoCAD's "discard changes?" with Y.
    const bool answersDiscard =
        in.Mode == SaveMode::Trial || (in.Mode == SaveMode::SaveAs && in.R14Compatible);
    bool firstWritten = false;

    const qsizetype startOfDrawings = out.size();
    for (qsizetype i = 0; i < in.Drawings.size(); ++i) {
        const QString& path = in.Drawings.at(i);
        const int number = int(i + 1);
        auto failAt = [&](const QString& reason) {
            result.failure = DrawingFailure{number, path, reason};
            return result;
        };

        const TagExpansion body = ExpandTags(in.UserScript, path, counterValueFor(in.Tags, number), in.Tags);
        if (!body.ok())
            return failAt(body.failure->describe());
        std::optional<QString> saveLine;
        if (in.Mode == SaveMode::SaveAs) {
            saveLine = saveAsLine(in, path);
            if (!saveLine)
                return failAt(
                    TagFailure{TagFailureKind::FileNameTooShort, FileNameOf(path, in.Style)}.describe());
        }

        out += answersDiscard && firstWritten ? QStringLiteral("_OPEN Y \"") : QStringLiteral("_OPEN \"");
        out += path;
        out += u'"';
        out += kCrLf;
        out += prefix;
        appendLine(out, body.text);
        switch (in.Mode) {
        case SaveMode::QSave:
            appendLine(out, u"_QSAVE");
            break;
        case SaveMode::NoSave:
            break;
        case SaveMode::Trial:
            appendLine(out, delayLine);
            break;
        case SaveMode::SaveAs:
            appendLine(out, *saveLine);
            break;
        }
        out += postfix;
        if (answersDiscard)
            firstWritten = true;
        if (i == 0) {
            // The first drawing shows what a drawing costs; one reservation for all of them
            // spares a long queue the copies of a growing buffer.
            const qsizetype first = out.size() - startOfDrawings;
            out.reserve(out.size() + first * (in.Drawings.size() - 1) * 9 / 8 + in.PostBatch.size() + 2);
        }
    }

    if (!in.PostBatch.isEmpty())
        appendLine(out, in.PostBatch);
    result.drawingsWritten = int(in.Drawings.size());
    return result;
}

} // namespace kestrune
