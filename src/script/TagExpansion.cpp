#include "script/TagExpansion.h"

#include "settings/AppEnvironment.h"
#include "settings/NumberText.h"
#include "settings/Settings.h"
#include "platform/CodePoints.h"
#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"
#include "platform/UserInfo.h"

#include <bit>
#include <cstring>
#include <QVarLengthArray>

namespace kestrune {

namespace {

// The replacement order is part of the behaviour: a value inserted by one step is searched
// by every later step only.
enum Step : int {
    MonthDayYear,
    DayMonthYear,
    YearMonthDay,
    LongDate,
    Time12,
    Time24,
    Counter,
    KesPath,
    User,
    Computer,
    FileName,
    FilePath,
    FirstFileChars,
    Sheet,
    Tag1
};

std::array<QString, 54> makeTagNames() {
    std::array<QString, 54> names = {
        QStringLiteral("$MM/DD/YY$"),       QStringLiteral("$DD/MM/YY$"), QStringLiteral("$YY/MM/DD$"),
        QStringLiteral("$DATE$"),           QStringLiteral("$TIME_12$"),  QStringLiteral("$TIME_24$"),
        QStringLiteral("$COUNTER$"),        QStringLiteral("$KES_PATH$"), QStringLiteral("$USER$"),
        QStringLiteral("$COMPUTER$"),       QStringLiteral("$FILENAME$"), QStringLiteral("$FILEPATH$"),
        QStringLiteral("$FIRSTFILECHARS$"), QStringLiteral("$SHEET$")};
    for (int n = 1; n <= 40; ++n)
        names[Tag1 + n - 1] = QStringLiteral("$TAG%1$").arg(n);
    return names;
}

// Tags are upper-case ASCII; most text near a dollar is too, so letters are compared
// directly and only a non-ASCII character goes through Unicode case folding.
bool isTagAt(QStringView text, qsizetype at, QStringView tag) {
    if (text.size() - at < tag.size())
        return false;
    for (qsizetype i = 0; i < tag.size(); ++i) {
        const char16_t c = text[at + i].unicode();
        const char16_t t = tag[i].unicode();
        if (c == t || (c >= u'a' && c <= u'z' && c - 32 == t))
            continue;
        if (c < 128)
            return false;
        return text.mid(at, tag.size()).compare(tag, Qt::CaseInsensitive) == 0;
    }
    return true;
}

// A plain loop: the dollars of a script lie a few characters apart, where a library search
// would spend more on its call than on the scan.
qsizetype nextDollar(QStringView text, qsizetype from) {
    const char16_t* data = text.utf16();
    for (qsizetype i = from; i < text.size(); ++i)
        if (data[i] == u'$')
            return i;
    return -1;
}

// Every tag starts with '$', so the search jumps from dollar to dollar and compares there;
// that keeps a step linear in the text however many dollars it holds.
qsizetype findTag(QStringView text, QStringView tag, qsizetype from) {
    while (true) {
        const qsizetype at = nextDollar(text, from);
        if (at < 0 || text.size() - at < tag.size())
            return -1;
        if (isTagAt(text, at, tag))
            return at;
        from = at + 1;
    }
}

const std::array<QString, 54>& names();

// The step of the tag that `word` (a dollar, the text up to the next dollar, that dollar) is;
// -1 when it is none. Words of ASCII characters are upper-cased and compared directly; any
// other character takes the same Unicode comparison as the search.
int stepOfWord(QStringView word) {
    const qsizetype n = word.size();
    if (n < 6 || n > 16) // "$USER$" .. "$FIRSTFILECHARS$"
        return -1;
    char up[16];
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = word[i].unicode();
        if (c >= 128) {
            const auto& all = names();
            for (std::size_t step = 0; step < all.size(); ++step)
                if (all[step].size() == n && isTagAt(word, 0, all[step]))
                    return int(step);
            return -1;
        }
        up[i] = c >= u'a' && c <= u'z' ? char(c - 32) : char(c);
    }
    if (std::memcmp(up, "$TAG", 4) == 0) {
        // "$TAG1$" .. "$TAG40$": one or two digits, the first not 0.
        if (n > 7 || up[4] < '1' || up[4] > '9')
            return -1;
        int value = up[4] - '0';
        if (n == 7) {
            if (up[5] < '0' || up[5] > '9')
                return -1;
            value = value * 10 + (up[5] - '0');
        }
        return value <= 40 ? Tag1 + value - 1 : -1;
    }
    const auto& all = names();
    for (int step = 0; step < Tag1; ++step) {
        const QString& name = all[std::size_t(step)];
        if (name.size() != n)
            continue;
        qsizetype i = 0;
        while (i < n && name[i].unicode() == char16_t(up[i]))
            ++i;
        if (i == n)
            return step;
    }
    return -1;
}

// The steps whose tag occurs somewhere in the text, as bits. A tag is a word between two
// dollar signs, so the word up to the next dollar decides which tag (if any) starts at a
// dollar. Steps without an occurrence are skipped, which keeps a drawing's expansion to a
// few passes over the text instead of one per tag.
quint64 stepsPresent(QStringView text) {
    quint64 mask = 0;
    qsizetype at = nextDollar(text, 0);
    while (at >= 0) {
        const qsizetype end = nextDollar(text, at + 1);
        if (end < 0)
            break;
        if (const int step = stepOfWord(text.mid(at, end - at + 1)); step >= 0)
            mask |= quint64(1) << step;
        at = end;
    }
    return mask;
}

// A user script read once for a whole compile: which tags it holds and, when it is simple
// enough, its pieces. A script is simple when every dollar opens or closes one of its tags
// and the text between two tags holds a character no tag has (a blank, a line end, "(" ...):
// then a value without a dollar can neither make a new tag nor take part of another, and
// replacing the tags one kind after another gives the same text as putting each value in
// its place in one pass.
struct ScriptShape {
    QString script;
    quint64 steps = 0;
    bool simple = false;
    struct Piece {
        int step = -1;    ///< the tag, or -1 for literal text
        QStringView text; ///< the literal text (a view into `script`)
    };
    QList<Piece> pieces;
};

bool breaksTags(QStringView literal) {
    for (const QChar ch : literal) {
        const char16_t c = ch.unicode();
        const bool tagChar = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') ||
                             (c >= u'0' && c <= u'9') || c == u'/' || c == u'_' || c == u'$';
        if (c < 128 && !tagChar)
            return true;
    }
    return false;
}

ScriptShape shapeOf(const QString& script) {
    ScriptShape shape;
    shape.script = script;
    shape.steps = stepsPresent(script);
    const QStringView text(shape.script);
    shape.simple = true;
    qsizetype from = 0;
    bool tagBefore = false;
    for (qsizetype at = nextDollar(text, 0); at >= 0;) {
        const qsizetype end = nextDollar(text, at + 1);
        const int step = end < 0 ? -1 : stepOfWord(text.mid(at, end - at + 1));
        const QStringView literal = text.mid(from, at - from);
        if (step < 0 || (tagBefore && !breaksTags(literal))) {
            shape.simple = false;
            shape.pieces.clear();
            return shape;
        }
        if (!literal.isEmpty())
            shape.pieces.append(ScriptShape::Piece{-1, literal});
        shape.pieces.append(ScriptShape::Piece{step, QStringView()});
        tagBefore = true;
        from = end + 1;
        at = nextDollar(text, from);
    }
    if (from < text.size())
        shape.pieces.append(ScriptShape::Piece{-1, text.mid(from)});
    return shape;
}

// A compile expands one user script for every drawing: its shape is found once.
const ScriptShape& shapeIn(const QString& script) {
    thread_local ScriptShape shape;
    if (shape.script.isNull() || shape.script != script)
        shape = shapeOf(script);
    return shape;
}

QString separatorIn(const QString& format, const QString& fallback) {
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return QString(c);
    }
    return fallback;
}

