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
#include <QTabWidget>

namespace kestrune {

namespace {
constexpr int kRowsPerPage = 10;
constexpr int kRowTop = 360;
constexpr int kRowStep = 330;

QByteArray indexed(const char* name, int i) {
    return QByteArray(name) + '_' + QByteArray::number(i);
}
} // namespace

frmTBWiz::frmTBWiz(AppServices& services, const Settings& settings, QWidget* parent)
    : WizardWindow(services.boxes, "frmTBWiz", QStringLiteral(" Title-Block Update Wizard"), 10200, 7020,
                   parent),
      m_services(services), m_settings(settings), m_templates(services.env.dataDir()) {
    FormBuilder f(this);
    QGroupBox* changer = f.frame("Frame1", QRect(120, 60, 9960, 5580), QStringLiteral(" Attribute Changer"));
    FormBuilder inChanger(changer);
    inChanger.label("lblBlockName", QRect(240, 300, 1095, 285), QStringLiteral("Block Name:"));
    m_blockName = inChanger.textBox("tbBlockName", QRect(1380, 300, 3000, 285));

    auto* tabs = new QTabWidget(changer);
    tabs->setObjectName(QStringLiteral("SSTab1"));
    setTwipsGeometry(tabs, 120, 720, 9720, 4320);
    for (int page = 0; page < TitleBlockSet::kRows / kRowsPerPage; ++page) {
        // Made without a parent: the tab strip places and sizes its pages as it adds them.
        auto* host = new QWidget;
        host->setObjectName(QString::fromLatin1(indexed("SSTab1Page", page)));
        buildRows(host, page * kRowsPerPage);
        const int first = page * kRowsPerPage + 1;
        tabs->addTab(host, QStringLiteral("Tags %1-%2").arg(first).arg(first + kRowsPerPage - 1));
    }
    auto* configure =
        inChanger.button("cmdConfigureVars", QRect(6480, 5100, 1680, 375), QStringLiteral("Configure &Tags"));
    auto* clear = inChanger.button("cmdClear", QRect(8280, 5100, 1560, 375), QStringLiteral("C&lear"));

    m_templateFrame = f.frame("Frame2", QRect(120, 5760, 5760, 1200), QStringLiteral("Template"));
    FormBuilder inTemplate(m_templateFrame);
    m_selector = inTemplate.comboBox("cmbTBWSelector", QRect(120, 480, 2880, 315));
    m_selector->setEditable(true);
    m_selector->setInsertPolicy(QComboBox::NoInsert);
    m_delete = inTemplate.button("cmdDeleteTBW", QRect(3120, 450, 1200, 375), QStringLiteral("&Delete"));
    m_save = inTemplate.button("cmdSaveTBW", QRect(4440, 450, 1200, 375), QStringLiteral("&Save"));
    m_templateFrame->installEventFilter(this);

    addCreateAndCancel(f, 6420, QStringLiteral("&Create Script"), "Command1", "Command2");

    for (QPushButton* b : {configure, clear, m_delete, m_save})
        b->setAutoDefault(false);
    connect(configure, &QPushButton::clicked, this, &frmTBWiz::userTagsRequested);
    connect(clear, &QPushButton::clicked, this, &frmTBWiz::clearRows);
    connect(m_save, &QPushButton::clicked, this, &frmTBWiz::saveTemplate);
    connect(m_delete, &QPushButton::clicked, this, &frmTBWiz::deleteTemplate);
    connect(m_selector, &QComboBox::editTextChanged, this, &frmTBWiz::applyNameRule);
    connect(m_selector, &QComboBox::activated, this, &frmTBWiz::loadPicked);

    // Load of the window: the pick lists are filled in buildRows; then the working file.
    TitleBlockSet working = fields();
    if (m_templates.loadWorking(working))
        setFields(working);
    refreshTemplateList();
    updateTagPreview();
}

frmTBWiz::~frmTBWiz() {
    // The children still stand while this body runs, so the fields can be read.
    m_templates.saveWorking(fields(), m_boxes);
}

void frmTBWiz::buildRows(QWidget* page, int first) {
    FormBuilder f(page);
    f.label(indexed("lblAttrHead", first / kRowsPerPage).constData(), QRect(660, 90, 2340, 255),
            QStringLiteral("Attribute Name"));
    f.label(indexed("lblValueHead", first / kRowsPerPage).constData(), QRect(3420, 90, 2760, 255),
            QStringLiteral("Text (or Tag)"));
    f.label(indexed("lblExampleHead", first / kRowsPerPage).constData(), QRect(6300, 90, 3000, 255),
            QStringLiteral("Output Example"));
    for (int k = 0; k < kRowsPerPage; ++k) {
        const int i = first + k;
        const int top = kRowTop + k * kRowStep;
        f.label(indexed("lblChange", i).constData(), QRect(30, top, 600, 285), QStringLiteral("Change"));
        m_names[i] = f.textBox(indexed("Text1", i).constData(), QRect(660, top, 2340, 285));
        f.label(indexed("lblTo", i).constData(), QRect(3060, top, 300, 285), QStringLiteral("to"));
        m_values[i] = f.comboBox(indexed("Combo1", i).constData(), QRect(3420, top, 2760, 315));
        m_values[i]->setEditable(true);
        m_values[i]->setInsertPolicy(QComboBox::NoInsert);
        m_values[i]->addItems(tagPickList());
        m_values[i]->setCurrentIndex(0);
        m_previews[i] = f.label(indexed("Label7", i).constData(), QRect(6300, top, 3000, 285), {});
        m_previews[i]->setTextFormat(Qt::PlainText);
        connect(m_values[i], &QComboBox::editTextChanged, this, &frmTBWiz::updateTagPreview);
    }
}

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
        m_values[i]->setEditText(set.values[i]);
    }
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
    const TagPreviewContext context =
        tagPreviewContextFrom(m_settings, m_services.env, m_services.user, m_services.clock, m_locale);
    const auto examples = UpdateTagPreview(values, context);
    for (int i = 0; i < TitleBlockSet::kRows; ++i)
        m_previews[i]->setText(examples[i]);
}

