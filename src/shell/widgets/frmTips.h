#pragma once

#include "settings/AppEnvironment.h"
#include "shell/TipsOfTheDay.h"
#include "gui/ControlRow.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kestrune {

class ISettingsStore;
class Settings;

/// " Tip of the Day": one tip of DATA/tips.txt at a time. The table is read when the window
/// is first shown; the window is only hidden, so a later showing goes on where it was.
class frmTips : public QDialog {
    Q_OBJECT
  public:
    frmTips(ISettingsStore& store, Settings& settings, AppEnvironment env, QWidget* parent = nullptr);

    /// The window's controls (frmTipsLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the window modally; the first time it loads the tips.
    void showModal();
    /// Loading as on the first showing (tests call it without the modal run).
    void load();

    const TipsOfTheDay& tips() const { return m_tips; }

  protected:
    // Escape is "&Close": the tip shown is stored, so the next showing moves on from it.
    void reject() override { onClose(); }

  private:
    void showTip();
    void onShowAtStartupClicked(bool checked);
    void onClose();

    ISettingsStore& m_store;
    Settings& m_settings;
    AppEnvironment m_env;
    TipsOfTheDay m_tips;
    bool m_loaded = false;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QLabel* m_number = nullptr;
    QCheckBox* m_showAtStartup = nullptr;
};

} // namespace kestrune
