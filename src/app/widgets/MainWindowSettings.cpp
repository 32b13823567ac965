/*
 * Moves values between the settings record and the main window's controls. load() reads the store
 * and working state, then fills the controls in a fixed order. The refresh and compile-button
 * rules run last, so they judge the restored queue and script. takeWindowValues() copies control
 * values back into a record, and save() uses it before writing the store and working state in one
 * call. The class works directly on frmMain's private members.
 */
#include "app/widgets/MainWindowSettings.h"

#include "app/NumberText.h"
#include "app/widgets/FormBuilder.h"
#include "app/widgets/frmMain.h"
#include "app/widgets/MainMenus.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/BatchCompile.h"
#include "script/widgets/SaveAsTab.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"

#include <QAction>
#include <QDir>
#include <QPushButton>

namespace kestrune {

namespace {
using Block = SettingsTab::Block;

void setTwipsField(Settings& s, Key key, int px) {
    // A window beyond the 16-bit range of twips keeps the stored value.
    s.setNumberChecked(key, qint64(px) * kTwipsPerPixel);
}
} // namespace

LoadOutcome MainWindowSettings::load() {
    Settings& s = m_w.m_settings;
    WorkingState& state = m_w.m_state;
    const LoadOutcome outcome =
        kestrune::loadSettings(m_w.m_services.store, m_w.m_services.boxes, m_w.m_services.env, s, state);
    // A refused root directory returns before any control is touched, so the caller can end the
    // program without saving half-filled controls.
    if (outcome == LoadOutcome::RefusedRootDirectory)
        return outcome;
    applyStepOneControls();
    restoreWorkingState();
    applyGeometry();
    applySelector();
    disableQueueControls();
    // The output-format list is filled first, so the stored SAVEAS type is set on a list that
    // already holds the formats for the current R14 setting.
    m_w.fillOutputFormats();
    m_w.m_saveAsTab->setOutputFormat(s.text(Key::SaveAsType));
    // The preview window opens only when the stored flag is set and a hook was provided.
    if (s.flag(Key::DWGPreviewShow) && m_w.m_hooks.showPreviewWindow)
        m_w.m_hooks.showPreviewWindow();
    applyBlocksAndModes();
    // The Lisp wizards stay out of reach while AutoCAD LT is the target.
    m_w.m_menus->setLispItemsEnabled(!s.flag(Key::LT));
    // These rules run after everything else is restored, so the enabled state reflects the
    // restored queue and script rather than the empty start.
    m_w.refreshQueueControls();
    m_w.applyCompileButtonRule();
    return outcome;
}

// Fields that go into their controls as soon as they are read.
void MainWindowSettings::applyStepOneControls() {
    const Settings& s = m_w.m_settings;
    SaveAsTab* saveAs = m_w.m_saveAsTab;
    saveAs->setPrefix(s.text(Key::NamePrefix));
    saveAs->setSuffix(s.text(Key::NameSuffix));
    saveAs->setOverwriteExisting(s.flag(Key::OverWriteFiles));
    saveAs->setSpecificFolder(s.text(Key::DWGOutFolder));
}

void MainWindowSettings::restoreWorkingState() {
    const WorkingState& state = m_w.m_state;
    m_w.m_queue.SetEntries(state.queue);
    m_w.m_scriptPanel->setScriptText(state.script);
    m_w.m_scriptPanel->setScriptName(state.scriptName);
}

void MainWindowSettings::applyGeometry() {
    const Settings& s = m_w.m_settings;
    m_w.move(pixels(s.number(Key::Left)), pixels(s.number(Key::Top)));
    m_w.resize(pixels(s.number(Key::Width)), pixels(s.number(Key::Height)));
    // The pixel place and size right after move and resize become the baseline that
    // takeWindowValues compares against.
    m_w.m_loadedGeometry = QRect(m_w.pos(), m_w.size());
    m_w.applyResizeRules();
}

void MainWindowSettings::applySelector() {
    Settings& s = m_w.m_settings;
    SelectorPanel* selector = m_w.m_selector;
    const QString source = s.text(Key::Source);
    // If the stored Source folder can't be entered, a message shows that folder and the selector
    // falls back to the process's current directory.
    if (!selector->setCurrentDirectory(source)) {
        m_w.m_services.boxes.ok(loadtexts::kNoBigDealTitle,
                                loadtexts::kSourceUnavailable + source + u'\r' + loadtexts::kDefaulting);
        selector->setCurrentDirectory(QDir::currentPath());
    }
    selector->setPattern(s.text(Key::DWGPattern));
    m_w.m_scriptPanel->setFilter(s.text(Key::SCRPattern));
    m_w.setTotalsCaption(QString::number(s.number(Key::Counter)));
}

// The queue-dependent controls start disabled; the refresh at the end of loading enables
// what the restored queue allows.
void MainWindowSettings::disableQueueControls() {
    QWidget* client = m_w.centralWidget();
    QueuePanel* queue = m_w.m_queuePanel;
    // Add All is disabled only when the file view is empty; the add and remove buttons below are
    // disabled in every case.
    if (m_w.m_selector->filesInView().isEmpty()) {
        if (auto* addAll = control<QPushButton>(client, "cmdAddAll"))
            addAll->setEnabled(false);
    }
    for (const char* name : {"cmdAddDwg", "cmdRemoveAllDwg", "cmdRemoveDwg"}) {
        if (auto* b = control<QPushButton>(client, name))
            b->setEnabled(false);
    }
    for (const char* name :
         {"mnuVerifyFilesInQueue", "mnuVerifyFiles2", "mnuRemoveDuplicates", "mnuRemoveDuplicates2",
          "mnuCopySelectedtoClip", "mnuReverseOrder", "mnuQueueUpperCase", "mnuQueueLowerCase"}) {
        // A name the queue panel has no action for is skipped.
        if (QAction* a = queue->action(QString::fromLatin1(name)))
            a->setEnabled(false);
    }
}

void MainWindowSettings::applyBlocksAndModes() {
    Settings& s = m_w.m_settings;
    m_w.m_scrOutputPath = scrOutputPath(s);
    // The stored value -1 means the original location, and any other number reads as a specific
    // folder. Saving writes -1 or 0 to match.
    m_w.m_saveAsTab->setOriginalLocation(s.number(Key::SaveAsOriginalLocation) == -1);
    SettingsTab* tab = m_w.m_settingsTab;
    tab->setBlockText(Block::PreBatch, s.text(Key::Initialize));
    tab->setBlockText(Block::PreUserScript, s.text(Key::PreUserScript));
    tab->setBlockText(Block::PostUserScript, s.text(Key::PostUserScript));
    tab->setBlockText(Block::PostBatch, s.text(Key::Uninitialize));

    // Clears any changed state left by restoring the script text earlier in loading, so the loaded
    // script doesn't count as an edit.
    m_w.m_scriptPanel->markUnchanged();
    // Each box runs its click rule as it is restored, in this order.
    SaveOptions* modes = m_w.m_saveOptions;
    modes->setNoSave(s.flag(Key::NoQSAVE));
    modes->setTrialRun(s.flag(Key::TrialRun));
    modes->setSaveAs(s.flag(Key::SAVEAS));
    tab->setDebugComments(s.flag(Key::DebugComments));
    m_w.m_scriptPanel->setEditMode(s.boolean(Key::EditMode));
}

void MainWindowSettings::takeWindowValues(Settings& s, bool geometry) const {
    // While the window is minimized, no geometry field is touched and the stored place and size
    // stay as they were.
    if (geometry && !m_w.isMinimized()) {
        // A value the window still shows as loaded keeps its exact twips, so that whole
        // pixels do not creep into the stored place run after run.
        const QRect loaded = m_w.m_loadedGeometry;
        // Only fields that differ from the loaded baseline are rewritten. For example, a window
        // moved 10 px right rewrites Left alone, and Top, Width and Height keep their exact stored
        // twips.
        if (m_w.x() != loaded.x())
            setTwipsField(s, Key::Left, m_w.x());
        if (m_w.y() != loaded.y())
            setTwipsField(s, Key::Top, m_w.y());
        if (m_w.width() != loaded.width())
            setTwipsField(s, Key::Width, m_w.width());
        if (m_w.height() != loaded.height())
            setTwipsField(s, Key::Height, m_w.height());
    }
    s.setText(Key::Source, m_w.m_selector->currentDirectory());
    const SettingsTab* tab = m_w.m_settingsTab;
    s.setText(Key::Initialize, tab->blockText(Block::PreBatch));
    s.setText(Key::PreUserScript, tab->blockText(Block::PreUserScript));
    s.setText(Key::PostUserScript, tab->blockText(Block::PostUserScript));
    s.setText(Key::Uninitialize, tab->blockText(Block::PostBatch));
    // The caption may have outgrown the 16-bit Counter: the field then keeps its value.
    if (const auto total = parseWholeNumber(m_w.totalsCaption()))
        s.setNumberChecked(Key::Counter, *total);
    s.setFlag(Key::DebugComments, tab->debugComments());
    const SaveOptions* modes = m_w.m_saveOptions;
    s.setFlag(Key::NoQSAVE, modes->noSave());
    s.setFlag(Key::TrialRun, modes->trialRun());
    s.setFlag(Key::SAVEAS, modes->saveAs());
    const SaveAsTab* saveAs = m_w.m_saveAsTab;
    s.setText(Key::NamePrefix, saveAs->prefix());
    s.setText(Key::NameSuffix, saveAs->suffix());
    s.setFlag(Key::OverWriteFiles, saveAs->overwriteExisting());
    s.setText(Key::SaveAsType, saveAs->outputFormat());
    s.setNumber(Key::SaveAsOriginalLocation, saveAs->originalLocation() ? -1 : 0);
    s.setText(Key::DWGOutFolder, saveAs->specificFolder());
    s.setText(Key::DWGPattern, m_w.m_selector->pattern());
    s.setText(Key::SCRPattern, m_w.m_scriptPanel->filter());
    s.setBoolean(Key::EditMode, m_w.m_scriptPanel->editMode());
}

SaveOutcome MainWindowSettings::save() {
    // Save always takes geometry, then writes the updated record together with the working state
    // the windows hold now.
    takeWindowValues(m_w.m_settings, true);
    const SaveOutcome outcome =
        kestrune::saveSettings(m_w.m_services.store, m_w.m_services.boxes, m_w.m_services.env, m_w.m_settings,
                               m_w.currentWorkingState());
    // When the save result asks for a reset, the selector moves to the process's current directory
    // after the write, so the Source just stored is unaffected.
    if (outcome.resetSelectorDirectory)
        m_w.m_selector->setCurrentDirectory(QDir::currentPath());
    return outcome;
}

} // namespace kestrune
