/*
 * Builds the options dialog on three tab pages from twips rectangles, fills its controls from the
 * settings record, and on OK writes them back through ApplyOptions. Data goes one way each time:
 * fill() turns the settings into an OptionsForm and sets every control, while form() reads every
 * control into a fresh OptionsForm. The m_filling flag keeps the compatibility buttons from asking
 * questions while fill() sets them. The m_leaving flag keeps the switches check from firing while
 * OK closes the window. Effects outside the window leave as signals, and the three file pickers
 * are made on first use, writing their result into the matching text box.
 */
#include "app/widgets/frmOptions.h"

#include "app/AppServices.h"
#include "app/Settings.h"
#include "app/widgets/PickerWindow.h"
#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace kestrune {

namespace {
// Adds a named, empty page to the tab widget under the caption; the tab widget takes ownership,
// and the page becomes the parent for that page's FormBuilder.
QWidget* page(QTabWidget* tabs, const char* name, const QString& caption) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    tabs->addTab(w, caption);
    return w;
}
} // namespace

void MoveToResetGeometry(QWidget* window) {
    if (!window || window->isMinimized() || window->isMaximized())
        return;
    // The reset geometry is in twips; each of the four values goes through pixels() on its own.
    const TwipsGeometry g = kResetMainWindowGeometry;
    // The same mapping as the stored geometry: the frame's position, the window's own size.
    window->move(pixels(g.left), pixels(g.top));
    window->resize(pixels(g.width), pixels(g.height));
}

