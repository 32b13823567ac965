#include "platform/IniSettingsStore.h"

#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>
#include <sys/stat.h>

namespace kestrune {

namespace {

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString escapeValue(const QString& text) {
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else
            out += c;
    }
    return out;
}

// Names also escape what would change how a line is read: '=', brackets, comment marks at
// the start and blanks at either end (hand-edited files may put blanks around '=').
QString escapeName(const QString& name) {
    QString out;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool edgeBlank = c.isSpace() && (i == 0 || i == name.size() - 1);
        const bool leadingMark = i == 0 && (c == u';' || c == u'#');
        if (c == u'=' || c == u'[' || c == u']' || edgeBlank || leadingMark)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += escapeValue(QString(c));
    }
    return out;
}

std::optional<QString> unescape(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\\') {
            out += c;
            continue;
        }
        if (++i >= text.size())
            return std::nullopt;
        switch (text.at(i).unicode()) {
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
            if (i + 2 >= text.size())
                return std::nullopt;
            bool ok = false;
            const uint code = text.mid(i + 1, 2).toUInt(&ok, 16);
            if (!ok)
                return std::nullopt;
            out += QChar(char16_t(code));
            i += 2;
            break;
        }
        default:
            return std::nullopt;
        }
    }
    return out;
}

} // namespace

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
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!xdg.isEmpty() && QDir::isAbsolutePath(xdg))
        return xdg;
    return QDir::homePath() + QStringLiteral("/.config");
}

std::optional<QList<IniSettingsStore::Group>> IniSettingsStore::parse(const QByteArray& bytes) {
    QList<Group> groups;
    if (bytes.isEmpty())
        return groups;
    // Every file we write ends with a line end: a file that does not was cut short.
    if (!bytes.endsWith('\n'))
        return std::nullopt;
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;

    Group* current = nullptr;
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    for (qsizetype n = 0; n + 1 < lines.size(); ++n) {
        QStringView line = lines.at(n);
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';') || trimmed.startsWith(u'#'))
            continue;
        if (trimmed.startsWith(u'[')) {
            if (!trimmed.endsWith(u']'))
                return std::nullopt;
            const auto name = unescape(trimmed.mid(1, trimmed.size() - 2).trimmed());
            if (!name || name->isEmpty())
                return std::nullopt;
            current = nullptr;
            for (Group& g : groups)
                if (sameName(g.name, *name))
                    current = &g;
            if (!current) {
                groups.append(Group{*name, {}});
                current = &groups.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq < 0 || !current)
            return std::nullopt;
        const auto key = unescape(line.left(eq).trimmed());
        const auto value = unescape(line.mid(eq + 1));
        if (!key || key->isEmpty() || !value)
            return std::nullopt;
        bool replaced = false;
        for (Entry& e : current->entries) {
            if (sameName(e.key, *key)) {
                e.value = *value;
                replaced = true;
            }
        }
        if (!replaced)
            current->entries.append(Entry{*key, *value});
    }
    return groups;
}

QByteArray IniSettingsStore::serialize(const QList<Group>& groups) {
    QString text = QStringLiteral("; Kestrune settings. Values run from '=' to the end of the line;\n"
                                  "; \\\\, \\r and \\n stand for a backslash, CR and LF.\n");
    for (const Group& g : groups) {
        text += u'\n';
        text += u'[' + escapeName(g.name) + QStringLiteral("]\n");
        for (const Entry& e : g.entries)
            text += escapeName(e.key) + u'=' + escapeValue(e.value) + u'\n';
    }
    return text.toUtf8();
}

IniSettingsStore::Stamp IniSettingsStore::stampOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return Stamp{true, qint64(st.st_ino), qint64(st.st_size), qint64(st.st_mtim.tv_sec),
                 qint64(st.st_mtim.tv_nsec)};
}

void IniSettingsStore::refresh() const {
    // Another process (kestrune-cli, a second window) may have replaced the file since.
    const Stamp stamp = stampOf(m_path);
    if (m_loaded && stamp == m_stamp)
        return;
    m_loaded = true;
    m_stamp = stamp;
    m_groups.clear();
    if (!stamp.exists)
        return;

    FileResult readResult;
    const std::optional<QByteArray> bytes = readWholeFile(m_path, &readResult);
    if (!bytes) {
        if (m_notice)
            m_notice(QStringLiteral("The settings file %1 could not be read (%2). "
                                    "Kestrune goes on with its default settings.")
                         .arg(m_path, readResult.detail));
        return;
    }
    if (auto parsed = parse(*bytes)) {
        m_groups = std::move(*parsed);
        return;
    }
    // Keep the damaged file for the user instead of overwriting it at the next save.
    QString aside = m_path + QStringLiteral(".unreadable-") +
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = aside.section(u'~', 0, 0) + QStringLiteral("~%1").arg(n);
    const bool moved = QFile::rename(m_path, aside);
    m_stamp = stampOf(m_path);
    if (m_notice)
        m_notice(moved ? QStringLiteral("The settings file %1 could not be read. It was kept as %2 and "
                                        "Kestrune starts with its default settings.")
                             .arg(m_path, aside)
                       : QStringLiteral("The settings file %1 could not be read and could not be renamed. "
                                        "Kestrune goes on with its default settings.")
                             .arg(m_path));
}

IniSettingsStore::Group* IniSettingsStore::findGroup(const QString& section) {
    for (Group& g : m_groups)
        if (sameName(g.name, section))
            return &g;
    return nullptr;
}

const IniSettingsStore::Group* IniSettingsStore::findGroup(const QString& section) const {
    for (const Group& g : m_groups)
        if (sameName(g.name, section))
            return &g;
    return nullptr;
}

QString IniSettingsStore::read(const QString& section, const QString& key,
                               const QString& defaultValue) const {
    refresh();
    if (const Group* g = findGroup(section))
        for (const Entry& e : g->entries)
            if (sameName(e.key, key))
                return e.value;
    return defaultValue;
}

bool IniSettingsStore::contains(const QString& section, const QString& key) const {
    refresh();
    if (const Group* g = findGroup(section))
        for (const Entry& e : g->entries)
            if (sameName(e.key, key))
                return true;
    return false;
}

bool IniSettingsStore::write(const QString& section, const QString& key, const QString& value) {
    refresh();
    Group* g = findGroup(section);
    if (!g) {
        m_groups.append(Group{section, {}});
        g = &m_groups.last();
    }
    bool found = false;
    for (Entry& e : g->entries) {
        if (sameName(e.key, key)) {
            e.value = value;
            found = true;
        }
    }
    if (!found)
        g->entries.append(Entry{key, value});
    return persist();
}

bool IniSettingsStore::deleteSection(const QString& section) {
    refresh();
    const auto before = m_groups.size();
    m_groups.removeIf([&](const Group& g) { return sameName(g.name, section); });
    if (m_groups.size() == before)
        return true;
    return persist();
}

bool IniSettingsStore::persist() {
    const QString dir = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(dir)) {
        m_lastError = QStringLiteral("The folder %1 could not be created.").arg(dir);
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
    m_stamp = stampOf(m_path);
    return true;
}

} // namespace kestrune
