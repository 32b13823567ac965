/*
 * Runs the script panel. It builds its controls on the host window, keeps the script in the box
 * with LF line ends while handing it in and out with CR LF, and lists the list directory's script
 * files that match the filter. A click on an entry loads that file in Edit or Append mode, asking
 * first before unsaved changes are discarded. Save, Delete, Clear and Undo act on the text, name
 * and list. m_changed tracks unsaved edits across these actions, and each text change re-evaluates
 * the compile rule and signals the host.
 */
#include "library/widgets/ScriptPanel.h"

#include "platform/BoxTitles.h"
#include "platform/TextEncoding.h"
#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "library/UserScriptLibrary.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStringListModel>
#include <QTextCursor>

namespace kestrune {

void ScriptPanel::applyFilter(const Settings& s) {
    setFilter(s.text(Key::SCRPattern));
}

void ScriptPanel::applyMode(const Settings& s) {
    setEditMode(s.boolean(Key::EditMode));
}

// Writes back the same two keys that applyFilter and applyMode read.
void ScriptPanel::collect(Settings& s) const {
    s.setText(Key::SCRPattern, filter());
    s.setBoolean(Key::EditMode, editMode());
}

namespace {

// The box keeps lines apart with its own line feed; the script's lines end in CR LF.
QString toBoxText(const QString& scriptText) {
    QString t = scriptText;
    // CR LF is replaced first, then lone CRs, so "a\r\nb\rc" becomes "a\nb\nc" and no CR LF turns
    // into two line feeds.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

QString fromBoxText(const QString& boxText) {
    QString t = boxText;
    // Each line feed becomes CR LF, so a lone CR of the original script comes back as CR LF.
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

QString hostDir(const QString& dir) {
    // The program keeps its directories with a trailing separator; the list wants none.
    if (dir.size() > 1 && dir.endsWith(u'/'))
        return dir.left(dir.size() - 1);
    // Example: "/home/u/SCRIPTS/" gives "/home/u/SCRIPTS"; the size check keeps a root "/" as it
    // is.
    return dir;
}

} // namespace

ScriptPanel::ScriptPanel(AppServices& services, QWidget* host, QObject* parent)
    : QObject(parent), m_services(services) {
    setObjectName(QStringLiteral("ScriptPanel"));
    // The controls must exist before refreshList, which reads the filter box and fills the list
    // model.
    buildControls(host);
    m_listDir = hostDir(m_services.env.scriptsDir());
    refreshList();
}

ScriptPanel::~ScriptPanel() = default;

void ScriptPanel::buildControls(QWidget* host) {
    // at() stops the program on a name missing from the layout or of another kind, so each name
    // below must match the layout.
    const FormControls c = FormBuilder(host).build(layout());
    m_text = c.at<QPlainTextEdit>("Text1");
    QFont font = FormBuilder::fixedFont();
    font.setPointSizeF(11.25);
    font.setBold(true);
    m_text->setFont(font);
    // Script lines do not wrap; a long line scrolls sideways.
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* clearButton = c.at<QPushButton>("cmdClearSCREditor");
    auto* undoButton = c.at<QPushButton>("Command2");
    m_optEdit = c.at<QRadioButton>("optEdit");
    m_optAppend = c.at<QRadioButton>("optAppend");
    // Edit is the starting mode until applyMode sets the stored one.
    m_optEdit->setChecked(true);
    auto* editorButton = c.at<QPushButton>("cmdSCREditOpen");
    m_frame = c.at<QGroupBox>("Frame1");
    m_filterLabel = c.at<QLabel>("lblScrFilter");
    m_filter = c.at<QLineEdit>("scrFilter");
    m_projDir = c.at<QCheckBox>("chkProjDir");
    m_list = c.at<QListView>("File2");
    // The model's parent is the panel object, not the view.
    m_listModel = new QStringListModel(this);
    m_list->setModel(m_listModel);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_name = c.at<QLineEdit>("Text2");
    auto* saveButton = c.at<QPushButton>("cmdSAVESCR");
    auto* deleteButton = c.at<QPushButton>("cmdDELETEscr");
    auto* browseButton = c.at<QPushButton>("cmdBrowse");
    auto* captureButton = c.at<QPushButton>("cmdCCU");

    // Releases on the label and frame reach eventFilter: the label clears the filter, and the
    // frame rereads the list.
    m_filterLabel->installEventFilter(this);
    m_frame->installEventFilter(this);

    connect(m_text, &QPlainTextEdit::textChanged, this, &ScriptPanel::onTextChanged);
    connect(clearButton, &QPushButton::clicked, this, &ScriptPanel::clear);
    connect(undoButton, &QPushButton::clicked, this, &ScriptPanel::undo);
    connect(m_optEdit, &QRadioButton::toggled, this, [](bool) {});
    // Switching to Append empties the name box.
    connect(m_optAppend, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            m_name->clear();
    });
    connect(editorButton, &QPushButton::clicked, this, &ScriptPanel::editorRequested);
    connect(browseButton, &QPushButton::clicked, this, &ScriptPanel::browseRequested);
    connect(captureButton, &QPushButton::clicked, this, &ScriptPanel::captureRequested);
    connect(saveButton, &QPushButton::clicked, this, &ScriptPanel::save);
    connect(deleteButton, &QPushButton::clicked, this, &ScriptPanel::deleteSelected);
    // Each change to the filter text relists the directory.
    connect(m_filter, &QLineEdit::textChanged, this, [this] { refreshList(); });
    connect(m_projDir, &QCheckBox::clicked, this, [this](bool ticked) {
        // Without a known drawing directory the list stays where it is: an empty path would
        // be the process's own folder, and Save would write there.
        if (ticked && m_drawingDir.isEmpty())
            return;
        // Unticking goes back to the program's scripts folder.
        setListDirectory(ticked ? m_drawingDir : hostDir(m_services.env.scriptsDir()));
    });
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex& index) { loadListEntry(index.row()); });
    connect(m_list, &QListView::doubleClicked, this, &ScriptPanel::editorRequested);
}

