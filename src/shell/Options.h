#pragma once

#include "shell/MenuCommand.h"

#include "platform/PathStyle.h"
#include "platform/SettingsStore.h"
#include "settings/Settings.h"

#include <array>
#include <functional>
#include <optional>
#include <QString>
#include <QStringList>

class QObject;

namespace kestrune {

/// What the options window's controls hold; OK makes the settings agree with it.
struct OptionsForm {
    bool r14 = false;         ///< OptR14 selected (OptA2K otherwise)
    bool lt = false;          ///< chkLT
    QString autoCADExe;       ///< tbAutoCadEXE
    QString switches;         ///< tbSwitches
    bool normalOutput = true; ///< optNormalOutputPath selected (optAltOutputPath otherwise)
    QString outputNorm;       ///< Text1
    QString outputAlt;        ///< tbAltOutput
    QString textEditor;       ///< Text2
    bool autoLaunchEditor = false;
    bool autoADDFavourites = false;
    bool dwgPreviewShow = false;
    bool autoMinimize = false;
    QString trialRunDelay;
    bool verifyFiles = false;
    bool warnDoubleSpace = false;
    bool warnBlankLine = false;
    bool warnSpaceInBlank = false;
    bool warnLineEndsWithSpace = false;
    QString sessions = QStringLiteral("1");      ///< tbSessions: CAD sessions of Create && RUN, 1 to 16
    QString scriptSwitch = QStringLiteral("/b"); ///< tbScriptSwitch: "/b" or "-b"
    QString cadPathMap;                          ///< tbCADPathMap: LOCAL=WINDOWS pairs, ";" between
    bool trustLispFolder = false; ///< chkTrustLispFolder: a script line adds LISP to TRUSTEDPATHS
    bool discardByDbmod = false;  ///< chkDiscardByDBMOD: No Save and Trial Run ask DBMOD first
    QString encoding = QStringLiteral("UTF-8"); ///< cboEncoding: the bytes of the written batch script
    bool trackProgress = false;   ///< chkTrackProgress: each drawing appends to the run's progress file
    QString drawingTimeOut = QStringLiteral("0"); ///< txtDrawingTimeOut: seconds without progress, 0 = none
    bool goOnAfterStop = false;                   ///< chkGoOnAfterStop: a watched run starts the rest again
    QString goOnRestarts = QStringLiteral("10");  ///< txtGoOnRestarts: at most this many restarts
};

/// Why OK cannot take the "Trial Run" delay as typed, or nothing when it can.
std::optional<QString> TrialRunDelayFault(const OptionsForm& form);

/// What the options window says about loading the wizards' Lisp files from the program's
/// LISP folder `programDir`/LISP: whether the CAD program has to be told to trust it, given
/// the release and path map the form holds.
QString LispTrustNote(const OptionsForm& form, const QString& programDir, PathStyle style = hostPathStyle());

/// Why OK cannot take the CAD run boxes as they are (sessions, script switch, path map, the
/// time-out per drawing and the restarts), or nothing when it can. One sentence naming the box.
std::optional<QString> CadRunFieldsFault(const OptionsForm& form);

/// The controls as the window fills them at creation.
OptionsForm OptionsFormFrom(const Settings& settings);

/// OK's effect on the settings, after the "Really?" question: the fields, the flag writes
/// to "Startup", R14 (then fillOutputFormats), OutputToDefaultPath, then the texts written
/// as typed. Returns the new SCROutputPath. The CAD run keys (Sessions, ScriptSwitch,
/// CADPathMap, DrawingTimeOut, GoOnRestarts) go along only when they differ from the record and
/// CadRunFieldsFault has nothing to say, and the batch-safety flags (TrustLispFolder,
/// DiscardByDBMOD, TrackProgress, GoOnAfterStop) only when they differ, so a window left at its defaults writes what it always wrote; so
/// does the script encoding, which is taken only when it names one. A delay that
/// TrialRunDelayFault refuses is not taken. R14 and OutputToDefaultPath
/// change in memory only; the next save stores them.
QString ApplyOptions(const OptionsForm& form, Settings& settings, ISettingsStore& store,
                     const std::function<void()>& fillOutputFormats);

/// The four blocks of the main window's "Settings" tab.
struct BlockTexts {
    QString preBatch, preUserScript, postUserScript, postBatch;
};
/// What the compatibility questions put into the blocks on Yes.
BlockTexts Release2000Blocks();
BlockTexts Release14Blocks();

/// The switches box may be empty or start with "/".
bool SwitchesTextAccepted(const QString& text);

/// "Reset Entire Kestrune Registry": deletes every section (a missing one is skipped).
void ResetEntireRegistry(ISettingsStore& store);
void ResetQuickPickPositions(ISettingsStore& store);
void ResetScriptEditorPosition(ISettingsStore& store);
void ResetPreviewPosition(ISettingsStore& store);

/// Where "Reset Kestrune App Size/Pos ONLY" moves the main window, in twips.
struct TwipsGeometry {
    int left, top, width, height;
};
constexpr TwipsGeometry kResetMainWindowGeometry{200, 200, 10455, 9225};

/// The pickers' results: the folder, one separator unless it ends with one already, and the
/// file name.
QString PickedFilePath(const QString& folder, const QString& fileName, PathStyle style = hostPathStyle());
/// The support-folder picker always names the script "kestrune.scr".
QString PickedScriptPath(const QString& folder, PathStyle style = hostPathStyle());

/// Whether a file may be chosen as a program in the pickers: a name ending in ".EXE" (any
/// case) in the Windows style; an executable file on this host.
bool IsProgramChoice(const QString& fileName, bool executable, PathStyle style = hostPathStyle());
/// The files of a folder the program pickers list, sorted without regard to case.
QStringList ProgramFilesIn(const QString& folder, PathStyle style = hostPathStyle());

/// The four "(Requires Lisp)" items of the "&Tools" menu.
constexpr std::array<MenuCommand, 4> kLispMenuItems = {MenuCommand::ReportLimitsWiz, MenuCommand::ReportTextWiz,
                                                       MenuCommand::RepTextWiz, MenuCommand::TBWiz};
/// One menu item's enabled state, by the item's command.
struct MenuItemState {
    MenuCommand command;
    bool enabled;
};
/// `SetMenus`: the four Lisp items are enabled unless LT is on. The window applies the states.
std::array<MenuItemState, 4> SetMenus(bool lt);

/// Texts of the options window's boxes.
namespace optionsTexts {
inline const QString kAsk2000 = QStringLiteral(
    "Would you like to apply default settings for AutoCAD 2000 (or higher) to the [Settings] tab?");
inline const QString kAsk14 =
    QStringLiteral("Would you like to apply recommended settings for AutoCAD R14 to the [Settings] tab?");
inline const QString kSwitches =
    QStringLiteral("Switch box must be blank, or contain a valid Switch with Parameter.\r\n\r\n"
                   "(See AutoCAD's help for more information on this feature)");
inline const QString kReallyTitle = QStringLiteral("Really?");
inline const QString kReally =
    QStringLiteral("Your Alternate Output path has been selected as active, are you sure?");
inline const QString kResetQuestion =
    QStringLiteral("By Pressing YES, you confirm that you want your Kestrune Registry settings reset.");
inline const QString kResetDone =
    QStringLiteral("Reset Complete.... \r\n Kestrune will NOW SHUTDOWN ... THEN PLEASE RESTART KESTRUNE!");
inline const QString kDriveText =
    QStringLiteral("That Drive is not responding...\rPlease select another drive!");
} // namespace optionsTexts

} // namespace kestrune