QString twoDigits(int n) {
    const char16_t digits[2] = {char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)};
    return QString(reinterpret_cast<const QChar*>(digits), 2);
}

} // namespace

namespace {
const std::array<QString, 54>& names() {
    static const std::array<QString, 54> all = makeTagNames();
    return all;
}
} // namespace

const std::array<QString, 54>& tagNamesInOrder() {
    return names();
}

namespace {

// What the tags take from a locale, looked up once: a compile asks for the same names for
// every drawing, and the locale's own lookups cost more than the rest of a drawing's tags.
struct LocaleTexts {
    QLocale locale;
    QString dateSeparator, timeSeparator, am, pm;
    std::array<QString, 7> days;    // Monday first
    std::array<QString, 12> months; // abbreviated
};

const LocaleTexts& localeTexts(const QLocale& locale) {
    thread_local std::optional<LocaleTexts> cached;
    if (!cached || !(cached->locale == locale)) {
        LocaleTexts t;
        t.locale = locale;
        t.dateSeparator = separatorIn(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("/"));
        t.timeSeparator = separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral(":"));
        t.am = locale.amText();
        t.pm = locale.pmText();
        for (int d = 1; d <= 7; ++d)
            t.days[std::size_t(d - 1)] = locale.dayName(d, QLocale::LongFormat);
        for (int m = 1; m <= 12; ++m)
            t.months[std::size_t(m - 1)] = locale.monthName(m, QLocale::ShortFormat);
        cached = std::move(t);
    }
    return *cached;
}

} // namespace

