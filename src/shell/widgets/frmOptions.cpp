/*
 * Runs the options dialog. It binds named controls from its layout, loads them from Settings
 * through an OptionsForm, and on OK checks the values, stores them and reports the changes through
 * signals. fill() copies settings into the widgets and form() reads the widgets back. m_filling
 * stops the compatibility question while fill() sets the radio buttons, and m_leaving stops the
 * Switches check while the window closes. Pickers are created on first use, kept per Kind, and
 * write their result into the matching box. Cancel refills from settings, so unsaved edits are
 * lost.
 */
#include "shell/widgets/frmOptions.h"

#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "platform/TextEncoding.h"
#include "settings/AppServices.h"
#include "settings/Settings.h"
#include "shell/ConsoleOptions.h"
#include "shell/widgets/PickerWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

namespace kestrune {

// Leaves a null, minimised or maximised window alone. Otherwise it moves and resizes the window to
// kResetMainWindowGeometry, converting twips through pixels().
void MoveToResetGeometry(QWidget* window) {
    if (!window || window->isMinimized() || window->isMaximized())
        return;
    const TwipsGeometry g = kResetMainWindowGeometry;
    // The same mapping as the stored geometry: the frame's position, the window's own size.
    window->move(pixels(g.left), pixels(g.top));
    window->resize(pixels(g.width), pixels(g.height));
}

frmOptions::frmOptions(AppServices& services, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_settings(settings), m_cadPlaces(CadSearchPlaces::ofThisMachine()) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral(" Kestrune Options"));
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    // Each c.at call below looks up a control by its layout name, so these names must match the
    // layout table.
    const FormControls c = FormBuilder(this).build(layout());
    m_tabs = c.at<QTabWidget>("SSTab1");
    connect(c.at<QPushButton>("Command2"), &QPushButton::clicked, this, &frmOptions::onOk);
    m_a2k = c.at<QRadioButton>("OptA2K");
    m_r14 = c.at<QRadioButton>("OptR14");
    m_lt = c.at<QCheckBox>("chkLT");
    m_acadExe = c.at<QLineEdit>("tbAutoCadEXE");
    auto* browseExe = c.at<QPushButton>("cmdBrowseAcadEXE");
    m_switches = c.at<QLineEdit>("tbSwitches");
    m_normal = c.at<QRadioButton>("optNormalOutputPath");
    m_outputNorm = c.at<QLineEdit>("Text1");
    auto* browseScr = c.at<QPushButton>("cmdBrowseSCRDir");
    m_alt = c.at<QRadioButton>("optAltOutputPath");
    m_outputAlt = c.at<QLineEdit>("tbAltOutput");
    m_textEditor = c.at<QLineEdit>("Text2");
    auto* browseEditor = c.at<QPushButton>("Command1");
    m_showPreview = c.at<QCheckBox>("chkShowPreview");
    m_autoMinimize = c.at<QCheckBox>("chkAutoMinimize");
    m_launchEditor = c.at<QCheckBox>("Check1");
    m_trialRunDelay = c.at<QLineEdit>("tbTrialRunDelay");
    m_verifyFiles = c.at<QCheckBox>("chkVerifyFilesInQueue");
    auto* userTags = c.at<QPushButton>("cmdEditUserVars");
    m_warnDoubleSpace = c.at<QCheckBox>("chkWarnDoubleSpace");
    m_warnBlankLine = c.at<QCheckBox>("chkWarnBlankLine");
    m_warnSpaceInBlank = c.at<QCheckBox>("chkWarnSpaceInBlank");
    m_warnLineEndsWithSpace = c.at<QCheckBox>("chkWarnLineEndsWithSpace");
    m_favourites = c.at<QCheckBox>("chkFavourites");
    m_consoleExe = c.at<QLineEdit>("tbConsoleEXE");
    m_consoleArgs = c.at<QLineEdit>("tbConsoleArgs");
    m_consoleTimeout = c.at<QLineEdit>("tbConsoleTimeout");
    m_consoleJobs = c.at<QLineEdit>("tbConsoleJobs");
    m_sessions = c.at<QLineEdit>("tbSessions");
    m_scriptSwitch = c.at<QLineEdit>("tbScriptSwitch");
    m_cadPathMap = c.at<QLineEdit>("tbCADPathMap");
    m_lispTrust = c.at<QLabel>("lblLispTrust");
    m_trustLispFolder = c.at<QCheckBox>("chkTrustLispFolder");
    m_discardByDbmod = c.at<QCheckBox>("chkDiscardByDBMOD");
    m_encoding = c.at<QComboBox>("cboEncoding");
    // The three names are added in this order. fill() and form() go by the item text, not by the
    // index.
    for (const ScriptEncoding encoding :
         {ScriptEncoding::Utf8, ScriptEncoding::Utf8Bom, ScriptEncoding::Windows1252})
        m_encoding->addItem(scriptEncodingName(encoding));
    c.at<QLabel>("lblEncoding")->setBuddy(m_encoding);
    m_trackProgress = c.at<QCheckBox>("chkTrackProgress");
    m_drawingTimeOut = c.at<QLineEdit>("txtDrawingTimeOut");
    c.at<QLabel>("lblDrawingTimeOut")->setBuddy(m_drawingTimeOut);
    m_goOnAfterStop = c.at<QCheckBox>("chkGoOnAfterStop");
    m_goOnRestarts = c.at<QLineEdit>("txtGoOnRestarts");
    c.at<QLabel>("lblGoOnRestarts")->setBuddy(m_goOnRestarts);
    m_foundCadList = c.at<QListWidget>("lstFoundCad");
    connect(c.at<QPushButton>("cmdFindCad"), &QPushButton::clicked, this, &frmOptions::findCadPrograms);
    // Choosing a row copies that program's settings into the boxes at once. Nothing is stored
    // until OK.
    connect(m_foundCadList, &QListWidget::currentRowChanged, this, &frmOptions::pickFoundCad);
    auto* resetRegistry = c.at<QPushButton>("cmdResetRegistry");
    auto* resetQP = c.at<QPushButton>("cmdResetQPPos");
    auto* resetEditor = c.at<QPushButton>("cmdResetSCREditPos");
    auto* resetApp = c.at<QPushButton>("cmdResetAPPPos");
    auto* resetPreview = c.at<QPushButton>("cmdResetDWGPreviewPos");

