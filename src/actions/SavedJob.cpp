/*
 * Reads and writes a job file made of lines: a `kestrune-job: 1` header, then `key: value` lines,
 * where a key that takes text may instead be followed by `| text` lines. readJob runs a Reader
 * over the bytes. The Reader starts from the given settings, resolves relative paths against the
 * job's folder and collects every problem with its line number instead of stopping at the first.
 * jobBytes writes the header, run, save, SAVEAS folder and optional cad lines, then each
 * kSettingEntries entry in table order, the user script and the drawings. The same table drives
 * the reader's checks and the writer's order.
 */
#include "actions/SavedJob.h"

#include "platform/CadPathMap.h"
#include "script/BatchCompile.h"
#include "script/BatchScript.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

namespace kestrune {

namespace {

// The first key line must be this header with this version. Any other first key is one problem,
// and that line's value is dropped.
const QString kHeaderKey = QStringLiteral("kestrune-job");
const QString kFormatVersion = QStringLiteral("1");

// Text and Block differ only when written: a Block always goes out as `|` lines, a Text only when
// it holds several lines. takesLines lets both be read either way.
enum class EntryType { Text, Block, YesNo, Number, Choice };

/// An entry of the file that is one setting.
struct SettingEntry {
    const char* name;
    Key key;
    EntryType type;
    // Only Number entries use these bounds, both inclusive: console-jobs accepts 1 to 64.
    int min = 0;
    int max = 0;
};

// The order here is the order jobBytes writes. Names must be unique, since settingEntry returns
// the first match.
const SettingEntry kSettingEntries[] = {
    {"console-jobs", Key::ConsoleJobs, EntryType::Number, 1, 64},
    {"console-timeout", Key::ConsoleTimeout, EntryType::Number, 0, 32767},
    {"saveas-release", Key::SaveAsType, EntryType::Choice},
    {"saveas-prefix", Key::NamePrefix, EntryType::Text},
    {"saveas-suffix", Key::NameSuffix, EntryType::Text},
    {"overwrite", Key::OverWriteFiles, EntryType::YesNo},
    {"debug-comments", Key::DebugComments, EntryType::YesNo},
    {"initialize", Key::Initialize, EntryType::Block},
    {"pre-user-script", Key::PreUserScript, EntryType::Block},
    {"post-user-script", Key::PostUserScript, EntryType::Block},
    {"uninitialize", Key::Uninitialize, EntryType::Block},
    {"cad-executable", Key::AutoCADEXE, EntryType::Text},
    {"cad-switches", Key::Switches, EntryType::Text},
    {"script-switch", Key::ScriptSwitch, EntryType::Choice},
    {"path-map", Key::CADPathMap, EntryType::Text},
    {"console-executable", Key::ConsoleEXE, EntryType::Text},
    {"console-arguments", Key::ConsoleArgs, EntryType::Text},
};

// Entries that are not one setting each.
const QString kRun = QStringLiteral("run");
// Entries handled by name in entry(). `save` sets three flags from one word, and `drawing` is the
// only key that may be given more than once.
const QString kSave = QStringLiteral("save");
const QString kSaveAsFolder = QStringLiteral("saveas-folder");
const QString kCad = QStringLiteral("cad");
const QString kUserScript = QStringLiteral("user-script");
const QString kDrawing = QStringLiteral("drawing");

// Linear search. A null result makes entry() report an unknown key.
const SettingEntry* settingEntry(const QString& name) {
    for (const SettingEntry& entry : kSettingEntries) {
        if (name == QLatin1StringView(entry.name))
            return &entry;
    }
    return nullptr;
}

// ScriptSwitch takes `/b` or `-b`. Any other Choice key takes the releases of
// FillOutputFormats(false) followed by those of FillOutputFormats(true) that are not already
// listed. The first choice is what jobBytes writes for an empty value.
QStringList choicesOf(Key key) {
    if (key == Key::ScriptSwitch)
        return {QStringLiteral("/b"), QStringLiteral("-b")};
    QStringList all = FillOutputFormats(false);
    for (const QString& release : FillOutputFormats(true)) {
        if (!all.contains(release))
            all << release;
    }
    return all;
}

struct SaveWord {
    const char* word;
    SaveMode mode;
};
// Each save mode's word. Reading matches the word exactly; writing emits the word of saveModeOf.
constexpr SaveWord kSaveWords[] = {{"qsave", SaveMode::QSave},
                                   {"no-save", SaveMode::NoSave},
                                   {"trial", SaveMode::Trial},
                                   {"saveas", SaveMode::SaveAs}};

// All three flags are set each time, so at most one is on. QSave leaves all three off.
void setSaveMode(Settings& settings, SaveMode mode) {
    settings.setFlag(Key::SAVEAS, mode == SaveMode::SaveAs);
    settings.setFlag(Key::TrialRun, mode == SaveMode::Trial);
    settings.setFlag(Key::NoQSAVE, mode == SaveMode::NoSave);
}

// Empty and absolute paths stay as given. With folder "/jobs", "out/" becomes "/jobs/out/":
// cleanPath drops the trailing slash and the code puts it back.
QString absoluteIn(const QString& folder, const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    QString made = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // A typed folder keeps its separator: the SAVEAS name is written straight after it.
    if (path.endsWith(u'/') && !made.endsWith(u'/'))
        made += u'/';
    return made;
}

// Paths inside `folder` become relative, so "/jobs/a/b.dwg" against "/jobs" gives "a/b.dwg".
// "/other/x.dwg" would give "../other/x.dwg", so it is kept absolute. An empty folder keeps every
// path absolute.
QString relativeTo(const QString& folder, const QString& path) {
    if (folder.isEmpty() || path.isEmpty())
        return path;
    QString rel = QDir(folder).relativeFilePath(path);
    if (rel.startsWith(QStringLiteral("..")) || QDir::isAbsolutePath(rel))
        return path;
    if (path.endsWith(u'/') && !rel.endsWith(u'/'))
        rel += u'/';
    return rel;
}

// CRLF and lone CR both become LF before splitting. An empty text gives no lines at all, while
// "a\n" gives "a" and an empty last line.
QStringList textLines(const QString& text) {
    if (text.isEmpty())
        return {};
    QString unified = text;
    unified.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return unified.split(u'\n');
}

/// The reader's state: the entry a `|` line belongs to, and what was given so far.
class Reader {
  public:
    // Settings the file does not give keep their values from `base`.
    Reader(const Settings& base, const QString& folder) : m_folder(folder) { m_read.job.settings = base; }

