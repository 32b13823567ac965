/*
 * Keeps settings as named groups of key/value entries in one INI-style text file, read lazily and
 * replaced whole on every change. Reads go through refresh, which compares the file's stat stamp
 * with the last one and parses again only when it differs; parse decodes UTF-8, reads either the
 * earlier escaped form (known by its header line) or the current quoted form, and fills a
 * per-group hash index of names. Changes go through modify, which takes the store lock, forces a
 * fresh read, lets the change edit m_groups and then has persist serialize and write the file
 * atomically and record its new stamp. A file that fails to parse is renamed aside; one that
 * cannot be read sets m_unreadable, which blocks every write.
 */
#include "platform/IniSettingsStore.h"

#include "platform/StoreLock.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QStringDecoder>
#include <sys/stat.h>
#include <unordered_map>
#include <vector>

namespace kestrune {

namespace {

// Group, key and file names all compare without regard to case; foldedHash must hash alike any two
// names this calls equal.
bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first line of files written before values were kept as typed.
const QByteArray kEscapedFormHeader =
    QByteArrayLiteral("; Kestrune settings. Values run from '=' to the end of the line;\n");

// Any Unicode space counts, the same set trimmed() strips, so a name with such a character at
// either end is quoted and survives the trimming a read applies.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c.isSpace();
}

// --- the earlier form: every backslash, CR and LF escaped, names with \xNN ---------------

std::optional<QString> unescapeEscapedForm(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A lone backslash at the very end, or any other character, is copied unchanged.
        if (c != u'\\' || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        switch (next.unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 'r':
            out += u'\r';
            break;
        case 'n':
            out += u'\n';
            break;
        case 't':
            out += u'\t';
            break;
        case 'x': {
            bool ok = false;
            // The two hex digits must both lie inside the text; for "\x2A" they parse to 42, which
            // is appended as one UTF-16 unit.
            const uint code = i + 3 < text.size() ? text.mid(i + 2, 2).toUInt(&ok, 16) : 0;
            if (!ok) {
                // A hand-edited "\x..." that is no escape stays as typed.
                out += c;
                continue;
            }
            out += QChar(char16_t(code));
            // Together with the ++i below this skips the x and both digits.
            i += 2;
            break;
        }
        default:
            // Never written by the program: a hand-edited path such as N:\SCRIPTS stays as typed.
            out += c;
            // continue skips the ++i below, so the character after the backslash is read again on
            // its own.
            continue;
        }
        ++i;
    }
    return out;
}

// --- the current form ---------------------------------------------------------------------

bool nameNeedsQuotes(const QString& name) {
    // An empty name is quoted so that it is written as "" rather than as nothing.
    if (name.isEmpty())
        return true;
    // Blanks at either end would be trimmed away on reading, and a leading ';' or '#' would make
    // the line a comment.
    if (isBlank(name.front()) || isBlank(name.back()) || name.front() == u';' || name.front() == u'#')
        return true;
    for (const QChar c : name)
        if (c == u'=' || c == u'"' || c == u'[' || c == u']' || c.unicode() < 0x20)
            return true;
    return false;
}

// An empty value reads back as empty without quotes.
bool valueNeedsQuotes(const QString& value) {
    if (value.isEmpty())
        return false;
    // A leading quote would make readValue take the value as quoted text.
    if (isBlank(value.front()) || isBlank(value.back()) || value.front() == u'"')
        return true;
    return value.contains(u'\r') || value.contains(u'\n');
}

// Escapes just the four characters a written value or name may hold and readQuoted turns back; a
// tab is written as it stands.
void appendQuoted(QString& out, const QString& text) {
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'"')
            out += QStringLiteral("\\\"");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    out += u'"';
}

void appendName(QString& out, const QString& name) {
    if (nameNeedsQuotes(name))
        appendQuoted(out, name);
    else
        out += name;
}

struct Quoted {
    QString text;
    // For the text "a\"b" x the end is 6, where " x" begins.
    qsizetype end = 0; ///< the index after the closing quote
};