    // Kinds are passed as int because m_pickers is indexed by them. The SaveAsFolder picker is
    // never opened from this window.
    connect(browseExe, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::AutoCADExe)); });
    connect(browseEditor, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::TextEditor)); });
    connect(browseScr, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::ScriptFolder)); });
    connect(userTags, &QPushButton::clicked, this, &frmOptions::userTagsRequested);
    connect(resetRegistry, &QPushButton::clicked, this, &frmOptions::onResetRegistry);
    // This reset and the script editor reset write to the store at once, without waiting for OK.
    connect(resetQP, &QPushButton::clicked, this, [this] { ResetQuickPickPositions(m_services.store); });
    connect(resetEditor, &QPushButton::clicked, this,
            [this] { ResetScriptEditorPosition(m_services.store); });
    // Resetting the main window is left to the receiver of the signal; MoveToResetGeometry is the
    // helper for it.
    connect(resetApp, &QPushButton::clicked, this, &frmOptions::mainWindowGeometryResetRequested);
    connect(resetPreview, &QPushButton::clicked, this, &frmOptions::onResetPreviewPosition);
    connectControls();

    // The boxes show the stored settings from the moment the window is built, before it is first
    // opened.
    fill();
}

frmOptions::~frmOptions() = default;

void frmOptions::connectControls() {
    // Only the button that turns on reacts, so switching from one release to the other asks once,
    // not twice.
    connect(m_a2k, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onCompatibility(false);
    });
    connect(m_r14, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onCompatibility(true);
    });
    // Focus leaving the Switches box is caught in eventFilter, which schedules checkSwitches.
    m_switches->installEventFilter(this);
    // The note follows what it depends on as it is typed or ticked.
    connect(m_lt, &QCheckBox::toggled, this, &frmOptions::showLispTrust);
    // R14 and A2K form a pair, so toggling R14 also covers a change to A2K.
    connect(m_r14, &QRadioButton::toggled, this, &frmOptions::showLispTrust);
    connect(m_cadPathMap, &QLineEdit::textChanged, this, &frmOptions::showLispTrust);
}

