/*
 * Checks how a Settings record is filled from an in-memory store, with a fake message-box sink
 * recording what would be shown. readAllKeys reads every key in table order and falls back to the
 * table default when a key is absent; host defaults replace the home folder and editor. Each
 * unreadable value raises one box and loading goes on. Schema lookups, the value rule of
 * settingValueFault, parseWholeNumber and the 16-bit checked setter are checked directly.
 * Parameterised cases write one stored text, run a full read and compare the text the field would
 * be written back as.
 */
#include "settings/Settings.h"

#include "settings/NumberText.h"
#include "settings/SettingsIO.h"
#include "settings/StoredValue.h"
#include "support/FakeMessageBoxes.h"
#include "support/MemorySettingsStore.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::FakeMessageBoxes;
using kestrune::test::MemorySettingsStore;

namespace {

HostDefaults linuxHost() {
    return HostDefaults{QStringLiteral("/home/drafter"), QStringLiteral("gedit")};
}

// Every key read at start-up with the text an empty store gives it, in reading order.
const std::vector<std::pair<Key, const char*>> kExpectedDefaults = {
    {Key::Left, "520"},
    {Key::Top, "520"},
    {Key::DWGPattern, "*.dwg"},
    {Key::SCRPattern, ""},
    {Key::Initialize, "SDI 1"},
    {Key::PreUserScript, "ZOOM E\r\nBLIPMODE OFF"},
    {Key::PostUserScript, ""},
    {Key::Uninitialize, "SDI 0"},
    {Key::Counter, "0"},
    {Key::NoQSAVE, "0"},
    {Key::TrialRun, "0"},
    {Key::SAVEAS, "0"},
    {Key::NamePrefix, ""},
    {Key::NameSuffix, ""},
    {Key::OverWriteFiles, "1"},
    {Key::SaveAsType, "Don't Change"},
    {Key::SaveAsOriginalLocation, "-1"},
    {Key::EditMode, "True"},
    {Key::DebugComments, "1"},
    {Key::R14, "0"},
    {Key::LT, "0"},
    {Key::AutoLaunchEditor, "1"},
    {Key::AutoADDFavourites, "1"},
    {Key::AutoMinimize, "0"},
    {Key::AutoCADEXE, ""},
    {Key::Switches, ""},
    {Key::OutputNorm, ""},
    {Key::OutputAlt, ""},
    {Key::OutputToDefaultPath, "1"},
    {Key::TrialRunDelay, "2000"},
    {Key::WarnBlankLine, "1"},
    {Key::WarnDoubleSpace, "1"},
    {Key::WarnLineEndsWithSpace, "1"},
    {Key::WarnSpaceInBlank, "1"},
    {Key::VerifyFiles, "1"},
    {Key::Source, "/home/drafter"},
    {Key::TextEditor, "gedit"},
    {Key::Height, "7290"},
    {Key::Width, "10350"},
    {Key::ShowSCRComplete, "1"},
    {Key::DWGPreviewShow, "1"},
    {Key::TipsShow, "1"},
    {Key::DWGOutFolder, ""},
    {Key::FirstFileChars, "4"},
    {Key::SheetChars, "3"},
    {Key::TrimZeros, "1"},
    {Key::CounterStart, "1"},
    {Key::CounterStep, "1"},
    {Key::TAG1, "GADGETS && CO."},
    {Key::TAG2, "DOODAD DIVISION"},
    {Key::TAG3, "MODEL-A"},
    {Key::TAG4, "REVISION B"},
    {Key::TAG5, "P. DRAFTER"},
    {Key::TAG6, "Q. CHECKER"}};

TEST(SettingsDefaults, AnEmptyStoreGivesEveryDefaultWithoutABox) {
    MemorySettingsStore store;
    FakeMessageBoxes boxes;
    Settings s;
    // Nothing has been written, so every key comes from its default, and no default may raise a
    // box.
    readAllKeys(store, boxes, linuxHost(), s);
    EXPECT_TRUE(boxes.shown().isEmpty());
    for (const auto& [key, text] : kExpectedDefaults)
        EXPECT_EQ(s.storeText(key), QString::fromUtf8(text)) << nameOf(key).toStdString();
    // Tags 7 to 40 are not in the expected list; each reads as an empty string.
    for (int n = 7; n <= 40; ++n)
        EXPECT_EQ(s.tag(n), QString()) << n;
    // The stored texts convert by type: "True" reads back as boolean true and "-1" as the number
    // -1.
    EXPECT_TRUE(s.boolean(Key::EditMode));
    EXPECT_EQ(s.number(Key::SaveAsOriginalLocation), -1);
}

TEST(SettingsDefaults, WindowsHostKeepsTheTableDefaults) {
    // An empty HostDefaults keeps the table's own Windows values.
    EXPECT_EQ(defaultText(Key::Source, HostDefaults{}), QStringLiteral("C:\\"));
    EXPECT_EQ(defaultText(Key::TextEditor, HostDefaults{}), QStringLiteral("notepad.exe"));
}

TEST(SettingsSchema, SectionsAndNamesOfTheTable) {
    EXPECT_EQ(definition(Key::R14).section, Section::Compatible);
    EXPECT_EQ(definition(Key::TextEditor).section, Section::Programs);
    for (Key k :
         {Key::AutoCADEXE, Key::Switches, Key::OutputNorm, Key::OutputAlt, Key::Source, Key::DWGOutFolder})
        EXPECT_EQ(definition(k).section, Section::Paths) << nameOf(k).toStdString();
    EXPECT_EQ(definition(Key::TAG40).section, Section::UserTags);
    // tagKey turns a tag number into the key whose stored name is TAG plus that number.
    EXPECT_EQ(nameOf(tagKey(17)), QStringLiteral("TAG17"));
    // Section and name match without regard to case, but the name must be in its own section:
    // NoQSAVE under Paths gives no key.
    EXPECT_EQ(keyByName(QStringLiteral("startup"), QStringLiteral("noqsave")), Key::NoQSAVE);
    EXPECT_FALSE(keyByName(QStringLiteral("Paths"), QStringLiteral("NoQSAVE")).has_value());
}

TEST(SettingsSchema, BatchSafetySwitchesAreOffFlagsOfStartup) {
    for (Key k : {Key::TrustLispFolder, Key::DiscardByDBMOD, Key::TrackProgress}) {
        EXPECT_EQ(definition(k).section, Section::Startup) << nameOf(k).toStdString();
        EXPECT_EQ(definition(k).type, SettingType::Flag) << nameOf(k).toStdString();
        // The three switches are flags in Startup whose default text is "0", so they are off until
        // stored otherwise.
        EXPECT_EQ(defaultText(k, HostDefaults{}), QStringLiteral("0")) << nameOf(k).toStdString();
    }
    EXPECT_EQ(keyByName(QStringLiteral("STARTUP"), QStringLiteral("discardbydbmod")), Key::DiscardByDBMOD);
}

// The delay goes into DELAY as it is; only the default and other keys pass without a rule.
TEST(SettingsSchema, OnlyTheTrialDelayHasAValueRule) {
    EXPECT_FALSE(settingValueFault(Key::TrialRunDelay, defaultText(Key::TrialRunDelay, HostDefaults{})));
    // 32767 is the largest delay accepted; 32768 no longer fits 16 bits, and a blank inside the
    // digits is a fault even though the digits alone would fit.
    EXPECT_FALSE(settingValueFault(Key::TrialRunDelay, QStringLiteral("32767")));
    EXPECT_TRUE(settingValueFault(Key::TrialRunDelay, QStringLiteral("32768")));
    EXPECT_TRUE(settingValueFault(Key::TrialRunDelay, QStringLiteral("2 000")));
    // Other keys have no rule, so text that is no number, or a count above 16 bits, passes.
    EXPECT_FALSE(settingValueFault(Key::Initialize, QStringLiteral("2 000")));
    EXPECT_FALSE(settingValueFault(Key::Counter, QStringLiteral("60000")));
}

// One stored text for one key, with whether reading it must raise exactly one box.
struct ReadCase {
    const char* name;
    Key key;
    const char* stored;
    bool bad;
    const char* expected; // the field as it would be written back
};
// Lets gtest print a case by its name rather than by its raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredValueTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(StoredValueTest, IsConvertedByItsTypeOrReportedOnce) {
    const ReadCase& c = GetParam();
    MemorySettingsStore store;
    // Stores the text under the key's table section and name before the whole record is read.
    writeStored(store, c.key, QString::fromUtf8(c.stored));
    FakeMessageBoxes boxes;
    Settings s;
    readAllKeys(store, boxes, linuxHost(), s);
    if (c.bad) {
        // A bad value gives exactly one box with a fixed title, message and only an OK button.
        ASSERT_EQ(boxes.shown().size(), 1);
        EXPECT_EQ(boxes.shown().first().title, QStringLiteral("Kestrune Message"));
        EXPECT_EQ(boxes.shown().first().text,
                  QStringLiteral(" Hey, error #13 - Bad Read Value from Registry\r"));
        EXPECT_EQ(boxes.shown().first().buttons, MsgButtons::Ok);
    } else {
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    // After a bad read the field holds 0, or False for EditMode, and not the table default: Height
    // read from "" gives "0" although its default is 7290.
    EXPECT_EQ(s.storeText(c.key), QString::fromUtf8(c.expected));
}

// Integers are trimmed, rounded half to even ("2.5" gives 2) and may be hex ("&H10" gives 16), but
// must fit 16 bits (-40000 is bad). EditMode takes True or False in any case, or a number ("0"
// gives False). Text keys keep blanks and signs exactly.
INSTANTIATE_TEST_SUITE_P(
    Cases, StoredValueTest,
    ::testing::Values(
        ReadCase{"counter abc keeps 0", Key::Counter, "abc", true, "0"},
        ReadCase{"empty int is bad", Key::Height, "", true, "0"},
        ReadCase{"int with blanks", Key::Counter, " 42 ", false, "42"},
        ReadCase{"int fraction rounds half to even", Key::Counter, "2.5", false, "2"},
        ReadCase{"int hex", Key::Counter, "&H10", false, "16"},
        ReadCase{"int largest", Key::Counter, "32767", false, "32767"},
        ReadCase{"int beyond 16 bits is bad", Key::Counter, "32768", true, "0"},
        ReadCase{"int below 16 bits is bad", Key::Left, "-40000", true, "0"},
        ReadCase{"flag 0", Key::NoQSAVE, "0", false, "0"},
        ReadCase{"flag text is bad", Key::TrialRun, "yes", true, "0"},
        ReadCase{"option 0 selects specific folder", Key::SaveAsOriginalLocation, "0", false, "0"},
        ReadCase{"option -1", Key::SaveAsOriginalLocation, "-1", false, "-1"},
        ReadCase{"EditMode False", Key::EditMode, "False", false, "False"},
        ReadCase{"EditMode True", Key::EditMode, "True", false, "True"},
        ReadCase{"EditMode any case", Key::EditMode, "fAlSe", false, "False"},
        ReadCase{"EditMode number", Key::EditMode, "0", false, "False"},
        ReadCase{"EditMode text is bad", Key::EditMode, "maybe", true, "False"},
        ReadCase{"text kept exactly", Key::TAG1, "  A && B = C ; D  ", false, "  A && B = C ; D  "}));

TEST(StoredValue, SeveralBadValuesGiveOneBoxEachAndLoadingGoesOn) {
    MemorySettingsStore store;
    store.write(QStringLiteral("Startup"), QStringLiteral("Counter"), QStringLiteral("abc"));
    store.write(QStringLiteral("Startup"), QStringLiteral("Top"), QStringLiteral("x"));
    store.write(QStringLiteral("Startup"), QStringLiteral("Width"), QStringLiteral("9000"));
    FakeMessageBoxes boxes;
    Settings s;
    readAllKeys(store, boxes, linuxHost(), s);
    // Counter and Top each raise a box, and reading still goes on: Width takes its stored 9000 and
    // Left its default 520.
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(s.number(Key::Width), 9000);
    EXPECT_EQ(s.number(Key::Left), 520);
}

struct NumberCase {
    const char* text;
    // An empty value means the text must be refused.
    std::optional<qint64> value;
};
void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}
class WholeNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(WholeNumberTest, Parses) {
    EXPECT_EQ(parseWholeNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// A sign is optional, fractions round half to even (3.5 gives 4, -2.5 gives -2), and &H and &o
// mark hex and octal. Refused: empty or blank text, an exponent, trailing letters, a lone sign,
// point or prefix, two points, and digits outside ASCII.
INSTANTIATE_TEST_SUITE_P(Cases, WholeNumberTest,
                         ::testing::Values(NumberCase{"0", 0}, NumberCase{"-1", -1}, NumberCase{"+7", 7},
                                           NumberCase{"3.5", 4}, NumberCase{"-2.5", -2},
                                           NumberCase{"1000.4", 1000}, NumberCase{"&HFF", 255},
                                           NumberCase{"&o17", 15}, NumberCase{"", {}}, NumberCase{" ", {}},
                                           NumberCase{"1e3", {}}, NumberCase{"12a", {}}, NumberCase{"-", {}},
                                           NumberCase{".", {}}, NumberCase{"&H", {}}, NumberCase{"1.2.3", {}},
                                           NumberCase{"٣", {}}));

TEST(SettingsRecord, SetNumberCheckedRefusesWhatDoesNotFit) {
    Settings s = Settings::defaults(linuxHost());
    s.setNumber(Key::Counter, 32000);
    // A value outside 16 bits is refused and the earlier 32000 stays; -32768, the lowest that
    // fits, is taken and stored as its text.
    EXPECT_FALSE(s.setNumberChecked(Key::Counter, 32768));
    EXPECT_EQ(s.number(Key::Counter), 32000);
    EXPECT_TRUE(s.setNumberChecked(Key::Counter, -32768));
    EXPECT_EQ(s.storeText(Key::Counter), QStringLiteral("-32768"));
}

} // namespace