// Reads a quoted text that starts at text[0]; nullopt when the quote is never closed.
std::optional<Quoted> readQuoted(QStringView text) {
    Quoted q;
    q.text.reserve(text.size());
    for (qsizetype i = 1; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'"') {
            q.end = i + 1;
            return q;
        }
        // A backslash as the last character is kept as typed.
        if (c != u'\\' || i + 1 >= text.size()) {
            q.text += c;
            continue;
        }
        switch (text.at(i + 1).unicode()) {
        case '\\':
            q.text += u'\\';
            break;
        case '"':
            q.text += u'"';
            break;
        case 'r':
            q.text += u'\r';
            break;
        case 'n':
            q.text += u'\n';
            break;
        case 't':
            q.text += u'\t';
            break;
        default:
            q.text += c; // no escape: kept as typed
            // continue leaves the character after the backslash to the next turn, so "\q" stays
            // "\q".
            continue;
        }
        ++i;
    }
    return std::nullopt;
}

// A name as written: in quotes, or the text itself.
std::optional<QString> readName(QStringView text) {
    // An unquoted name is the text as it stands, already trimmed by the caller.
    if (!text.startsWith(u'"'))
        return text.toString();
    const auto q = readQuoted(text);
    // Anything but blanks after the closing quote, or no closing quote, makes the name unreadable
    // and so fails the whole parse.
    if (!q || !text.mid(q->end).trimmed().isEmpty())
        return std::nullopt;
    return q->text;
}

// A value in quotes is unquoted; anything else is the text as typed.
QString readValue(QStringView text) {
    // Unlike a name, a value with an unclosed quote or text after the closing quote is not an
    // error: it falls back to the text as typed.
    if (text.startsWith(u'"')) {
        const auto q = readQuoted(text);
        if (q && text.mid(q->end).trimmed().isEmpty())
            return q->text;
    }
    return text.toString();
}

// A hash that agrees with sameName: names equal without regard to case hash alike.
size_t foldedHash(QStringView name) {
    auto fnv = [](QStringView units) {
        size_t h = 14695981039346656037ull;
        for (const QChar c : units) {
            char16_t u = c.unicode();
            // Folding only A to Z is enough here, because any name with a unit of 0x80 or above
            // was handed over already case folded.
            if (u >= u'A' && u <= u'Z')
                u = char16_t(u + 32);
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    };
    for (const QChar c : name)
        if (c.unicode() >= 0x80)
            return fnv(name.toString().toCaseFolded());
    return fnv(name);
}

// Names by hash in one flat table (open addressing), so that a lookup costs one or two
// cache misses however many keys the store holds.
class NameIndex {
  public:
    // Linear probing from the hash's home slot until an empty slot; the loop always ends because
    // add keeps at least half the slots empty. The index stores only positions, so nameAt must map
    // a position to the name at that position in the caller's list now.
    template <typename NameAt> qsizetype find(QStringView name, NameAt nameAt) const {
        if (m_slots.empty())
            return -1;
        const size_t h = foldedHash(name);
        for (size_t at = h & m_mask;; at = (at + 1) & m_mask) {
            const Slot& slot = m_slots[at];
            if (slot.index < 0)
                return -1;
            // The stored hash is compared first so that most unequal names are passed over without
            // a string compare.
            if (slot.hash == h && QStringView(nameAt(slot.index)).compare(name, Qt::CaseInsensitive) == 0)
                return slot.index;
        }
    }
    /// Adds a name that is not in the index yet, found at index i.
    void add(QStringView name, qsizetype i) {
        // Keeps the table at most half full: the first add grows it to 16 slots, the ninth to 32.
        // Sizes stay powers of two so the mask works.
        if ((m_count + 1) * 2 > m_slots.size())
            grow(std::max<size_t>(16, m_slots.size() * 2));
        place(foldedHash(name), i);
        ++m_count;
    }
    void reserve(size_t n) {
        size_t size = 16;
        // The smallest power of two, at least 16, holding n names at half load: n = 20 gives 64.
        // It never shrinks the table.
        while (size < n * 2)
            size *= 2;
        if (size > m_slots.size())
            grow(size);
    }

  private:
    // An index of -1 marks an empty slot; the hash is kept so grow can place slots again without
    // the names.
    struct Slot {
        size_t hash = 0;
        qsizetype index = -1;
    };
    // Does not compare names: the caller guarantees the name is new.
    void place(size_t h, qsizetype i) {
        size_t at = h & m_mask;
        while (m_slots[at].index >= 0)
            at = (at + 1) & m_mask;
        m_slots[at] = Slot{h, i};
    }
    void grow(size_t size) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(size, Slot{});
        m_mask = size - 1;
        for (const Slot& slot : old)
            if (slot.index >= 0)
                place(slot.hash, slot.index);
    }
    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace

// groups maps group names to positions in the group list; keys[g] maps key names to positions in
// group g's entries. Both are kept in step by appending only; a removal must drop the whole index.
struct IniSettingsStore::Index {
    NameIndex groups;
    std::vector<NameIndex> keys;
};

// The file is configDir/application.ini unless the folder already holds a file of that name in
// another case, as "App.INI" for "app"; the first such name listed wins.
IniSettingsStore::IniSettingsStore(const QString& configDir, const QString& application, Notice notice)
    : m_notice(std::move(notice)) {
    const QString wanted = application + QStringLiteral(".ini");
    m_path = QDir(configDir).filePath(wanted);
    const QStringList present = QDir(configDir).entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : present) {
        if (sameName(name, wanted)) {
            m_path = QDir(configDir).filePath(name);
            break;
        }
    }
}

