#include "script/widgets/SaveAsTab.h"

#include "app/Settings.h"
#include "gui/FormBuilder.h"
#include "platform/PathHelpers.h"
#include "script/BatchScript.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace kestrune {

void SaveAsTab::apply(const Settings& s) {
    setPrefix(s.text(Key::NamePrefix));
    setSuffix(s.text(Key::NameSuffix));
    setOverwriteExisting(s.flag(Key::OverWriteFiles));
    setSpecificFolder(s.text(Key::DWGOutFolder));
}

void SaveAsTab::applyFormat(const Settings& s) {
    fillOutputFormats(s.flag(Key::R14));
    setOutputFormat(s.text(Key::SaveAsType));
}

void SaveAsTab::applyLocation(const Settings& s) {
    setOriginalLocation(s.number(Key::SaveAsOriginalLocation) == -1);
}

void SaveAsTab::collect(Settings& s) const {
    s.setText(Key::NamePrefix, prefix());
    s.setText(Key::NameSuffix, suffix());
    s.setFlag(Key::OverWriteFiles, overwriteExisting());
    s.setText(Key::SaveAsType, outputFormat());
    s.setNumber(Key::SaveAsOriginalLocation, originalLocation() ? -1 : 0);
    s.setText(Key::DWGOutFolder, specificFolder());
}

SaveAsTab::SaveAsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabSaveAs"));
    build();
}

void SaveAsTab::build() {
    FormBuilder f(this);
    f.label("lblOutFormat", QRect(120, 180, 1620, 255), QStringLiteral("Output Format:"))
        ->setToolTip(QStringLiteral("Selects the output format to SAVEAS"));
    m_format = f.comboBox("cmbOutFormat", QRect(1800, 120, 2055, 315));
    // A format the list does not offer may be typed; the compile writes it as typed.
    m_format->setEditable(true);
    m_format->setInsertPolicy(QComboBox::NoInsert);

    QGroupBox* frame4 = f.frame("Frame4", QRect(120, 600, 5760, 1095), QStringLiteral("Output to:"));
    FormBuilder o(frame4);
    m_original =
        o.option("optOriginalLocation", QRect(120, 270, 1935, 255), QStringLiteral("Original Location"),
                 QStringLiteral("Keeps files in their original directory"));
    m_specific = o.option("optSpecFolder", QRect(120, 630, 1860, 255), QStringLiteral("Specific Folder"),
                          QStringLiteral("SAVEAS files to this specific directory"));
    m_original->setChecked(true);
    m_folder = o.textBox("tbSpecFolder", QRect(2040, 600, 2655, 315));
    connect(o.button("cmdOUTBrowse", QRect(4800, 585, 795, 345), QStringLiteral("Browse")),
            &QPushButton::clicked, this, &SaveAsTab::browse);

    m_overwrite = f.checkBox(
        "chkOverwriteExistingFiles", QRect(120, 1800, 3000, 255), QStringLiteral("Overwrite existing files"),
        QStringLiteral(
            "When Kestrune generates a Batch Script, it will look to see if the file already exists, and if "
            "it does, will automatically add the appropriate code to overwrite the file."));
    m_overwrite->setChecked(true);

    f.label("lblPrefix", QRect(120, 2220, 1980, 255), QStringLiteral("Output Name Prefix:"));
    m_prefix = f.textBox("tbPrefix", QRect(2160, 2190, 1455, 315), {}, QStringLiteral("Output file Prefix"));
    f.label("lblSuffix", QRect(3780, 2220, 615, 255), QStringLiteral("Suffix:"));
    m_suffix = f.textBox("tbSuffix", QRect(4425, 2190, 1455, 315), {}, QStringLiteral("Output file Suffix"));
    f.label("lblExampleOutput", QRect(120, 2640, 2460, 255), QStringLiteral("Example Output Filename:"));
    m_example = f.textBox("tbSAVEASExOutput", QRect(2625, 2610, 3255, 315), {},
                          QStringLiteral("Example output file showing Prefix and Suffix"));
    m_example->setReadOnly(true);

    connect(m_prefix, &QLineEdit::textChanged, this, &SaveAsTab::updateExample);
    connect(m_suffix, &QLineEdit::textChanged, this, &SaveAsTab::updateExample);
}

void SaveAsTab::fillOutputFormats(bool r14) {
    m_format->clear();
    m_format->addItems(FillOutputFormats(r14));
    m_format->setCurrentIndex(0);
}

QString SaveAsTab::outputFormat() const {
    return m_format->currentText();
}

void SaveAsTab::setOutputFormat(const QString& text) {
    const int index = m_format->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_format->setCurrentIndex(index);
    else
        m_format->setEditText(text);
}

bool SaveAsTab::originalLocation() const {
    return m_original->isChecked();
}

void SaveAsTab::setOriginalLocation(bool original) {
    (original ? m_original : m_specific)->setChecked(true);
}

QString SaveAsTab::specificFolder() const {
    return m_folder->text();
}
void SaveAsTab::setSpecificFolder(const QString& folder) {
    m_folder->setText(folder);
}
bool SaveAsTab::overwriteExisting() const {
    return m_overwrite->isChecked();
}
void SaveAsTab::setOverwriteExisting(bool on) {
    m_overwrite->setChecked(on);
}
QString SaveAsTab::prefix() const {
    return m_prefix->text();
}
void SaveAsTab::setPrefix(const QString& text) {
    m_prefix->setText(text);
}
QString SaveAsTab::suffix() const {
    return m_suffix->text();
}
void SaveAsTab::setSuffix(const QString& text) {
    m_suffix->setText(text);
}
QString SaveAsTab::exampleText() const {
    return m_example->text();
}

void SaveAsTab::updateExample() {
    const std::optional<QString> first = m_firstEntry ? m_firstEntry() : std::nullopt;
    if (!first)
        return;
    const std::optional<QString> base = BaseNameOf(*first);
    if (!base)
        return;
    m_example->setText(m_prefix->text() + *base + m_suffix->text() + QStringLiteral(".DWG"));
}

void SaveAsTab::browse() {
    if (!m_pickFolder)
        return;
    if (const std::optional<QString> folder = m_pickFolder())
        m_folder->setText(*folder);
}

} // namespace kestrune