frmOptions::frmOptions(AppServices& services, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_services(services),
      m_settings(settings) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral(" Kestrune Options"));
    // Fixed at 6750 by 9045 twips; the tab strip (6555 by 8235 from 120,120) and the OK button
    // below it fit inside that.
    setFixedSize(pixels(6750), pixels(9045));

    FormBuilder f(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    setTwipsGeometry(m_tabs, 120, 120, 6555, 8235);
    // OK is the only way to close: the flags give no close button, and reject() does nothing, so
    // Esc leaves the window open.
    auto* ok = f.button("Command2", QRect(5400, 8520, 1275, 375), QStringLiteral("&OK"));
    connect(ok, &QPushButton::clicked, this, &frmOptions::onOk);

    // Config
    FormBuilder config(page(m_tabs, "pageConfig", QStringLiteral("Config")));
    // Each frame becomes the parent of its own FormBuilder, so the rectangles inside it are
    // relative to the frame.
    FormBuilder compat(config.frame("Frame4", QRect(120, 120, 6255, 975), QStringLiteral("Compatibility")));
    // A2K and R14 share one frame as parent, so Qt's auto-exclusive radio buttons make them a
    // pair. LT is a separate check box that may go with either.
    m_a2k = compat.option("OptA2K", QRect(240, 270, 2895, 300), QStringLiteral("AutoCAD &2000 (or higher)"));
    m_r14 = compat.option("OptR14", QRect(3240, 270, 2175, 300), QStringLiteral("AutoCAD r1&4/13"));
    m_lt = compat.checkBox("chkLT", QRect(240, 600, 2175, 300), QStringLiteral("AutoCAD LT"));

    FormBuilder exe(
        config.frame("Frame1", QRect(120, 1200, 6255, 1575), QStringLiteral("AutoCAD Executable Location")));
    m_acadExe = exe.textBox("tbAutoCadEXE", QRect(240, 300, 4695, 315), {},
                            QStringLiteral("The path to your AutoCAD executable"));
    auto* browseExe = exe.button("cmdBrowseAcadEXE", QRect(5040, 300, 1095, 315), QStringLiteral("&Browse"));
    exe.label("Label3", QRect(240, 720, 5895, 255),
              QStringLiteral("Switches/Parameters (eg. /p \"f:\\extra\\acad_set\\ed-map.arg\")"));
    m_switches = exe.textBox("tbSwitches", QRect(240, 1020, 5895, 315));

    FormBuilder out(
        config.frame("Frame2", QRect(120, 2880, 6255, 1935),
                     QStringLiteral("Kestrune Script Output (...AutoCAD\\SUPPORT\\ recommended)")));
    // Normal and Alternate share Frame2 and form a second exclusive pair; focusField and onPicked
    // choose the matching text box from it.
    m_normal = out.option("optNormalOutputPath", QRect(240, 300, 5895, 255),
                          QStringLiteral("Normal Output Path"), QStringLiteral("Normal output path select"));
    m_outputNorm =
        out.textBox("Text1", QRect(240, 600, 4695, 315), {},
                    QStringLiteral("C:\\PROGRAM FILES\\AUTOCAD\\SUPPORT\\KESTRUNE.SCR (Recommended)"));
    auto* browseScr = out.button("cmdBrowseSCRDir", QRect(5040, 600, 1095, 315), QStringLiteral("B&rowse"));
    m_alt = out.option("optAltOutputPath", QRect(240, 1020, 5895, 255),
                       QStringLiteral("Alternate Script Output (eg: N:\\SCRIPTS\\kestrune.scr)"),
                       QStringLiteral("Alternate output path select"));
    m_outputAlt = out.textBox("tbAltOutput", QRect(240, 1320, 5895, 315), {},
                              QStringLiteral("Alternate output path (Possibly a Network drive)"));

    FormBuilder editor(config.frame("Frame3", QRect(120, 4920, 6255, 795),
                                    QStringLiteral("Text Editor (Example: NOTEPAD.EXE)")));
    m_textEditor = editor.textBox("Text2", QRect(240, 300, 4695, 315), {},
                                  QStringLiteral("NOTEPAD.EXE (Recomended as it is in the path)"));
    auto* browseEditor = editor.button("Command1", QRect(5040, 300, 1095, 315), QStringLiteral("Bro&wse"));

    // Prefs
    FormBuilder prefs(page(m_tabs, "pagePrefs", QStringLiteral("Prefs")));
    FormBuilder preview(
        prefs.frame("Frame6", QRect(120, 120, 6255, 615), QStringLiteral("DWG Preview Window")));
    m_showPreview = preview.checkBox("chkShowPreview", QRect(240, 270, 5895, 255),
                                     QStringLiteral("Show Drawing Preview Window when program starts."));
    FormBuilder advanced(
        prefs.frame("Frame5", QRect(120, 840, 6255, 2115), QStringLiteral("Advanced Settings")));
    m_autoMinimize = advanced.checkBox("chkAutoMinimize", QRect(240, 270, 5895, 255),
                                       QStringLiteral("Minimize Kestrune after creating batch script."));
    m_launchEditor = advanced.checkBox("Check1", QRect(240, 570, 5895, 255),
                                       QStringLiteral("Launch Script in Text Editor when Created."));
    advanced.label("Label1", QRect(240, 900, 2535, 255), QStringLiteral("\"Trial Run\" Delay Value ="));
    m_trialRunDelay =
        advanced.textBox("tbTrialRunDelay", QRect(2820, 870, 855, 315), {}, QStringLiteral("(milliseconds)"));
    advanced.label("Label2", QRect(3780, 900, 1335, 255), QStringLiteral("(milliseconds)"));
    m_verifyFiles =
        advanced.checkBox("chkVerifyFilesInQueue", QRect(240, 1260, 5895, 255),
                          QStringLiteral("Always Verify files in queue before creating batch script."));
    auto* userTags = advanced.button("cmdEditUserVars", QRect(240, 1620, 2175, 375),
                                     QStringLiteral("&Configure User Tags"));
    FormBuilder warn(
        prefs.frame("Frame8", QRect(120, 3060, 6255, 1455), QStringLiteral("Display Syntax Warnings")));
    m_warnDoubleSpace = warn.checkBox(
        "chkWarnDoubleSpace", QRect(240, 270, 5895, 255),
        QStringLiteral("Warn when there is a \"Double Space\" anywhere."),
        QStringLiteral(
            "This option will enable a simple check on your script, and display any potential problems, "
            "when you attempt to \"create\" it."));
    m_warnBlankLine = warn.checkBox("chkWarnBlankLine", QRect(240, 570, 5895, 255),
                                    QStringLiteral("Warn when \"Blank Line\" exists."));
    m_warnSpaceInBlank = warn.checkBox("chkWarnSpaceInBlank", QRect(240, 870, 5895, 255),
                                       QStringLiteral("Warn when a \"Space\" on a blank line exists."));
    m_warnLineEndsWithSpace = warn.checkBox("chkWarnLineEndsWithSpace", QRect(240, 1170, 5895, 255),
                                            QStringLiteral("Warn when line ends with \"Space\""));
    FormBuilder misc(prefs.frame("Frame7", QRect(120, 4620, 6255, 615), QStringLiteral("Misc")));
    m_favourites = misc.checkBox("chkFavourites", QRect(240, 270, 5895, 255),
                                 QStringLiteral("Auto-add Directory Names to \"Favourites\" Folders List"));

    // Reset
    FormBuilder reset(page(m_tabs, "pageReset", QStringLiteral("Reset")));
    auto* resetRegistry = reset.button("cmdResetRegistry", QRect(600, 480, 5175, 435),
                                       QStringLiteral("Reset Entire Kestrune Registry (except user info)"));
    auto* resetQP = reset.button("cmdResetQPPos", QRect(600, 1080, 5175, 435),
                                 QStringLiteral("Reset Both QuickPicks Positions ONLY"));
    auto* resetEditor = reset.button("cmdResetSCREditPos", QRect(600, 1680, 5175, 435),
                                     QStringLiteral("Reset Script Editor Box Position ONLY"));
    auto* resetApp = reset.button("cmdResetAPPPos", QRect(600, 2280, 5175, 435),
                                  QStringLiteral("Reset Kestrune App Size/Pos ONLY"));
    auto* resetPreview = reset.button("cmdResetDWGPreviewPos", QRect(600, 2880, 5175, 435),
                                      QStringLiteral("Reset DWG Preview Size/Pos ONLY"));
    // Enter anywhere but on another button asks for the registry reset; its question defaults to No.
    resetRegistry->setDefault(true);

    // The picker kind is passed as an int that indexes m_pickers, one slot for each of the three
    // browse buttons.
    connect(browseExe, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::AutoCADExe)); });
    connect(browseEditor, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::TextEditor)); });
    connect(browseScr, &QPushButton::clicked, this,
            [this] { openPicker(int(PickerWindow::Kind::ScriptFolder)); });
    connect(userTags, &QPushButton::clicked, this, &frmOptions::userTagsRequested);
    connect(resetRegistry, &QPushButton::clicked, this, &frmOptions::onResetRegistry);
    // The QuickPick and script editor resets write the store at once without asking. The
    // application geometry reset is only signalled, for the main window to carry out.
    connect(resetQP, &QPushButton::clicked, this, [this] { ResetQuickPickPositions(m_services.store); });
    connect(resetEditor, &QPushButton::clicked, this,
            [this] { ResetScriptEditorPosition(m_services.store); });
    connect(resetApp, &QPushButton::clicked, this, &frmOptions::mainWindowGeometryResetRequested);
    connect(resetPreview, &QPushButton::clicked, this, &frmOptions::onResetPreviewPosition);
    connectControls();

    // fill() runs after connectControls(), so its setChecked calls do reach onCompatibility;
    // m_filling is what stops them there.
    fill();
}