QString IniSettingsStore::defaultConfigDir() {
    // XDG_CONFIG_HOME is used only when set and absolute, as the XDG base directory rules require;
    // otherwise ~/.config.
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

std::optional<QList<IniSettingsStore::Group>> IniSettingsStore::parse(const QByteArray& bytes) {
    return parse(bytes, nullptr);
}

std::optional<QList<IniSettingsStore::Group>> IniSettingsStore::parse(const QByteArray& bytes,
                                                                      std::shared_ptr<Index>* indexOut) {
    QList<Group> groups;
    // An empty file is an empty store; indexOut is left as it is, and since refresh has reset
    // m_index, groupAt builds it on first use.
    if (bytes.isEmpty())
        return groups;
    // Every file we write ends with a line end, but an editor may leave the last line without
    // one; a cut-short file is no worry, as every write replaces the file whole.
    const bool escapedForm = bytes.startsWith(kEscapedFormHeader);
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    // Bytes that are not valid UTF-8 fail the parse, so refresh sets the file aside.
    if (decoder.hasError())
        return std::nullopt;

    // Names are looked up through hashes, so that reading stays linear in the size of the file.
    auto index = std::make_shared<Index>();
    NameIndex& groupIndex = index->groups;
    std::vector<NameIndex>& keyIndex = index->keys;
    qsizetype current = -1;
    // A group header seen again, in any case, reopens the earlier group: its keys merge and the
    // first spelling of its name is kept.
    auto selectGroup = [&](const QString& name) {
        current = groupIndex.find(name, [&](qsizetype i) { return groups[i].name; });
        if (current >= 0)
            return;
        groups.append(Group{name, {}});
        current = groups.size() - 1;
        groupIndex.add(name, current);
        keyIndex.emplace_back();
    };

    const QStringView all(text);
    qsizetype pos = 0;
    // Lines end at LF with one CR before it dropped, so LF and CRLF files read alike; the last
    // line needs no line end.
    while (pos < all.size()) {
        qsizetype eol = all.indexOf(u'\n', pos);
        if (eol < 0)
            eol = all.size();
        QStringView line = all.mid(pos, eol - pos);
        pos = eol + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        // Only a line whose first non-blank character is ';' or '#' is a comment; such text after
        // a value belongs to the value.
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']') || trimmed.size() < 2)
                return std::nullopt;
            // "[ a ]" names group "a"; blanks at a name's ends survive only in quotes.
            const QStringView inner = trimmed.mid(1, trimmed.size() - 2).trimmed();
            const auto name = escapedForm ? unescapeEscapedForm(inner) : readName(inner);
            if (!name || name->isEmpty())
                return std::nullopt;
            selectGroup(*name);
            continue;
        }
        // A key line before any group header makes the file unreadable.
        if (current < 0)
            return std::nullopt;
        std::optional<QString> key;
        QStringView valueText;
        const QStringView lead = line.trimmed();
        // A quoted key may be followed only by blanks before the '='. For the line  "a b" = x  the
        // view lead starts 2 into the line and the quote ends at 5 in it, the '=' lies 1 further,
        // so the offset is 2 + 5 + 1 + 1 = 9 and the value is " x".
        if (!escapedForm && lead.startsWith(u'"')) {
            const auto q = readQuoted(lead);
            if (!q)
                return std::nullopt;
            const QStringView rest = lead.mid(q->end);
            const qsizetype eq = rest.indexOf(u'=');
            if (eq < 0 || !rest.left(eq).trimmed().isEmpty())
                return std::nullopt;
            key = q->text;
            // The value runs from the '=' in the untrimmed line to its end.
            const qsizetype offset = (lead.data() - line.data()) + q->end + eq + 1;
            valueText = line.mid(offset);
        } else {
            // An unquoted key ends at the first '=', and only the key is trimmed; the value keeps
            // its blanks. Quoted keys of the escaped form come through here too.
            const qsizetype eq = line.indexOf(u'=');
            if (eq < 0)
                return std::nullopt;
            const QStringView keyText = line.left(eq).trimmed();
            key = escapedForm ? unescapeEscapedForm(keyText) : std::optional<QString>(keyText.toString());
            valueText = line.mid(eq + 1);
        }
        if (!key || key->isEmpty())
            return std::nullopt;
        // The escaped-form reader always returns a value, so dereferencing it is sound.
        QString value = escapedForm ? *unescapeEscapedForm(valueText) : readValue(valueText);
        QList<Entry>& entries = groups[current].entries;
        NameIndex& keys = keyIndex[size_t(current)];
        // A key repeated within a group keeps its first position and takes the later value.
        if (const qsizetype at = keys.find(*key, [&](qsizetype i) { return entries[i].key; }); at >= 0) {
            entries[at].value = std::move(value);
        } else {
            keys.add(*key, entries.size());
            entries.append(Entry{std::move(*key), std::move(value)});
        }
    }
    // The index is handed out only when the whole file parsed.
    if (indexOut)
        *indexOut = std::move(index);
    return groups;
}

