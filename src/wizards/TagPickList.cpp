/*
 * Builds the shared tag drop-down list on the first call and returns a reference to that same list
 * on every call.
 */
#include "wizards/TagPickList.h"

namespace kestrune {

const QStringList& tagPickList() {
    // The static is filled by an immediately invoked lambda, so the list is built once; C++ makes
    // this initialisation thread-safe.
    static const QStringList list = [] {
        QStringList l{QString(),
                      QStringLiteral("$DATE$"),
                      QStringLiteral("$MM/DD/YY$"),
                      QStringLiteral("$DD/MM/YY$"),
                      QStringLiteral("$YY/MM/DD$"),
                      QStringLiteral("$TIME_12$"),
                      QStringLiteral("$TIME_24$"),
                      QStringLiteral("$FILEPATH$"),
                      QStringLiteral("$FILENAME$"),
                      QStringLiteral("$FIRSTFILECHARS$"),
                      QStringLiteral("$SHEET$"),
                      QStringLiteral("$COUNTER$"),
                      QStringLiteral("$KES_PATH$"),
                      QStringLiteral("$USER$"),
                      QStringLiteral("$COMPUTER$")};
        // Appends "$TAG1$" to "$TAG40$", which brings the list to 55 entries (1 empty + 14
        // built-in + 40).
        for (int n = 1; n <= 40; ++n)
            l.append(QStringLiteral("$TAG%1$").arg(n));
        return l;
    }();
    return list;
}

} // namespace kestrune