void frmTBWiz::refreshTemplateList() {
    const QString typed = m_selector->currentText();
    {
        BusyPointer busy;
        m_selector->clear();
        m_selector->addItems(m_templates.names());
    }
    // Emptying the list does not take the name the user is typing.
    m_selector->setEditText(typed);
    applyNameRule();
}

void frmTBWiz::refreshOnActivation() {
    updateTagPreview();
    refreshTemplateList();
}

void frmTBWiz::applyNameRule() {
    const bool named = !m_selector->currentText().isEmpty();
    m_save->setEnabled(named);
    m_delete->setEnabled(named);
}

void frmTBWiz::loadPicked(int row) {
    TitleBlockSet set = fields();
    if (m_templates.load(m_selector->itemText(row), set))
        setFields(set);
    applyNameRule();
}

void frmTBWiz::saveTemplate() {
    const QString name = m_selector->currentText();
    if (name.isEmpty())
        return;
    if (!m_templates.save(name, fields(), m_boxes))
        return;
    QStringList list = templateNames();
    TitleBlockTemplates::addSavedName(list, name);
    if (list.size() > m_selector->count())
        m_selector->addItem(name);
    m_selector->setEditText(name);
}

void frmTBWiz::deleteTemplate() {
    // A typed name deletes the template the list shows under it (matched without regard
    // to case) and never a file of another name or outside DATA.
    if (m_templates.remove(m_selector->currentText(), m_boxes) == TitleBlockTemplates::DeleteResult::Deleted)
        refreshTemplateList();
}

void frmTBWiz::clearRows() {
    TitleBlockSet set = fields();
    set.clearRows();
    setFields(set);
}

WizardOutput frmTBWiz::output() const {
    return withLispFolder(m_services.env, [this](const QString& dir, PathStyle style) {
        return TitleBlockScript(fields(), dir, style);
    });
}

void frmTBWiz::afterYes() {
    m_templates.saveWorking(fields(), m_boxes);
}

bool frmTBWiz::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        refreshOnActivation();
    return WizardWindow::event(e);
}

bool frmTBWiz::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_templateFrame && e->type() == QEvent::MouseButtonPress)
        refreshTemplateList();
    return WizardWindow::eventFilter(watched, e);
}

} // namespace kestrune