QByteArray IniSettingsStore::serialize(const QList<Group>& groups) {
    // The header differs from kEscapedFormHeader, so a file written here is read back in the
    // current form; rewriting an escaped-form file converts it.
    QString text =
        QStringLiteral("; Kestrune settings. A value runs from '=' to the end of the line, as typed.\n"
                       "; A value in double quotes keeps its blanks and line ends; inside the quotes\n"
                       "; \\\\, \\\", \\r and \\n stand for a backslash, a double quote, CR and LF.\n");
    for (const Group& g : groups) {
        // Every group gets its header even with no entries, so an empty group survives a rewrite.
        text += QStringLiteral("\n[");
        appendName(text, g.name);
        text += QStringLiteral("]\n");
        for (const Entry& e : g.entries) {
            appendName(text, e.key);
            text += u'=';
            if (valueNeedsQuotes(e.value))
                appendQuoted(text, e.value);
            else
                text += e.value;
            text += u'\n';
        }
    }
    return text.toUtf8();
}

IniSettingsStore::Stamp IniSettingsStore::stampOf(const QString& path) {
    struct stat st {};
    // stat follows a symbolic link to the file it names.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        Stamp absent;
        absent.error = errno;
        return absent;
    }
    // Inode, size and modification time to the nanosecond together, so a file another process
    // renamed over this one is noticed even at equal size and time.
    return Stamp{true, qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                 qint64(st.st_mtim.tv_nsec)};
}

