#include "script/BatchScript.h"

#include "platform/CodePoints.h"
#include "platform/MemoryAdvice.h"
#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"

#include <cstring>
#include <QStringEncoder>

namespace kestrune {

namespace {

const QString kStarLine = QStringLiteral("; ") + QString(63, u'*');

// Appends text to the script bytes in the file's encoding, straight into the buffer: no
// intermediate string per piece. Without a sink the buffer grows to the whole script, sized
// ahead and cut to the bytes written by finish(); with one it is handed over whenever it holds
// a chunk, so it stays that size however long the queue.
class ScriptBytes {
  public:
    explicit ScriptBytes(QByteArray& out, const ScriptSink* sink = nullptr, qsizetype chunk = 0)
        : m_out(out), m_encoder(QStringConverter::System), m_sink(sink), m_chunk(chunk) {
        if (m_sink)
            m_out.resize(m_chunk + 4096);
    }

    void append(QStringView text) {
        char* end = m_encoder.appendToBuffer(room(m_encoder.requiredSpace(text.size())), text);
        m_used = end - m_out.constData();
        handOver();
    }
    void append(QByteArrayView bytes) {
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
        handOver();
    }
    void appendLine(QStringView line) {
        append(line);
        append(QByteArrayView("\r\n", 2));
    }
    /// Text that goes into every drawing's part, encoded once.
    QByteArray encoded(QStringView text) {
        QByteArray bytes;
        ScriptBytes piece(bytes);
        piece.append(text);
        piece.finish();
        return bytes;
    }
    /// Bytes written so far, handed over or not.
    qsizetype size() const { return m_handed + m_used; }
    /// Room for `size` bytes in all, without touching them; a sink needs no more than its chunk.
    void reserve(qsizetype size) {
        if (!m_sink && size > m_out.size()) {
            m_out.resize(size);
            adviseLargePages(m_out.data(), m_out.size());
        }
    }
    /// Hands the rest to the sink, or cuts the buffer to the bytes written.
    void finish() {
        if (m_sink) {
            flush();
            m_out.clear();
        } else {
            m_out.resize(m_used);
        }
    }
    /// True once the sink refused bytes: nothing more is kept or handed over.
    bool refused() const { return m_refused; }

  private:
    char* room(qsizetype need) {
        if (m_used + need > m_out.size())
            m_out.resize(std::max(m_out.size() * 2, m_used + need + 4096));
        return m_out.data() + m_used;
    }
    void handOver() {
        if (m_sink && m_used >= m_chunk)
            flush();
    }
    void flush() {
        if (!m_refused && m_used > 0 && !(*m_sink)(QByteArrayView(m_out.constData(), m_used)))
            m_refused = true;
        m_handed += m_used;
        m_used = 0;
    }

