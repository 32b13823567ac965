/*
 * Writes the batch scripts the CAD program runs over the drawing queue and turns every failure
 * into a CompileOutcome with a status, an optional message box and a flag asking for the options
 * window. writeBatchScript checks the target, streams the encoded script into an AtomicFile and
 * commits it only once complete. When the folder refuses new files but the old script may be
 * overwritten, it builds the whole text and writes it in place. writeSessionScripts splits the
 * queue over numbered scripts and commits none before all are built. The other functions read
 * settings into CompileInputs, report an outcome and update the totals caption and counter.
 */
#include "script/BatchCompile.h"

#include "platform/AtomicFile.h"
#include "platform/NameCheck.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "settings/Version.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kestrune {

using namespace compiletexts;

namespace {

MessageBoxRequest alert(const QString& title, const QString& text) {
    return {title, text, MsgIcon::None, MsgButtons::Ok, {}};
}

// Written and Withheld get no box; Withheld comes from BeforeReplace declining. FolderMissing and
// BadPath also set openOptionsWindow. detail is used only for DrawingFailed and WriteFailed, which
// show it as the box text.
CompileOutcome failed(const QString& path, CompileStatus status, const QString& detail = {}) {
    CompileOutcome o;
    o.status = status;
    o.path = path;
    switch (status) {
    case CompileStatus::Written:
    case CompileStatus::Withheld:
        break;
    case CompileStatus::ReadOnly:
        o.box = alert(kAlertTitle, kReadOnly);
        break;
    case CompileStatus::FolderMissing:
        o.openOptionsWindow = true;
        o.box = alert(kSetupAlertTitle, kFolderMissing);
        break;
    case CompileStatus::BadPath:
        o.openOptionsWindow = true;
        o.box = alert(kAlertTitle, kBadPath);
        break;
    case CompileStatus::DrawingFailed:
    case CompileStatus::WriteFailed:
        o.box = alert(kAlertTitle, detail);
        break;
    }
    return o;
}

// A file the user marked read-only stays read-only even for an administrator, as the
// read-only attribute does on Windows.
bool writeProtected(const QFileInfo& file) {
    // The result is true when this process cannot write the file, or when the file has no write
    // bit at all. A file with every write bit cleared therefore counts as read-only even when
    // isWritable says yes.
    const auto anyWrite = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !file.isWritable() || !(file.permissions() & anyWrite);
}

// Last resort for a folder that takes no new files while the script in it may be written:
// the whole text is ready, so only the disk itself can still fail half way. If it does, the
// script is emptied again down to one comment line naming the failure: the CAD program must
// never find the first half of a batch there.
FileResult writeInPlace(const QString& path, const QByteArray& bytes) {
    // O_NONBLOCK keeps the open from waiting on something like a FIFO, which the fstat check then
    // turns away; O_NOCTTY keeps a terminal from becoming the controlling one.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return {FileError::AccessDenied, QString::fromLocal8Bit(std::strerror(errno))};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {FileError::NotRegular, QStringLiteral("%1 is not a regular file.").arg(path)};
    }
    int err = 0;
    // Truncating first means a shorter new script leaves no tail of the old one.
    if (::ftruncate(fd, 0) != 0) {
        err = errno;
    } else {
        const char* p = bytes.constData();
        qsizetype left = bytes.size();
        // Partial writes go on from where the last one stopped and EINTR retries; a zero return
        // counts as ENOSPC. For example, 10,000 bytes written 4,096 at a time take three passes.
        while (left > 0) {
            const ssize_t n = ::write(fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                err = n < 0 ? errno : ENOSPC;
                break;
            }
            p += n;
            left -= n;
        }
    }
    // open records whether fd still needs closing: after the close below is tried, even a failed
    // one, fd is not closed again at the end.
    bool open = true;
    if (err == 0) {
        open = false;
        if (::close(fd) == 0)
            return {};
        err = errno; // a late write failure, reported by the close
    }
    const QString reason = QString::fromLocal8Bit(std::strerror(err));
    const QByteArray note = encodeText(QStringLiteral("; Kestrune could not finish writing this batch "
                                                      "script (%1). Compile it again before running it.\r\n")
                                           .arg(reason));
    // A fresh descriptor writes the note because fd may already be closed. Truncating it again and
    // writing at offset 0 leaves only the comment line. The note's own result is ignored, and the
    // error reported is the first one.
    const int again =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (again >= 0) {
        if (::ftruncate(again, 0) == 0)
            (void)!::pwrite(again, note.constData(), size_t(note.size()), 0);
        ::close(again);
    }
    if (open)
        ::close(fd);
    // Every failure here comes back as FileError::Other, which the caller reports as WriteFailed.
    return {FileError::Other, reason};
}

