#pragma once

#include <array>
#include <optional>
#include <QString>

namespace kestrune {

enum class Section { Startup, Paths, Programs, Compatible, UserTags, Console };

/// How a value is held in the store and in memory. Int, Flag, Option and Twips are 16-bit
/// signed integers; Bool is "True"/"False"; Text is kept exactly.
enum class SettingType { Int, Flag, Option, Bool, Text, Twips };

/// Every key read at start-up, in the order in which it is read.
enum class Key : int {
    Left,
    Top,
    DWGPattern,
    SCRPattern,
    Initialize,
    PreUserScript,
    PostUserScript,
    Uninitialize,
    Counter,
    NoQSAVE,
    TrialRun,
    SAVEAS,
    NamePrefix,
    NameSuffix,
    OverWriteFiles,
    SaveAsType,
    SaveAsOriginalLocation,
    EditMode,
    DebugComments,
    R14,
    LT,
    AutoLaunchEditor,
    AutoADDFavourites,
    AutoMinimize,
    AutoCADEXE,
    Switches,
    OutputNorm,
    OutputAlt,
    OutputToDefaultPath,
    TrialRunDelay,
    WarnBlankLine,
    WarnDoubleSpace,
    WarnLineEndsWithSpace,
    WarnSpaceInBlank,
    VerifyFiles,
    Source,
    TextEditor,
    Height,
    Width,
    ShowSCRComplete,
    DWGPreviewShow,
    TipsShow,
    DWGOutFolder,
    FirstFileChars,
    SheetChars,
    TrimZeros,
    CounterStart,
    CounterStep,
    TAG1,
    TAG2,
    TAG3,
    TAG4,
    TAG5,
    TAG6,
    TAG7,
    TAG8,
    TAG9,
    TAG10,
    TAG11,
    TAG12,
    TAG13,
    TAG14,
    TAG15,
    TAG16,
    TAG17,
    TAG18,
    TAG19,
    TAG20,
    TAG21,
    TAG22,
    TAG23,
    TAG24,
    TAG25,
    TAG26,
    TAG27,
    TAG28,
    TAG29,
    TAG30,
    TAG31,
    TAG32,
    TAG33,
    TAG34,
    TAG35,
    TAG36,
    TAG37,
    TAG38,
    TAG39,
    TAG40,
    ConsoleEXE,
    ConsoleArgs,
    ConsoleTimeout,
    ConsoleJobs,
    Sessions,
    CADPathMap,
    ScriptSwitch,
    TrustLispFolder,
    DiscardByDBMOD,
    TrackProgress,
    Encoding,
    DrawingTimeOut,
    GoOnAfterStop,
    GoOnRestarts,
    Count
};
constexpr int kKeyCount = int(Key::Count);

/// Keys that other windows read and write on their own, never at start-up.
enum class OtherKey : int {
    ApplicationPath,
    TipNumber,
    SCREditLeft,
    SCREditTop,
    QPLeft,
    QPTop,
    QPQueueLeft,
    QPQueueTop,
    DWGPreviewLeft,
    DWGPreviewTop,
    RecentJob1,
    RecentJob2,
    RecentJob3,
    RecentJob4,
    Count
};
constexpr int kOtherKeyCount = int(OtherKey::Count);

/// Defaults that depend on the machine ("Source": the home folder; "TextEditor": an editor
/// found on the PATH). A null entry means the table's default applies.
struct HostDefaults {
    QString source;
    QString textEditor;

    /// Looks at the machine the program runs on.
    static HostDefaults detect();
};

struct SettingDef {
    const char16_t* name;
    Section section;
    SettingType type;
    const char16_t* defaultText;
};

const SettingDef& definition(Key key);
const SettingDef& definition(OtherKey key);

QString nameOf(Key key);
QString sectionName(Section section);
/// The default stored text of a key, with the host's defaults where the machine decides.
QString defaultText(Key key, const HostDefaults& host);

/// The longest pause the CAD program's DELAY takes, in milliseconds.
constexpr int kLongestDelay = 32767;

/// Why `value` cannot be kept for `key`, one sentence naming the setting, or nothing when it
/// can. Only keys whose text goes into a script line as it is have a rule: TrialRunDelay
/// takes the digits of a number from 0 to kLongestDelay, Encoding one of the names of
/// scriptEncodingNamed.
std::optional<QString> settingValueFault(Key key, const QString& value);

/// Looks a key up by name without regard to case.
std::optional<Key> keyByName(const QString& section, const QString& name);
std::optional<OtherKey> otherKeyByName(const QString& section, const QString& name);

/// TAG1 to TAG40.
constexpr Key tagKey(int number) {
    return Key(int(Key::TAG1) + number - 1);
}

/// The sections of the store, in order; deleting these resets the program.
constexpr std::array<Section, 6> kAllSections = {Section::Startup,    Section::Paths,    Section::Programs,
                                                 Section::Compatible, Section::UserTags, Section::Console};

/// The order in which an ordinary save writes its keys.
constexpr std::array<Key, 25> kSaveOrder = {Key::Left,
                                            Key::Top,
                                            Key::Height,
                                            Key::Width,
                                            Key::DWGPattern,
                                            Key::SCRPattern,
                                            Key::Initialize,
                                            Key::PreUserScript,
                                            Key::PostUserScript,
                                            Key::Uninitialize,
                                            Key::NoQSAVE,
                                            Key::TrialRun,
                                            Key::SAVEAS,
                                            Key::NamePrefix,
                                            Key::NameSuffix,
                                            Key::OverWriteFiles,
                                            Key::SaveAsType,
                                            Key::SaveAsOriginalLocation,
                                            Key::EditMode,
                                            Key::DebugComments,
                                            Key::Counter,
                                            Key::Source,
                                            Key::DWGOutFolder,
                                            Key::R14,
                                            Key::OutputToDefaultPath};

} // namespace kestrune
