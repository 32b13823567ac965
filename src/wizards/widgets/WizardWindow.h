#pragma once

#include "app/AppEnvironment.h"
#include "wizards/WizardCreate.h"

#include <functional>
#include <QDialog>

namespace kestrune {

class FormBuilder;
class IMessageBoxes;

/// What every wizard window shares: a fixed tool dialog centred on the screen; Create asks
/// before overwriting, hands the script back, hides and says "Done"; Cancel (and Escape)
/// only hides, so the fields keep their values; the close box discards the window, so the
/// next opening starts from the initial values.
class WizardWindow : public QDialog {
    Q_OBJECT
  public:
    WizardWindow(IMessageBoxes& boxes, const char* objectName, const QString& caption, int widthTwips,
                 int heightTwips, QWidget* parent = nullptr);

    /// The create button: the common frame around this window's lines.
    WizardCreateOutcome create();

    /// Where the CAD path map text is read at each Create (the settings record); unset means
    /// the empty map.
    void setCadPathMapSource(std::function<QString()> source) { m_cadPathMap = std::move(source); }

  signals:
    /// The whole user script is to be replaced by `script` (an ordinary change of Text1).
    void userScriptCreated(const QString& script);

  protected:
    /// This window's lines, or why its fields cannot make them.
    virtual WizardOutput output() const = 0;
    /// A step of its own between Yes and the hand-back (the title-block wizard saves there).
    virtual void afterYes() {}

    void closeEvent(QCloseEvent* event) override;
    void centre();
    /// The create button (default, so Enter presses it) and Cancel, right-aligned on one row.
    void addCreateAndCancel(FormBuilder& f, int topTwips, const QString& createCaption,
                            const char* createName = "cmdCreate", const char* cancelName = "cmdCancel");

    /// The lines of a wizard that loads a Lisp file: `make` gets the program folder and
    /// style as the CAD program sees them, or the output is the reason the map has no place
    /// for the folder.
    WizardOutput withLispFolder(const AppEnvironment& env,
                                const std::function<WizardOutput(const QString&, PathStyle)>& make) const;

    IMessageBoxes& m_boxes;

  private:
    std::function<QString()> m_cadPathMap;
};

} // namespace kestrune
