#include "shell/Options.h"
#include "support/MemorySettingsStore.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace kestrune;
using kestrune::test::MemorySettingsStore;

namespace {

struct FieldsCase {
    const char* name;
    const char* sessions;
    const char* scriptSwitch;
    const char* map;
    bool accepted;
};
void PrintTo(const FieldsCase& c, std::ostream* os) {
    *os << c.name;
}
class CadRunFieldsTest : public testing::TestWithParam<FieldsCase> {};

TEST_P(CadRunFieldsTest, AcceptsOnlyWhatTheStartCanUse) {
    const FieldsCase& c = GetParam();
    OptionsForm f;
    f.sessions = QString::fromUtf8(c.sessions);
    f.scriptSwitch = QString::fromUtf8(c.scriptSwitch);
    f.cadPathMap = QString::fromUtf8(c.map);
    EXPECT_EQ(!CadRunFieldsFault(f).has_value(), c.accepted);
}

INSTANTIATE_TEST_SUITE_P(Cases, CadRunFieldsTest,
                         testing::Values(FieldsCase{"Defaults", "1", "/b", "", true},
                                         FieldsCase{"Sixteen", "16", "-b", "/=Z:\\", true},
                                         FieldsCase{"BlanksAroundTheNumber", " 4 ", "/b", "", true},
                                         FieldsCase{"Zero", "0", "/b", "", false},
                                         FieldsCase{"Seventeen", "17", "/b", "", false},
                                         FieldsCase{"NotANumber", "two", "/b", "", false},
                                         FieldsCase{"Empty", "", "/b", "", false},
                                         FieldsCase{"UpperCaseSwitch", "1", "/B", "", false},
                                         FieldsCase{"SwitchWithMore", "1", "/b /nologo", "", false},
                                         FieldsCase{"BadMap", "1", "/b", "/srv", false}));

class ApplyCadRunTest : public testing::Test {
  protected:
    void SetUp() override {
        settings = Settings::defaults(HostDefaults{});
        form = OptionsFormFrom(settings);
    }
    Settings settings;
    OptionsForm form;
    MemorySettingsStore store;
};

TEST_F(ApplyCadRunTest, TheFormShowsTheDefaults) {
    EXPECT_EQ(form.sessions, QStringLiteral("1"));
    EXPECT_EQ(form.scriptSwitch, QStringLiteral("/b"));
    EXPECT_EQ(form.cadPathMap, QString());
}

TEST_F(ApplyCadRunTest, ChangedValuesAreStoredInTheSameWrite) {
    form.sessions = QStringLiteral(" 3");
    form.scriptSwitch = QStringLiteral("-b");
    form.cadPathMap = QStringLiteral("/=Z:\\");
    ApplyOptions(form, settings, store, {});
    EXPECT_EQ(store.changeCount(), 1);
    EXPECT_EQ(store.read("Startup", "Sessions", {}), QStringLiteral("3"));
    EXPECT_EQ(store.read("Paths", "ScriptSwitch", {}), QStringLiteral("-b"));
    EXPECT_EQ(store.read("Paths", "CADPathMap", {}), QStringLiteral("/=Z:\\"));
    EXPECT_EQ(settings.number(Key::Sessions), 3);
    EXPECT_EQ(settings.text(Key::ScriptSwitch), QStringLiteral("-b"));
    EXPECT_EQ(settings.text(Key::CADPathMap), QStringLiteral("/=Z:\\"));
}

TEST_F(ApplyCadRunTest, UnchangedOrRefusedValuesAreNotWritten) {
    ApplyOptions(form, settings, store, {});
    for (const char* key : {"Paths/ScriptSwitch", "Paths/CADPathMap", "Startup/Sessions"})
        EXPECT_FALSE(store.writeLog().contains(QString::fromLatin1(key))) << key;

    form.sessions = QStringLiteral("40");
    form.cadPathMap = QStringLiteral("/=Z:\\");
    ApplyOptions(form, settings, store, {});
    EXPECT_FALSE(store.contains("Paths", "CADPathMap"));
    EXPECT_EQ(settings.number(Key::Sessions), 1);
    EXPECT_EQ(settings.text(Key::CADPathMap), QString());
}

} // namespace
