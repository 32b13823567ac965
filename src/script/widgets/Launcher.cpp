/*
 * Builds the user tags window and the options window on the main window and connects them to it.
 * The options window gets hooks that write back into the main window's settings page, save
 * options, menus and geometry. The main window's own hooks, the "cmdCreateAndRun" button and two
 * menu actions are pointed at this object. Creating and running a script and viewing one both need
 * a program starter, which `starter()` supplies. The Launcher is a QObject child of the main
 * window and is deleted with it, which keeps the lambdas that capture `this` or the main window by
 * reference valid while either exists.
 */
#include "script/widgets/Launcher.h"

#include "app/widgets/frmMain.h"
#include "app/widgets/frmOptions.h"
#include "app/widgets/MainMenus.h"
#include "platform/QtProgramStarter.h"
#include "script/Starters.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/frmVARSetup.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"

#include <QAction>
#include <QCoreApplication>
#include <QPushButton>

namespace kestrune {

// The constructor is private, so this is the only way to create one; the returned pointer is owned
// by the main window as QObject parent.
Launcher* Launcher::attach(frmMain& main) {
    return new Launcher(main);
}

Launcher::Launcher(frmMain& main) : QObject(&main), m_main(main) {
    setObjectName(QStringLiteral("Launcher"));
    AppServices& services = main.services();

    // Created before the hooks because `showUserTags` below calls it through `m_userTags`.
    m_userTags = new frmVARSetup(services.store, services.boxes, main.settings(), &main);

    OptionsWindowHooks hooks;
    // Each block goes through `setBlockText`, which turns CR LF into line feeds and resets a box
    // only when its text differs.
    hooks.setBlocks = [&main](const BlockTexts& b) {
        SettingsTab* tab = main.settingsTab();
        tab->setBlockText(SettingsTab::Block::PreBatch, b.preBatch);
        tab->setBlockText(SettingsTab::Block::PreUserScript, b.preUserScript);
        tab->setBlockText(SettingsTab::Block::PostUserScript, b.postUserScript);
        tab->setBlockText(SettingsTab::Block::PostBatch, b.postBatch);
    };
    hooks.fillOutputFormats = [&main] { main.fillOutputFormats(); };
    hooks.setScrOutputPath = [&main](const QString& path) { main.setScrOutputPath(path); };
    hooks.setMenus = [&main](bool lt) { SetMenus(&main, lt); };
    // Unchecking gives `toggled(false)`, and the SaveOptions handlers act only on true, so no
    // other box changes here.
    hooks.clearTrialRunAndNoSave = [&main] {
        main.saveOptions()->setTrialRun(false);
        main.saveOptions()->setNoSave(false);
    };
    hooks.showUserTags = [this] { m_userTags->exec(); };
    // Ends every event loop; the main window is then destroyed without its close, so
    // nothing is saved over the emptied store.
    hooks.endWithoutSaving = [] { QCoreApplication::exit(0); };
    hooks.resetMainWindowGeometry = [&main] { MoveToResetGeometry(&main); };
    // The hooks are moved in, so the local `hooks` must not be used after this line.
    m_options = new frmOptions(services, main.settings(), std::move(hooks), &main);

    MainWindowHooks& mainHooks = main.hooks();
    mainHooks.showOptions = [this](bool modal) {
        if (modal)
            m_options->openModal();
        else
            m_options->openModeless();
    };
    mainHooks.optionsVisible = [this] { return m_options->isVisible(); };
    mainHooks.viewBatchScript = [this](const QString& path) { viewBatchScript(path); };

    // Each lookup is guarded: when a control or action is absent, its connection is skipped
    // without error.
    if (auto* run = main.findChild<QPushButton*>(QStringLiteral("cmdCreateAndRun")))
        connect(run, &QPushButton::clicked, this, [this] { createAndRun(); });
    if (MainMenus* menus = main.menus()) {
        if (QAction* options = menus->action(QStringLiteral("mnuOptions")))
            connect(options, &QAction::triggered, this, [this] { m_options->openModal(); });
        if (QAction* view = menus->action(QStringLiteral("mnuViewBatchScript")))
            connect(view, &QAction::triggered, this, [this] { viewBatchScript(); });
    }
}

// The services pointer is checked on every call, so a starter placed in the services later takes
// precedence. The own starter is created at most once, on first need, and then kept.
IProgramStarter& Launcher::starter() {
    if (IProgramStarter* own = m_main.services().starter)
        return *own;
    if (!m_ownStarter)
        m_ownStarter = std::make_unique<QtProgramStarter>();
    return *m_ownStarter;
}

// Both lambdas share the local `note` by reference, so text given to `setCompletionFirstParagraph`
// is what `m_main.compile` receives when it is called afterwards. The references are valid only
// while `CreateAndRun` runs.
CreateAndRunOutcome Launcher::createAndRun() {
    QString note;
    CreateAndRunHooks hooks;
    hooks.setCompletionFirstParagraph = [&note](const QString& text) { note = text; };
    hooks.compile = [this, &note] { return m_main.compile(note); };
    hooks.scriptPath = [this] { return m_main.scrOutputPath(); };
    hooks.showOptions = [this] { m_options->openModeless(); };
    return CreateAndRun(m_main.settings(), hooks, starter(), m_main.services().boxes,
                        m_main.services().env.style);
}

// The menu item passes no path, so it falls back to SCROutputPath; the editor comes from the
// TextEditor setting.
void Launcher::viewBatchScript(const QString& path) {
    ViewBatchScript(
        starter(), m_main.services().boxes, m_main.settings().text(Key::TextEditor),
        path.isEmpty() ? m_main.scrOutputPath() : path, [this] { m_options->openModeless(); },
        m_main.services().env.style);
}

} // namespace kestrune
