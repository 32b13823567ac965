/*
 * Backs the options window. OptionsFormFrom turns settings into control values, and
 * TrialRunDelayFault and CadRunFieldsFault judge the typed text. ApplyOptions copies the form into
 * the settings and gathers the keys into one store write, returning the active output path.
 * LispTrustNote explains what Lisp-folder trust the chosen release and path map need. The rest are
 * small helpers: the compatibility block texts, registry and position resets, picker paths and
 * program filters, and the Lisp menu items' states.
 */
#include "shell/Options.h"

#include "settings/NumberText.h"
#include "settings/StoredValue.h"
#include "platform/CadPathMap.h"
#include "platform/TextEncoding.h"
#include "settings/NumberText.h"

#include <algorithm>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace kestrune {

namespace {

// The watch boxes take digits only (blanks around them aside): "1.5" seconds is no time-out.
std::optional<qint64> digitsNumber(const QString& text) {
    // Allows at most five digits, so the range checks against 32767 decide the rest. A sign, a
    // decimal point or an inner blank gives nothing. For example, " 120 " gives 120, and "-5"
    // gives nothing.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 5 || !std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    return t.toLongLong();
}

} // namespace

// Numeric flags count as on only when they equal exactly 1. Numbers are shown as decimal text so
// the parsers OK uses can read them back.
OptionsForm OptionsFormFrom(const Settings& s) {
    OptionsForm f;
    f.r14 = s.number(Key::R14) == 1;
    f.lt = s.number(Key::LT) == 1;
    f.autoCADExe = s.text(Key::AutoCADEXE);
    f.switches = s.text(Key::Switches);
    f.normalOutput = s.number(Key::OutputToDefaultPath) == 1;
    f.outputNorm = s.text(Key::OutputNorm);
    f.outputAlt = s.text(Key::OutputAlt);
    f.textEditor = s.text(Key::TextEditor);
    f.autoLaunchEditor = s.flag(Key::AutoLaunchEditor);
    f.autoADDFavourites = s.flag(Key::AutoADDFavourites);
    f.dwgPreviewShow = s.flag(Key::DWGPreviewShow);
    f.autoMinimize = s.flag(Key::AutoMinimize);
    f.trialRunDelay = s.text(Key::TrialRunDelay);
    f.verifyFiles = s.flag(Key::VerifyFiles);
    f.warnDoubleSpace = s.flag(Key::WarnDoubleSpace);
    f.warnBlankLine = s.flag(Key::WarnBlankLine);
    f.warnSpaceInBlank = s.flag(Key::WarnSpaceInBlank);
    f.warnLineEndsWithSpace = s.flag(Key::WarnLineEndsWithSpace);
    f.sessions = QString::number(s.number(Key::Sessions));
    f.scriptSwitch = s.text(Key::ScriptSwitch);
    f.cadPathMap = s.text(Key::CADPathMap);
    f.trustLispFolder = s.flag(Key::TrustLispFolder);
    f.discardByDbmod = s.flag(Key::DiscardByDBMOD);
    f.encoding = s.text(Key::Encoding);
    f.trackProgress = s.flag(Key::TrackProgress);
    f.drawingTimeOut = QString::number(s.number(Key::DrawingTimeOut));
    f.goOnAfterStop = s.flag(Key::GoOnAfterStop);
    f.goOnRestarts = QString::number(s.number(Key::GoOnRestarts));
    return f;
}

std::optional<QString> TrialRunDelayFault(const OptionsForm& f) {
    return settingValueFault(Key::TrialRunDelay, f.trialRunDelay);
}

