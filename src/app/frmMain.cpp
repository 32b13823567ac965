#include "app/frmMain.h"

#include "queue/SkippedNamesMessage.h"
#include "settings/StoredQueueNames.h"

#include "shell/MainWindowLayout.h"
#include "settings/NumberText.h"
#include "settings/Version.h"
#include "gui/AccessKeys.h"
#include "gui/BusyPointer.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/Favourites.h"
#include "queue/QueueControls.h"
#include "queue/QueueDrop.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "queue/widgets/SelectorQueueLink.h"
#include "script/BatchCompile.h"
#include "script/CompileRun.h"
#include "script/ScriptSyntax.h"
#include "script/widgets/SaveAsTab.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"

#include <cmath>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace kestrune {

namespace {
// The main window's own controls on its client area. The panels bring their own tables and
// are made between these rows (see frmMain::buildClient): the strip first, then the panels'
// pages and the queue, then the middle column and the bottom row.
const ControlRow kControls[] = {
    {ControlKind::TabStrip, "SSTab1", {2880, 120, 8955, 3435}},
    {ControlKind::TabPage, "tabUserScript", {0, 0, 8955, 3135}, "SSTab1", "User Script"},

    {ControlKind::Button, "cmdDWGPreviewShow", {2880, 7100, 1065, 315}, nullptr, "&Preview"},
    {ControlKind::Label, "Label3", {3000, 7860, 765, 255}, nullptr, "Totals", nullptr, Centred},
    {ControlKind::Button, "cmdResetCounter", {2880, 8100, 1065, 314}, nullptr, "0", "Click to Reset"},

    {ControlKind::Button,
     "Command1_Compile",
     {4440, 7920, 1935, 495},
     nullptr,
     "&Create Batch Script",
     "Create the \"kestrune.scr\" file only"},
    {ControlKind::Button,
     "cmdCreateAndRun",
     {6360, 7920, 2655, 495},
     nullptr,
     "Create && &RUN Batch Script",
     "Create the \"kestrune.scr\" file then pass it to a new session of AutoCAD"},
    {ControlKind::Button, "cmdQueueQuickPick", {9120, 7920, 1095, 315}, nullptr, "Quic&kPick"},
};
} // namespace

const WindowLayout& frmMain::layout() {
    static const WindowLayout layout{
        "frmMain", {mainlayout::kDesignWidth, mainlayout::kDesignHeight}, kControls};
    return layout;
}

std::span<const ControlRow> frmMain::layoutRow(MainRow row) {
    const std::span<const ControlRow> all = layout().controls;
    switch (row) {
    case MainRow::Strip:
        return all.subspan(0, 2);
    case MainRow::MiddleColumn:
        return all.subspan(2, 3);
    case MainRow::BottomRow:
        break;
    }
    return all.subspan(5);
}

namespace {
// Forced sizes are rounded up so that the window really ends above the limit in twips.
int pixelsAtLeast(int twips) {
    return (twips + kTwipsPerPixel - 1) / kTwipsPerPixel;
}

WindowShowState showStateOf(const QWidget* w) {
    if (w->isMinimized())
        return WindowShowState::Minimized;
    if (w->isMaximized() || w->isFullScreen())
        return WindowShowState::Maximized;
    return WindowShowState::Normal;
}

/// The job file of a drop that carries one `.kjob` file and nothing else; empty otherwise.
QString droppedJob(const QMimeData* mime) {
    if (!mime || !mime->hasUrls())
        return {};
    const QStringList files = droppedFiles(mime);
    if (files.size() != 1 || QFileInfo(files.first()).suffix().compare(QStringLiteral("kjob"), Qt::CaseInsensitive) != 0)
        return {};
    return files.first();
}

void setTwipsField(Settings& s, Key key, int px) {
    // A window beyond the 16-bit range of twips keeps the stored value.
    s.setNumberChecked(key, qint64(px) * kTwipsPerPixel);
}
} // namespace

