/*
 * Runs the title-block update window, which holds a block name and kRows rows, each with a tag
 * name box, an editable value combo filled from the tag pick list, and a preview label.
 * TitleBlockTemplates, rooted at the data folder, keeps a working file and named templates. The
 * working file is loaded at construction and saved at Yes and in the destructor. The selector
 * combo lists the named templates and is refilled on window activation, on a click in its frame,
 * and after a delete. Save and Delete are enabled only while the selector holds text.
 */
#include "wizards/widgets/frmTBWiz.h"

#include "gui/BusyPointer.h"
#include "gui/FormBuilder.h"
#include "wizards/TagPickList.h"
#include "wizards/TagPreview.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrune {

namespace {
// Name of row i's control, for example indexed("Combo1", 3) gives "Combo1_3".
QByteArray indexed(const char* name, int i) {
    return QByteArray(name) + '_' + QByteArray::number(i);
}
} // namespace

// m_templates is rooted at the environment's data folder, so templates and the working file live
// there.
frmTBWiz::frmTBWiz(AppServices& services, const Settings& settings, QWidget* parent)
    : WizardWindow(services.boxes, layout(), QStringLiteral(" Title-Block Update Wizard"), parent),
      m_services(services), m_settings(settings), m_templates(services.env.dataDir()) {
    const FormControls c = FormBuilder(this).build(layout());
    m_blockName = c.at<QLineEdit>("tbBlockName");
    for (int i = 0; i < TitleBlockSet::kRows; ++i) {
        m_names[i] = c.at<QLineEdit>(indexed("Text1", i).constData());
        m_values[i] = c.at<QComboBox>(indexed("Combo1", i).constData());
        m_previews[i] = c.at<QLabel>(indexed("Label7", i).constData());
        // NoInsert keeps typed values out of the pick list, so editing a row never adds an item.
        m_values[i]->setInsertPolicy(QComboBox::NoInsert);
        m_values[i]->addItems(tagPickList());
        // Each row starts on the first pick-list entry until the working file, if any, replaces
        // it.
        m_values[i]->setCurrentIndex(0);
        // Every edit to a value recomputes all the previews.
        connect(m_values[i], &QComboBox::editTextChanged, this, &frmTBWiz::updateTagPreview);
    }
    auto* configure = c.at<QPushButton>("cmdConfigureVars");
    auto* clear = c.at<QPushButton>("cmdClear");
    m_templateFrame = c.at<QGroupBox>("Frame2");
    m_selector = c.at<QComboBox>("cmbTBWSelector");
    m_selector->setInsertPolicy(QComboBox::NoInsert);
    m_delete = c.at<QPushButton>("cmdDeleteTBW");
    m_save = c.at<QPushButton>("cmdSaveTBW");
    // The frame's events pass through eventFilter below, which refreshes the list on a mouse
    // press.
    m_templateFrame->installEventFilter(this);
    // This window's Create and Cancel buttons use other names than the defaults cmdCreate and
    // cmdCancel.
    connectCreateAndCancel(c, "Command1", "Command2");

    connect(configure, &QPushButton::clicked, this, &frmTBWiz::userTagsRequested);
    connect(clear, &QPushButton::clicked, this, &frmTBWiz::clearRows);
    connect(m_save, &QPushButton::clicked, this, &frmTBWiz::saveTemplate);
    connect(m_delete, &QPushButton::clicked, this, &frmTBWiz::deleteTemplate);
    // Typing in the selector re-evaluates whether Save and Delete are allowed.
    connect(m_selector, &QComboBox::editTextChanged, this, &frmTBWiz::applyNameRule);
    connect(m_selector, &QComboBox::activated, this, &frmTBWiz::loadPicked);

    // Load of the window: the pick lists are filled above; then the working file.
    TitleBlockSet working = fields();
    // The current fields serve as the base; they are replaced only if the working file loads.
    if (m_templates.loadWorking(working))
        setFields(working);
    refreshTemplateList();
    updateTagPreview();
}

frmTBWiz::~frmTBWiz() {
    // The children still stand while this body runs, so the fields can be read.
    m_templates.saveWorking(fields(), m_boxes);
}

// Reads the value combo's current text, so a typed value that is not in the pick list is kept.
TitleBlockSet frmTBWiz::fields() const {
    TitleBlockSet set;
    set.blockName = m_blockName->text();
    for (int i = 0; i < TitleBlockSet::kRows; ++i) {
        set.names[i] = m_names[i]->text();
        set.values[i] = m_values[i]->currentText();
    }
    return set;
}