    // Bytes that are not valid UTF-8 return at once with that single problem.
    JobRead read(const QByteArray& bytes) {
        QStringDecoder decode(QStringDecoder::Utf8);
        const QString text = decode(bytes);
        if (decode.hasError()) {
            m_read.problems << QStringLiteral("the file is not UTF-8 text");
            return m_read;
        }
        // A final newline would leave an empty last line, which is dropped. A CR before each LF is
        // chopped, so CRLF files read the same.
        QStringList lines = text.split(u'\n');
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QString line = lines.at(i);
            if (line.endsWith(u'\r'))
                line.chop(1);
            m_lineNumber = int(i) + 1;
            take(line);
        }
        // Closes a block still open at the end of the file.
        endBlock();
        // Without a run line the job runs as the settings say.
        if (!m_given.contains(kRun) && m_read.job.settings.number(Key::Sessions) > 1)
            m_read.job.kind = JobRunKind::Sessions;
        // Reported only when nothing else was, e.g. for an empty file. A file that opened with
        // another key has already said so.
        if (!m_headerSeen && m_read.problems.isEmpty())
            m_read.problems << QStringLiteral("the file does not start with 'kestrune-job: 1'");
        return m_read;
    }

  private:
    // m_lineNumber counts from 1. endBlock sets it back to the block key's line while storing the
    // block.
    void problem(const QString& text) { m_read.problems << QStringLiteral("line %1: %2").arg(m_lineNumber).arg(text); }