frmMain::frmMain(AppServices& services, Settings& settings, DrawingQueue& queue, Favourites& favourites,
                 QWidget* parent)
    : QMainWindow(parent), m_services(services), m_settings(settings), m_queue(queue), m_favourites(favourites) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(MainWindowCaption());
    resize(pixels(mainlayout::kDesignWidth), pixels(mainlayout::kDesignHeight));
    buildClient();
    m_menus = new MainMenus(this, m_queuePanel->queueMenu(), this);
    connect(m_menus, &MainMenus::commandTriggered, this, &frmMain::menuCommand);
    giveMenusTheirKeys(this);
    // A job may be dropped anywhere on the window; the queue takes every other drop itself.
    setAcceptDrops(true);
    m_queuePanel->list()->viewport()->installEventFilter(this);
}

frmMain::~frmMain() = default;

void frmMain::buildClient() {
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    setCentralWidget(m_client);
    FormBuilder f(m_client);

    m_selector = new SelectorPanel(m_services, m_client, this);

    const FormControls strip = f.build(layoutRow(MainRow::Strip));
    m_tabs = strip.at<QTabWidget>("SSTab1");
    auto* scriptPage = strip.at<QWidget>("tabUserScript");
    m_settingsTab = new SettingsTab(m_services.boxes, m_settings);
    m_tabs->addTab(m_settingsTab, QStringLiteral("Settings"));
    m_saveAsTab = new SaveAsTab;
    m_tabs->addTab(m_saveAsTab, QStringLiteral("\"SAVEAS\" Options"));
    m_scriptPanel = new ScriptPanel(m_services, scriptPage, this);

    m_queuePanel = new QueuePanel(m_services, m_queue, m_client, this);
    linkSelectorToQueue(*m_selector, *m_queuePanel);
    buildMiddleColumn(m_client);

    const FormControls bottom = f.build(layoutRow(MainRow::BottomRow));
    m_compile = bottom.at<QPushButton>("Command1_Compile");
    m_createAndRun = bottom.at<QPushButton>("cmdCreateAndRun");
    m_compile->setEnabled(false);
    m_createAndRun->setEnabled(false);

    connect(m_compile, &QPushButton::clicked, this, &frmMain::compileRequested);
    connect(m_createAndRun, &QPushButton::clicked, this, &frmMain::createAndRunRequested);
    connect(bottom.at<QPushButton>("cmdQueueQuickPick"), &QPushButton::clicked, this,
            &frmMain::queueQuickPickRequested);
    connect(m_tabs, &QTabWidget::currentChanged, this, &frmMain::onTabChanged);
    connectPanels(scriptPage);
    // The controls are found once here, so that a renamed one fails at the first start and
    // the resize rules never look a control up by its name.
    for (const MainControl c : kMainControls) {
        m_placed[c] = m_client->findChild<QWidget*>(objectNameOf(c));
        Q_ASSERT(m_placed[c]);
    }
}

