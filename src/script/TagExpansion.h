#pragma once

#include "platform/Clock.h"
#include "platform/PathStyle.h"

#include <array>
#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace kestrune {

class Settings;
class IUserInfo;
struct AppEnvironment;

/// Everything the tags of a user script stand for, gathered once per compile.
struct TagContext {
    qint16 CounterStart = 1;                      ///< $COUNTER$ of the first drawing
    qint16 CounterStep = 1;                       ///< added after every drawing; may be zero or negative
    QString FirstFileChars = QStringLiteral("4"); ///< text holding a whole number
    QString SheetChars = QStringLiteral("3");     ///< text holding a whole number
    bool TrimZeros = true;                        ///< strip leading "0" from $SHEET$
    std::array<QString, 40> TAG;                  ///< $TAG1$ .. $TAG40$, used unchanged (TAG[0] is $TAG1$)
    QString ProgramFolder;                        ///< without a trailing separator
    const IClock* Clock =
        nullptr; ///< read for every drawing that holds a date or time tag, unless Now is set
    /// The time every date and time tag shows; a compile sets it so that the clock is read
    /// once for the whole script.
    std::optional<QDateTime> Now;
    /// The date and time texts of Now, made on first use; they belong to Now and the Locale,
    /// so whoever changes either of those makes a new context.
    mutable std::array<std::optional<QString>, 6> TimeTexts;
    /// FirstFileChars and SheetChars as numbers, parsed on first use.
    struct ParsedNumber {
        QString text;
        std::optional<std::optional<qint64>> value;
    };
    mutable ParsedNumber FirstFileCharsParsed;
    mutable ParsedNumber SheetCharsParsed;
    QString UserName;
    QString ComputerName;
    PathStyle Style = hostPathStyle();  ///< separator of the queued paths and of ProgramFolder
    QLocale Locale = QLocale::system(); ///< date and time separators, names, AM/PM
};

/// The tag context from the settings record and the machine. `clock` must outlive the context.
TagContext tagContextFromSettings(const Settings& settings, const AppEnvironment& env, const IUserInfo& user,
                                  const IClock& clock, const QLocale& locale = QLocale::system());

/// Why a tag could not be given a value for one drawing.
enum class TagFailureKind {
    FirstFileCharsNotNumber, ///< $FIRSTFILECHARS$ met, FirstFileChars is no whole number from 0 up
    SheetCharsNotNumber,     ///< $SHEET$ met, SheetChars is no whole number from 0 up
    PathTooShortForSheet,    ///< $SHEET$ met, the path is shorter than SheetChars + 4 characters
    FileNameTooShort,        ///< $FILENAME$ or $FIRSTFILECHARS$ met, file name under four characters
    CounterOutOfRange,       ///< $COUNTER$ met, the counter left -32768..32767
    ValueNotCarried,         ///< a tag met has a value holding a line break or another control
                             ///< character; detail is the tag, `held` what it holds
};

struct TagFailure {
    TagFailureKind kind;
    QString detail; ///< the offending value, for the message
    QString held = {}; ///< ValueNotCarried: what the value holds, in words ("a line break")

    /// One sentence for the user, e.g. why the batch script was not written.
    QString describe() const;
};

struct TagExpansion {
    QString text;
    std::optional<TagFailure> failure; ///< set when a tag met in the text had no value

    bool ok() const { return !failure.has_value(); }
};

/// Replaces every tag of `userScript` for the drawing `path` and its counter value.
///
/// The 54 tags are replaced one kind after another in a fixed order, each matched without
/// regard to case and replaced everywhere; a value inserted by an earlier kind is searched by
/// the later ones (a $TAG3$ holding "$TAG7$" ends up as TAG7's value), never by the same or an
/// earlier one. Everything else passes unchanged, dollar words that are no tag included.
///
/// Values are computed only for tags that occur, so a bad FirstFileChars, SheetChars or
/// counter only fails a script that uses it. `counter` is wider than 16 bits so that the
/// caller can hand over a value that left the range; it fails only where $COUNTER$ occurs.
TagExpansion ExpandTags(const QString& userScript, const QString& path, qint64 counter,
                        const TagContext& context);

/// The value of $COUNTER$ for drawing `number` (counted from 1): start + (number - 1) x step.
qint64 counterValueFor(const TagContext& context, qint64 number);

/// The 54 tags in the order in which they are replaced.
const std::array<QString, 54>& tagNamesInOrder();

/// Date and time texts as the tags and the script header write them, in `locale`.
namespace datetext {
QString dateSeparator(const QLocale& locale);
QString timeSeparator(const QLocale& locale);
/// "mm/dd/yy", "dd/mm/yy", "yy/mm/dd" with the locale's separator.
QString monthDayYear(const QDate& date, const QLocale& locale);
QString dayMonthYear(const QDate& date, const QLocale& locale);
QString yearMonthDay(const QDate& date, const QLocale& locale);
/// "Friday, Mar 15, 2002" with the locale's names.
QString longDate(const QDate& date, const QLocale& locale);
/// "10:22:33 PM", hour always two digits.
QString time12(const QTime& time, const QLocale& locale);
/// "22:22:33" / "9:05:07".
QString time24(const QTime& time, const QLocale& locale);
/// The system's short date form with a four-digit year ("3/15/2002").
QString shortDate(const QDate& date, const QLocale& locale);
/// The system's long time form without a time zone ("10:22:33 PM").
QString longTime(const QTime& time, const QLocale& locale);
} // namespace datetext

} // namespace kestrune