namespace datetext {

QString dateSeparator(const QLocale& locale) {
    return localeTexts(locale).dateSeparator;
}

QString timeSeparator(const QLocale& locale) {
    return localeTexts(locale).timeSeparator;
}

QString monthDayYear(const QDate& date, const QLocale& locale) {
    const QString& sep = localeTexts(locale).dateSeparator;
    return twoDigits(date.month()) + sep + twoDigits(date.day()) + sep + twoDigits(date.year() % 100);
}

QString dayMonthYear(const QDate& date, const QLocale& locale) {
    const QString& sep = localeTexts(locale).dateSeparator;
    return twoDigits(date.day()) + sep + twoDigits(date.month()) + sep + twoDigits(date.year() % 100);
}

QString yearMonthDay(const QDate& date, const QLocale& locale) {
    const QString& sep = localeTexts(locale).dateSeparator;
    return twoDigits(date.year() % 100) + sep + twoDigits(date.month()) + sep + twoDigits(date.day());
}

QString longDate(const QDate& date, const QLocale& locale) {
    const LocaleTexts& t = localeTexts(locale);
    const QString& day = t.days[std::size_t(date.dayOfWeek() - 1)];
    const QString& month = t.months[std::size_t(date.month() - 1)];
    QString out;
    out.reserve(day.size() + month.size() + 14);
    out += day;
    out += u", ";
    out += month;
    out += u' ';
    out += QString::number(date.day());
    out += u", ";
    out += QString::number(date.year());
    return out;
}

QString time12(const QTime& time, const QLocale& locale) {
    const LocaleTexts& t = localeTexts(locale);
    const int hour = time.hour() % 12 == 0 ? 12 : time.hour() % 12;
    return twoDigits(hour) + t.timeSeparator + twoDigits(time.minute()) + t.timeSeparator +
           twoDigits(time.second()) + u' ' + (time.hour() < 12 ? t.am : t.pm);
}

QString time24(const QTime& time, const QLocale& locale) {
    const QString& sep = localeTexts(locale).timeSeparator;
    return QString::number(time.hour()) + sep + twoDigits(time.minute()) + sep + twoDigits(time.second());
}

QString shortDate(const QDate& date, const QLocale& locale) {
    // The desktop's short date keeps all four digits of the year; CLDR's often drops two.
    QString format = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype y = format.indexOf(QStringLiteral("yy"));
    if (y >= 0 && format.mid(y, 3) != QStringLiteral("yyy") && (y == 0 || format.at(y - 1) != u'y'))
        format.replace(y, 2, QStringLiteral("yyyy"));
    return locale.toString(date, format);
}

QString longTime(const QTime& time, const QLocale& locale) {
    // A script header has no use for the time zone that the long form may carry.
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'')
            quoted = !quoted;
        if (quoted || c != u't')
            kept += c;
    }
    return locale.toString(time, kept.simplified());
}

} // namespace datetext

QString TagFailure::describe() const {
    switch (kind) {
    case TagFailureKind::FirstFileCharsNotNumber:
        return QStringLiteral("The $FIRSTFILECHARS$ tag cannot be filled: its number of characters \"%1\" "
                              "is not a whole number.")
            .arg(detail);
    case TagFailureKind::SheetCharsNotNumber:
        return QStringLiteral("The $SHEET$ tag cannot be filled: its number of characters \"%1\" "
                              "is not a whole number.")
            .arg(detail);
    case TagFailureKind::PathTooShortForSheet:
        return QStringLiteral("The $SHEET$ tag cannot be filled: the path is too short for its %1 characters "
                              "before the extension.")
            .arg(detail);
    case TagFailureKind::FileNameTooShort:
        return QStringLiteral("The file name \"%1\" is too short to have a name before a three-letter "
                              "extension.")
            .arg(detail);
    case TagFailureKind::CounterOutOfRange:
        return QStringLiteral("The $COUNTER$ tag cannot be filled: the counter value %1 is outside "
                              "-32768 to 32767.")
            .arg(detail);
    case TagFailureKind::ValueNotCarried:
        return QStringLiteral("The %1 tag cannot be filled: its value holds %2, which a batch "
                              "script line cannot carry.")
            .arg(detail, held.isEmpty() ? QStringLiteral("a line break") : held);
    }
    return {};
}