// LT is checked before R14, so with both ticked the LT note is returned. Otherwise the note
// depends on whether the CAD-side path of programDir's LISP folder lies under Program Files.
QString LispTrustNote(const OptionsForm& f, const QString& programDir, PathStyle style) {
    if (f.lt)
        return QStringLiteral("AutoCAD LT runs no Lisp: there is no folder to trust.");
    if (f.r14)
        return QStringLiteral("AutoCAD r14/13 load Lisp from any folder: there is no folder to trust.");
    const QString local = programDir + separatorOf(style) + QStringLiteral("LISP");
    QString folder = local;
    // A map that fails to parse or is empty leaves the local path unchanged. A map with no entry
    // for that path also keeps it, through value_or.
    if (const CadPathMap::Parsed map = CadPathMap::parse(f.cadPathMap); map.map && !map.map->isEmpty())
        folder = map.map->toCad(local).value_or(local);
    // AutoCAD 2022 and later trust Program Files and what lies under it; the releases from
    // 2014 on trust their own folders and TRUSTEDPATHS only.
    static const QRegularExpression programFiles(
        QStringLiteral("^[A-Za-z]:[\\\\/]Program Files( \\(x86\\))?([\\\\/]|$)"),
        QRegularExpression::CaseInsensitiveOption);
    // The pattern needs a drive letter and then "Program Files" or "Program Files (x86)" as a
    // whole folder name, in any case. For example, "c:/program files/x/LISP" matches, but
    // "C:\Program FilesX" does not.
    if (programFiles.match(folder).hasMatch())
        return QStringLiteral("The LISP folder %1 lies under Program Files: AutoCAD 2022 and later trust it; "
                              "AutoCAD 2014 to 2021 ask before loading from it unless it is a trusted "
                              "location.")
            .arg(folder);
    return QStringLiteral("The LISP folder %1 must be trusted: from AutoCAD 2014 on (SECURELOAD 1) the first "
                          "drawing of a batch stops on a security question otherwise. Add it under Options > "
                          "Files > Trusted Locations in AutoCAD, or tick the box below.")
        .arg(folder);
}

// Checks the boxes in a fixed order and returns only the first fault. Sessions uses
// parseWholeNumber, while the time-out and restarts use the stricter digitsNumber. The switch must
// be exactly "/b" or "-b", with no blanks.
std::optional<QString> CadRunFieldsFault(const OptionsForm& f) {
    const std::optional<qint64> sessions = parseWholeNumber(f.sessions);
    if (!sessions || *sessions < 1 || *sessions > 16)
        return QStringLiteral("CAD Sessions must be a whole number from 1 to 16.");
    if (f.scriptSwitch != QStringLiteral("/b") && f.scriptSwitch != QStringLiteral("-b"))
        return QStringLiteral("The Script Switch must be /b or -b.");
    if (const CadPathMap::Parsed map = CadPathMap::parse(f.cadPathMap); !map.map)
        return map.error;
    const std::optional<qint64> timeOut = digitsNumber(f.drawingTimeOut);
    if (!timeOut || *timeOut < 0 || *timeOut > 32767)
        return QStringLiteral("The Time-out per drawing must be a whole number of seconds from 0 to 32767.");
    const std::optional<qint64> restarts = digitsNumber(f.goOnRestarts);
    if (!restarts || *restarts < 0 || *restarts > 32767)
        return QStringLiteral("The Restarts must be a whole number from 0 to 32767.");
    return std::nullopt;
}

