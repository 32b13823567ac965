/*
 * Returns the build's product addresses as strings, turns the support address into a mailto: URL,
 * and joins the help folder with readme.html.
 */
#include "shell/ProductLinks.h"

namespace kestrune {

QString ProductLinks::homePage() {
    return QStringLiteral(KESTRUNE_HOME_URL);
}

QString ProductLinks::faqPage() {
    return QStringLiteral(KESTRUNE_FAQ_URL);
}

QString ProductLinks::forumPage() {
    return QStringLiteral(KESTRUNE_FORUM_URL);
}

QString ProductLinks::supportMail() {
    return QStringLiteral(KESTRUNE_SUPPORT_MAIL);
}

QString ProductLinks::supportMailUrl() {
    // Plain joining with no escaping: a support address of a@b gives mailto:a@b.
    return QStringLiteral("mailto:") + supportMail();
}

QString ProductLinks::readmePath(const AppEnvironment& env) {
    return env.helpDir() + QStringLiteral("readme.html");
}

} // namespace kestrune