void IniSettingsStore::refresh(bool force) const {
    // Another process (kestrune-cli, a second window) may have replaced the file since.
    const Stamp stamp = stampOf(m_path);
    // Without force, an unchanged stamp keeps what was parsed before; modify forces the read.
    if (m_loaded && !force && stamp == m_stamp)
        return;
    m_loaded = true;
    m_stamp = stamp;
    m_groups.clear();
    m_index.reset();
    m_unreadable.clear();
    if (!stamp.exists) {
        // A missing file or folder is an empty store, not a problem; any other stat error is
        // recorded and reading is skipped.
        if (stamp.error == ENOENT || stamp.error == ENOTDIR)
            return;
        m_unreadable = QString::fromLocal8Bit(std::strerror(stamp.error));
    }

    FileResult readResult;
    const std::optional<QByteArray> bytes =
        m_unreadable.isEmpty() ? readWholeFile(m_path, &readResult, readlimits::kSettingsStore)
                               : std::nullopt;
    if (!bytes) {
        // readResult.detail holds the reason readWholeFile gives, for example when the file
        // exceeds the settings store limit.
        if (m_unreadable.isEmpty())
            m_unreadable = readResult.detail;
        // A later call that finds the same stamp returns before this point, so the notice is not
        // sent again for an unchanged file.
        if (m_notice)
            m_notice(QStringLiteral("The settings file %1 could not be read (%2). Kestrune goes on with "
                                    "its default settings and leaves the file as it is.")
                         .arg(m_path, m_unreadable));
        return;
    }
    if (auto parsed = parse(*bytes, &m_index)) {
        m_groups = std::move(*parsed);
        return;
    }
    // Keep the damaged file for the user instead of overwriting it at the next save. The
    // number that keeps two such files apart is added to this name only, never cut out of
    // the path (a folder name may hold the same mark).
    const QString base = m_path + QStringLiteral(".unreadable-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside = base;
    // Adds ~2, ~3 and so on while the name is taken; the symbolic link test catches a dangling
    // link, for which exists() is false.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QStringLiteral("~%1").arg(n);
    const bool moved = QFile::rename(m_path, aside);
    // After the rename the path is absent, so the new stamp matches an absent file and the empty
    // store stays until a new file appears.
    m_stamp = stampOf(m_path);
    if (!moved)
        m_unreadable = QStringLiteral("its content is damaged and it could not be set aside");
    if (m_notice)
        m_notice(moved ? QStringLiteral("The settings file %1 could not be read. It was kept as %2 and "
                                        "Kestrune starts with its default settings.")
                             .arg(m_path, aside)
                       : QStringLiteral("The settings file %1 could not be read and could not be renamed. "
                                        "Kestrune goes on with its default settings and leaves the file "
                                        "as it is.")
                             .arg(m_path));
}

// Builds both levels from m_groups, used when parse gave no index or a removal dropped it.
void IniSettingsStore::rebuildIndex() const {
    auto index = std::make_shared<Index>();
    index->keys.resize(size_t(m_groups.size()));
    for (qsizetype g = 0; g < m_groups.size(); ++g) {
        index->groups.add(m_groups[g].name, g);
        const QList<Entry>& entries = m_groups[g].entries;
        NameIndex& keys = index->keys[size_t(g)];
        keys.reserve(size_t(entries.size()));
        for (qsizetype e = 0; e < entries.size(); ++e)
            keys.add(entries[e].key, e);
    }
    m_index = std::move(index);
}

qsizetype IniSettingsStore::groupAt(const QString& section) const {
    // Every lookup goes through here first, so entryAt can count on m_index existing.
    if (!m_index)
        rebuildIndex();
    return m_index->groups.find(section, [&](qsizetype i) { return m_groups[i].name; });
}

qsizetype IniSettingsStore::entryAt(qsizetype group, const QString& key) const {
    // A missing group gives -1 here too, so read falls back to its default.
    if (group < 0)
        return -1;
    const QList<Entry>& entries = m_groups[group].entries;
    // m_index must exist: callers call groupAt first.
    return m_index->keys[size_t(group)].find(key, [&](qsizetype i) { return entries[i].key; });
}

QString IniSettingsStore::read(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    // Looked at again on every read, so a change written by another process is seen.
    refresh();
    const qsizetype g = groupAt(section);
    const qsizetype e = entryAt(g, key);
    return e >= 0 ? m_groups[g].entries[e].value : defaultValue;
}

bool IniSettingsStore::contains(const QString& section, const QString& key) const {
    refresh();
    return entryAt(groupAt(section), key) >= 0;
}

// Runs inside modify after a forced refresh; the new group's key table is appended so keys stays
// in step with m_groups.
void IniSettingsStore::setValue(const SettingValue& v) {
    qsizetype g = groupAt(v.section);
    if (g < 0) {
        m_groups.append(Group{v.section, {}});
        g = m_groups.size() - 1;
        m_index->groups.add(v.section, g);
        m_index->keys.emplace_back();
    }
    QList<Entry>& entries = m_groups[g].entries;
    if (const qsizetype e = entryAt(g, v.key); e >= 0) {
        // The value is replaced even when equal, so the file is still rewritten.
        entries[e].value = v.value;
        return;
    }
    m_index->keys[size_t(g)].add(v.key, entries.size());
    entries.append(Entry{v.key, v.value});
}

bool IniSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    return writeMany({SettingValue{section, key, value}});
}

