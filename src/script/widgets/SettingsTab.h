#pragma once

#include "shell/Options.h"
#include "gui/ControlRow.h"
#include "platform/MessageBoxes.h"

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QPlainTextEdit;
class QPushButton;

namespace kestrune {

class Settings;

/// The "Settings" page of the main window: the batch layout as a numbered column, the four
/// block boxes beside the items they fill, the debug-comment switch and the default buttons.
class SettingsTab : public QWidget {
    Q_OBJECT
  public:
    enum class Block { PreBatch, PreUserScript, PostUserScript, PostBatch };

    SettingsTab(IMessageBoxes& boxes, Settings& settings, QWidget* parent = nullptr);

    /// The page's controls (SettingsTabLayout.cpp).
    static const WindowLayout& layout();

    /// A block as the batch script gets it: lines separated by CR LF.
    QString blockText(Block block) const;
    void setBlockText(Block block, const QString& text);
    QPlainTextEdit* blockBox(Block block) const;

    /// LoadSettings puts in the four blocks (DebugComments follows the save modes);
    /// SaveSettings takes the blocks and DebugComments back.
    void apply(const Settings& s);
    void collect(Settings& s) const;
    /// The compatibility answers of the options window.
    void setBlocks(const BlockTexts& blocks);

    bool debugComments() const;
    /// Checking the box copies its state to DebugComments, as a click does.
    void setDebugComments(bool on);

    /// The default buttons: each asks first and changes the blocks only on Yes.
    void useSdiDefault();
    void useCloseDefault();
    void useR14Default();
    void clearBlocks();

  private:
    void build();
    bool confirm(const QString& question);

    IMessageBoxes& m_boxes;
    Settings& m_settings;
    QPlainTextEdit* m_blocks[4] = {};
    QCheckBox* m_debug = nullptr;
};

/// Text of a multi-line box as the files and the batch script hold it (CR LF between
/// lines), and back. The box itself keeps one line feed per line.
QString textOfBox(const QPlainTextEdit* box);
void setTextOfBox(QPlainTextEdit* box, const QString& text);

namespace settingstabtexts {
inline const QString kWarningTitle = QStringLiteral("Warning!");
inline const QString kDefaultQuestion = QStringLiteral(
    "By continuing, your SETTINGS tab information will be changed to a default setting.\r\n\r\nContinue?");
inline const QString kR14Question =
    QStringLiteral("By continuing, your SETTINGS tab information will be changed to the default AutoCAD r14 "
                   "settings.\r\n\r\nContinue?");
inline const QString kClearQuestion =
    QStringLiteral("Are you sure you want to clear the PREBATCH COMMAND, PREUSERSCRIPT, POSTUSERSCRIPT and "
                   "POSTBATCH Command boxes.");
} // namespace settingstabtexts

} // namespace kestrune
