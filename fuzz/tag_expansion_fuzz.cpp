// The tags of a user script against the documented rule, applied naively: one kind after
// another in the fixed order, every match without regard to case replaced by the kind's
// value, later kinds searching the values of earlier ones. The fast routes (the script's
// pieces, the windows around inserted values) must give the same text or the same failure;
// and an expansion that succeeds never puts a CR or LF of its own into a script line.
#include "FuzzInput.h"
#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"
#include "platform/TextFile.h"
#include "script/TagExpansion.h"

#include <optional>

using namespace kestrune;

namespace {

struct Expected {
    std::optional<QString> text; ///< unset when the reference could not tell
    std::optional<TagFailureKind> failure;
    QString detail;
};

Expected reference(const QString& script, const QString& path, qint64 counter, const TagContext& c) {
    const auto& names = tagNamesInOrder();
    const QDate date = c.Now->date();
    const QTime time = c.Now->time();
    Expected out;
    QString text = script;
    for (std::size_t step = 0; step < names.size(); ++step) {
        const QString& tag = names[step];
        if (!text.contains(tag, Qt::CaseInsensitive))
            continue;
        std::optional<QString> value;
        auto failWith = [&](TagFailureKind kind, const QString& detail) {
            out.failure = kind;
            out.detail = detail;
            return out;
        };
        switch (step) {
        case 0:
            value = datetext::monthDayYear(date, c.Locale);
            break;
        case 1:
            value = datetext::dayMonthYear(date, c.Locale);
            break;
        case 2:
            value = datetext::yearMonthDay(date, c.Locale);
            break;
        case 3:
            value = datetext::longDate(date, c.Locale);
            break;
        case 4:
            value = datetext::time12(time, c.Locale);
            break;
        case 5:
            value = datetext::time24(time, c.Locale);
            break;
        case 6:
            if (counter < -32768 || counter > 32767)
                return failWith(TagFailureKind::CounterOutOfRange, QString::number(counter));
            value = QString::number(counter);
            break;
        case 7: {
            QString folder = c.ProgramFolder;
            if (c.Style == PathStyle::Windows)
                folder.replace(u'\\', u'/');
            value = folder + u'/';
            break;
        }
        case 8:
            value = c.UserName;
            break;
        case 9:
            value = c.ComputerName;
            break;
        case 10:
            value = BaseNameOf(path, c.Style);
            if (!value)
                return failWith(TagFailureKind::FileNameTooShort, FileNameOf(path, c.Style));
            break;
        case 11:
            value = DirectoryOf(path, c.Style);
            break;
        case 12:
        case 13: {
            // Their counting rules are checked by the unit tests; here the real thing gives the
            // value, which is only the value itself when nothing in it is expanded further.
            const TagExpansion alone = ExpandTags(tag, path, counter, c);
            if (!alone.ok())
                return failWith(alone.failure->kind, alone.failure->detail);
            if (alone.text.contains(u'$'))
                return {};
            value = alone.text;
            break;
        }
        default:
            value = c.TAG[step - 14];
            break;
        }
        // A value a script line cannot carry (a line break or another control character, a
        // broken surrogate) is refused as a name with it would be; a double quote is allowed.
        bool odd = false;
        for (const QChar ch : *value)
            odd = odd || ch.unicode() < 0x20 || (ch.unicode() >= 0x7F && ch.unicode() <= 0x9F) ||
                  ch.isSurrogate() || ch == QChar::ReplacementCharacter;
        if (odd && scriptNameFault(QString(*value).remove(u'"')) != NameFault::None)
            return failWith(TagFailureKind::ValueNotCarried, tag);
        text.replace(tag, *value, Qt::CaseInsensitive);
    }
    out.text = text;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192)
        return 0;
    const fuzz::Fields f(data, size);
    // A user script's lines are joined by CR LF, as the script box and its file give them.
    const QString script = splitLines(f.text(0)).join(QStringLiteral("\r\n"));
    const QString path = f.text(1);
    const QByteArray control = f.bytes(7);
    auto byteAt = [&](qsizetype i) { return i < control.size() ? quint8(control.at(i)) : quint8(0); };

    TagContext c;
    c.ProgramFolder = f.text(2);
    c.UserName = f.text(3);
    c.ComputerName = f.text(4);
    c.FirstFileChars = f.text(5);
    c.SheetChars = f.text(6);
    c.CounterStart = qint16(byteAt(0) | (byteAt(1) << 8));
    c.CounterStep = qint16(byteAt(2) | (byteAt(3) << 8));
    const qint64 number = 1 + (byteAt(4) | (byteAt(5) << 8));
    c.TrimZeros = byteAt(6) & 1;
    c.Style = (byteAt(6) & 2) ? PathStyle::Windows : PathStyle::Posix;
    static const QLocale locales[] = {QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
                                      QLocale(QLocale::English, QLocale::UnitedStates),
                                      QLocale(QLocale::Japanese, QLocale::Japan)};
    c.Locale = locales[byteAt(7) % 4];
    c.Now = QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33));
    for (qsizetype i = 0; i < 40; ++i)
        c.TAG[std::size_t(i)] = f.text(8 + i);

    const qint64 counter = counterValueFor(c, number);
    const TagExpansion got = ExpandTags(script, path, counter, c);
    const Expected want = reference(script, path, counter, c);

    if (got.ok()) {
        // The script's own CR LF pairs are the only line ends in the result.
        fuzz::check(fuzz::bareLineEnd(got.text) < 0, "expanded script holds a bare CR or LF", got.text);
        fuzz::check(got.text.count(QStringLiteral("\r\n")) == script.count(QStringLiteral("\r\n")),
                    "a tag's value added a line to the script", got.text);
    }
    if (want.failure) {
        fuzz::check(!got.ok() && got.failure->kind == *want.failure && got.failure->detail == want.detail,
                    "expansion does not fail as the rule does",
                    script + QStringLiteral("\n--- got ---\n") +
                        (got.ok() ? got.text : got.failure->describe()));
    } else if (want.text) {
        fuzz::check(got.ok(), "expansion failed where the rule does not",
                    got.ok() ? QString() : got.failure->describe());
        fuzz::check(got.text == *want.text, "expansion differs from the rule",
                    script + QStringLiteral("\n--- got ---\n") + got.text +
                        QStringLiteral("\n--- want ---\n") + *want.text);
    }
    return 0;
}
