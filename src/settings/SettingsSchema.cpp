/*
 * Describes every stored setting in two constant tables, one row per Key and one per OtherKey,
 * each giving the name, store section, type and default text, and answers questions about them.
 * definition indexes a table directly with the enumerator's value, so a row's position is its
 * identity; nameOf, defaultText and the name lookups read through the same rows. defaultText lets
 * HostDefaults replace two table defaults with values found on the machine. settingValueFault
 * checks the two keys whose text goes into a script line unchanged, and keyByName and
 * otherKeyByName map a section and name back to an enumerator.
 */
#include "settings/SettingsSchema.h"

#include "platform/MachineDefaults.h"
#include "platform/TextEncoding.h"

#include <algorithm>

namespace kestrune {

namespace {

// One row per key, in the order of the Key enumeration (the order of reading at start-up).
constexpr SettingDef kDefs[] = {
    {u"Left", Section::Startup, SettingType::Twips, u"520"},
    {u"Top", Section::Startup, SettingType::Twips, u"520"},
    {u"DWGPattern", Section::Startup, SettingType::Text, u"*.dwg"},
    {u"SCRPattern", Section::Startup, SettingType::Text, u""},
    {u"Initialize", Section::Startup, SettingType::Text, u"SDI 1"},
    {u"PreUserScript", Section::Startup, SettingType::Text, u"ZOOM E\r\nBLIPMODE OFF"},
    {u"PostUserScript", Section::Startup, SettingType::Text, u""},
    {u"Uninitialize", Section::Startup, SettingType::Text, u"SDI 0"},
    {u"Counter", Section::Startup, SettingType::Int, u"0"},
    {u"NoQSAVE", Section::Startup, SettingType::Flag, u"0"},
    {u"TrialRun", Section::Startup, SettingType::Flag, u"0"},
    {u"SAVEAS", Section::Startup, SettingType::Flag, u"0"},
    {u"NamePrefix", Section::Startup, SettingType::Text, u""},
    {u"NameSuffix", Section::Startup, SettingType::Text, u""},
    {u"OverWriteFiles", Section::Startup, SettingType::Flag, u"1"},
    {u"SaveAsType", Section::Startup, SettingType::Text, u"Don't Change"},
    {u"SaveAsOriginalLocation", Section::Startup, SettingType::Option, u"-1"},
    {u"EditMode", Section::Startup, SettingType::Bool, u"1"},
    {u"DebugComments", Section::Startup, SettingType::Flag, u"1"},
    {u"R14", Section::Compatible, SettingType::Flag, u"0"},
    {u"LT", Section::Startup, SettingType::Flag, u"0"},
    {u"AutoLaunchEditor", Section::Startup, SettingType::Flag, u"1"},
    {u"AutoADDFavourites", Section::Startup, SettingType::Flag, u"1"},
    {u"AutoMinimize", Section::Startup, SettingType::Flag, u"0"},
    {u"AutoCADEXE", Section::Paths, SettingType::Text, u""},
    {u"Switches", Section::Paths, SettingType::Text, u""},
    {u"OutputNorm", Section::Paths, SettingType::Text, u""},
    {u"OutputAlt", Section::Paths, SettingType::Text, u""},
    {u"OutputToDefaultPath", Section::Startup, SettingType::Flag, u"1"},
    {u"TrialRunDelay", Section::Startup, SettingType::Text, u"2000"},
    {u"WarnBlankLine", Section::Startup, SettingType::Flag, u"1"},
    {u"WarnDoubleSpace", Section::Startup, SettingType::Flag, u"1"},
    {u"WarnLineEndsWithSpace", Section::Startup, SettingType::Flag, u"1"},
    {u"WarnSpaceInBlank", Section::Startup, SettingType::Flag, u"1"},
    {u"VerifyFiles", Section::Startup, SettingType::Flag, u"1"},
    {u"Source", Section::Paths, SettingType::Text, u"C:\\"},
    {u"TextEditor", Section::Programs, SettingType::Text, u"notepad.exe"},
    {u"Height", Section::Startup, SettingType::Twips, u"7290"},
    {u"Width", Section::Startup, SettingType::Twips, u"10350"},
    {u"ShowSCRComplete", Section::Startup, SettingType::Flag, u"1"},
    {u"DWGPreviewShow", Section::Startup, SettingType::Flag, u"1"},
    {u"TipsShow", Section::Startup, SettingType::Flag, u"1"},
    {u"DWGOutFolder", Section::Paths, SettingType::Text, u""},
    {u"FirstFileChars", Section::UserTags, SettingType::Text, u"4"},
    {u"SheetChars", Section::UserTags, SettingType::Text, u"3"},
    {u"TrimZeros", Section::UserTags, SettingType::Flag, u"1"},
    {u"CounterStart", Section::UserTags, SettingType::Int, u"1"},
    {u"CounterStep", Section::UserTags, SettingType::Int, u"1"},
    {u"TAG1", Section::UserTags, SettingType::Text, u"GADGETS && CO."},
    {u"TAG2", Section::UserTags, SettingType::Text, u"DOODAD DIVISION"},
    {u"TAG3", Section::UserTags, SettingType::Text, u"MODEL-A"},
    {u"TAG4", Section::UserTags, SettingType::Text, u"REVISION B"},
    {u"TAG5", Section::UserTags, SettingType::Text, u"P. DRAFTER"},
    {u"TAG6", Section::UserTags, SettingType::Text, u"Q. CHECKER"},
    {u"TAG7", Section::UserTags, SettingType::Text, u""},
    {u"TAG8", Section::UserTags, SettingType::Text, u""},
    {u"TAG9", Section::UserTags, SettingType::Text, u""},
    {u"TAG10", Section::UserTags, SettingType::Text, u""},
    {u"TAG11", Section::UserTags, SettingType::Text, u""},
    {u"TAG12", Section::UserTags, SettingType::Text, u""},
    {u"TAG13", Section::UserTags, SettingType::Text, u""},
    {u"TAG14", Section::UserTags, SettingType::Text, u""},
    {u"TAG15", Section::UserTags, SettingType::Text, u""},
    {u"TAG16", Section::UserTags, SettingType::Text, u""},
    {u"TAG17", Section::UserTags, SettingType::Text, u""},
    {u"TAG18", Section::UserTags, SettingType::Text, u""},
    {u"TAG19", Section::UserTags, SettingType::Text, u""},
    {u"TAG20", Section::UserTags, SettingType::Text, u""},
    {u"TAG21", Section::UserTags, SettingType::Text, u""},
    {u"TAG22", Section::UserTags, SettingType::Text, u""},
    {u"TAG23", Section::UserTags, SettingType::Text, u""},
    {u"TAG24", Section::UserTags, SettingType::Text, u""},
    {u"TAG25", Section::UserTags, SettingType::Text, u""},
    {u"TAG26", Section::UserTags, SettingType::Text, u""},
    {u"TAG27", Section::UserTags, SettingType::Text, u""},
    {u"TAG28", Section::UserTags, SettingType::Text, u""},
    {u"TAG29", Section::UserTags, SettingType::Text, u""},
    {u"TAG30", Section::UserTags, SettingType::Text, u""},
    {u"TAG31", Section::UserTags, SettingType::Text, u""},
    {u"TAG32", Section::UserTags, SettingType::Text, u""},
    {u"TAG33", Section::UserTags, SettingType::Text, u""},
    {u"TAG34", Section::UserTags, SettingType::Text, u""},
    {u"TAG35", Section::UserTags, SettingType::Text, u""},
    {u"TAG36", Section::UserTags, SettingType::Text, u""},
    {u"TAG37", Section::UserTags, SettingType::Text, u""},
    {u"TAG38", Section::UserTags, SettingType::Text, u""},
    {u"TAG39", Section::UserTags, SettingType::Text, u""},
    {u"TAG40", Section::UserTags, SettingType::Text, u""},
    {u"ConsoleEXE", Section::Console, SettingType::Text, u""},
    {u"ConsoleArgs", Section::Console, SettingType::Text, u"/i \"{drawing}\" /s \"{script}\""},
    {u"ConsoleTimeout", Section::Console, SettingType::Int, u"300"},
    {u"ConsoleJobs", Section::Console, SettingType::Int, u"2"},
    {u"Sessions", Section::Startup, SettingType::Int, u"1"},
    {u"CADPathMap", Section::Paths, SettingType::Text, u""},
    {u"ScriptSwitch", Section::Paths, SettingType::Text, u"/b"},
    {u"TrustLispFolder", Section::Startup, SettingType::Flag, u"0"},
    {u"DiscardByDBMOD", Section::Startup, SettingType::Flag, u"0"},
    {u"TrackProgress", Section::Startup, SettingType::Flag, u"0"},
    {u"Encoding", Section::Startup, SettingType::Text, u"UTF-8"},
    {u"DrawingTimeOut", Section::Startup, SettingType::Int, u"0"},
    {u"GoOnAfterStop", Section::Startup, SettingType::Flag, u"0"},
    {u"GoOnRestarts", Section::Startup, SettingType::Int, u"10"},
};
// Only the count is checked: a missing or extra row stops the build, but two rows in swapped order
// would still compile, and definition would then hand one key the other's name, type and default.
static_assert(std::size(kDefs) == kKeyCount);

// Rows follow OtherKey order, so RecentJob1 to RecentJob4 sit next to each other, which recentKey
// relies on when it adds an index to RecentJob1. None of these keys is read by readAllKeys.
constexpr SettingDef kOtherDefs[] = {
    {u"Application Path", Section::Paths, SettingType::Text, u""},
    {u"TipNumber", Section::Startup, SettingType::Int, u"0"},
    {u"SCREditLeft", Section::Startup, SettingType::Twips, u"1000"},
    {u"SCREditTop", Section::Startup, SettingType::Twips, u"1000"},
    {u"QPLeft", Section::Startup, SettingType::Twips, u"1000"},
    {u"QPTop", Section::Startup, SettingType::Twips, u"1000"},
    {u"QPQueueLeft", Section::Startup, SettingType::Twips, u"1000"},
    {u"QPQueueTop", Section::Startup, SettingType::Twips, u"1000"},
    {u"DWGPreviewLeft", Section::Startup, SettingType::Twips, u"1000"},
    {u"DWGPreviewTop", Section::Startup, SettingType::Twips, u"1000"},
    {u"RecentJob1", Section::Startup, SettingType::Text, u""},
    {u"RecentJob2", Section::Startup, SettingType::Text, u""},
    {u"RecentJob3", Section::Startup, SettingType::Text, u""},
    {u"RecentJob4", Section::Startup, SettingType::Text, u""},
};
// Same count check as for kDefs; the row order is again not checked.
static_assert(std::size(kOtherDefs) == kOtherKeyCount);

} // namespace

// The key must be an enumerator before Key::Count: its value goes straight in as the array index
// with no range check.
const SettingDef& definition(Key key) {
    return kDefs[int(key)];
}
// Same rule for OtherKey, whose value must be below OtherKey::Count.
const SettingDef& definition(OtherKey key) {
    return kOtherDefs[int(key)];
}

// The name keeps the table's spelling and case, for example "DWGPattern"; fromUtf16 reads the
// literal up to its terminating zero.
QString nameOf(Key key) {
    return QString::fromUtf16(definition(key).name);
}

// These are the section names as stored; keyByName and otherKeyByName compare them without regard
// to case.
QString sectionName(Section section) {
    switch (section) {
    case Section::Startup:
        return QStringLiteral("Startup");
    case Section::Paths:
        return QStringLiteral("Paths");
    case Section::Programs:
        return QStringLiteral("Programs");
    case Section::Compatible:
        return QStringLiteral("Compatible");
    case Section::UserTags:
        return QStringLiteral("UserTags");
    case Section::Console:
        return QStringLiteral("Console");
    }
    // Reached only for a value outside the enumeration, which then gets a null string.
    return {};
}

// Only Source and TextEditor can take the machine's value, and only when that value is not null:
// an empty but non-null host.source is returned as empty text, while a null one falls back to the
// row's default. Every other key gets its row's text.
QString defaultText(Key key, const HostDefaults& host) {
    if (key == Key::Source && !host.source.isNull())
        return host.source;
    if (key == Key::TextEditor && !host.textEditor.isNull())
        return host.textEditor;
    return QString::fromUtf16(definition(key).defaultText);
}

std::optional<QString> settingValueFault(Key key, const QString& value) {
    // Whatever scriptEncodingNamed recognizes is accepted; its result serves only as a yes or no
    // here.
    if (key == Key::Encoding) {
        if (scriptEncodingNamed(value))
            return std::nullopt;
        return QStringLiteral("The script encoding must be one of UTF-8, UTF-8 BOM and Windows-1252.");
    }
    // Every key but these two has no rule, so any value, the empty text included, is accepted.
    if (key != Key::TrialRunDelay)
        return std::nullopt;
    // DELAY asks again for anything else and takes the script's next lines as its answers.
    const bool digits =
        !value.isEmpty() && value.size() <= 5 &&
        std::all_of(value.begin(), value.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Allowing at most five digits keeps toInt inside int before the comparison. For example
    // "00100" passes as 100 and "32767" passes, while "32768" is over the limit, "040000" has six
    // characters, and "", "+5" or " 5" fail the digit test.
    if (digits && value.toInt() <= kLongestDelay)
        return std::nullopt;
    // The limit in the message is filled in from kLongestDelay, so it follows that constant.
    return QStringLiteral("The \"Trial Run\" delay must be a whole number of milliseconds from 0 to %1, "
                          "written with digits only.")
        .arg(kLongestDelay);
}

// Scans kDefs in order and returns the first row whose name and section name both match, ignoring
// case. For example "source" under "paths" gives Key::Source, but "Source" under "Startup" gives
// nothing, since that row belongs to Paths.
std::optional<Key> keyByName(const QString& section, const QString& name) {
    for (int i = 0; i < kKeyCount; ++i) {
        const SettingDef& d = kDefs[i];
        if (QString::fromUtf16(d.name).compare(name, Qt::CaseInsensitive) == 0 &&
            sectionName(d.section).compare(section, Qt::CaseInsensitive) == 0)
            return Key(i);
    }
    // Also the result for a known name asked under another section.
    return std::nullopt;
}

// The same scan over kOtherDefs; names here may contain spaces, as "Application Path" does, and
// must be given with them.
std::optional<OtherKey> otherKeyByName(const QString& section, const QString& name) {
    for (int i = 0; i < kOtherKeyCount; ++i) {
        const SettingDef& d = kOtherDefs[i];
        if (QString::fromUtf16(d.name).compare(name, Qt::CaseInsensitive) == 0 &&
            sectionName(d.section).compare(section, Qt::CaseInsensitive) == 0)
            return OtherKey(i);
    }
    return std::nullopt;
}

// The two machine lookups fill the fields in declaration order, source first, then textEditor;
// they run on each call, and the result is not cached here.
HostDefaults HostDefaults::detect() {
    return {machineSourceFolder(), machineTextEditor()};
}

} // namespace kestrune