QString notEncodedText(const UnencodableChar& fault, ScriptEncoding encoding) {
    return QStringLiteral(
               "The batch script was not written: it is to be written as %1 (Startup Encoding).\r\n%2\r\n%3")
        .arg(scriptEncodingName(encoding), unencodableText(fault, encoding), kPreviousKept);
}

struct EncodedStream {
    BatchScriptText script;
    std::optional<UnencodableChar> unencodable; ///< the build stopped at a character the encoding lacks
};

// The script built into `file` in the chosen encoding, piece by piece; `written` is the first
// write that failed, if any.
EncodedStream streamEncoded(const CompileInputs& inputs, AtomicFile& file, FileResult& written) {
    // Each piece StreamBatchScript yields is encoded and written at once. put returns false on a
    // character the encoding lacks, which sets out.unencodable while written stays ok, or on a
    // failed write, which leaves the error in written; the callback hands that false back to
    // StreamBatchScript.
    EncodedStream out;
    ScriptEncoder encoder(inputs.Encoding);
    auto put = [&](const EncodedText& encoded) {
        if (!encoded.ok()) {
            out.unencodable = encoded.fault;
            return false;
        }
        written = file.write(encoded.bytes);
        return written.ok();
    };
    out.script = StreamBatchScript(inputs, [&](QByteArrayView piece) { return put(encoder.piece(piece)); });
    // finish() yields whatever the encoder still holds. It is written only after every earlier
    // step succeeded, and its failure lands in written or unencodable the same way.
    if (!out.script.failure && written.ok() && !out.unencodable)
        put(encoder.finish());
    return out;
}

} // namespace

// Only checks; nothing is written, and Written means the path may be written. A directory at the
// path is BadPath before any folder check. An existing file is judged by its own protection, and a
// new one needs a file name and a writable folder. For example, "/nofolder/a.scr" with no
// /nofolder gives FolderMissing.
CompileStatus checkScriptTarget(const QString& path) {
    if (path.isEmpty())
        return CompileStatus::BadPath;
    const QFileInfo target(path);
    const QFileInfo folder(target.absolutePath());
    if (target.isDir())
        return CompileStatus::BadPath;
    if (!folder.exists() || !folder.isDir())
        return CompileStatus::FolderMissing;
    if (target.exists()) {
        if (!target.isFile())
            return CompileStatus::BadPath;
        if (writeProtected(target))
            return CompileStatus::ReadOnly;
    } else if (target.fileName().isEmpty() || !folder.isWritable()) {
        return CompileStatus::BadPath;
    }
    return CompileStatus::Written;
}