    QByteArray& m_out;
    qsizetype m_used = 0;
    QStringEncoder m_encoder;
    const ScriptSink* m_sink = nullptr;
    qsizetype m_chunk = 0;
    qsizetype m_handed = 0;
    bool m_refused = false;
};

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

namespace {
// `text` inside an AutoLISP string: backslashes and double quotes escaped.
QString lispString(const QString& text) {
    QString out = text;
    out.replace(u'\\', QStringLiteral("\\\\"));
    out.replace(u'"', QStringLiteral("\\\""));
    return u'"' + out + u'"';
}
} // namespace

QString TrustFolderLine(const QString& folder) {
    const QString f = lispString(folder);
    const QString upper = lispString(folder.toUpper());
    return QStringLiteral(
               "(if (and (getvar \"TRUSTEDPATHS\") (not (vl-string-search %2 (strcase (getvar "
               "\"TRUSTEDPATHS\"))))) (setvar \"TRUSTEDPATHS\" (if (member (getvar \"TRUSTEDPATHS\") "
               "'(\"\" \".\")) %1 (strcat (getvar \"TRUSTEDPATHS\") \";\" %1))))")
        .arg(f, upper);
}

QString ProgressLine(const QString& file, const QString& entry) {
    return QStringLiteral("((lambda (/ f) (if (setq f (open %1 \"a\")) (progn (write-line %2 f) (close f)))))")
        .arg(lispString(file), lispString(entry));
}

QString DbmodOpenLines(const QString& path) {
    const QString p = lispString(path);
    return QStringLiteral("(setvar \"TEXTEVAL\" 1)\r\n"
                          "_OPEN\r\n"
                          "(if (/= 0 (getvar \"DBMOD\")) \"_Y\" %1)\r\n"
                          "(if (/= 0 (getvar \"DBMOD\")) %1 (princ))\r\n"
                          "(setvar \"TEXTEVAL\" 0)\r\n")
        .arg(p);
}

QStringList FillOutputFormats(bool r14) {
    if (r14)
        return {kDontChangeFormat, QStringLiteral("R12"), QStringLiteral("R13"), QStringLiteral("R14")};
    // AutoCAD 2004 and later no longer write R13, so "2000 (or higher)" does not offer it.
    return {kDontChangeFormat,      QStringLiteral("R14"),  QStringLiteral("2000"), QStringLiteral("2004"),
            QStringLiteral("2007"), QStringLiteral("2010"), QStringLiteral("2013"), QStringLiteral("2018")};
}

std::optional<QString> SaveAsTarget(const CompileInputs& in, const QString& path) {
    const auto base = BaseNameOf(path, in.Style);
    if (!base)
        return std::nullopt;
    const QString name = in.NamePrefix + *base + in.NameSuffix + rightCodePoints(path, 4).toString();
    // No separator is added: the folder picker always leaves one, and a typed folder
    // without it is written as typed.
    const QString folder = in.SaveAsOriginalLocation ? DirectoryOf(path, in.Style) : in.DWGOutFolder;
    return folder + name;
}

namespace {
// The save line with the target as the CAD program sees it; the question whether the file is
// there goes to the local path. `unmapped` receives the reason when the map has no place for
// the target.
std::optional<QString> saveAsLineFor(const CompileInputs& in, const QString& path, QString* unmapped) {
    const auto target = SaveAsTarget(in, path);
    if (!target)
        return std::nullopt;
    const std::optional<QString> written = in.PathMap.toCad(*target);
    if (!written) {
        if (unmapped)
            *unmapped = in.PathMap.unmappedReason(*target);
        return std::nullopt;
    }
    const QString format =
        in.SaveAsType.compare(kDontChangeFormat, Qt::CaseInsensitive) == 0 ? QString() : in.SaveAsType;
    QString line = QStringLiteral("_SAVEAS ") + format + QStringLiteral(" \"") + *written + u'"';
    if (in.OverWriteFiles && in.FileExists && in.FileExists(*target))
        line += QStringLiteral(" Y");
    return line;
}
} // namespace

std::optional<QString> saveAsLine(const CompileInputs& in, const QString& path, QString* unmapped) {
    return saveAsLineFor(in, path, unmapped);
}

namespace {

BatchScriptText buildInto(const CompileInputs& in, const ScriptSink* sink, qsizetype chunk) {
    BatchScriptText result;
    QByteArray buffer;
    ScriptBytes out(sink ? buffer : result.bytes, sink, chunk);
    // Enough for the header and the blocks; the first drawing then shows what the others cost.
    out.reserve(1024 + 3 * (in.PreBatch.size() + in.PostBatch.size()));

    // One reading of the clock for the header and every tag.
    TagContext tags = in.Tags;
    tags.Now =
        in.Created.isValid() ? in.Created : (tags.Clock ? tags.Clock->now() : QDateTime::currentDateTime());
    tags.TimeTexts = {};
    const QDateTime& created = *tags.Now;

    // With a CAD path map the tags see the drawing as the CAD program does: a Windows path
    // and the mapped program folder. A program folder outside the map only stops a script
    // that asks for it, by $KES_PATH$ or by the line that trusts its LISP folder.
    const bool mapped = !in.PathMap.isEmpty();
    TagContext cadTags = tags;
    std::optional<QString> programFolderFault;
    std::optional<QString> lispFolder;
    if (mapped) {
        cadTags.Style = PathStyle::Windows;
        if (const auto folder = in.PathMap.toCad(tags.ProgramFolder)) {
            cadTags.ProgramFolder = *folder;
            lispFolder = *folder + QStringLiteral("\\LISP");
        } else if (in.UserScript.contains(QStringLiteral("$KES_PATH$"), Qt::CaseInsensitive)) {
            programFolderFault = QStringLiteral("$KES_PATH$ cannot be written: ") +
                                 in.PathMap.unmappedReason(tags.ProgramFolder);
        } else if (in.TrustLispFolder) {
            programFolderFault = QStringLiteral("The LISP folder cannot be trusted: ") +
                                 in.PathMap.unmappedReason(tags.ProgramFolder);
        }
    } else if (tags.Style == PathStyle::Windows) {
        lispFolder = QString(tags.ProgramFolder).replace(u'/', u'\\') + QStringLiteral("\\LISP");
    } else {
        lispFolder = tags.ProgramFolder + QStringLiteral("/LISP");
    }

    out.appendLine(kStarLine);
    out.appendLine(QStringLiteral(";  KESTRUNE ") + in.VersionText + QStringLiteral(" - SCRIPT CREATED ") +
                   datetext::shortDate(created.date(), in.Locale) + QStringLiteral(" : ") +
                   datetext::longTime(created.time(), in.Locale));
    out.appendLine(kStarLine);
    if (in.TrustLispFolder && lispFolder)
        out.appendLine(TrustFolderLine(*lispFolder));

    if (!in.PreBatch.isEmpty()) {
        if (in.DebugComments)
            out.appendLine(u"; << START OF PRE-BATCH COMMANDS >>");
        out.appendLine(in.PreBatch);
        if (in.DebugComments)
            out.appendLine(u"; << END OF PRE-BATCH COMMANDS >>");
    }

    QString prefix;
    if (!in.PreUserScript.isEmpty()) {
        if (in.DebugComments)
            prefix += u"; << START OF PRE-USERSCRIPT COMMANDS >>\r\n";
        prefix += in.PreUserScript + QStringLiteral("\r\n");
        if (in.DebugComments)
            prefix += u"; << END OF PRE-USERSCRIPT COMMANDS - START OF USER SCRIPT >>\r\n";
    }
    QString postfix;
    if (!in.PostUserScript.isEmpty()) {
        if (in.DebugComments)
            postfix += u"; << END OF USER SCRIPT - START OF POST-USERSCRIPT COMMANDS >>\r\n";
        postfix += in.PostUserScript + QStringLiteral("\r\n");
        if (in.DebugComments)
            postfix += u"; << END OF POST-USERSCRIPT COMMANDS >>\r\n";
    }
    const QByteArray prefixBytes = out.encoded(prefix);
    const QByteArray postfixBytes = out.encoded(postfix);
    const QByteArray quoteEnd = out.encoded(u"\"\r\n");
    const QByteArray open = out.encoded(u"_OPEN \"");
    const QByteArray openAnswering = out.encoded(u"_OPEN Y \"");
    const QByteArray qsaveLine = out.encoded(u"_QSAVE\r\n");
    const QByteArray delayLine =
        out.encoded(QString(QStringLiteral("_DELAY ") + in.TrialRunDelay + QStringLiteral("\r\n")));
    // A user script without tags is the same text for every drawing.
    const bool plainBody = !in.UserScript.contains(u'$');
    const QByteArray plainBodyBytes =
        plainBody ? out.encoded(QString(in.UserScript + QStringLiteral("\r\n"))) : QByteArray();

    // Trial runs and R14 SAVEAS keep the drawing open while the next one is opened, so
    // every open after the first must answer AutoCAD's "discard changes?" with Y.
    const bool answersDiscard =
        in.Mode == SaveMode::Trial || (in.Mode == SaveMode::SaveAs && in.R14Compatible);
    bool firstWritten = false;
    // Opt-in: the discard question answered by what DBMOD says instead of by the mode.
    const bool dbmodOpens = in.DiscardByDbmod && (in.Mode == SaveMode::NoSave || in.Mode == SaveMode::Trial);

    // The SAVEAS name parts the user typed go into every save line, so a character a script
    // line cannot carry stops the compile as a bad drawing name does.
    std::optional<QString> saveAsFault;
    if (in.Mode == SaveMode::SaveAs) {
        const std::pair<QString, QString> typed[] = {
            {QStringLiteral("name prefix"), in.NamePrefix},
            {QStringLiteral("name suffix"), in.NameSuffix},
            {QStringLiteral("output folder"), in.SaveAsOriginalLocation ? QString() : in.DWGOutFolder}};
        for (const auto& [what, text] : typed)
            if (const NameFault fault = scriptNameFault(text); fault != NameFault::None && !saveAsFault)
                saveAsFault =
                    QStringLiteral("The SAVEAS %1 \"%2\" holds %3, which a batch script line cannot carry.")
                        .arg(what, printableName(text), nameFaultText(fault));
    }

    // The progress file must be reachable by the CAD program before any drawing is written.
    std::optional<QString> progressFile;
    std::optional<QString> progressFault;
    if (in.Progress.isOn()) {
        progressFile = mapped ? in.PathMap.toCad(in.Progress.File) : std::optional(in.Progress.File);
        if (!progressFile)
            progressFault = QStringLiteral("The progress file cannot be written: ") +
                            in.PathMap.unmappedReason(in.Progress.File);
        else if (const NameFault fault = scriptNameFault(*progressFile);
                 fault != NameFault::None && fault != NameFault::DoubleQuote) // escaped in the Lisp string
            progressFault = QStringLiteral("The progress file \"%1\" holds %2, which a batch script line cannot carry.")
                                .arg(printableName(*progressFile), nameFaultText(fault));
    }
    const bool saves = in.Mode == SaveMode::QSave || in.Mode == SaveMode::SaveAs;
    auto progress = [&](int number, const char* stage, const QString& drawing) {
        out.appendLine(ProgressLine(*progressFile, QStringLiteral("%1,%2,%3,%4")
                                                       .arg(in.Progress.Run, QString::number(number),
                                                            QLatin1String(stage), drawing)));
    };

    const qsizetype startOfDrawings = out.size();
    for (qsizetype i = 0; i < in.Drawings.size(); ++i) {
        const QString& path = in.Drawings.at(i);
        const int number = int(in.FirstNumber + i);
        auto failAt = [&](const QString& reason) {
            result.failure = DrawingFailure{number, path, reason};
            if (!sink)
                out.finish();
            return result;
        };
        if (out.refused())
            break;

        if (const NameFault fault = scriptNameFault(path); fault != NameFault::None)
            return failAt(
                QStringLiteral("The drawing's name holds %1, which a batch script line cannot carry.")
                    .arg(nameFaultText(fault)));
        if (saveAsFault)
            return failAt(*saveAsFault);
        if (!in.PathMapError.isEmpty())
            return failAt(in.PathMapError);
        if (programFolderFault)
            return failAt(*programFolderFault);
        if (progressFault)
            return failAt(*progressFault);
        std::optional<QString> cadPath;
        if (mapped) {
            cadPath = in.PathMap.toCad(path);
            if (!cadPath)
                return failAt(in.PathMap.unmappedReason(path));
        }
        std::optional<TagExpansion> body;
        if (!plainBody) {
            body = mapped ? ExpandTags(in.UserScript, *cadPath, counterValueFor(tags, number), cadTags)
                          : ExpandTags(in.UserScript, path, counterValueFor(tags, number), tags);
            if (!body->ok())
                return failAt(body->failure->describe());
        }
        std::optional<QString> saveLine;
        if (in.Mode == SaveMode::SaveAs) {
            QString unmapped;
            saveLine = saveAsLineFor(in, path, &unmapped);
            if (!saveLine)
                return failAt(!unmapped.isEmpty()
                                  ? unmapped
                                  : TagFailure{TagFailureKind::FileNameTooShort, FileNameOf(path, in.Style)}
                                        .describe());
        }

        if (dbmodOpens) {
            out.append(DbmodOpenLines(mapped ? *cadPath : path));
        } else {
            out.append(answersDiscard && firstWritten ? openAnswering : open);
            out.append(mapped ? *cadPath : path);
            out.append(quoteEnd);
        }
        if (progressFile)
            progress(number, "opened", mapped ? *cadPath : path);
        out.append(prefixBytes);
        if (body)
            out.appendLine(body->text);
        else
            out.append(plainBodyBytes);
        switch (in.Mode) {
        case SaveMode::QSave:
            out.append(qsaveLine);
            break;
        case SaveMode::NoSave:
            break;
        case SaveMode::Trial:
            out.append(delayLine);
            break;
        case SaveMode::SaveAs:
            out.appendLine(*saveLine);
            break;
        }
        if (progressFile)
            progress(number, saves ? "saved" : "done", mapped ? *cadPath : path);
        out.append(postfixBytes);
        if (answersDiscard)
            firstWritten = true;
        if (i == 0) {
            // The first drawing shows what a drawing costs; one reservation for all of them
            // spares a long queue the copies of a growing buffer.
            const qsizetype first = out.size() - startOfDrawings;
            out.reserve(out.size() + first * (in.Drawings.size() - 1) * 9 / 8 + 3 * in.PostBatch.size() + 64);
        }
    }

    if (!in.PostBatch.isEmpty())
        out.appendLine(in.PostBatch);
    out.finish();
    result.sinkRefused = out.refused();
    if (!result.sinkRefused)
        result.drawingsWritten = int(in.Drawings.size());
    return result;
}

} // namespace

BatchScriptText BuildBatchScript(const CompileInputs& in) {
    return buildInto(in, nullptr, 0);
}

BatchScriptText StreamBatchScript(const CompileInputs& in, const ScriptSink& sink, qsizetype chunk) {
    return buildInto(in, &sink, std::max<qsizetype>(chunk, 1));
}

} // namespace kestrune
