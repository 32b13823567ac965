#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"

#include <functional>
#include <QObject>
#include <QString>
#include <QStringList>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QWidget;

namespace kestrune {

class Settings;

/// The user script panel on the "User Script" page: the script box `Text1`, its name
/// `Text2`, the mode options and the library list `File2` of ".scr" files.
class ScriptPanel : public QObject {
    Q_OBJECT
  public:
    /// Creates every control of the page on host (the tab page) at its designed place.
    /// The list starts on the scripts directory of the program.
    ScriptPanel(AppServices& services, QWidget* host, QObject* parent = nullptr);
    ~ScriptPanel() override;

    /// The panel's controls on the "User Script" page (ScriptPanelLayout.cpp).
    static const WindowLayout& layout();

    QPlainTextEdit* editor() const { return m_text; }

    /// The UserScript (lines separated by CR LF). Setting it counts as an edit: SCRChanged
    /// becomes true and the compile-button rule runs.
    QString scriptText() const;
    void setScriptText(const QString& text);

    QString scriptName() const;
    void setScriptName(const QString& name);

    /// SCRChanged.
    bool isChanged() const { return m_changed; }
    void markUnchanged() { m_changed = false; }

    /// EditMode: true for Edit, false for Append. Setting Append empties the name, as a
    /// click on "Append" does; setting the mode already shown runs nothing.
    bool editMode() const;
    void setEditMode(bool edit);

    /// The filter box (SCRPattern). Setting it applies the filter as typing does.
    QString filter() const;
    void setFilter(const QString& text);

    /// LoadSettings: the filter (SCRPattern) with the selector's fields, the mode (EditMode)
    /// last. SaveSettings takes both back.
    void applyFilter(const Settings& s);
    void applyMode(const Settings& s);
    void collect(Settings& s) const;

    /// The directory the list shows and Save writes into.
    QString listDirectory() const { return m_listDir; }
    /// Script file names the list shows, with their extension, in list order.
    QStringList listedScripts() const;
    /// Re-reads the list (a click on the frame).
    void refreshList();

    /// The drawing file selector's directory; the list follows it while
    /// "Display Scripts found in Drawing Directory" is ticked. The main window gives it the
    /// restored folder at loading and every later change.
    void setDrawingDirectory(const QString& dir);

    /// How many entries the queue holds (the compile-button rule needs it); the main window
    /// tells the panel on every change of the queue.
    void setQueueCount(int count) { m_queueCount = count; }

    /// The list operations, as the clicks run them (position in the list for load/delete).
    void loadListEntry(int row);
    void save();
    void deleteSelected();
    void clear();
    void undo();

  signals:
    /// Text1 changed (typed or set).
    void scriptTextChanged();
    /// The compile-button rule: enable or disable both compile buttons.
    void compileButtonsEnabled(bool enabled);
    /// A load found the list directory gone: the selector should move to this directory.
    void selectorDirectoryRequested(const QString& dir);
    /// "&Editor" (and a double-click on a list entry), "&Browse", "Capture": the advanced
    /// editor, the script browser and the command capture.
    void editorRequested();
    void browseRequested();
    void captureRequested();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(QWidget* host);
    void onTextChanged();
    void applyCompileRule();
    void setListDirectory(const QString& dir);
    int queueCount() const { return m_queueCount; }
    int selectedRow() const;

    AppServices& m_services;
    QPlainTextEdit* m_text = nullptr;
    QLineEdit* m_name = nullptr;
    QRadioButton* m_optEdit = nullptr;
    QRadioButton* m_optAppend = nullptr;
    QLineEdit* m_filter = nullptr;
    QCheckBox* m_projDir = nullptr;
    QListView* m_list = nullptr;
    QStringListModel* m_listModel = nullptr;
    QString m_listDir;
    QString m_drawingDir;
    QLabel* m_filterLabel = nullptr;
    QGroupBox* m_frame = nullptr;
    bool m_changed = false;
    bool m_lastWasUndo = false;
    bool m_inUndo = false;
    int m_queueCount = 0;
};

} // namespace kestrune
