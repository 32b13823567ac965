/*
 * Builds Frame3 and its three check boxes on the host widget from `layout()`. The toggled handler
 * of each box, when the box becomes checked, unchecks the other two, so at most one stays checked.
 * Checking No Save also asks whether to clear the PreUserScript block, when the block is known to
 * be non-empty, and reports a Yes through `preUserScriptClearRequested`. `apply` and `collect` map
 * the boxes to NoQSAVE, TrialRun and SAVEAS.
 */
#include "script/widgets/SaveOptions.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QGroupBox>

namespace kestrune {

// When the stored settings have more than one flag set, the last one checked wins; NoQSAVE and
// SAVEAS both true leave only SAVEAS checked. A true NoQSAVE can also bring up the No Save
// question.
void SaveOptions::apply(const Settings& s) {
    setNoSave(s.flag(Key::NoQSAVE));
    setTrialRun(s.flag(Key::TrialRun));
    setSaveAs(s.flag(Key::SAVEAS));
}

void SaveOptions::collect(Settings& s) const {
    s.setFlag(Key::NoQSAVE, noSave());
    s.setFlag(Key::TrialRun, trialRun());
    s.setFlag(Key::SAVEAS, saveAs());
}

// `m_boxes` is held by reference and must outlive this object.
SaveOptions::SaveOptions(IMessageBoxes& boxes, QWidget* host, QObject* parent)
    : QObject(parent), m_boxes(boxes) {
    setObjectName(QStringLiteral("SaveOptions"));
    const FormControls c = FormBuilder(host).build(layout());
    m_frame = c.at<QGroupBox>("Frame3");
    m_saveAs = c.at<QCheckBox>("chkSaveAS");
    m_trial = c.at<QCheckBox>("TrialRunChk");
    m_noSave = c.at<QCheckBox>("chkNoSave");

    // toggled, not clicked: a restored value runs the same rule, and an unchanged one none.
    connect(m_saveAs, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_trial->setChecked(false);
            m_noSave->setChecked(false);
        }
    });
    connect(m_trial, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            m_noSave->setChecked(false);
            m_saveAs->setChecked(false);
        }
    });
    connect(m_noSave, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            onNoSaveChecked();
    });
}

// The other two are unchecked before the early return, so the rule holds even when no question is
// asked. `m_preUserScriptEmpty` starts true, so no question appears until the main window reports
// a non-empty block.
void SaveOptions::onNoSaveChecked() {
    m_trial->setChecked(false);
    m_saveAs->setChecked(false);
    if (m_preUserScriptEmpty)
        return;
    const MsgAnswer answer = m_boxes.show({saveoptiontexts::kNoSaveTitle,
                                           saveoptiontexts::kNoSaveQuestion,
                                           MsgIcon::None,
                                           MsgButtons::YesNo,
                                           {}});
    // Only Yes emits the signal; the frame never clears the block itself.
    if (answer == MsgAnswer::Yes)
        emit preUserScriptClearRequested();
}

bool SaveOptions::saveAs() const {
    return m_saveAs->isChecked();
}
bool SaveOptions::trialRun() const {
    return m_trial->isChecked();
}
bool SaveOptions::noSave() const {
    return m_noSave->isChecked();
}
void SaveOptions::setSaveAs(bool on) {
    m_saveAs->setChecked(on);
}
void SaveOptions::setTrialRun(bool on) {
    m_trial->setChecked(on);
}
void SaveOptions::setNoSave(bool on) {
    m_noSave->setChecked(on);
}

} // namespace kestrune
