#pragma once

#include "settings/AppServices.h"
#include "wizards/TitleBlockTemplates.h"
#include "wizards/widgets/WizardWindow.h"

#include <array>
#include <QLocale>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrune {

class Settings;

/// " Title-Block Update Wizard": a block name and 40 attribute rows on four tabs, named
/// templates in DATA and the working file "tbw_temp", which carries the fields over a
/// discarded window and from one run to the next.
class frmTBWiz : public WizardWindow {
    Q_OBJECT
  public:
    frmTBWiz(AppServices& services, const Settings& settings, QWidget* parent = nullptr);
    /// Destruction (close box or program end) keeps the fields in "tbw_temp".
    ~frmTBWiz() override;

    /// The window's controls (frmTBWizLayout.cpp).
    static const WindowLayout& layout();

    TitleBlockSet fields() const;
    void setFields(const TitleBlockSet& set);

    /// The output examples as shown, row 0 to 39.
    QStringList previews() const;
    /// The template names the selector offers.
    QStringList templateNames() const;

    /// The date and time forms of the examples (the system's by default).
    void setPreviewLocale(const QLocale& locale);

    /// What every activation runs (also the return from the user tags window):
    /// `UpdateTagPreview`, then `RefreshTBWList`.
    void refreshOnActivation();
    void updateTagPreview();
    void refreshTemplateList();

    void saveTemplate();
    void deleteTemplate();
    void clearRows();

  signals:
    /// "Configure &Tags": the user tags window, modal.
    void userTagsRequested();

  protected:
    WizardOutput output() const override;
    /// Create Script keeps the fields in "tbw_temp" once the user said Yes.
    void afterYes() override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void applyNameRule();
    void loadPicked(int row);

    AppServices& m_services;
    const Settings& m_settings;
    TitleBlockTemplates m_templates;
    QLocale m_locale = QLocale::system();
    QLineEdit* m_blockName = nullptr;
    std::array<QLineEdit*, TitleBlockSet::kRows> m_names{};
    std::array<QComboBox*, TitleBlockSet::kRows> m_values{};
    std::array<QLabel*, TitleBlockSet::kRows> m_previews{};
    QGroupBox* m_templateFrame = nullptr;
    QComboBox* m_selector = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
};

} // namespace kestrune
