#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace kestrune {

class ISettingsStore;
class Settings;

/// " Advanced Script Editor": edits a copy of the user script. OK hands the copy back and
/// remembers where the window stood; Cancel drops it. The tag list inserts at the caret;
/// the Lisp selector and the user tags window are asked for through signals.
class frmSCREdit : public QDialog {
    Q_OBJECT
  public:
    frmSCREdit(ISettingsStore& store, const Settings& settings, QWidget* parent = nullptr);

    /// The window's controls (frmSCREditLayout.cpp).
    static const WindowLayout& layout();

    /// Every opening: the stored position and a fresh copy of the user script.
    void load(const QString& userScript);
    QString text() const;

    /// A pick in the tag list: `tag` replaces the selection or goes in at the caret.
    void insertTag(const QString& tag);
    /// The Lisp selector's line (CR LF included) goes to the end of the text.
    void appendLine(const QString& line);
    /// Back from another window: the text box has the focus again.
    void focusText();

    void onOk();

  signals:
    /// OK: the whole user script becomes `script` (an ordinary change).
    void scriptAccepted(const QString& script);
    void lispSelectorRequested();
    void userTagsRequested();

  protected:
    bool event(QEvent* e) override;
    // No close box: OK and Cancel are the ways out.
    void reject() override;

  private:
    ISettingsStore& m_store;
    const Settings& m_settings;
    QPlainTextEdit* m_text = nullptr;
    QComboBox* m_tags = nullptr;
    QPushButton* m_loadLisp = nullptr;
};

} // namespace kestrune