QString ScriptPanel::scriptText() const {
    return fromBoxText(m_text->toPlainText());
}

void ScriptPanel::setScriptText(const QString& text) {
    const QString boxText = toBoxText(text);
    // Identical text is not set again, so no textChanged fires to mark the script changed.
    if (boxText == m_text->toPlainText())
        return;
    m_text->setPlainText(boxText);
}

QString ScriptPanel::scriptName() const {
    return m_name->text();
}
void ScriptPanel::setScriptName(const QString& name) {
    m_name->setText(name);
}

bool ScriptPanel::editMode() const {
    return m_optEdit->isChecked();
}

void ScriptPanel::setEditMode(bool edit) {
    if (edit)
        m_optEdit->setChecked(true);
    else
        m_optAppend->setChecked(true);
}

QString ScriptPanel::filter() const {
    return m_filter->text();
}
void ScriptPanel::setFilter(const QString& text) {
    m_filter->setText(text);
}

QStringList ScriptPanel::listedScripts() const {
    return m_listModel->stringList();
}

void ScriptPanel::refreshList() {
    // A missing directory lists nothing, so the list simply empties.
    m_listModel->setStringList(listScriptFiles(m_listDir, m_filter->text()));
}

void ScriptPanel::setListDirectory(const QString& dir) {
    m_listDir = dir;
    refreshList();
}

void ScriptPanel::setDrawingDirectory(const QString& dir) {
    m_drawingDir = dir;
    // When the box is unticked or the path is empty, the directory is only kept for a later tick.
    if (m_projDir->isChecked() && !dir.isEmpty())
        setListDirectory(dir);
}

void ScriptPanel::onTextChanged() {
    // Any edit other than Undo's own resets the toggle, so the next Undo undoes again.
    if (!m_inUndo)
        m_lastWasUndo = false;
    m_changed = true;
    applyCompileRule();
    emit scriptTextChanged();
}

void ScriptPanel::applyCompileRule() {
    emit compileButtonsEnabled(compileButtonsRule(scriptText(), queueCount()));
}

