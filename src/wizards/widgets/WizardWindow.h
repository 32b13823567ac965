#pragma once

#include "settings/AppEnvironment.h"
#include "settings/Settings.h"
#include "gui/ControlRow.h"
#include "wizards/WizardCreate.h"

#include <functional>
#include <QDialog>

namespace kestrune {

class FormControls;
class IMessageBoxes;

/// What every wizard window shares: a fixed tool dialog centred on the screen; Create asks
/// before overwriting, hands the script back, hides and says "Done"; Cancel (and Escape)
/// only hides, so the fields keep their values; the close box discards the window, so the
/// next opening starts from the initial values.
class WizardWindow : public QDialog {
    Q_OBJECT
  public:
    /// The window takes its object name and size from `layout`; the subclass builds its controls.
    WizardWindow(IMessageBoxes& boxes, const WindowLayout& layout, const QString& caption,
                 QWidget* parent = nullptr);

    /// The create button and Cancel of a window `windowTwips` wide, right-aligned on one row
    /// at `top`: the last two rows of every wizard's table.
    static constexpr ControlRow createButtonRow(int windowTwips, int top, const char* caption,
                                                const char* name = "cmdCreate") {
        return {
            ControlKind::Button,
            name,
            {windowTwips - kRightMargin - 2 * kButtonWidth - kButtonGap, top, kButtonWidth, kButtonHeight},
            nullptr,
            caption,
            nullptr,
            Default};
    }
    static constexpr ControlRow cancelButtonRow(int windowTwips, int top, const char* name = "cmdCancel") {
        return {ControlKind::Button,
                name,
                {windowTwips - kRightMargin - kButtonWidth, top, kButtonWidth, kButtonHeight},
                nullptr,
                "Cancel"};
    }

    /// The create button: the common frame around this window's lines.
    WizardCreateOutcome create();

    /// The settings record whose CAD path map each Create reads; none means the empty map.
    void setSettings(const Settings& settings) { m_settings = &settings; }

  signals:
    /// The whole user script is to be replaced by `script` (an ordinary change of Text1).
    void userScriptCreated(const QString& script);

  protected:
    /// This window's lines, or why its fields cannot make them.
    virtual WizardOutput output() const = 0;
    /// A step of its own between Yes and the hand-back (the title-block wizard saves there).
    virtual void afterYes() {}

    void closeEvent(QCloseEvent* event) override;
    /// Wires the create button (default, so Enter presses it) and Cancel of the built table.
    void connectCreateAndCancel(const FormControls& controls, const char* createName = "cmdCreate",
                                const char* cancelName = "cmdCancel");

    /// The lines of a wizard that loads a Lisp file: `make` gets the program folder and
    /// style as the CAD program sees them, or the output is the reason the map has no place
    /// for the folder.
    WizardOutput withLispFolder(const AppEnvironment& env,
                                const std::function<WizardOutput(const QString&, PathStyle)>& make) const;

    IMessageBoxes& m_boxes;

  private:
    static constexpr int kButtonWidth = 1575;
    static constexpr int kButtonHeight = 375;
    static constexpr int kButtonGap = 120;
    static constexpr int kRightMargin = 240;
    const Settings* m_settings = nullptr;
};

} // namespace kestrune
