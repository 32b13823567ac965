#pragma once

#include "settings/AppEnvironment.h"

#include <QString>

namespace kestrune {

/// Where the "&Help" items and the About window send the user. The addresses are settings of
/// the build (KESTRUNE_HOME_URL, KESTRUNE_FAQ_URL, KESTRUNE_FORUM_URL, KESTRUNE_SUPPORT_MAIL)
/// and are read here only.
class ProductLinks {
  public:
    static QString homePage();
    static QString faqPage();
    static QString forumPage();
    static QString supportMail();
    /// A new e-mail message to the support address, for the desktop's open action.
    static QString supportMailUrl();
    /// "&HELP (Readme.html)": help/readme.html in the program directory.
    static QString readmePath(const AppEnvironment& env);
};

} // namespace kestrune