void frmMain::connectPanels(QWidget* scriptPage) {
    // What one panel needs to know of another's part is told to it as it changes.
    const auto queueChanged = [this] {
        m_saveAsTab->setFirstEntry(m_queue.Count() == 0 ? std::nullopt : std::optional(m_queue.Entry(0)));
        m_scriptPanel->setQueueCount(m_queue.Count());
    };
    connect(&m_queue, &QAbstractItemModel::rowsInserted, this, queueChanged);
    connect(&m_queue, &QAbstractItemModel::rowsRemoved, this, queueChanged);
    connect(&m_queue, &QAbstractItemModel::rowsMoved, this, queueChanged);
    connect(&m_queue, &QAbstractItemModel::modelReset, this, queueChanged);
    connect(m_scriptPanel, &ScriptPanel::scriptTextChanged, this,
            [this] {
                const bool empty = m_scriptPanel->scriptText().isEmpty();
                m_queuePanel->setUserScriptEmpty(empty);
                emit userScriptEmptyChanged(empty);
            });
    connect(m_settingsTab->blockBox(SettingsTab::Block::PreUserScript), &QPlainTextEdit::textChanged, this,
            [this] {
                m_saveOptions->setPreUserScriptEmpty(
                    m_settingsTab->blockText(SettingsTab::Block::PreUserScript).isEmpty());
            });
    connect(m_saveOptions, &SaveOptions::preUserScriptClearRequested, this,
            [this] { m_settingsTab->setBlockText(SettingsTab::Block::PreUserScript, {}); });
    connect(m_saveAsTab, &SaveAsTab::folderPickRequested, this, &frmMain::saveAsFolderPickRequested);
    // The panels apply the compile-button rule where their own rules say so; both buttons take
    // the answer as it comes.
    const auto setCompileButtons = [this](bool enabled) {
        m_compile->setEnabled(enabled);
        m_createAndRun->setEnabled(enabled);
    };
    connect(m_queuePanel, &QueuePanel::compileButtonsEnabled, this, setCompileButtons);
    connect(m_scriptPanel, &ScriptPanel::compileButtonsEnabled, this, setCompileButtons);
    connect(m_queuePanel, &QueuePanel::queueClicked, m_saveAsTab, &SaveAsTab::updateExample);
    connect(m_selector, &SelectorPanel::patternChanged, this,
            [this](const QString& pattern) { m_settings.setText(Key::DWGPattern, pattern); });
    // SCRPattern and EditMode follow their controls as they change, as DWGPattern does.
    if (auto* filter = control<QLineEdit>(scriptPage, "scrFilter"))
        connect(filter, &QLineEdit::textChanged, this,
                [this](const QString& text) { m_settings.setText(Key::SCRPattern, text); });
    if (auto* edit = control<QRadioButton>(scriptPage, "optEdit"))
        connect(edit, &QRadioButton::toggled, this,
                [this](bool on) { m_settings.setBoolean(Key::EditMode, on); });
    connect(m_selector, &SelectorPanel::directoryChanged, m_scriptPanel, &ScriptPanel::setDrawingDirectory);
    m_scriptPanel->setDrawingDirectory(m_selector->currentDirectory());
    connect(m_queuePanel, &QueuePanel::filesAddedFrom, this, [this] {
        if (m_settings.flag(Key::AutoADDFavourites))
            addCurrentDirToFavourites();
    });
    connect(m_selector, &SelectorPanel::addFavouriteRequested, this, &frmMain::addCurrentDirToFavourites);
    connect(m_selector, &SelectorPanel::favouritesRequested, this, &frmMain::favouritesRequested);
    connect(m_selector, &SelectorPanel::wideBrowserRequested, this, &frmMain::wideBrowserRequested);
    connect(m_selector, &SelectorPanel::filterWindowRequested, this, &frmMain::filterWindowRequested);
    connect(m_scriptPanel, &ScriptPanel::selectorDirectoryRequested, this,
            [this](const QString& dir) { m_selector->setCurrentDirectory(dir); });
    connect(m_scriptPanel, &ScriptPanel::editorRequested, this, &frmMain::scriptEditorRequested);
    connect(m_queuePanel, &QueuePanel::fileListsRequested, this, &frmMain::fileListsRequested);
    connect(m_scriptPanel, &ScriptPanel::browseRequested, this, &frmMain::scriptBrowserRequested);
    connect(m_scriptPanel, &ScriptPanel::captureRequested, this, &frmMain::commandCaptureRequested);
    connect(m_selector, &SelectorPanel::previewRequested, this, &frmMain::previewRequested);
    connect(m_queuePanel, &QueuePanel::previewRequested, this, &frmMain::previewRequested);
    connect(m_selector, &SelectorPanel::quickPickRequested, this, &frmMain::quickPickRequested);
}

void frmMain::buildMiddleColumn(QWidget* client) {
    FormBuilder f(client);
    m_saveOptions = new SaveOptions(m_services.boxes, client, this);
    const FormControls middle = f.build(layoutRow(MainRow::MiddleColumn));
    m_totals = middle.at<QPushButton>("cmdResetCounter");
    connect(middle.at<QPushButton>("cmdDWGPreviewShow"), &QPushButton::clicked, this,
            &frmMain::previewToggleRequested);
    connect(m_totals, &QPushButton::clicked, this, [this] {
        setTotalsCaption(QStringLiteral("0"));
        // Counted from here on: compiles of kestrune-cli after this click stay in the Totals.
        m_totalsBase = 0;
        m_totalsResetFrom = storedCounter(m_services.store);
    });
}