    // The order of these checks matters. A carriage return is refused first, then `|` lines feed
    // the open block. Any other line, blank or comment lines included, ends the block before being
    // skipped or read.
    void take(const QString& line) {
        // A CR inside a line would come back as a line end, or be lost at the end of a path.
        if (line.contains(u'\r')) {
            problem(QStringLiteral("a line holds a carriage return that does not end it"));
            return;
        }
        if (line.startsWith(u'|')) {
            if (m_block.isEmpty()) {
                problem(QStringLiteral("a '|' line belongs after a key that takes several lines"));
                return;
            }
            // Only "|" alone or "| text" is accepted. "|x" is refused so that a missing space is
            // not silently taken as text.
            if (line.size() > 1 && line.at(1) != u' ') {
                problem(QStringLiteral("a '|' line holds '| ' and the text, or '|' alone"));
                return;
            }
            // For "|" alone, mid(2) is empty, so the block gets an empty line.
            m_blockLines << line.mid(2);
            return;
        }
        endBlock();
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            return;
        const qsizetype colon = line.indexOf(u':');
        // This refuses both a line with no colon and a line whose key is empty (colon at 0).
        if (colon <= 0) {
            problem(QStringLiteral("'%1' is not 'key: value'").arg(line));
            return;
        }
        const QString key = line.left(colon);
        QString value = line.mid(colon + 1);
        // Only one space after the colon is removed, so "key:  x" keeps " x".
        if (value.startsWith(u' '))
            value.remove(0, 1);
        if (!m_headerSeen) {
            if (key != kHeaderKey) {
                problem(QStringLiteral("the file does not start with 'kestrune-job: 1'"));
                m_headerSeen = true;
                return;
            }
            m_headerSeen = true;
            if (value != kFormatVersion)
                problem(QStringLiteral("job format '%1' is not one this program reads (1)").arg(value));
            return;
        }
        // A repeated key is refused and its second value ignored. A key counts as given even when
        // its value was refused.
        if (key != kDrawing) {
            if (m_given.contains(key)) {
                problem(QStringLiteral("'%1' is given twice").arg(key));
                return;
            }
            m_given.insert(key);
        }
        entry(key, value);
    }

    // The user script and the Text and Block settings may take `|` lines.
    bool takesLines(const QString& key) const {
        const SettingEntry* e = settingEntry(key);
        return key == kUserScript || (e && (e->type == EntryType::Block || e->type == EntryType::Text));
    }

    // An empty value on such a key opens a block. If no `|` lines follow, endBlock stores the
    // empty text. Other keys get the empty value checked as a value, so an empty `console-jobs` is
    // refused as a number.
    void entry(const QString& key, const QString& value) {
        if (value.isEmpty() && takesLines(key)) {
            // Lines may follow; none is the empty text.
            m_block = key;
            m_blockLines.clear();
            m_blockLine = m_lineNumber;
            return;
        }
        SavedJob& job = m_read.job;
        if (key == kDrawing) {
            if (value.isEmpty())
                problem(QStringLiteral("'drawing' needs a path"));
            else
                job.drawings << absoluteIn(m_folder, value);
        } else if (key == kRun) {
            run(value);
        } else if (key == kSave) {
            for (const SaveWord& w : kSaveWords) {
                if (value == QLatin1StringView(w.word)) {
                    setSaveMode(job.settings, w.mode);
                    return;
                }
            }
            badValue(key, value, QStringLiteral("qsave, no-save, trial or saveas"));
        } else if (key == kSaveAsFolder) {
            // Empty: the drawing's own folder.
            job.settings.setNumber(Key::SaveAsOriginalLocation, value.isEmpty() ? -1 : 0);
            // Relative folders are resolved against the job's folder; an empty value stays empty.
            job.settings.setText(Key::DWGOutFolder, absoluteIn(m_folder, value));
        } else if (key == kCad) {
            job.cadProfile = value;
        } else if (key == kUserScript) {
            problem(QStringLiteral("'user-script' takes its lines after it, each as '| text'"));
        } else if (const SettingEntry* e = settingEntry(key)) {
            setting(*e, value);
        } else {
            problem(QStringLiteral("unknown key '%1'").arg(key));
        }
    }

