#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kestrune {

/// "Kestrune Command Capture": the CAD program's text-window history is pasted in from the
/// clipboard, parsed into a script (CaptureScript) and handed to the main window as the user
/// script. After a hand-over the window is only hidden and keeps its input; its close box
/// discards it, so the next opening shows the instructions again.
class frmcapture : public QDialog {
    Q_OBJECT
  public:
    explicit frmcapture(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmcaptureLayout.cpp).
    static const WindowLayout& layout();

    /// Shows the window modally, centred; when it goes, the captured script is emptied and
    /// the parse and hand-over buttons wait for the next paste.
    void openModal();

    /// The input box and the captured script, lines separated by CR LF.
    QString inputText() const;
    QString capturedScript() const;

  signals:
    /// "Paste in &Kestrune && Exit": the captured script becomes the user script and the
    /// script name is emptied.
    void scriptCaptured(const QString& script);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void paste();
    void parse();
    void handOver();
    void clear();
    void resetOutput();

    AppServices& m_services;
    QString m_instructions;
    QPlainTextEdit* m_input = nullptr;
    QPlainTextEdit* m_output = nullptr;
    QPushButton* m_parse = nullptr;
    QPushButton* m_copy = nullptr;
};

} // namespace kestrune