qint64 counterValueFor(const TagContext& context, qint64 number) {
    return qint64(context.CounterStart) + (number - 1) * qint64(context.CounterStep);
}

TagExpansion ExpandTags(const QString& userScript, const QString& path, qint64 counter,
                        const TagContext& context) {
    TagExpansion result{userScript, std::nullopt};
    QString& text = result.text;
    if (!text.contains(u'$'))
        return result;

    std::optional<QDateTime> now;
    auto clockNow = [&]() -> const QDateTime& {
        if (!now)
            now = context.Now ? *context.Now
                              : (context.Clock ? context.Clock->now() : QDateTime::currentDateTime());
        return *now;
    };
    auto fail = [&](TagFailureKind kind, const QString& detail) -> std::optional<QString> {
        result.failure = TagFailure{kind, detail};
        return std::nullopt;
    };
    auto baseName = [&]() -> std::optional<QString> {
        if (auto base = BaseNameOf(path, context.Style))
            return base;
        return fail(TagFailureKind::FileNameTooShort, FileNameOf(path, context.Style));
    };
    auto characterCount = [&](const QString& setting, TagFailureKind kind,
                              TagContext::ParsedNumber& parsed) -> std::optional<qint64> {
        // Parsed once for a whole compile; the text is compared in case a caller changed it.
        if (!parsed.value || parsed.text != setting)
            parsed = {setting, parseWholeNumber(setting)};
        const std::optional<qint64> n = *parsed.value;
        if (!n || *n < 0) {
            fail(kind, setting);
            return std::nullopt;
        }
        return n;
    };

    auto rawValueOf = [&](int step) -> std::optional<QString> {
        const QLocale& locale = context.Locale;
        // With one time for the whole compile, each date or time text is made once, not once
        // per drawing.
        auto timeText = [&](int slot, auto make) -> QString {
            if (!context.Now)
                return make();
            std::optional<QString>& kept = context.TimeTexts[std::size_t(slot)];
            if (!kept)
                kept = make();
            return *kept;
        };
        switch (step) {
        case MonthDayYear:
            return timeText(0, [&] { return datetext::monthDayYear(clockNow().date(), locale); });
        case DayMonthYear:
            return timeText(1, [&] { return datetext::dayMonthYear(clockNow().date(), locale); });
        case YearMonthDay:
            return timeText(2, [&] { return datetext::yearMonthDay(clockNow().date(), locale); });
        case LongDate:
            return timeText(3, [&] { return datetext::longDate(clockNow().date(), locale); });
        case Time12:
            return timeText(4, [&] { return datetext::time12(clockNow().time(), locale); });
        case Time24:
            return timeText(5, [&] { return datetext::time24(clockNow().time(), locale); });
        case Counter:
            if (!fitsInt16(counter))
                return fail(TagFailureKind::CounterOutOfRange, QString::number(counter));
            return QString::number(counter);
        case KesPath: {
            QString folder = context.ProgramFolder;
            if (context.Style == PathStyle::Windows)
                folder.replace(u'\\', u'/');
            return folder + u'/';
        }
        case User:
            return context.UserName;
        case Computer:
            return context.ComputerName;
        case FileName:
            return baseName();
        case FilePath:
            return DirectoryOf(path, context.Style);
        case FirstFileChars: {
            const auto n = characterCount(context.FirstFileChars, TagFailureKind::FirstFileCharsNotNumber,
                                          context.FirstFileCharsParsed);
            if (!n)
                return std::nullopt;
            const auto base = baseName();
            if (!base)
                return std::nullopt;
            return leftCodePoints(*base, qsizetype(std::min<qint64>(*n, base->size()))).toString();
        }
        case Sheet: {
            const auto n = characterCount(context.SheetChars, TagFailureKind::SheetCharsNotNumber, context.SheetCharsParsed);
            if (!n)
                return std::nullopt;
            // The n characters that end just before the last four, counted from the path's start.
            const qint64 start = qint64(codePointCount(path)) - *n - 4;
            if (start < 0)
                return fail(TagFailureKind::PathTooShortForSheet, QString::number(*n));
            QStringView sheet = midCodePoints(path, qsizetype(start), qsizetype(*n));
            if (context.TrimZeros)
                while (sheet.startsWith(u'0'))
                    sheet = sheet.mid(1);
            return sheet.toString();
        }
        default:
            return context.TAG[std::size_t(step - Tag1)];
        }
    };
    // A value is written into the middle of a script line: a CR or LF in it (a tag or a
    // program folder edited by hand, a folder name on Linux) would start a command of its own,
    // and a tab or an escape is a key of its own to the CAD program. The rules of a drawing
    // name, less the double quote, which is text in a value (1/4" = 1'-0").
    auto valueOf = [&](int step) -> std::optional<QString> {
        auto value = rawValueOf(step);
        if (!value)
            return value;
        NameFault fault = NameFault::None;
        for (const QChar c : *value)
            if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F) || c.isSurrogate() ||
                c == QChar::ReplacementCharacter) {
                fault = scriptNameFault(QString(*value).remove(u'"'));
                break;
            }
        if (fault != NameFault::None) {
            fail(TagFailureKind::ValueNotCarried, names()[std::size_t(step)]);
            result.failure->held = nameFaultText(fault);
            return std::nullopt;
        }
        return value;
    };

    const ScriptShape& shape = shapeIn(userScript);
    if (shape.simple) {
        // Each value once, in the order of the kinds, so that the first failure is the one the
        // replacement below would meet; a value holding a dollar takes the long way.
        std::array<QString, 54> values;
        bool dollarInValue = false;
        for (quint64 steps = shape.steps; steps && !dollarInValue; steps &= steps - 1) {
            const int step = std::countr_zero(steps);
            auto value = valueOf(step);
            if (!value)
                return result;
            dollarInValue = value->contains(u'$');
            values[std::size_t(step)] = std::move(*value);
        }
        if (!dollarInValue) {
            qsizetype size = 0;
            for (const ScriptShape::Piece& piece : shape.pieces)
                size += piece.step < 0 ? piece.text.size() : values[std::size_t(piece.step)].size();
            QString out;
            out.reserve(size);
            for (const ScriptShape::Piece& piece : shape.pieces)
                out += piece.step < 0 ? piece.text : QStringView(values[std::size_t(piece.step)]);
            text = std::move(out);
            return result;
        }
    }

    const auto& all = names();
    quint64 pending = shape.steps;
    QString out;
    while (pending) {
        const int step = std::countr_zero(pending);
        const QStringView tag = all[std::size_t(step)];
        qsizetype at = findTag(text, tag, 0);
        pending &= ~(quint64(1) << step);
        if (at < 0)
            continue;
        const auto value = valueOf(step);
        if (!value)
            return result;
        out.resize(0); // keeps the buffer of an earlier step
        out.reserve(text.size() + value->size());
        // Where values went in, widened by a tag's length on both sides: only there can a
        // later tag have appeared, inside the value or joined with the text around it.
        constexpr qsizetype kReach = 15;
        QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> touched;
        qsizetype from = 0;
        while (at >= 0) {
            out.append(QStringView(text).mid(from, at - from));
            const qsizetype start = std::max<qsizetype>(0, out.size() - kReach);
            out.append(*value);
            const qsizetype end = out.size() + kReach;
            if (!touched.isEmpty() && start <= touched.back().second)
                touched.back().second = end;
            else
                touched.append({start, end});
            from = at + tag.size();
            at = findTag(text, tag, from);
        }
        out.append(QStringView(text).mid(from));
        text.swap(out);
        const quint64 later = ~((quint64(2) << step) - 1);
        for (const auto& [start, end] : touched)
            pending |= stepsPresent(QStringView(text).mid(start, std::min(end, text.size()) - start)) & later;
    }
    return result;
}

TagContext tagContextFromSettings(const Settings& settings, const AppEnvironment& env, const IUserInfo& user,
                                  const IClock& clock, const QLocale& locale) {
    TagContext c;
    c.CounterStart = settings.number(Key::CounterStart);
    c.CounterStep = settings.number(Key::CounterStep);
    c.FirstFileChars = settings.text(Key::FirstFileChars);
    c.SheetChars = settings.text(Key::SheetChars);
    c.TrimZeros = settings.flag(Key::TrimZeros);
    for (int n = 1; n <= 40; ++n)
        c.TAG[std::size_t(n - 1)] = settings.tag(n);
    c.ProgramFolder = env.programDir;
    c.Clock = &clock;
    c.UserName = user.userName();
    c.ComputerName = user.computerName();
    c.Style = env.style;
    c.Locale = locale;
    return c;
}

} // namespace kestrune