    // `window` also forces Sessions to 1. For `sessions N`, the text after the space must be N's
    // own digits from 2 to 16, so "sessions 03" and "sessions +3" are refused.
    void run(const QString& value) {
        SavedJob& job = m_read.job;
        if (value == QStringLiteral("window")) {
            job.kind = JobRunKind::Window;
            job.settings.setNumber(Key::Sessions, 1);
        } else if (value == QStringLiteral("console")) {
            job.kind = JobRunKind::Console;
        } else if (value.startsWith(QStringLiteral("sessions "))) {
            bool ok = false;
            const int n = value.mid(9).toInt(&ok);
            if (!ok || n < 2 || n > 16 || value.mid(9) != QString::number(n)) {
                badValue(kRun, value, QStringLiteral("'sessions N' with N from 2 to 16"));
                return;
            }
            job.kind = JobRunKind::Sessions;
            job.settings.setNumber(Key::Sessions, qint16(n));
        } else {
            badValue(kRun, value, QStringLiteral("window, sessions N or console"));
        }
    }

    // Numbers must be written in canonical form: "08", "+5" and " 5" are refused even though toInt
    // accepts them. Choices are compared exactly, case included.
    void setting(const SettingEntry& e, const QString& value) {
        Settings& settings = m_read.job.settings;
        switch (e.type) {
        case EntryType::Text:
        case EntryType::Block:
            textSetting(e, value);
            return;
        case EntryType::YesNo:
            if (value == QStringLiteral("yes") || value == QStringLiteral("no"))
                settings.setFlag(e.key, value == QStringLiteral("yes"));
            else
                badValue(QString::fromLatin1(e.name), value, QStringLiteral("yes or no"));
            return;
        case EntryType::Number: {
            bool ok = false;
            const int n = value.toInt(&ok);
            if (!ok || n < e.min || n > e.max || value != QString::number(n))
                badValue(QString::fromLatin1(e.name), value,
                         QStringLiteral("a whole number from %1 to %2").arg(e.min).arg(e.max));
            else
                settings.setNumber(e.key, qint16(n));
            return;
        }
        case EntryType::Choice:
            if (choicesOf(e.key).contains(value))
                settings.setText(e.key, value);
            else
                badValue(QString::fromLatin1(e.name), value, choicesOf(e.key).join(QStringLiteral(", ")));
            return;
        }
    }

    // A path map is parsed before it is stored. One that does not parse is a problem and leaves
    // the earlier value in place. Any other text is stored as given.
    void textSetting(const SettingEntry& e, const QString& value) {
        if (e.key == Key::CADPathMap) {
            const CadPathMap::Parsed map = CadPathMap::parse(value);
            if (!map.map) {
                problem(QStringLiteral("'path-map': %1").arg(map.error));
                return;
            }
        }
        m_read.job.settings.setText(e.key, value);
    }

    // Block lines are joined with CRLF. Only keys that takesLines accepts open a block, and a
    // block key other than user-script is in the table, so the settingEntry lookup finds it.
    void endBlock() {
        if (m_block.isEmpty())
            return;
        const QString text = m_blockLines.join(QStringLiteral("\r\n"));
        const QString key = m_block;
        m_block.clear();
        const int line = m_lineNumber;
        m_lineNumber = m_blockLine;
        if (key == kUserScript) {
            m_read.job.userScript = text;
        } else {
            textSetting(*settingEntry(key), text);
        }
        m_lineNumber = line;
    }

    void badValue(const QString& key, const QString& value, const QString& expected) {
        problem(QStringLiteral("'%1' cannot be '%2' (it takes %3)").arg(key, value, expected));
    }

    JobRead m_read;
    QString m_folder;
    int m_lineNumber = 0;
    bool m_headerSeen = false;
    QSet<QString> m_given;
    QString m_block;
    QStringList m_blockLines;
    int m_blockLine = 0;
};

// Single-line Text goes on the key line. An empty Text is written as "key: ", which reads back as
// an empty block and so as the empty text. A Block, or any multi-line text, is written as "key:"
// followed by "| line", or "|" for an empty line. Line ends read back as CRLF.
void writeText(QString& out, const QString& key, const QString& text, bool block) {
    const QStringList lines = textLines(text);
    if (!block && lines.size() <= 1) {
        out += key + QStringLiteral(": ") + text + u'\n';
        return;
    }
    out += key + QStringLiteral(":\n");
    for (const QString& line : lines)
        out += line.isEmpty() ? QStringLiteral("|\n") : QStringLiteral("| ") + line + u'\n';
}

} // namespace