CompileOutcome writeBatchScript(const QString& path, const CompileInputs& inputs,
                                const AtomicWriteHooks* hooks) {
    if (const CompileStatus status = checkScriptTarget(path); status != CompileStatus::Written)
        return failed(path, status);

    auto drawingFailed = [&](const DrawingFailure& f) {
        return failed(
            path, CompileStatus::DrawingFailed,
            QStringLiteral("The batch script was not written.\r\nDrawing %1 of the queue, %2:\r\n%3\r\n%4")
                .arg(QString::number(f.number), printableName(f.path), f.reason, kPreviousKept));
    };

    // The script goes to a temporary file as it is built, so a long queue never holds the
    // whole text; the file replaces the old script only once it is complete.
    AtomicFile file;
    // A failed open skips streaming. AccessDenied may still be written in place below; every other
    // error goes to the switch after.
    FileResult written = file.open(path);
    int drawingsWritten = 0;
    if (written.ok()) {
        const auto [script, unencodable] = streamEncoded(inputs, file, written);
        // A drawing failure is checked before an unencodable character. Each early return discards
        // the temporary file, so the old script stays as it was.
        if (script.failure) {
            file.discard();
            return drawingFailed(*script.failure);
        }
        if (unencodable) {
            file.discard();
            return failed(path, CompileStatus::DrawingFailed, notEncodedText(*unencodable, inputs.Encoding));
        }
        // BeforeReplace is asked only once the whole script sits in the temporary file, so a "no"
        // leaves the old script untouched. After a failed write it is not asked, and the switch
        // below reports the error.
        if (written.ok() && inputs.BeforeReplace && !inputs.BeforeReplace()) {
            file.discard();
            return failed(path, CompileStatus::Withheld);
        }
        // commit replaces the old script; its error, like a streaming write error, reaches the
        // switch below.
        if (written.ok())
            written = file.commit(hooks);
        drawingsWritten = script.drawingsWritten;
    } else if (written.error == FileError::AccessDenied) {
        const QFileInfo target(path);
        // The fallback needs an existing regular file that is not write-protected in a folder that
        // is not writable: no temporary file can be made beside it, but the file itself can be
        // overwritten.
        if (target.exists() && target.isFile() && !writeProtected(target) &&
            !QFileInfo(target.absolutePath()).isWritable()) {
            // No temporary file in this folder: the whole text first, then written in place.
            const BatchScriptText script = BuildBatchScript(inputs);
            if (script.failure)
                return drawingFailed(*script.failure);
            const EncodedText encoded = scriptFileBytes(script.bytes, inputs.Encoding);
            if (!encoded.ok())
                return failed(path, CompileStatus::DrawingFailed,
                              notEncodedText(*encoded.fault, inputs.Encoding));
            if (inputs.BeforeReplace && !inputs.BeforeReplace())
                return failed(path, CompileStatus::Withheld);
            written = writeInPlace(path, encoded.bytes);
            if (!written.ok())
                return failed(
                    path, CompileStatus::WriteFailed,
                    QStringLiteral("Kestrune could not finish writing the batch script\r\n%1\r\n%2\r\n"
                                   "The batch script now holds only a comment line saying so.")
                        .arg(path, written.detail));
            drawingsWritten = script.drawingsWritten;
        }
    }
    // AccessDenied also ends here when the fallback's conditions did not hold. It reports ReadOnly
    // when something exists at the path and BadPath when a new file was refused.
    if (!written.ok()) {
        switch (written.error) {
        case FileError::PathNotFound:
            return failed(path, CompileStatus::FolderMissing);
        case FileError::NotFound:
        case FileError::IsDirectory:
            return failed(path, CompileStatus::BadPath);
        case FileError::AccessDenied:
            return failed(path, QFileInfo::exists(path) ? CompileStatus::ReadOnly : CompileStatus::BadPath);
        case FileError::None:
        case FileError::NotRegular:
        case FileError::TooLarge:
        case FileError::Other:
            return failed(path, CompileStatus::WriteFailed,
                          QStringLiteral("Kestrune could not write the batch script\r\n%1\r\n%2\r\n%3")
                              .arg(path, written.detail, kPreviousKept));
        }
    }

    // The success outcome carries no box, only the path and the number of drawings written.
    CompileOutcome ok;
    ok.path = path;
    ok.drawingsWritten = drawingsWritten;
    return ok;
}

// Inserts "-n" before the extension of the last path segment, and only '/' counts as a separator.
// With session 2, "C:/x/batch.scr" gives "C:/x/batch-2.scr" and "C:/x.d/batch" gives
// "C:/x.d/batch-2". "C:/x/.scr" also gives "C:/x/.scr-2", because a dot right after the slash is
// not taken as an extension.
QString sessionScriptPath(const QString& path, int session) {
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype dot = path.lastIndexOf(u'.');
    const QString mark = u'-' + QString::number(session);
    if (dot <= slash + 1)
        return path + mark;
    return path.left(dot) + mark + path.mid(dot);
}

// There is at least one run and no more runs than drawings, and the remainder goes one each to the
// first runs. For example, 10 drawings over 4 sessions give 3,3,2,2; 2 drawings over 5 give 1,1; 0
// drawings give one run of 0.
QList<int> dealIntoSessions(int drawings, int sessions) {
    const int runs = std::max(1, std::min(sessions, drawings));
    QList<int> lengths;
    for (int k = 0; k < runs; ++k)
        lengths << drawings / runs + (k < drawings % runs ? 1 : 0);
    return lengths;
}