void frmOptions::showLispTrust() {
    // The note is built from the values currently in the boxes, not from what is stored, together
    // with the program directory and the path style.
    m_lispTrust->setText(LispTrustNote(form(), m_services.env.programDir, m_services.env.style));
}

void frmOptions::fill() {
    // Set for the whole fill so that setting the radio buttons below does not ask the blocks
    // question.
    m_filling = true;
    const OptionsForm f = OptionsFormFrom(m_settings);
    (f.r14 ? m_r14 : m_a2k)->setChecked(true);
    (f.normalOutput ? m_normal : m_alt)->setChecked(true);
    m_lt->setChecked(f.lt);
    // Sent here as well as after OK, so that listeners see the stored LT value whenever the boxes
    // are reloaded, including on Cancel.
    emit ltChanged(f.lt);
    m_acadExe->setText(f.autoCADExe);
    m_switches->setText(f.switches);
    m_outputNorm->setText(f.outputNorm);
    m_outputAlt->setText(f.outputAlt);
    m_textEditor->setText(f.textEditor);
    m_trialRunDelay->setText(f.trialRunDelay);
    m_launchEditor->setChecked(f.autoLaunchEditor);
    m_favourites->setChecked(f.autoADDFavourites);
    m_showPreview->setChecked(f.dwgPreviewShow);
    m_autoMinimize->setChecked(f.autoMinimize);
    m_warnBlankLine->setChecked(f.warnBlankLine);
    m_warnDoubleSpace->setChecked(f.warnDoubleSpace);
    m_warnLineEndsWithSpace->setChecked(f.warnLineEndsWithSpace);
    m_warnSpaceInBlank->setChecked(f.warnSpaceInBlank);
    m_verifyFiles->setChecked(f.verifyFiles);
    const ConsoleOptionsForm console = ConsoleOptionsFormFrom(m_settings);
    m_consoleExe->setText(console.exe);
    m_consoleArgs->setText(console.args);
    m_consoleTimeout->setText(console.timeout);
    m_consoleJobs->setText(console.jobs);
    m_sessions->setText(f.sessions);
    m_scriptSwitch->setText(f.scriptSwitch);
    m_cadPathMap->setText(f.cadPathMap);
    m_trustLispFolder->setChecked(f.trustLispFolder);
    m_discardByDbmod->setChecked(f.discardByDbmod);
    // A stored name the compile cannot use writes UTF-8, so that is what the list shows.
    m_encoding->setCurrentText(
        scriptEncodingName(scriptEncodingNamed(f.encoding).value_or(ScriptEncoding::Utf8)));
    m_trackProgress->setChecked(f.trackProgress);
    m_drawingTimeOut->setText(f.drawingTimeOut);
    m_goOnAfterStop->setChecked(f.goOnAfterStop);
    m_goOnRestarts->setText(f.goOnRestarts);
    m_filling = false;
    // One last update after every box is set, because the updates triggered during the fill ran
    // while some boxes still held old values.
    showLispTrust();
}

