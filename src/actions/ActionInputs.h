#pragma once

#include "settings/Settings.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace kestrune {

class IClock;
class IMessageBoxes;
class IProgramStarter;
class IUserInfo;
struct AppEnvironment;

/// What one action works on: the settings, the queue and the user script as the face that
/// starts it holds them at that moment (the window's controls, or the store for kestrune-cli).
struct ActionInputs {
    Settings settings;
    QStringList drawings;
    QString userScript;
    /// The date and time forms of the script header and the date tags.
    QLocale locale = QLocale::system();
};

/// The platform facilities an action reaches. `boxes` shows the described message boxes: as
/// boxes in the window, as "title: text" lines on standard error in kestrune-cli.
struct ActionServices {
    const AppEnvironment& env;
    const IUserInfo& user;
    const IClock& clock;
    IMessageBoxes& boxes;
    IProgramStarter& starter;
};

} // namespace kestrune