int ScriptPanel::selectedRow() const {
    const QModelIndexList rows = m_list->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void ScriptPanel::loadListEntry(int row) {
    const QStringList names = m_listModel->stringList();
    if (row < 0 || row >= names.size())
        return;
    const QString fileName = names.at(row);
    const ScriptFileRead read = readScriptFile(m_listDir, fileName);
    // The list directory is gone: after the box, the host is asked to point the selector at the
    // process's current directory.
    if (read.error == ScriptReadError::PathNotFound) {
        m_services.boxes.show(workingPathUnavailableMessage());
        emit selectorDirectoryRequested(QDir::currentPath());
        return;
    }
    if (read.error != ScriptReadError::None)
        return;

    const bool edit = editMode();
    bool load = true;
    // Only an Edit-mode load over unsaved changes asks; any answer but Yes keeps the text and
    // selects the name for editing.
    if (m_changed && edit && m_services.boxes.show(discardChangesQuestion(scriptName())) != MsgAnswer::Yes) {
        load = false;
        m_name->setFocus();
        m_name->selectAll();
    }
    if (load) {
        const std::optional<LoadedScript> loaded =
            mergeLoadedScript(edit, scriptText(), scriptName(), read.content, fileName);
        // Content under two characters loads nothing and skips the compile rule.
        if (!loaded)
            return;
        setScriptText(loaded->text);
        m_name->setText(loaded->name);
        if (loaded->caretToEnd)
            m_text->moveCursor(QTextCursor::End);
        // setScriptText fires textChanged, which sets m_changed; it is reset because the text now
        // matches the file.
        m_changed = false;
        if (read.windows1252)
            m_services.boxes.ok(kAppTitle, windows1252Notice(fileName), MsgIcon::Information);
    }
    // This also runs when the load was declined.
    applyCompileRule();
    // After an Append, the merged text counts as unsaved, so a later Edit-mode load asks first.
    if (!edit)
        m_changed = true;
}

void ScriptPanel::save() {
    // A name holding a path separator is refused, so Save never writes outside the list directory.
    switch (saveScriptFile(m_listDir, scriptName(), scriptText())) {
    case ScriptSaveOutcome::BadName:
        m_services.boxes.show(badScriptNameMessage());
        return;
    case ScriptSaveOutcome::Failed:
        return;
    // An empty text or name also rereads the list and clears the changed flag, as a write does.
    case ScriptSaveOutcome::NothingToWrite:
    case ScriptSaveOutcome::Written:
        refreshList();
        m_changed = false;
        return;
    }
}

void ScriptPanel::deleteSelected() {
    const int row = selectedRow();
    if (row < 0)
        return;
    const QString fileName = m_listModel->stringList().at(row);
    if (m_services.boxes.show(confirmDeleteQuestion(fileName)) != MsgAnswer::Yes)
        return;
    // Whatever the delete's result, the box and name are emptied and the list is reread from disk.
    deleteScriptFile(m_listDir, fileName);
    m_text->clear();
    m_name->clear();
    refreshList();
    m_changed = false;
}

void ScriptPanel::clear() {
    m_text->clear();
    m_name->clear();
    m_changed = false;
    // Clearing the box fires textChanged, which marks a change; m_changed is reset after that, and
    // the buttons go off because the text is now empty.
    emit compileButtonsEnabled(false);
}

void ScriptPanel::undo() {
    // One level only, as the classic edit box has it: Undo after Undo takes the undo back.
    m_inUndo = true;
    // m_inUndo keeps the textChanged from undo or redo from resetting the toggle. Example: Undo
    // undoes and sets the toggle, and a second Undo redoes and clears it.
    if (m_lastWasUndo)
        m_text->redo();
    else
        m_text->undo();
    m_inUndo = false;
    m_lastWasUndo = !m_lastWasUndo;
}

bool ScriptPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_filterLabel)
            m_filter->clear();
        else if (watched == m_frame)
            refreshList();
    }
    // The event always goes on, so the label and frame still handle their own clicks.
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
