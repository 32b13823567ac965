#pragma once

#include "gui/ControlRow.h"
#include "script/UserTags.h"

#include <array>
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QTabWidget;

namespace kestrune {

class IMessageBoxes;
class ISettingsStore;
class Settings;

/// " User Tags - Configuration": the forty static tags and the rules of the counter, sheet
/// and first-characters tags. Created hidden at start-up and afterwards only hidden and
/// shown, so its boxes keep what was last loaded or stored.
class frmVARSetup : public QDialog {
    Q_OBJECT
  public:
    frmVARSetup(ISettingsStore& store, IMessageBoxes& boxes, Settings& settings, QWidget* parent = nullptr);

    /// The window's controls (frmVARSetupLayout.cpp).
    static const WindowLayout& layout();

    /// Puts the settings into the boxes (start-up).
    void loadFromSettings();
    /// What the boxes hold now.
    UserTagsForm form() const;

    /// "&Ok": stores every value in order, updates the settings and hides the window.
    void onOk();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape is Cancel: nothing is stored and the boxes show the settings again.
    void reject() override {
        loadFromSettings();
        QDialog::reject();
    }

  private:
    /// The one-digit rule of a character count box; false when it had to reset the box.
    bool checkCount(QLineEdit* box, const CountCheck& check);

    ISettingsStore& m_store;
    IMessageBoxes& m_boxes;
    Settings& m_settings;
    QLineEdit* m_counterStart = nullptr;
    QLineEdit* m_counterStep = nullptr;
    QLineEdit* m_sheetChars = nullptr;
    QCheckBox* m_trimZeros = nullptr;
    QLineEdit* m_firstFileChars = nullptr;
    QTabWidget* m_tabs = nullptr;
    std::array<QLineEdit*, 40> m_tags{};
};

} // namespace kestrune