// Reads the widgets as they are, with no checks. onOk runs the checks on this result.
OptionsForm frmOptions::form() const {
    OptionsForm f;
    f.r14 = m_r14->isChecked();
    f.lt = m_lt->isChecked();
    f.autoCADExe = m_acadExe->text();
    f.switches = m_switches->text();
    f.normalOutput = m_normal->isChecked();
    f.outputNorm = m_outputNorm->text();
    f.outputAlt = m_outputAlt->text();
    f.textEditor = m_textEditor->text();
    f.autoLaunchEditor = m_launchEditor->isChecked();
    f.autoADDFavourites = m_favourites->isChecked();
    f.dwgPreviewShow = m_showPreview->isChecked();
    f.autoMinimize = m_autoMinimize->isChecked();
    f.trialRunDelay = m_trialRunDelay->text();
    f.verifyFiles = m_verifyFiles->isChecked();
    f.warnDoubleSpace = m_warnDoubleSpace->isChecked();
    f.warnBlankLine = m_warnBlankLine->isChecked();
    f.warnSpaceInBlank = m_warnSpaceInBlank->isChecked();
    f.warnLineEndsWithSpace = m_warnLineEndsWithSpace->isChecked();
    f.sessions = m_sessions->text();
    f.scriptSwitch = m_scriptSwitch->text();
    f.cadPathMap = m_cadPathMap->text();
    f.trustLispFolder = m_trustLispFolder->isChecked();
    f.discardByDbmod = m_discardByDbmod->isChecked();
    f.encoding = m_encoding->currentText();
    f.trackProgress = m_trackProgress->isChecked();
    f.drawingTimeOut = m_drawingTimeOut->text();
    f.goOnAfterStop = m_goOnAfterStop->isChecked();
    f.goOnRestarts = m_goOnRestarts->text();
    return f;
}

void frmOptions::openModal() {
    // Does nothing when the window already shows, modal or not, so a second exec() is never
    // started.
    if (isVisible())
        return;
    centreOnScreen(this);
    exec();
}

void frmOptions::openModeless() {
    // The window is centred only when it was hidden. An open window is just brought to the front
    // and activated.
    if (!isVisible())
        centreOnScreen(this);
    show();
    raise();
    activateWindow();
}

void frmOptions::focusField(Field field) {
    // The text editor box is the default. ScriptLocation picks the output box that matches the
    // selected output option.
    QLineEdit* box = m_textEditor;
    if (field == Field::ScriptLocation)
        box = m_alt->isChecked() ? m_outputAlt : m_outputNorm;
    else if (field == Field::AutoCADExe)
        box = m_acadExe;
    // Switches to the tab that contains the box. If no tab contains it, the current tab stays.
    for (int i = 0; i < m_tabs->count(); ++i) {
        if (m_tabs->widget(i)->isAncestorOf(box))
            m_tabs->setCurrentIndex(i);
    }
    box->setFocus(Qt::OtherFocusReason);
}

void frmOptions::onCompatibility(bool r14) {
    // Only a choice the user makes while the window shows asks; filling at start-up does not.
    if (m_filling || !isVisible())
        return;
    // Yes sends the block set for the chosen release. No leaves the release choice as made, but
    // sends no blocks.
    const MsgAnswer answer = m_services.boxes.show({kAppTitle,
                                                    r14 ? optionsTexts::kAsk14 : optionsTexts::kAsk2000,
                                                    MsgIcon::Question,
                                                    MsgButtons::YesNo,
                                                    {}});
    if (answer == MsgAnswer::Yes)
        emit blocksChosen(r14 ? Release14Blocks() : Release2000Blocks());
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // Skipped while the window is closing or hidden, so closing through OK or Cancel does not
    // bring up a warning.
    if (watched == m_switches && event->type() == QEvent::FocusOut && !m_leaving && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The check waits until the focus change (often a mouse press on another control)
        // has finished: a box in the middle of it would swallow the click. When that click
        // was OK, the window is gone by then and OK has stored the text as typed.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &frmOptions::checkSwitches);
    }
    // The event always goes on to the base class, so the box still loses focus normally.
    return QDialog::eventFilter(watched, event);
}