LoadOutcome frmMain::loadSettings() {
    Settings& s = m_settings;
    // The restored queue is decoded only where the list shows it until something needs it whole.
    EncodedLines restoredQueue;
    const LoadOutcome outcome =
        kestrune::loadSettings(m_services.store, m_services.boxes, m_services.env, s, m_state, &restoredQueue);
    if (outcome == LoadOutcome::RefusedRootDirectory)
        return outcome;
    // The stored entries a script line cannot carry were left out; they are named as every
    // other way into the queue names them.
    // From the bytes the working state was read from: a second read of a million-entry file
    // would cost as much as the first.
    if (const QStringList leftOut =
            m_state.storedQueueBytes ? uncarriedStoredEntries(*m_state.storedQueueBytes) : QStringList();
        !leftOut.isEmpty())
        m_services.boxes.show(skippedNamesMessage(leftOut));
    // Fields that go into their controls as soon as they are read.
    m_saveAsTab->apply(s);
    m_queue.SetUndecodedEntries(std::move(restoredQueue));
    if (!m_state.queueUnreadable.isEmpty())
        m_services.boxes.show({kMessageTitle,
                               QStringLiteral("The drawing queue could not be read, so the list starts empty; its "
                                              "file %1 is left as it is and is not saved over.\r\n%2")
                                   .arg(WorkingStateFiles::of(m_services.env).queue, m_state.queueUnreadable),
                               MsgIcon::Critical,
                               MsgButtons::Ok,
                               {}});
    m_scriptPanel->setScriptText(m_state.script);
    m_scriptPanel->setScriptName(m_state.scriptName);
    applyGeometry();
    m_selector->apply(s);
    // The selector may already stand in the restored folder, so no change is ever signalled.
    m_scriptPanel->setDrawingDirectory(m_selector->currentDirectory());
    m_scriptPanel->applyFilter(s);
    setTotalsCaption(QString::number(s.number(Key::Counter)));
    m_totalsBase = s.number(Key::Counter);
    m_totalsResetFrom.reset();
    disableQueueControls();
    m_saveAsTab->applyFormat(s);
    if (s.flag(Key::DWGPreviewShow))
        emit previewWindowRequested();
    m_saveAsTab->applyLocation(s);
    m_settingsTab->apply(s);
    m_scriptPanel->markUnchanged();
    // Each box runs its click rule as it is restored, in this order.
    m_saveOptions->apply(s);
    m_settingsTab->setDebugComments(s.flag(Key::DebugComments));
    m_scriptPanel->applyMode(s);
    // The Lisp wizards stay out of reach while AutoCAD LT is the target.
    applyMenuStates(s.flag(Key::LT));
    refreshQueueControls();
    applyCompileButtonRule();
    return outcome;
}

void frmMain::applyGeometry() {
    const Settings& s = m_settings;
    move(pixels(s.number(Key::Left)), pixels(s.number(Key::Top)));
    resize(pixels(s.number(Key::Width)), pixels(s.number(Key::Height)));
    m_loadedGeometry = QRect(pos(), size());
    applyResizeRules();
}

// The queue-dependent controls start disabled; the refresh at the end of loading enables
// what the restored queue allows.
void frmMain::disableQueueControls() {
    m_queuePanel->disableQueueControls(m_selector->filesInView().isEmpty());
}

void frmMain::collect(Settings& s, bool geometry) const {
    if (geometry && !isMinimized()) {
        // A value the window still shows as loaded keeps its exact twips, so that whole
        // pixels do not creep into the stored place run after run.
        const QRect loaded = m_loadedGeometry;
        if (x() != loaded.x())
            setTwipsField(s, Key::Left, x());
        if (y() != loaded.y())
            setTwipsField(s, Key::Top, y());
        if (width() != loaded.width())
            setTwipsField(s, Key::Width, width());
        if (height() != loaded.height())
            setTwipsField(s, Key::Height, height());
    }
    m_selector->collect(s);
    m_settingsTab->collect(s);
    // The caption may have outgrown the 16-bit Counter: the field then keeps its value.
    if (const auto total = parseWholeNumber(totalsCaption()))
        s.setNumberChecked(Key::Counter, *total);
    m_saveOptions->collect(s);
    m_saveAsTab->collect(s);
    m_scriptPanel->collect(s);
}

SaveOutcome frmMain::saveSettings() {
    collect(m_settings, true);
    // The Counter is shared with kestrune-cli: only this window's change goes into it.
    const TotalsChange totals = totalsChange();
    const SaveOutcome outcome = kestrune::saveSettings(m_services.store, m_services.boxes, m_services.env,
                                                       m_settings, currentWorkingState(), nullptr, &totals);
    if (outcome.counterStored) {
        m_settings.setNumber(Key::Counter, *outcome.counterStored);
        m_totalsBase = parseWholeNumber(totalsCaption()).value_or(m_totalsBase);
        m_totalsResetFrom.reset();
    }
    if (outcome.resetSelectorDirectory)
        m_selector->setCurrentDirectory(QDir::currentPath());
    if (outcome.queueStored)
        replaceQueue(*outcome.queueStored);
    if (outcome.storedQueueBytes) {
        m_state.storedQueueBytes = *outcome.storedQueueBytes;
        m_state.queueUnreadable.clear();
    }
    return outcome;
}

