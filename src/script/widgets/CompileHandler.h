#pragma once

#include <QLocale>
#include <QString>

namespace kestrune {

class frmMain;
struct SyntaxCheckInputs;

/// "&Create Batch Script" from the main window: the syntax warnings, the queue check, the
/// batch script written by the compiler, favourites, the Totals, the editor, the completion
/// window and minimizing, in that order.
class CompileHandler {
  public:
    explicit CompileHandler(frmMain& window) : m_w(window) {}

    /// `Command1_Compile_Click`; true when the batch script was written.
    bool run(const QString& completionNote);
    /// `CheckScriptSyntax` on what the windows show now.
    void showSyntaxWarnings();

    /// The date and time forms of the script header and the date tags.
    void setLocale(const QLocale& locale) { m_locale = locale; }

  private:
    SyntaxCheckInputs syntaxInputs() const;

    frmMain& m_w;
    QLocale m_locale = QLocale::system();
};

} // namespace kestrune
