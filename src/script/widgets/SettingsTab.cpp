#include "script/widgets/SettingsTab.h"

#include "app/Settings.h"
#include "gui/CaptionFit.h"
#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrune {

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
    s.setFlag(Key::DebugComments, debugComments());
}

void SettingsTab::setBlocks(const BlockTexts& b) {
    setBlockText(Block::PreBatch, b.preBatch);
    setBlockText(Block::PreUserScript, b.preUserScript);
    setBlockText(Block::PostUserScript, b.postUserScript);
    setBlockText(Block::PostBatch, b.postBatch);
}

QString textOfBox(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    text.replace(u'\n', QStringLiteral("\r\n"));
    return text;
}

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
    FormBuilder f(this);
    // The batch in the order AutoCAD meets it; the boxes sit beside the items they fill.
    f.label("lblItem1", QRect(120, 150, 2340, 255), QStringLiteral("1. PreBatch Command"));
    f.label("lblItem2", QRect(120, 570, 2340, 255), QStringLiteral("2. OPEN [Filename]"));
    f.label("lblItem3", QRect(120, 930, 2340, 255), QStringLiteral("3. PreUserScript"));
    f.label("lblItem4", QRect(120, 1410, 2340, 255), QStringLiteral("4. [User Script]"));
    f.label("lblItem5", QRect(120, 1710, 2340, 255), QStringLiteral("5. QSAVE (Optional)"));
    f.label("lblItem6", QRect(120, 2070, 2340, 255), QStringLiteral("6. PostUserScript"));
    f.label("lblItem7", QRect(120, 2610, 2340, 255), QStringLiteral("7. PostBatch Command"));

    // Items 2 to 6 run once per drawing.
    auto* upper = new QFrame(this);
    upper->setObjectName(QStringLiteral("Line1"));
    upper->setFrameShape(QFrame::VLine);
    setTwipsGeometry(upper, 2970, 690, 60, 630);
    auto* looped = f.label("lblLooped", QRect(2490, 1335, 1020, 480), QStringLiteral("This gets Looped"),
                           Qt::AlignCenter);
    looped->setWordWrap(true);
    auto* lower = new QFrame(this);
    lower->setObjectName(QStringLiteral("Line2"));
    lower->setFrameShape(QFrame::VLine);
    setTwipsGeometry(lower, 2970, 1830, 60, 360);

    const char* names[4] = {"tbPreBatch", "tbPreUserScript", "tbPostUserScript", "tbPostBatch"};
    const QRect places[4] = {QRect(3570, 60, 2640, 435), QRect(3570, 780, 2640, 540),
                             QRect(3570, 1980, 2640, 435), QRect(3570, 2520, 2640, 435)};
    for (int i = 0; i < 4; ++i)
        m_blocks[i] = f.multiLine(names[i], places[i]);

    m_debug = f.checkBox(
        "cbIncludeDebugComments", QRect(6300, 90, 2520, 375), QStringLiteral("Include Debug Comments (1-7)"),
        QStringLiteral("Include comments in script which identify each of the parts shown on the left"));
    fitCaption(m_debug);
    connect(m_debug, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setFlag(Key::DebugComments, on); });

    QGroupBox* frame5 = f.frame("Frame5", QRect(6300, 600, 2520, 2340), QStringLiteral("Default Settings"));
    FormBuilder d(frame5);
    connect(d.button("cmdSDIDefault", QRect(120, 360, 2280, 375), QStringLiteral("Use SDI on/off")),
            &QPushButton::clicked, this, &SettingsTab::useSdiDefault);
    connect(d.button("cmdCloseDefault", QRect(120, 840, 2280, 375), QStringLiteral("Use _CLOSE")),
            &QPushButton::clicked, this, &SettingsTab::useCloseDefault);
    connect(d.button("cmdR14Default", QRect(120, 1320, 2280, 375), QStringLiteral("AutoCAD R14")),
            &QPushButton::clicked, this, &SettingsTab::useR14Default);
    connect(d.button("cmdClear", QRect(120, 1800, 2280, 375), QStringLiteral("Clear")), &QPushButton::clicked,
            this, &SettingsTab::clearBlocks);
}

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

bool SettingsTab::confirm(const QString& question) {
    return m_boxes.show(
               {settingstabtexts::kWarningTitle, question, MsgIcon::Warning, MsgButtons::YesNo, {}}) ==
           MsgAnswer::Yes;
}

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

void SettingsTab::useR14Default() {
    if (!confirm(settingstabtexts::kR14Question))
        return;
    setBlockText(Block::PreBatch, {});
    setBlockText(Block::PostBatch, {});
}

void SettingsTab::clearBlocks() {
    if (!confirm(settingstabtexts::kClearQuestion))
        return;
    for (auto* box : m_blocks)
        box->clear();
}

} // namespace kestrune