SessionsOutcome writeSessionScripts(const QString& path, const CompileInputs& inputs, int sessions) {
    SessionsOutcome result;
    const QList<int> lengths = dealIntoSessions(int(inputs.Drawings.size()), sessions);
    QStringList paths;
    for (int k = 1; k <= lengths.size(); ++k)
        paths << sessionScriptPath(path, k);
    // Every target is checked before any temporary file is opened, so a bad later path stops the
    // batch with nothing started.
    for (const QString& p : paths)
        if (const CompileStatus status = checkScriptTarget(p); status != CompileStatus::Written) {
            result.outcome = failed(p, status);
            return result;
        }

    // Every script goes to its temporary file first and none replaces its old one before all
    // are complete: a bad drawing late in the queue must not leave the early sessions with
    // new scripts and the late ones with old ones.
    std::vector<std::unique_ptr<AtomicFile>> files;
    int first = 0;
    for (qsizetype k = 0; k < paths.size(); ++k) {
        // The lambda returns result, so each failing step can end the function with a single
        // return writeFailed(...).
        auto writeFailed = [&](const FileResult& r) {
            result.outcome =
                failed(paths.at(k), CompileStatus::WriteFailed,
                       QStringLiteral("Kestrune could not write the batch script\r\n%1\r\n%2\r\n%3")
                           .arg(paths.at(k), r.detail, kPreviousKept));
            return result;
        };
        // Each AtomicFile is held by pointer so it keeps its address as the vector grows, and all
        // of them stay alive until the commit loop.
        files.push_back(std::make_unique<AtomicFile>());
        AtomicFile& file = *files.back();
        FileResult written = file.open(paths.at(k));
        if (!written.ok())
            return writeFailed(written);
        CompileInputs part = inputs;
        // FirstNumber is shifted by the drawings already dealt, so numbering runs on across the
        // whole queue: with lengths 3,3,2,2 the third session starts at FirstNumber + 6.
        part.Drawings = inputs.Drawings.mid(first, lengths.at(k));
        part.FirstNumber = inputs.FirstNumber + first;
        if (inputs.Progress.isOn())
            part.Progress.File = sessionScriptPath(inputs.Progress.File, int(k) + 1);
        const auto [script, unencodable] = streamEncoded(part, file, written);
        // A drawing failure takes precedence over an unencodable character. Both outcomes carry
        // the base path rather than the session's own.
        if (unencodable && !script.failure) {
            result.outcome =
                failed(path, CompileStatus::DrawingFailed, notEncodedText(*unencodable, inputs.Encoding));
            return result;
        }
        if (script.failure) {
            const DrawingFailure& f = *script.failure;
            result.outcome =
                failed(path, CompileStatus::DrawingFailed,
                       QStringLiteral(
                           "The batch scripts were not written.\r\nDrawing %1 of the queue, %2:\r\n%3\r\n%4")
                           .arg(QString::number(f.number), printableName(f.path), f.reason, kPreviousKept));
            return result;
        }
        if (!written.ok())
            return writeFailed(written);
        first += lengths.at(k);
    }

    // BeforeReplace is asked once for all sessions, after every temporary file is complete, and a
    // "no" discards them all.
    if (inputs.BeforeReplace && !inputs.BeforeReplace()) {
        for (const auto& file : files)
            file->discard();
        result.outcome = failed(path, CompileStatus::Withheld);
        return result;
    }
    // Commits go in session order, so a failure at k leaves the earlier scripts replaced and k and
    // the later ones untouched. Only at k == 0 is nothing replaced, which is why the message
    // differs there.
    for (qsizetype k = 0; k < paths.size(); ++k) {
        const FileResult written = files.at(size_t(k))->commit();
        if (!written.ok()) {
            result.outcome =
                failed(paths.at(k), CompileStatus::WriteFailed,
                       QStringLiteral("Kestrune could not write the batch script\r\n%1\r\n%2\r\n%3")
                           .arg(paths.at(k), written.detail,
                                k == 0 ? kPreviousKept
                                       : QStringLiteral("The scripts of the sessions before it were "
                                                        "written; this one and those after it were "
                                                        "left as they were.")));
            return result;
        }
    }
    // The outcome names the first session's script and counts the whole queue.
    result.outcome.path = paths.first();
    result.outcome.drawingsWritten = int(inputs.Drawings.size());
    result.paths = paths;
    return result;
}

