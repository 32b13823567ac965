#pragma once

#include "wizards/TitleBlockSet.h"

#include <array>
#include <QDateTime>
#include <QLocale>

namespace kestrune {

class Settings;
class IClock;
class IUserInfo;
struct AppEnvironment;

/// What the title-block wizard's output examples are computed from: the moment, the locale's
/// date and time forms and the values known before any drawing is compiled.
struct TagPreviewContext {
    QDateTime now;
    QLocale locale = QLocale::system();
    QString programPath; ///< the program directory followed by its separator
    QString userName;
    QString computerName;
    std::array<QString, 40> tags; ///< the current values of $TAG1$ .. $TAG40$
};

/// The context as the window sees it now: the user tags as last stored, the clock read once.
TagPreviewContext tagPreviewContextFrom(const Settings& settings, const AppEnvironment& env,
                                        const IUserInfo& user, const IClock& clock,
                                        const QLocale& locale = QLocale::system());

/// The output example of one value. Only a value that is exactly one tag, in its upper-case
/// form, gets one: the date and time in the forms the compiler writes, "(Output depends on
/// file)" for the tags that depend on the drawing, the program path, the user, the computer
/// or the user tag's value. Anything else shows nothing, though the compiler still expands it.
QString tagPreviewOf(const QString& value, const TagPreviewContext& context);

/// The 40 output examples of a title-block set.
std::array<QString, TitleBlockSet::kRows>
UpdateTagPreview(const std::array<QString, TitleBlockSet::kRows>& values, const TagPreviewContext& context);

} // namespace kestrune