// The sessions count comes from the Sessions setting, not from the kind.
QString runKindText(const SavedJob& job) {
    switch (job.kind) {
    case JobRunKind::Window:
        return QStringLiteral("window");
    case JobRunKind::Sessions:
        return QStringLiteral("sessions %1").arg(job.settings.number(Key::Sessions));
    case JobRunKind::Console:
        return QStringLiteral("console");
    }
    return {};
}

JobRead readJob(const QByteArray& bytes, const Settings& base, const QString& folder) {
    return Reader(base, folder).read(bytes);
}

// A save line is written only for a mode found in kSaveWords. The folder is written empty when
// SaveAsOriginalLocation is -1. With an empty relativeFolder, every path is written as it is
// stored.
QByteArray jobBytes(const SavedJob& job, const QString& relativeFolder) {
    const Settings& s = job.settings;
    QString out = kHeaderKey + QStringLiteral(": ") + kFormatVersion + u'\n';
    out += kRun + QStringLiteral(": ") + runKindText(job) + u'\n';
    const SaveMode mode = saveModeOf(s);
    for (const SaveWord& w : kSaveWords) {
        if (w.mode == mode)
            out += kSave + QStringLiteral(": ") + QString::fromLatin1(w.word) + u'\n';
    }
    const QString folder = s.number(Key::SaveAsOriginalLocation) == -1 ? QString() : s.text(Key::DWGOutFolder);
    out += kSaveAsFolder + QStringLiteral(": ") + relativeTo(relativeFolder, folder) + u'\n';
    if (!job.cadProfile.isEmpty())
        out += kCad + QStringLiteral(": ") + job.cadProfile + u'\n';
    for (const SettingEntry& e : kSettingEntries) {
        const QString name = QString::fromLatin1(e.name);
        switch (e.type) {
        case EntryType::Text:
        case EntryType::Block:
            writeText(out, name, s.text(e.key), e.type == EntryType::Block);
            break;
        case EntryType::Choice: {
            // A record that never held the key compiles as its first choice would.
            const QString value = s.text(e.key);
            out += name + QStringLiteral(": ") + (value.isEmpty() ? choicesOf(e.key).first() : value) + u'\n';
            break;
        }
        case EntryType::YesNo:
            out += name + (s.flag(e.key) ? QStringLiteral(": yes\n") : QStringLiteral(": no\n"));
            break;
        case EntryType::Number:
            out += name + QStringLiteral(": ") + QString::number(s.number(e.key)) + u'\n';
            break;
        }
    }
    writeText(out, kUserScript, job.userScript, true);
    for (const QString& drawing : job.drawings)
        out += kDrawing + QStringLiteral(": ") + relativeTo(relativeFolder, drawing) + u'\n';
    return out.toUtf8();
}

// The kind is Sessions or Window from the Sessions setting, never Console.
SavedJob jobOf(const ActionInputs& inputs) {
    SavedJob job;
    job.settings = inputs.settings;
    job.userScript = inputs.userScript;
    job.drawings = inputs.drawings;
    job.kind = job.settings.number(Key::Sessions) > 1 ? JobRunKind::Sessions : JobRunKind::Window;
    return job;
}

// Every key a job file sets: these six through its own entries, plus each table key.
QList<Key> jobSettingKeys() {
    // The save mode, the SAVEAS folder and the run kind are entries of their own.
    QList<Key> keys{Key::SAVEAS,         Key::TrialRun, Key::NoQSAVE, Key::SaveAsOriginalLocation,
                    Key::DWGOutFolder,   Key::Sessions};
    for (const SettingEntry& e : kSettingEntries)
        keys << e.key;
    return keys;
}

// Paths that are not a file now, folders included, in the job's order.
QStringList goneDrawings(const SavedJob& job) {
    QStringList gone;
    for (const QString& path : job.drawings) {
        if (!QFileInfo(path).isFile())
            gone << path;
    }
    return gone;
}

} // namespace kestrune