void frmTBWiz::setFields(const TitleBlockSet& set) {
    m_blockName->setText(set.blockName);
    for (int i = 0; i < TitleBlockSet::kRows; ++i) {
        m_names[i]->setText(set.names[i]);
        // setEditText rather than an index, so any stored text shows even if the pick list lacks
        // it.
        m_values[i]->setEditText(set.values[i]);
    }
    // The preview is refreshed here, so every caller of setFields gets matching previews.
    updateTagPreview();
}

QStringList frmTBWiz::previews() const {
    QStringList shown;
    for (const QLabel* label : m_previews)
        shown << label->text();
    return shown;
}

QStringList frmTBWiz::templateNames() const {
    QStringList names;
    for (int i = 0; i < m_selector->count(); ++i)
        names << m_selector->itemText(i);
    return names;
}

void frmTBWiz::setPreviewLocale(const QLocale& locale) {
    m_locale = locale;
    updateTagPreview();
}

void frmTBWiz::updateTagPreview() {
    std::array<QString, TitleBlockSet::kRows> values;
    for (int i = 0; i < TitleBlockSet::kRows; ++i)
        values[i] = m_values[i]->currentText();
    // The context is rebuilt on every call from settings, environment, user, clock and locale, so
    // the previews track changes to any of them.
    const TagPreviewContext context =
        tagPreviewContextFrom(m_settings, m_services.env, m_services.user, m_services.clock, m_locale);
    const auto examples = UpdateTagPreview(values, context);
    for (int i = 0; i < TitleBlockSet::kRows; ++i)
        m_previews[i]->setText(examples[i]);
}

void frmTBWiz::refreshTemplateList() {
    // The typed text is saved because clear() would otherwise wipe the editable text.
    const QString typed = m_selector->currentText();
    {
        // The busy pointer lasts only for the scope of the refill.
        BusyPointer busy;
        m_selector->clear();
        m_selector->addItems(m_templates.names());
    }
    // Emptying the list does not take the name the user is typing.
    m_selector->setEditText(typed);
    // Re-checked because the restored text decides whether Save and Delete are enabled.
    applyNameRule();
}

void frmTBWiz::refreshOnActivation() {
    updateTagPreview();
    refreshTemplateList();
}

// An empty name disables both buttons; any other text enables both.
void frmTBWiz::applyNameRule() {
    const bool named = !m_selector->currentText().isEmpty();
    m_save->setEnabled(named);
    m_delete->setEnabled(named);
}

void frmTBWiz::loadPicked(int row) {
    // The current fields are passed as the base, and setFields runs only when load succeeds.
    TitleBlockSet set = fields();
    if (m_templates.load(m_selector->itemText(row), set))
        setFields(set);
    applyNameRule();
}

void frmTBWiz::saveTemplate() {
    const QString name = m_selector->currentText();
    if (name.isEmpty())
        return;
    // A failed save leaves the list untouched; the message box goes to m_boxes.
    if (!m_templates.save(name, fields(), m_boxes))
        return;
    QStringList list = templateNames();
    TitleBlockTemplates::addSavedName(list, name);
    // The list grows only if addSavedName added the name, so an existing name is not listed twice.
    if (list.size() > m_selector->count())
        m_selector->addItem(name);
    // Re-set because addItem can change the combo's edit text.
    m_selector->setEditText(name);
}

void frmTBWiz::deleteTemplate() {
    // A typed name deletes the template the list shows under it (matched without regard
    // to case) and never a file of another name or outside DATA.
    if (m_templates.remove(m_selector->currentText(), m_boxes) == TitleBlockTemplates::DeleteResult::Deleted)
        refreshTemplateList();
}

// Only the rows are cleared through TitleBlockSet::clearRows; the block name goes back unchanged.
void frmTBWiz::clearRows() {
    TitleBlockSet set = fields();
    set.clearRows();
    setFields(set);
}

WizardOutput frmTBWiz::output() const {
    // Uses the environment from the services, since this window stores no separate copy.
    return withLispFolder(m_services.env, [this](const QString& dir, PathStyle style) {
        return TitleBlockScript(fields(), dir, style);
    });
}

// Runs between the overwrite question's Yes and the hand-back, so the working file matches the
// script just made.
void frmTBWiz::afterYes() {
    m_templates.saveWorking(fields(), m_boxes);
}

// Each time the window becomes active, the previews and the template list are refreshed before
// normal handling.
bool frmTBWiz::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        refreshOnActivation();
    return WizardWindow::event(e);
}

// A press inside the template frame refills the list; the event still goes on to the base filter.
bool frmTBWiz::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_templateFrame && e->type() == QEvent::MouseButtonPress)
        refreshTemplateList();
    return WizardWindow::eventFilter(watched, e);
}

} // namespace kestrune
