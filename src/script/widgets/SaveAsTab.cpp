/*
 * Holds the SAVEAS page. `build()` creates the controls from `layout()` and keeps pointers to
 * them. `apply`, `applyFormat` and `applyLocation` fill them from Settings, and `collect` writes
 * them back. The format list must be filled before a stored format is selected, or the stored text
 * cannot match a list item. The example name is rebuilt from the prefix, the base name of the
 * first queued entry and the suffix whenever either text box changes.
 */
#include "script/widgets/SaveAsTab.h"

#include "settings/Settings.h"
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

// Format and location are left to `applyFormat` and `applyLocation`, which run at their own points
// of loading.
void SaveAsTab::apply(const Settings& s) {
    setPrefix(s.text(Key::NamePrefix));
    setSuffix(s.text(Key::NameSuffix));
    setOverwriteExisting(s.flag(Key::OverWriteFiles));
    setSpecificFolder(s.text(Key::DWGOutFolder));
}

// The order matters: filling clears the box and selects index 0, and only then can the stored text
// select its item.
void SaveAsTab::applyFormat(const Settings& s) {
    fillOutputFormats(s.flag(Key::R14));
    setOutputFormat(s.text(Key::SaveAsType));
}

// Only -1 means Original Location; any other number, such as 0 or 1, selects Specific Folder.
void SaveAsTab::applyLocation(const Settings& s) {
    setOriginalLocation(s.number(Key::SaveAsOriginalLocation) == -1);
}

void SaveAsTab::collect(Settings& s) const {
    s.setText(Key::NamePrefix, prefix());
    s.setText(Key::NameSuffix, suffix());
    s.setFlag(Key::OverWriteFiles, overwriteExisting());
    s.setText(Key::SaveAsType, outputFormat());
    // Writes -1 or 0, the values `applyLocation` reads back.
    s.setNumber(Key::SaveAsOriginalLocation, originalLocation() ? -1 : 0);
    s.setText(Key::DWGOutFolder, specificFolder());
}

SaveAsTab::SaveAsTab(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("tabSaveAs"));
    build();
}

void SaveAsTab::build() {
    const FormControls c = FormBuilder(this).build(layout());
    m_format = c.at<QComboBox>("cmbOutFormat");
    // With NoInsert, a typed format stays in the edit field and is not added to the list;
    // `outputFormat` returns it as typed.
    m_format->setInsertPolicy(QComboBox::NoInsert);
    m_original = c.at<QRadioButton>("optOriginalLocation");
    m_specific = c.at<QRadioButton>("optSpecFolder");
    // Defaults before any settings arrive: Original Location and overwrite on.
    m_original->setChecked(true);
    m_folder = c.at<QLineEdit>("tbSpecFolder");
    connect(c.at<QPushButton>("cmdOUTBrowse"), &QPushButton::clicked, this, &SaveAsTab::folderPickRequested);
    m_overwrite = c.at<QCheckBox>("chkOverwriteExistingFiles");
    m_overwrite->setChecked(true);
    m_prefix = c.at<QLineEdit>("tbPrefix");
    m_suffix = c.at<QLineEdit>("tbSuffix");
    m_example = c.at<QLineEdit>("tbSAVEASExOutput");

    // Only prefix and suffix edits refresh the example; `setFirstEntry` does not, so a new queue
    // shows only after `updateExample` is called.
    connect(m_prefix, &QLineEdit::textChanged, this, &SaveAsTab::updateExample);
    connect(m_suffix, &QLineEdit::textChanged, this, &SaveAsTab::updateExample);
}

// Clearing also drops any typed text before the new list is added.
void SaveAsTab::fillOutputFormats(bool r14) {
    m_format->clear();
    m_format->addItems(FillOutputFormats(r14));
    m_format->setCurrentIndex(0);
}

QString SaveAsTab::outputFormat() const {
    return m_format->currentText();
}

void SaveAsTab::setOutputFormat(const QString& text) {
    // The match is exact and case-sensitive, so a stored text that differs from an item only in
    // case is not matched and is put in as edit text instead.
    const int index = m_format->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (index >= 0)
        m_format->setCurrentIndex(index);
    else
        m_format->setEditText(text);
}

bool SaveAsTab::originalLocation() const {
    return m_original->isChecked();
}

// Checking the chosen button is enough; calling `setChecked(false)` on one would not check the
// other.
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

// Both early returns leave the previous example text in the box.
void SaveAsTab::updateExample() {
    if (!m_firstEntry)
        return;
    const std::optional<QString> base = BaseNameOf(*m_firstEntry);
    if (!base)
        return;
    // ".DWG" is appended whatever the chosen format; a prefix "A_", a base "plan" and a suffix
    // "_v2" give "A_plan_v2.DWG".
    m_example->setText(m_prefix->text() + *base + m_suffix->text() + QStringLiteral(".DWG"));
}

} // namespace kestrune