bool IniSettingsStore::writeMany(const QList<SettingValue>& values) {
    // Every value is applied under one lock and written in one replacement; an empty list writes
    // nothing and still reports success.
    return modify([&](QList<Group>&) {
        for (const SettingValue& v : values)
            setValue(v);
        return !values.isEmpty();
    });
}

bool IniSettingsStore::deleteSection(const QString& section) {
    return deleteSections({section});
}

bool IniSettingsStore::deleteSections(const QStringList& sections) {
    return modify([&](QList<Group>& groups) {
        const auto before = groups.size();
        // Matches section names in any case.
        groups.removeIf([&](const Group& g) {
            return std::any_of(sections.begin(), sections.end(),
                               [&](const QString& s) { return sameName(g.name, s); });
        });
        // Positions of the groups after a removed one have moved, so the index is dropped and
        // rebuilt on next use.
        m_index.reset(); // group numbers changed
        return groups.size() != before;
    });
}

bool IniSettingsStore::modify(const std::function<bool(QList<Group>&)>& change) {
    // The lock is held until this method returns, across the read, the change and the write.
    const StoreLock lock(lockFilePath());
    if (!lock) {
        m_lastError =
            QStringLiteral("The settings file %1 was not written: %2").arg(m_path, lock.errorText());
        return false;
    }
    // Under the lock the file is read again whatever its stamp says: a change made by
    // another process within the same clock tick must not be lost.
    refresh(true);
    if (!m_unreadable.isEmpty()) {
        m_lastError = QStringLiteral("The settings file %1 could not be read (%2), so Kestrune did not "
                                     "write it: the settings it holds are kept.")
                          .arg(m_path, m_unreadable);
        return false;
    }
    // A change that altered nothing skips writing and counts as success.
    if (!change(m_groups)) {
        m_lastError.clear();
        return true;
    }
    return persist();
}

QString IniSettingsStore::readProblem() const {
    refresh();
    if (m_unreadable.isEmpty())
        return {};
    // A reason that already names the file is given as it stands; otherwise the path is added.
    return m_unreadable.contains(m_path)
               ? m_unreadable
               : QStringLiteral("The settings file %1 could not be read: %2").arg(m_path, m_unreadable);
}

bool IniSettingsStore::persist() {
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir)) {
        m_lastError = QStringLiteral("The folder %1 could not be created.").arg(dir);
        // m_groups now holds a change that was never written, so the next refresh reads the file
        // again.
        m_loaded = false;
        return false;
    }
    const FileResult result = writeFileAtomically(m_path, serialize(m_groups));
    if (!result.ok()) {
        m_lastError =
            QStringLiteral("The settings file %1 could not be written: %2").arg(m_path, result.detail);
        m_loaded = false; // the file still holds what it held: read it again next time
        return false;
    }
    m_lastError.clear();
    // Recording our own write's stamp keeps the next read from parsing the file again.
    m_stamp = stampOf(m_path);
    return true;
}

} // namespace kestrune