int sessionsOf(const Settings& settings) {
    // The stored number is held to 1..16; for example 0 gives 1 and 40 gives 16.
    return std::clamp(int(settings.number(Key::Sessions)), 1, 16);
}

void reportCompileOutcome(const CompileOutcome& outcome, IMessageBoxes& boxes,
                          const std::function<void()>& openOptionsWindow) {
    // Nothing is shown for a written outcome or for one with no box, such as Withheld. The options
    // window opens before the box appears.
    if (outcome.written() || !outcome.box)
        return;
    if (outcome.openOptionsWindow && openOptionsWindow)
        openOptionsWindow();
    boxes.show(*outcome.box);
}

QString scrOutputPath(const Settings& settings) {
    return settings.flag(Key::OutputToDefaultPath) ? settings.text(Key::OutputNorm)
                                                   : settings.text(Key::OutputAlt);
}

SaveMode saveModeOf(const Settings& settings) {
    return saveModeFrom(settings.flag(Key::SAVEAS), settings.flag(Key::TrialRun),
                        settings.flag(Key::NoQSAVE));
}

CompileInputs compileInputsFromSettings(const Settings& settings, const QStringList& drawings,
                                        const QString& userScript, const TagContext& tags,
                                        const QDateTime& created) {
    CompileInputs in;
    in.Drawings = drawings;
    in.UserScript = userScript;
    in.PreBatch = settings.text(Key::Initialize);
    in.PreUserScript = settings.text(Key::PreUserScript);
    in.PostUserScript = settings.text(Key::PostUserScript);
    in.PostBatch = settings.text(Key::Uninitialize);
    in.Mode = saveModeOf(settings);
    in.TrialRunDelay = settings.text(Key::TrialRunDelay);
    in.DebugComments = settings.flag(Key::DebugComments);
    in.R14Compatible = settings.flag(Key::R14);
    in.SaveAsType = settings.text(Key::SaveAsType);
    in.NamePrefix = settings.text(Key::NamePrefix);
    in.NameSuffix = settings.text(Key::NameSuffix);
    // This is true only when the stored number is exactly -1; any other value, 1 included, gives
    // false.
    in.SaveAsOriginalLocation = settings.number(Key::SaveAsOriginalLocation) == -1;
    in.DWGOutFolder = settings.text(Key::DWGOutFolder);
    in.OverWriteFiles = settings.flag(Key::OverWriteFiles);
    in.TrustLispFolder = settings.flag(Key::TrustLispFolder);
    in.DiscardByDbmod = settings.flag(Key::DiscardByDBMOD);
    // An unknown or empty encoding name falls back to UTF-8.
    in.Encoding = scriptEncodingNamed(settings.text(Key::Encoding)).value_or(ScriptEncoding::Utf8);
    in.Tags = tags;
    in.VersionText = VersionText();
    in.Created = created;
    // The CAD program asks before replacing any file, hidden (a dot-file) or not, so the
    // answer goes in whenever something other than a folder is there.
    in.FileExists = [](const QString& p) {
        const QFileInfo target(p);
        return target.exists() && !target.isDir();
    };
    in.Style = tags.Style;
    in.Locale = tags.Locale;
    // A map that does not parse does not stop the inputs from being made; its error is carried in
    // PathMapError instead.
    CadPathMap::Parsed map = CadPathMap::parse(settings.text(Key::CADPathMap));
    if (map.map)
        in.PathMap = *map.map;
    else
        in.PathMapError = map.error;
    return in;
}

QString totalsCaptionAfter(const QString& caption, qint64 drawings) {
    // A caption that does not read as a whole number counts as 0: "12" with 5 drawings gives "17",
    // and "" with 5 gives "5".
    const qint64 shown = parseWholeNumber(caption).value_or(0);
    return QString::number(shown + drawings);
}

qint16 counterAfter(qint16 counter, qint64 drawings) {
    // The sum is taken in 64 bits; when it does not fit in 16, the counter stays as it was, e.g.
    // 32760 plus 10 stays 32760.
    const qint64 sum = qint64(counter) + drawings;
    return fitsInt16(sum) ? qint16(sum) : counter;
}

} // namespace kestrune
