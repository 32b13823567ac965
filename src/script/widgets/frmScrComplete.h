#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

class QCheckBox;
class QLabel;

namespace kestrune {

class ISettingsStore;
class Settings;

/// The completion window shown after a batch script was written: where it went and how to
/// run it. Created once and afterwards only hidden and shown.
class frmScrComplete : public QDialog {
    Q_OBJECT
  public:
    frmScrComplete(ISettingsStore& store, Settings& settings, QWidget* parent = nullptr);

    /// The window's controls (frmScrCompleteLayout.cpp).
    static const WindowLayout& layout();

    /// Puts the script path into lblOutputPathAndFile.
    void setOutputPath(const QString& path);
    /// Create && RUN tells the user about its own way of running the script.
    void setFirstParagraph(const QString& text);
    /// The design text of the first paragraph (Label3).
    static QString designFirstParagraph();

    QString outputPath() const;
    QString firstParagraph() const;

  signals:
    /// "O&ptions": the options window opens modally (it does nothing when already shown).
    void optionsRequested();

  protected:
    // OK is the only button and only informs: Escape is that OK.
    void reject() override { onOk(); }

  private:
    void onOk();

    ISettingsStore& m_store;
    Settings& m_settings;
    QLabel* m_path = nullptr;
    QLabel* m_first = nullptr;
    QCheckBox* m_showAgain = nullptr;
};

} // namespace kestrune