void frmOptions::checkSwitches() {
    // Nothing happens when the window has gone or the text passes SwitchesTextAccepted.
    if (!isVisible() || SwitchesTextAccepted(m_switches->text()))
        return;
    m_services.boxes.show({kAppTitle, optionsTexts::kSwitches, MsgIcon::Warning, MsgButtons::Ok, {}});
    // Focus goes back to the box, so leaving it again runs the check again until the text is
    // accepted.
    m_switches->setFocus(Qt::OtherFocusReason);
}

// The steps run in order: the delay check, the CAD box check, the alternate output question,
// storing the options and the console options, then closing. Either check stops OK and keeps the
// window open.
void frmOptions::onOk() {
    // The delay goes into every trial run's DELAY line as typed: a value DELAY does not take
    // keeps the window open on it.
    if (const std::optional<QString> fault = TrialRunDelayFault(form())) {
        m_services.boxes.show({kAppTitle, *fault, MsgIcon::Warning, MsgButtons::Ok, {}});
        // Same search as in focusField: the tab that holds the delay box is brought forward before
        // that box takes focus.
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(m_trialRunDelay))
                m_tabs->setCurrentIndex(i);
        m_trialRunDelay->setFocus(Qt::OtherFocusReason);
        return;
    }
    // A CAD run box the start could not use keeps the window open on it.
    if (const std::optional<QString> fault = CadRunFieldsFault(form())) {
        m_services.boxes.show({kAppTitle, *fault, MsgIcon::Warning, MsgButtons::Ok, {}});
        // Switches to the tab that holds the sessions box. Focus is not moved.
        for (int i = 0; i < m_tabs->count(); ++i)
            if (m_tabs->widget(i)->isAncestorOf(m_sessions))
                m_tabs->setCurrentIndex(i);
        return;
    }
    // Answering anything but Yes switches back to normal output, but OK goes on and stores that
    // choice.
    if (m_alt->isChecked()) {
        const MsgAnswer answer = m_services.boxes.show({optionsTexts::kReallyTitle, optionsTexts::kReally,
                                                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No});
        if (answer != MsgAnswer::Yes)
            m_normal->setChecked(true);
    }
    // ApplyOptions stores the form and returns the script output path, and it calls the lambda
    // when the output formats change.
    const QString scrOutputPath =
        ApplyOptions(form(), m_settings, m_services.store, [this] { emit outputFormatsChanged(); });
    ApplyConsoleOptions(
        {m_consoleExe->text(), m_consoleArgs->text(), m_consoleTimeout->text(), m_consoleJobs->text()},
        m_settings, m_services.store);
    emit scrOutputPathChanged(scrOutputPath);

    // m_leaving covers accept(), so the focus-out that closing causes in the Switches box is not
    // checked.
    m_leaving = true;
    accept();
    m_leaving = false;
    // LT is read back from the settings after storing, so listeners get the stored value rather
    // than the box's value.
    emit ltChanged(m_settings.flag(Key::LT));
    emit trialRunAndNoSaveCleared();
}

// Reloading from settings before hiding means the next opening shows the stored values, not the
// abandoned edits.
void frmOptions::reject() {
    m_leaving = true;
    fill();
    QDialog::reject();
    m_leaving = false;
}

void frmOptions::onResetRegistry() {
    // No is the default answer, so pressing Enter keeps the store.
    const MsgAnswer answer = m_services.boxes.show(
        {kMessageTitle, optionsTexts::kResetQuestion, MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No});
    if (answer != MsgAnswer::Yes)
        return;
    ResetEntireRegistry(m_services.store);
    m_services.boxes.ok(kMessageTitle, optionsTexts::kResetDone, MsgIcon::Warning);
    // Sent only after the reset and its message box, and only when the answer was Yes.
    emit endWithoutSavingRequested();
}