void frmMain::setBlocks(const BlockTexts& blocks) {
    m_settingsTab->setBlocks(blocks);
}

void frmMain::clearTrialRunAndNoSave() {
    m_saveOptions->setTrialRun(false);
    m_saveOptions->setNoSave(false);
}

void frmMain::applyMenuStates(bool lt) {
    m_menus->applyStates(SetMenus(lt));
}

QString frmMain::userScript() const {
    return m_scriptPanel->scriptText();
}

void frmMain::setScriptName(const QString& name) {
    m_scriptPanel->setScriptName(name);
}

void frmMain::replaceUserScript(const QString& script) {
    // Emptied first, as the wizards' steps say: the same text handed back is still a change.
    m_scriptPanel->setScriptText(QString());
    m_scriptPanel->setScriptText(script);
}

ActionInputs frmMain::actionInputs() const {
    ActionInputs inputs;
    inputs.settings = m_settings;
    collect(inputs.settings, false);
    inputs.drawings = m_queue.Entries();
    inputs.userScript = m_scriptPanel->scriptText();
    inputs.locale = m_scriptLocale;
    return inputs;
}

QStringList frmMain::reviewQueueProblems(const QStringList& problems) {
    m_queuePanel->reviewQueueProblems(problems);
    return m_queue.Entries();
}

void frmMain::afterCompile(const CompileReport& report) {
    if (m_settings.flag(Key::AutoADDFavourites))
        addCurrentDirToFavourites();
    if (report.totalsAddition > 0)
        setTotalsCaption(totalsCaptionAfter(totalsCaption(), report.totalsAddition));
    m_queuePanel->clearSelectionControls();
}

void frmMain::checkScriptSyntax() {
    Settings current = m_settings;
    collect(current, false);
    warnBeforeCompile(current, m_scriptPanel->scriptText(), m_services.boxes);
}

void frmMain::setRunButton(const QString& caption, bool enabled) {
    m_createAndRun->setText(caption);
    m_createAndRun->setEnabled(enabled);
}

void frmMain::replaceQueue(const QStringList& drawings) {
    m_queue.SetEntries(drawings);
    refreshQueueControls();
}

void frmMain::setScriptLocale(const QLocale& locale) {
    m_scriptLocale = locale;
}

QString frmMain::selectorFolder() const {
    return m_selector->fileViewDirectory();
}

QString frmMain::selectorPattern() const {
    return m_selector->pattern();
}

void frmMain::refreshSelectorFileView() {
    m_selector->refreshFileView();
}

void frmMain::setSaveAsFolder(const QString& folder) {
    m_saveAsTab->setSpecificFolder(folder);
}

void frmMain::fillOutputFormats() {
    m_saveAsTab->fillOutputFormats(m_settings.flag(Key::R14));
}

void frmMain::addCurrentDirToFavourites() {
    m_favourites.AddCurrentDirToFavourites(m_selector->currentDirectory());
}

QString frmMain::selectorDirectory() const {
    return m_selector->currentDirectory();
}

SelectorMove frmMain::moveSelectorTo(const QString& dir) {
    return m_selector->goTo(dir);
}

bool frmMain::setSelectorDirectory(const QString& dir) {
    return m_selector->setCurrentDirectory(dir);
}

void frmMain::setSelectorPattern(const QString& pattern) {
    m_selector->setPattern(pattern);
}

QString frmMain::totalsCaption() const {
    return m_totals->text();
}

void frmMain::setTotalsCaption(const QString& text) {
    m_totals->setText(text);
}

void frmMain::applyCompileButtonRule() {
    const bool enabled = m_queue.Count() > 0 && !m_scriptPanel->scriptText().isEmpty();
    m_compile->setEnabled(enabled);
    m_createAndRun->setEnabled(enabled);
}

void frmMain::refreshQueueControls() {
    m_queuePanel->refreshQueueControls();
}