// Order matters here. The fields and the ten flags (LT among them) are set before R14 and
// fillOutputFormats, so the callback sees the new values. Everything gathered goes out in one
// writeStored call, and the delay reaches memory only after that write.
QString ApplyOptions(const OptionsForm& f, Settings& s, ISettingsStore& store,
                     const std::function<void()>& fillOutputFormats) {
    s.setText(Key::OutputNorm, f.outputNorm);
    s.setText(Key::OutputAlt, f.outputAlt);
    s.setText(Key::TextEditor, f.textEditor);
    // These ten flags are set and written every time, changed or not, unlike the batch-safety
    // flags below.
    const std::pair<Key, bool> flags[] = {
        {Key::AutoLaunchEditor, f.autoLaunchEditor},
        {Key::AutoADDFavourites, f.autoADDFavourites},
        {Key::DWGPreviewShow, f.dwgPreviewShow},
        {Key::AutoMinimize, f.autoMinimize},
        {Key::WarnBlankLine, f.warnBlankLine},
        {Key::WarnDoubleSpace, f.warnDoubleSpace},
        {Key::WarnLineEndsWithSpace, f.warnLineEndsWithSpace},
        {Key::WarnSpaceInBlank, f.warnSpaceInBlank},
        {Key::VerifyFiles, f.verifyFiles},
        {Key::LT, f.lt},
    };
    for (const auto& [key, on] : flags)
        s.setFlag(key, on);
    s.setText(Key::AutoCADEXE, f.autoCADExe);
    s.setText(Key::Switches, f.switches);

    // Every key of the window goes to the store in one write, after the output formats were
    // filled from the new flags: a crash leaves the old options or the new ones.
    QList<StoredWrite> values;
    for (const auto& [key, on] : flags)
        values.append({key, flagText(on)});

    // R14 changes only in memory and is never added to the write.
    s.setFlag(Key::R14, f.r14);
    if (fillOutputFormats)
        fillOutputFormats();

    s.setFlag(Key::OutputToDefaultPath, f.normalOutput);
    // The returned path follows the radio choice: outputNorm when normal output is selected,
    // otherwise outputAlt.
    const QString scrOutputPath = f.normalOutput ? f.outputNorm : f.outputAlt;

    values.append({Key::TextEditor, f.textEditor});
    values.append({Key::AutoCADEXE, f.autoCADExe});
    values.append({Key::Switches, f.switches});
    values.append({Key::OutputNorm, f.outputNorm});
    values.append({Key::OutputAlt, f.outputAlt});
    // A delay that TrialRunDelayFault refuses is neither stored nor set, so the previous one
    // stays.
    const bool delayTaken = !TrialRunDelayFault(f);
    if (delayTaken)
        values.append({Key::TrialRunDelay, f.trialRunDelay});
    // A fault in any CAD run box drops all five CAD run keys, including the valid ones.
    if (!CadRunFieldsFault(f)) {
        // Having passed CadRunFieldsFault, parseWholeNumber succeeds with a value from 1 to 16. It
        // is compared as number text with the current setting, so an unchanged count writes
        // nothing.
        const QString sessions = QString::number(*parseWholeNumber(f.sessions));
        if (sessions != QString::number(s.number(Key::Sessions))) {
            values.append({Key::Sessions, sessions});
            s.setNumber(Key::Sessions, qint16(sessions.toInt()));
        }
        for (const auto& [key, text] : {std::pair{Key::DrawingTimeOut, f.drawingTimeOut},
                                        std::pair{Key::GoOnRestarts, f.goOnRestarts}}) {
            // digitsNumber cannot fail here, because CadRunFieldsFault already accepted both boxes
            // within 0..32767, which fits qint16.
            const qint16 number = qint16(*digitsNumber(text));
            if (number != s.number(key)) {
                values.append({key, QString::number(number)});
                s.setNumber(key, number);
            }
        }
        const std::pair<Key, QString> texts[] = {{Key::ScriptSwitch, f.scriptSwitch},
                                                 {Key::CADPathMap, f.cadPathMap}};
        // ScriptSwitch and CADPathMap are compared as exact text, so any difference in case or
        // spacing counts as a change.
        for (const auto& [key, text] : texts)
            if (text != s.text(key)) {
                values.append({key, text});
                s.setText(key, text);
            }
    }
    const std::pair<Key, bool> safety[] = {{Key::TrustLispFolder, f.trustLispFolder},
                                           {Key::DiscardByDBMOD, f.discardByDbmod},
                                           {Key::TrackProgress, f.trackProgress},
                                           {Key::GoOnAfterStop, f.goOnAfterStop}};
    // The batch-safety flags are written only when they differ from the current setting.
    for (const auto& [key, on] : safety)
        if (on != s.flag(key)) {
            values.append({key, flagText(on)});
            s.setFlag(key, on);
        }
    // Only a changed choice is stored: a stored "utf-8" the window shows as "UTF-8" stays as it is.
    if (const std::optional<ScriptEncoding> encoding = scriptEncodingNamed(f.encoding);
        encoding && encoding != scriptEncodingNamed(s.text(Key::Encoding))) {
        // An encoding that scriptEncodingNamed does not recognize is ignored. A recognized one is
        // stored under the name scriptEncodingName gives it.
        const QString name = scriptEncodingName(*encoding);
        values.append({Key::Encoding, name});
        s.setText(Key::Encoding, name);
    }
    // This is the only store write. It always holds at least the ten flags and the five typed
    // texts.
    writeStored(store, values);
    if (delayTaken)
        s.setText(Key::TrialRunDelay, f.trialRunDelay);
    return scrOutputPath;
}