frmOptions::~frmOptions() = default;

void frmOptions::connectControls() {
    // Only the button being turned on reacts. A switch between A2K and R14 therefore asks once,
    // and the other button's toggled(false) is ignored.
    connect(m_a2k, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onCompatibility(false);
    });
    connect(m_r14, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            onCompatibility(true);
    });
    // eventFilter() watches the switches box for losing focus.
    m_switches->installEventFilter(this);
}

void frmOptions::fill() {
    // m_filling stays true through every setChecked below, so onCompatibility returns early for
    // the radio set here.
    m_filling = true;
    const OptionsForm f = OptionsFormFrom(m_settings);
    (f.r14 ? m_r14 : m_a2k)->setChecked(true);
    (f.normalOutput ? m_normal : m_alt)->setChecked(true);
    m_lt->setChecked(f.lt);
    // ltChanged is emitted here as well as after OK, so listeners follow the stored LT value from
    // the moment the window is built.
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
    m_filling = false;
}

OptionsForm frmOptions::form() const {
    OptionsForm f;
    // Only the R14 and Normal buttons are read; A2K and Alternate are what their negations mean.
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
    // The delay goes on as the box's raw text, exactly as typed.
    f.trialRunDelay = m_trialRunDelay->text();
    f.verifyFiles = m_verifyFiles->isChecked();
    f.warnDoubleSpace = m_warnDoubleSpace->isChecked();
    f.warnBlankLine = m_warnBlankLine->isChecked();
    f.warnSpaceInBlank = m_warnSpaceInBlank->isChecked();
    f.warnLineEndsWithSpace = m_warnLineEndsWithSpace->isChecked();
    return f;
}

// Returns at once if already showing. Otherwise it centres on the primary screen and blocks in
// exec(), which ends only through accept() in onOk.
void frmOptions::openModal() {
    if (isVisible())
        return;
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

// Unlike openModal, a window already showing is not centred again. It is still raised and
// activated, so a second call brings it to the front where it is.
void frmOptions::openModeless() {
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && !isVisible())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    activateWindow();
}

