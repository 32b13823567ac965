/*
 * Turns title-block values into the wizard's output examples. tagPreviewContextFrom gathers what a
 * preview needs in one pass: the clock reading, the locale, the program path, the user and
 * computer names and the 40 stored user tags. tagPreviewOf then maps one value to its example
 * using only that context. UpdateTagPreview applies it to each row.
 */
#include "wizards/TagPreview.h"

#include "settings/AppEnvironment.h"
#include "settings/Settings.h"
#include "platform/Clock.h"
#include "platform/UserInfo.h"
#include "script/TagExpansion.h"

#include <algorithm>

namespace kestrune {

TagPreviewContext tagPreviewContextFrom(const Settings& settings, const AppEnvironment& env,
                                        const IUserInfo& user, const IClock& clock, const QLocale& locale) {
    TagPreviewContext c;
    // The clock is read once, so every row's date and time example shows the same moment.
    c.now = clock.now();
    c.locale = locale;
    c.programPath = env.programPath();
    c.userName = user.userName();
    c.computerName = user.computerName();
    // Tag n is stored at index n - 1; for example, $TAG1$ goes to tags[0] and $TAG40$ to tags[39].
    for (int n = 1; n <= 40; ++n)
        c.tags[std::size_t(n - 1)] = settings.tag(n);
    return c;
}

QString tagPreviewOf(const QString& value, const TagPreviewContext& c) {
    const QDate date = c.now.date();
    const QTime time = c.now.time();
    if (value == u"$MM/DD/YY$")
        return datetext::monthDayYear(date, c.locale);
    if (value == u"$DD/MM/YY$")
        return datetext::dayMonthYear(date, c.locale);
    if (value == u"$YY/MM/DD$")
        return datetext::yearMonthDay(date, c.locale);
    if (value == u"$DATE$")
        return datetext::longDate(date, c.locale);
    if (value == u"$TIME_12$")
        return datetext::time12(time, c.locale);
    if (value == u"$TIME_24$")
        return datetext::time24(time, c.locale);
    // These tags only get values while a drawing is compiled, so a fixed text stands in for them
    // here.
    if (value == u"$SHEET$" || value == u"$FILENAME$" || value == u"$FILEPATH$" ||
        value == u"$FIRSTFILECHARS$" || value == u"$COUNTER$")
        return QStringLiteral("(Output depends on file)");
    if (value == u"$KES_PATH$")
        return c.programPath;
    if (value == u"$USER$")
        return c.userName;
    if (value == u"$COMPUTER$")
        return c.computerName;
    if (value.size() >= 6 && value.startsWith(QStringLiteral("$TAG")) && value.endsWith(u'$')) {
        // Takes the characters between "$TAG" and the closing "$": for "$TAG12$" (size 7), mid(4,
        // 2) gives "12".
        const QStringView digits = QStringView(value).mid(4, value.size() - 5);
        // Only the names in the pick list: "$TAG7$", never "$TAG07$" or "$TAG+7$".
        if (!digits.isEmpty() && digits.size() <= 2 && digits.front() != u'0' &&
            std::all_of(digits.begin(), digits.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; })) {
            const int n = digits.toInt();
            if (n >= 1 && n <= 40)
                return c.tags[std::size_t(n - 1)];
        }
    }
    // Any other value, including an empty one, a lower-case tag or text around a tag, shows an
    // empty example.
    return {};
}

std::array<QString, TitleBlockSet::kRows>
UpdateTagPreview(const std::array<QString, TitleBlockSet::kRows>& values, const TagPreviewContext& context) {
    std::array<QString, TitleBlockSet::kRows> out;
    for (std::size_t i = 0; i < values.size(); ++i)
        out[i] = tagPreviewOf(values[i], context);
    return out;
}

} // namespace kestrune