// The four texts fill preBatch, preUserScript, postUserScript and postBatch in that order. The
// second holds two commands separated by CR LF.
BlockTexts Release2000Blocks() {
    return {QStringLiteral("SDI 1"), QStringLiteral("ZOOM E\r\nBLIPMODE OFF"),
            QStringLiteral(";<blank line>"), QStringLiteral("SDI 0")};
}

// Same layout as Release2000Blocks, but with comment lines where the two SDI commands stand.
BlockTexts Release14Blocks() {
    return {QStringLiteral(";<blank>"), QStringLiteral("ZOOM E\r\nBLIPMODE OFF"),
            QStringLiteral(";<blank line>"), QStringLiteral(";<blank line>")};
}

// An empty box, or one beginning with a slash, passes. Nothing after the slash is checked.
bool SwitchesTextAccepted(const QString& text) {
    return text.isEmpty() || text.startsWith(u'/');
}

// All six sections go to a single deleteStored call.
void ResetEntireRegistry(ISettingsStore& store) {
    constexpr Section sections[] = {Section::Compatible, Section::Paths,    Section::Programs,
                                    Section::Startup,    Section::UserTags, Section::Console};
    deleteStored(store, sections);
}

// Writes all four Quick Pick positions as "0" in one write.
void ResetQuickPickPositions(ISettingsStore& store) {
    QList<StoredWrite> values;
    for (OtherKey key : {OtherKey::QPLeft, OtherKey::QPTop, OtherKey::QPQueueLeft, OtherKey::QPQueueTop})
        values.append({key, QStringLiteral("0")});
    writeStored(store, values);
}

void ResetScriptEditorPosition(ISettingsStore& store) {
    writeStored(store,
                {{OtherKey::SCREditLeft, QStringLiteral("0")}, {OtherKey::SCREditTop, QStringLiteral("0")}});
}

// The preview window is reset to 1000,1000 rather than to 0.
void ResetPreviewPosition(ISettingsStore& store) {
    writeStored(store, {{OtherKey::DWGPreviewLeft, QStringLiteral("1000")},
                        {OtherKey::DWGPreviewTop, QStringLiteral("1000")}});
}

// Adds the style's separator only when the folder lacks one. For example, "C:\x\" and "C:\x" both
// give "C:\x\a.exe". An empty folder gives the separator followed by the file name.
QString PickedFilePath(const QString& folder, const QString& fileName, PathStyle style) {
    const QChar sep = separatorOf(style);
    return folder + (folder.endsWith(sep) ? QString() : QString(sep)) + fileName;
}

QString PickedScriptPath(const QString& folder, PathStyle style) {
    return PickedFilePath(folder, QStringLiteral("kestrune.scr"), style);
}

// With the Windows style only the name counts. Otherwise only the executable bit counts, and the
// name is ignored.
bool IsProgramChoice(const QString& fileName, bool executable, PathStyle style) {
    if (style == PathStyle::Windows)
        return fileName.endsWith(QStringLiteral(".EXE"), Qt::CaseInsensitive);
    return executable;
}

QStringList ProgramFilesIn(const QString& folder, PathStyle style) {
    QStringList names;
    const QDir dir(folder);
    // Hidden and system files are included, folders are left out, and the listing is unsorted
    // until the case-insensitive sort below.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo& info : entries) {
        if (IsProgramChoice(info.fileName(), info.isExecutable(), style))
            names << info.fileName();
    }
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

// Entry i of the result belongs to kLispMenuItems[i]. All four items are enabled exactly when `lt`
// is false.
std::array<MenuItemState, 4> SetMenus(bool lt) {
    std::array<MenuItemState, 4> states{};
    for (std::size_t i = 0; i < kLispMenuItems.size(); ++i)
        states[i] = MenuItemState{kLispMenuItems[i], !lt};
    return states;
}

} // namespace kestrune