void frmOptions::focusField(Field field) {
    // Any field other than ScriptLocation and AutoCADExe focuses the text editor box.
    // ScriptLocation picks the output box that goes with the checked radio.
    QLineEdit* box = m_textEditor;
    if (field == Field::ScriptLocation)
        box = m_alt->isChecked() ? m_outputAlt : m_outputNorm;
    else if (field == Field::AutoCADExe)
        box = m_acadExe;
    // Switches to the page holding the box (Config for all three), so the focus lands on a control
    // that can be seen.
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
    // The Yes/No question matches the release just chosen. Yes sends that release's block texts.
    // No leaves the blocks as they were, while the radio stays on the new choice.
    const MsgAnswer answer = m_services.boxes.show({kAppTitle,
                                                    r14 ? optionsTexts::kAsk14 : optionsTexts::kAsk2000,
                                                    MsgIcon::Question,
                                                    MsgButtons::YesNo,
                                                    {}});
    if (answer == MsgAnswer::Yes)
        emit blocksChosen(r14 ? Release14Blocks() : Release2000Blocks());
}

bool frmOptions::eventFilter(QObject* watched, QEvent* event) {
    // The check is skipped while onOk is accepting and while the window is hidden. It is also
    // skipped when focus leaves only because the window lost activation or a popup opened.
    if (watched == m_switches && event->type() == QEvent::FocusOut && !m_leaving && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // The check waits until the focus change (often a mouse press on another control)
        // has finished: a box in the middle of it would swallow the click. When that click
        // was OK, the window is gone by then and OK has stored the text as typed.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            QTimer::singleShot(0, this, &frmOptions::checkSwitches);
    }
    return QDialog::eventFilter(watched, event);
}

void frmOptions::checkSwitches() {
    // This runs a turn of the event loop later, when the window may already be hidden, so
    // visibility is checked again. A refused text keeps its content; the warning shows and focus
    // returns to the box.
    if (!isVisible() || SwitchesTextAccepted(m_switches->text()))
        return;
    m_services.boxes.show({kAppTitle, optionsTexts::kSwitches, MsgIcon::Warning, MsgButtons::Ok, {}});
    m_switches->setFocus(Qt::OtherFocusReason);
}

void frmOptions::onOk() {
    // Alternate output needs confirmation, and the question defaults to No. Any answer but Yes
    // switches back to Normal before form() reads the controls, so the alternate path is not
    // chosen.
    if (m_alt->isChecked()) {
        const MsgAnswer answer = m_services.boxes.show({optionsTexts::kReallyTitle, optionsTexts::kReally,
                                                        MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No});
        if (answer != MsgAnswer::Yes)
            m_normal->setChecked(true);
    }
    // ApplyOptions writes the form into the settings and the store and returns the new script
    // output path. The callback is how it raises outputFormatsChanged.
    const QString scrOutputPath =
        ApplyOptions(form(), m_settings, m_services.store, [this] { emit outputFormatsChanged(); });
    emit scrOutputPathChanged(scrOutputPath);

    // m_leaving is set around accept() so that the switches box losing focus as the window hides
    // schedules no check.
    m_leaving = true;
    accept();
    m_leaving = false;
    // LT is read back from the settings as ApplyOptions left them, not from the check box. Trial
    // Run and No Save are cleared on every OK.
    emit ltChanged(m_settings.flag(Key::LT));
    emit trialRunAndNoSaveCleared();
}

void frmOptions::onResetRegistry() {
    // The warning defaults to No. Only Yes resets the store, shows the done message and asks the
    // program to end without saving, so the current values are not written back over the reset.
    const MsgAnswer answer = m_services.boxes.show({optionsTexts::kMessageTitle, optionsTexts::kResetQuestion,
                                                    MsgIcon::Warning, MsgButtons::YesNo, MsgAnswer::No});
    if (answer != MsgAnswer::Yes)
        return;
    ResetEntireRegistry(m_services.store);
    m_services.boxes.ok(optionsTexts::kMessageTitle, optionsTexts::kResetDone, MsgIcon::Warning);
    emit endWithoutSavingRequested();
}

void frmOptions::onResetPreviewPosition() {
    // The preview window is put away so that it picks up its new place when it shows again.
    // This window stays: hiding a modal window would end its modal run.
    emit previewHideRequested();
    ResetPreviewPosition(m_services.store);
}

// Null until the matching browse button is first pressed.
PickerWindow* frmOptions::picker(int kind) const {
    return m_pickers[kind];
}

void frmOptions::openPicker(int kind) {
    // Each kind's picker is made once, with this dialog as parent, and its picked signal is
    // connected only then, so a single pick is handled once.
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
    case PickerWindow::Kind::ScriptFolder:
        (m_normal->isChecked() ? m_outputNorm : m_outputAlt)->setText(result);
        break;
    }
}

} // namespace kestrune
