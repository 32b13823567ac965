// Saves the settings again and again, switching between two variants, until it is killed.
// Used by the tests that kill a save at random moments.
#include "settings/SettingsIO.h"
#include "platform/IniSettingsStore.h"
#include "SaveVariants.h"
#include "support/FakeMessageBoxes.h"

#include <cstdio>
#include <QCoreApplication>

using namespace kestrune;

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: settings-saver CONFIG_DIR PROGRAM_DIR once0|once1|loop\n");
        return 2;
    }
    IniSettingsStore store(args.at(1), IniSettingsStore::kApplication);
    test::FakeMessageBoxes boxes;
    AppEnvironment env;
    env.programDir = args.at(2);
    env.userName = QStringLiteral("drafter");
    const Settings variants[] = {test::saveVariant(0), test::saveVariant(1)};
    WorkingState state;
    if (args.at(3) != QStringLiteral("loop")) {
        const int v = args.at(3) == QStringLiteral("once1") ? 1 : 0;
        return saveSettings(store, boxes, env, variants[v], state).completed ? 0 : 1;
    }
    // Starts with the variant the "once0" run did not write, so that the first save changes the store.
    for (unsigned n = 1;; ++n) {
        if (!saveSettings(store, boxes, env, variants[n % 2], state).completed)
            return 1;
    }
}
