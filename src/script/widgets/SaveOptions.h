#pragma once

#include "gui/ControlRow.h"
#include "platform/MessageBoxes.h"
#include "script/BatchScript.h"

#include <QObject>

class QCheckBox;
class QGroupBox;
class QWidget;

namespace kestrune {

class Settings;

/// The "Save Options" frame of the main window: three check boxes of which at most one is
/// checked. Checking one unchecks the other two, whether the user clicks it or a restored
/// setting checks it; checking "&No Save" also offers to empty the PreUserScript block.
class SaveOptions : public QObject {
    Q_OBJECT
  public:
    /// Creates Frame3 and its boxes on host.
    SaveOptions(IMessageBoxes& boxes, QWidget* host, QObject* parent = nullptr);

    /// The frame's controls on the main window (SaveOptionsLayout.cpp).
    static const WindowLayout& layout();

    bool saveAs() const;
    bool trialRun() const;
    bool noSave() const;
    void setSaveAs(bool on);
    void setTrialRun(bool on);
    void setNoSave(bool on);
    /// LoadSettings: NoQSAVE, TrialRun, SAVEAS in that order, each running its click rule.
    void apply(const Settings& s);
    void collect(Settings& s) const;

    SaveMode mode() const { return saveModeFrom(saveAs(), trialRun(), noSave()); }

    QGroupBox* frame() const { return m_frame; }

    /// Whether the PreUserScript block is empty now (checking "&No Save" asks about it only
    /// when it is not); the main window tells the frame on every change of the block.
    void setPreUserScriptEmpty(bool empty) { m_preUserScriptEmpty = empty; }

  signals:
    /// The user agreed to empty the PreUserScript block.
    void preUserScriptClearRequested();

  private:
    void onNoSaveChecked();

    IMessageBoxes& m_boxes;
    bool m_preUserScriptEmpty = true;
    QGroupBox* m_frame = nullptr;
    QCheckBox* m_saveAs = nullptr;
    QCheckBox* m_trial = nullptr;
    QCheckBox* m_noSave = nullptr;
};

namespace saveoptiontexts {
inline const QString kNoSaveTitle = QStringLiteral("Hmmm...");
inline const QString kNoSaveQuestion = QStringLiteral(
    "You have selected 'NO SAVE'.\r\n\r\n"
    "It is recommended that you keep your PREUSERSCRIPT commands (on the SETTINGS TAB) BLANK when using this "
    "feature...\r\n\r\n"
    "Otherwise your script MAY NOT RUN properly...\r\n\r\n"
    "Would you like to clear the PREUSERSCRIPT commands now?");
} // namespace saveoptiontexts

} // namespace kestrune
