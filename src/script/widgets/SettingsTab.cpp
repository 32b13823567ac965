/*
 * Holds the Settings page: four multi-line boxes for the PreBatch, PreUserScript, PostUserScript
 * and PostBatch blocks, a debug-comments box, and four buttons that replace blocks after a Yes to
 * a warning. Block text passes through `textOfBox` and `setTextOfBox`, so the boxes hold line
 * feeds while callers and Settings get CR LF. The debug box writes DebugComments into the shared
 * Settings on every toggle, while the blocks reach Settings only through `collect`.
 */
#include "script/widgets/SettingsTab.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrune {

// The debug box is left as it is here.
void SettingsTab::apply(const Settings& s) {
    setBlockText(Block::PreBatch, s.text(Key::Initialize));
    setBlockText(Block::PreUserScript, s.text(Key::PreUserScript));
    setBlockText(Block::PostUserScript, s.text(Key::PostUserScript));
    setBlockText(Block::PostBatch, s.text(Key::Uninitialize));
}

void SettingsTab::collect(Settings& s) const {
    s.setText(Key::Initialize, blockText(Block::PreBatch));
    s.setText(Key::PreUserScript, blockText(Block::PreUserScript));
    s.setText(Key::PostUserScript, blockText(Block::PostUserScript));
    s.setText(Key::Uninitialize, blockText(Block::PostBatch));
    // DebugComments is written again here, although each toggle of the box has already written it.
    s.setFlag(Key::DebugComments, debugComments());
}

void SettingsTab::setBlocks(const BlockTexts& b) {
    setBlockText(Block::PreBatch, b.preBatch);
    setBlockText(Block::PreUserScript, b.preUserScript);
    setBlockText(Block::PostUserScript, b.postUserScript);
    setBlockText(Block::PostBatch, b.postBatch);
}

// Each line feed becomes CR LF, so "A\nB" gives "A\r\nB"; the box must not be null.
QString textOfBox(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

// Only CR LF pairs are turned into line feeds, and a lone CR stays. The comparison skips
// `setPlainText` when the text is unchanged, since that call would clear the box's undo history.
void setTextOfBox(QPlainTextEdit* box, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown != box->toPlainText())
        box->setPlainText(shown);
}

SettingsTab::SettingsTab(IMessageBoxes& boxes, Settings& settings, QWidget* parent)
    : QWidget(parent), m_boxes(boxes), m_settings(settings) {
    setObjectName(QStringLiteral("tabSettings"));
    build();
}

void SettingsTab::build() {
    const FormControls c = FormBuilder(this).build(layout());
    // The names are in the order of the Block enum, so `m_blocks[int(block)]` finds the right box.
    const char* names[4] = {"tbPreBatch", "tbPreUserScript", "tbPostUserScript", "tbPostBatch"};
    for (int i = 0; i < 4; ++i)
        m_blocks[i] = c.at<QPlainTextEdit>(names[i]);
    m_debug = c.at<QCheckBox>("cbIncludeDebugComments");
    // Connected to `toggled`, so `setDebugComments` and a click both update the setting.
    connect(m_debug, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setFlag(Key::DebugComments, on); });
    connect(c.at<QPushButton>("cmdSDIDefault"), &QPushButton::clicked, this, &SettingsTab::useSdiDefault);
    connect(c.at<QPushButton>("cmdCloseDefault"), &QPushButton::clicked, this, &SettingsTab::useCloseDefault);
    connect(c.at<QPushButton>("cmdR14Default"), &QPushButton::clicked, this, &SettingsTab::useR14Default);
    connect(c.at<QPushButton>("cmdClear"), &QPushButton::clicked, this, &SettingsTab::clearBlocks);
}

// There is no range check; the four Block values index the four boxes.
QPlainTextEdit* SettingsTab::blockBox(Block block) const {
    return m_blocks[int(block)];
}

QString SettingsTab::blockText(Block block) const {
    return textOfBox(blockBox(block));
}

void SettingsTab::setBlockText(Block block, const QString& text) {
    setTextOfBox(blockBox(block), text);
}

bool SettingsTab::debugComments() const {
    return m_debug->isChecked();
}

void SettingsTab::setDebugComments(bool on) {
    m_debug->setChecked(on);
}

// Only Yes gives true; any other answer leaves the blocks alone.
bool SettingsTab::confirm(const QString& question) {
    return m_boxes.show(
               {settingstabtexts::kWarningTitle, question, MsgIcon::Warning, MsgButtons::YesNo, {}}) ==
           MsgAnswer::Yes;
}

// PreUserScript is kept as it is.
void SettingsTab::useSdiDefault() {
    if (!confirm(settingstabtexts::kDefaultQuestion))
        return;
    setBlockText(Block::PreBatch, QStringLiteral("_SDI 1"));
    setBlockText(Block::PostUserScript, {});
    setBlockText(Block::PostBatch, QStringLiteral("_SDI 0"));
}

void SettingsTab::useCloseDefault() {
    if (!confirm(settingstabtexts::kDefaultQuestion))
        return;
    setBlockText(Block::PreBatch, {});
    setBlockText(Block::PostUserScript, QStringLiteral("_CLOSE"));
    setBlockText(Block::PostBatch, {});
}

// Only PreBatch and PostBatch are emptied; the two per-drawing blocks stay.
void SettingsTab::useR14Default() {
    if (!confirm(settingstabtexts::kR14Question))
        return;
    setBlockText(Block::PreBatch, {});
    setBlockText(Block::PostBatch, {});
}

// Empties all four boxes, PreUserScript included; the debug box is not changed.
void SettingsTab::clearBlocks() {
    if (!confirm(settingstabtexts::kClearQuestion))
        return;
    for (auto* box : m_blocks)
        box->clear();
}

} // namespace kestrune