TotalsChange frmMain::totalsChange() const {
    TotalsChange change;
    if (m_totalsResetFrom)
        change.reset(*m_totalsResetFrom);
    // A caption that is no number changes nothing.
    change.add(parseWholeNumber(totalsCaption()).value_or(m_totalsBase) - m_totalsBase);
    return change;
}

WorkingState frmMain::currentWorkingState() const {
    return WorkingState{m_queue.Entries(), m_scriptPanel->scriptText(), m_scriptPanel->scriptName(),
                        m_state.storedQueueBytes, m_state.queueUnreadable};
}

void frmMain::onTabChanged(int index) {
    applyResizeRules();
    if (m_previousTab == 0 && index != 0)
        m_scriptPanel->refreshList();
    m_previousTab = index;
}

QWidget* frmMain::placedControl(MainControl control) const {
    const auto it = m_placed.find(control);
    return it == m_placed.end() ? nullptr : it->second;
}

QSize frmMain::clientSize() const {
    // Worked out from the window rather than read from the central widget: a hidden window's
    // layout has not placed it yet, and the rules run before the window is first shown.
    const QMenuBar* bar = menuBar();
    int barHeight = 0;
    if (!bar->isHidden()) {
        const int forWidth = bar->heightForWidth(width());
        barHeight = forWidth > 0 ? forWidth : bar->sizeHint().height();
    }
    return QSize(width(), height() - barHeight);
}

void frmMain::applyResizeRules() {
    if (m_applyingRules)
        return;
    m_applyingRules = true;
    // A forced size resizes the window again; the next pass then places the controls.
    for (int pass = 0; pass < 3; ++pass) {
        const QSize client = clientSize();
        const MainWindowMetrics metrics{showStateOf(this), twipsOf(width()), twipsOf(height()),
                                        twipsOf(client.width()), twipsOf(client.height())};
        const ResizeDecision decision = decideMainWindowLayout(metrics);
        if (decision.forcedWidth || decision.forcedHeight) {
            const QSize before = size();
            resize(decision.forcedWidth ? pixelsAtLeast(*decision.forcedWidth) : width(),
                   decision.forcedHeight ? pixelsAtLeast(*decision.forcedHeight) : height());
            if (size() == before)
                break; // the platform keeps its size; nothing more to do
            continue;
        }
        for (const ControlPlacement& p : decision.placements) {
            if (QWidget* w = placedControl(p.control))
                setTwipsGeometry(w, p.twips.x(), p.twips.y(), p.twips.width(), p.twips.height());
        }
        break;
    }
    m_applyingRules = false;
}

void frmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    applyResizeRules();
}

void frmMain::loadJob(const SavedJob& job) {
    for (const Key key : jobSettingKeys())
        m_settings.assignStoreText(key, job.settings.storeText(key));
    const Settings& s = m_settings;
    m_saveAsTab->apply(s);
    m_saveAsTab->applyFormat(s);
    m_saveAsTab->applyLocation(s);
    // The job says what the PreUserScript holds: No Save asks nothing about clearing it.
    m_saveOptions->setPreUserScriptEmpty(true);
    m_saveOptions->apply(s);
    m_settingsTab->apply(s);
    m_saveOptions->setPreUserScriptEmpty(m_settingsTab->blockText(SettingsTab::Block::PreUserScript).isEmpty());
    m_settingsTab->setDebugComments(s.flag(Key::DebugComments));
    replaceUserScript(job.userScript);
    replaceQueue(job.drawings);
    applyCompileButtonRule();
}

void frmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedJob(event->mimeData()).isEmpty())
        return QMainWindow::dragEnterEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void frmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedJob(event->mimeData()).isEmpty())
        return QMainWindow::dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void frmMain::dropEvent(QDropEvent* event) {
    const QString job = droppedJob(event->mimeData());
    if (job.isEmpty())
        return QMainWindow::dropEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit jobDropped(job);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // A job dropped on the queue opens; the queue would only skip it as no drawing.
    if (event->type() == QEvent::Drop && watched == m_queuePanel->list()->viewport()) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (const QString job = droppedJob(drop->mimeData()); !job.isEmpty()) {
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            emit jobDropped(job);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::closeEvent(QCloseEvent* event) {
    saveSettings();
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != this && w->isVisible())
            w->close();
    }
}

} // namespace kestrune