void frmOptions::onResetPreviewPosition() {
    // The preview window is put away so that it picks up its new place when it shows again.
    // This window stays: hiding a modal window would end its modal run.
    emit previewHideRequested();
    // The signal is sent first, so the preview window is hidden before its stored place is reset.
    ResetPreviewPosition(m_services.store);
}

void frmOptions::findCadPrograms() {
    m_foundCadList->clear();
    // The namespace is written out because this member function has the same name as the search
    // function it calls.
    m_foundCad = kestrune::findCadPrograms(m_cadPlaces);
    if (m_foundCad.isEmpty()) {
        // The message lists the places that were searched. The WINEPREFIX part appears only when
        // it is set; with none set, the text starts with the home prefix.
        const CadSearchPlaces& p = m_cadPlaces;
        m_services.boxes.show(
            {kAppTitle,
             QStringLiteral("No CAD program was found. Kestrune looked for AutoCAD (and its console), BricsCAD, ZWCAD, "
                            "GstarCAD and progeCAD:\r\n"
                            "- in the Wine prefixes %1%2/.wine and those of winetricks, Bottles, PlayOnLinux, "
                            "Lutris (%2/Games) and CrossOver;\r\n"
                            "- below %3;\r\n"
                            "- in the folders of the PATH.")
                 .arg(p.winePrefixEnv.isEmpty() ? QString() : p.winePrefixEnv + QStringLiteral(" ($WINEPREFIX), "),
                      p.home, p.opt),
             MsgIcon::Information,
             MsgButtons::Ok,
             {}});
        return;
    }
    // List rows follow the order of m_foundCad, and pickFoundCad relies on that to turn a row into
    // a profile.
    for (const CadProfile& profile : std::as_const(m_foundCad)) {
        auto* item = new QListWidgetItem(profile.name, m_foundCadList);
        item->setToolTip(profile.program);
    }
}

void frmOptions::pickFoundCad(int row) {
    // A row of -1, sent when the list has no current row, and any row past the found list are
    // ignored.
    if (row < 0 || row >= m_foundCad.size())
        return;
    const CadProfile& p = m_foundCad.at(row);
    m_acadExe->setText(p.executable);
    m_switches->setText(p.switches);
    m_scriptSwitch->setText(p.scriptSwitch);
    m_cadPathMap->setText(p.pathMap);
    // A program without a console leaves the console boxes as they are, as applyCadProfile does.
    if (!p.consoleExecutable.isEmpty()) {
        m_consoleExe->setText(p.consoleExecutable);
        m_consoleArgs->setText(p.consoleArguments);
    }
}

PickerWindow* frmOptions::picker(int kind) const {
    // Null until openPicker has created that kind.
    return m_pickers[kind];
}

void frmOptions::openPicker(int kind) {
    // Each kind is created on first use, parented to this window and kept, so it reopens in the
    // folder where it was left.
    if (!m_pickers[kind]) {
        m_pickers[kind] = new PickerWindow(PickerWindow::Kind(kind), m_services, this);
        connect(m_pickers[kind], &PickerWindow::picked, this,
                [this, kind](const QString& result) { onPicked(kind, result); });
    }
    m_pickers[kind]->openModal();
}

void frmOptions::onPicked(int kind, const QString& result) {
    switch (PickerWindow::Kind(kind)) {
    case PickerWindow::Kind::AutoCADExe:
        m_acadExe->setText(result);
        break;
    case PickerWindow::Kind::TextEditor:
        m_textEditor->setText(result);
        break;
    // The folder goes into whichever output box matches the selected output option.
    case PickerWindow::Kind::ScriptFolder:
        (m_normal->isChecked() ? m_outputNorm : m_outputAlt)->setText(result);
        break;
    case PickerWindow::Kind::SaveAsFolder:
        // The "SAVEAS" page's picker belongs to the main window, never to this one.
        break;
    }
}

} // namespace kestrune
