#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"
#include "queue/QueueControls.h"
#include "queue/QueueProgress.h"

#include <chrono>
#include <functional>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QAction;
class QListView;
class QMenu;
class QProgressDialog;
class QPushButton;
class QWidget;

namespace kestrune {

class DrawingQueue;
class frmFileErrorReport;

/// The queue list `List1` over the drawing queue model, the middle-column buttons that fill and
/// empty it, its context menu `mnuPUForm` and the "&Queue" menu of the menu bar.
class QueuePanel : public QObject {
    Q_OBJECT
  public:
    /// Creates List1 and the buttons cmdAddAll, cmdAddAllSub, cmdAddDwg, cmdRemoveDwg,
    /// cmdRemoveAllDwg and cmdFileList on host at their designed places. The model and the
    /// selector must outlive the panel.
    QueuePanel(AppServices& services, DrawingQueue& model, QWidget* host, QObject* parent = nullptr);
    ~QueuePanel() override;

    /// The queue and its buttons on the main window (QueuePanelLayout.cpp).
    static const WindowLayout& layout();

    QListView* list() const { return m_list; }
    DrawingQueue& model() const { return m_model; }

    /// The "&Queue" menu (`mnuQueue`) for the menu bar, and the context menu `mnuPUForm`.
    QMenu* queueMenu() const { return m_queueMenu; }
    QMenu* contextMenu() const { return m_contextMenu; }
    /// Every menu item by its name (mnuSort2, mnuRemoveDuplicates, mnuVerifyFiles2,
    /// mnuCopyListtoClip, ...); null for an unknown name.
    QAction* action(const QString& name) const;

    /// Whether the UserScript is empty now (the compile-button rule needs it); the main
    /// window tells the panel on every change of the script. Empty until told otherwise.
    void setUserScriptEmpty(bool empty) { m_scriptEmpty = empty; }

    /// Entries selected in the list, in queue order (positions).
    QList<int> selectedPositions() const;
    /// The focused position, or -1.
    int focusPosition() const;

    /// Queue font size in points (8.25 at start; "Larger"/"Smaller" step 1 between 4 and 12).
    qreal textSize() const;

    /// The queue check of the compile: runs VerifyQueueFiles and shows the report window
    /// when there are problem files. The compile always goes on (the report only warns), so
    /// this returns true unless the check itself failed with an unexpected error.
    bool checkQueueForCompile();
    /// The compile's queue check found `problems`: the report window shows them and the user
    /// may take drawings out of the queue there.
    void reviewQueueProblems(const QStringList& problems);

    frmFileErrorReport* reportWindow();

    /// Sets the control of one RefreshQueueControls state; false when the panel has no such
    /// control (the compile buttons go to the main window through compileButtonsEnabled).
    bool apply(const ControlState& state);

    /// LoadSettings: the queue-dependent controls start disabled ("Add All" too when the
    /// file view is empty); the refresh at the end of loading enables what the queue allows.
    void disableQueueControls(bool fileViewEmpty);
    /// After a compile: "<-- Remove" and the "Selected" copies wait for a new selection.
    void clearSelectionControls();

    /// What the panel knows of the file selector beside it, told on every change there:
    /// the folder "Add All (Sub)" walks, the pattern of the walk and of drops, and how many
    /// files the selector's view lists. A changed pattern enables "Add All" only from two
    /// files on; any other change runs RefreshQueueControls.
    void setSelectorFacts(const QString& directory, const QString& pattern, int filesInView,
                          bool patternChanged = false);
    /// How many files are selected in the selector's view ("Add -->" follows).
    void setSelectorSelection(int count);
    /// Appends `names` of `folder` (the selector's view) in one step.
    void addFiles(const QString& folder, const QStringList& names);
    /// "Go to Directory" found no such folder in the selector.
    void reportDirectoryNotFound();

    /// How long a queue operation runs before its progress dialog shows (200 ms; tests
    /// pass their own).
    void setProgressThreshold(std::chrono::milliseconds threshold) { m_progressThreshold = threshold; }
    /// Whether a queue operation is running (its progress dialog may stand over the window).
    bool working() const { return m_working; }

  public slots:
    /// Applies the enabled states of the queue-dependent controls.
    void refreshQueueControls();
    void addAllRecursive();
    void removeSelected();
    void clearAll();
    void removeDuplicates();
    void verifyFiles();
    void sortAscending();
    void sortDescending();
    void reverse();
    void toUpper();
    void toLower();
    void textLarger();
    void textSmaller();
    void gotoDir();
    void openDirInExplorer();
    void openFocusedEntry();
    /// Adds dropped paths (files, folders, .TXT lists) as a drop on the list does.
    void dropPaths(const QStringList& paths);

  signals:
    /// "Add -->" (only the files selected in the selector) or "Add All" (every file it lists).
    void addFilesRequested(bool onlySelected);
    /// "Go to Directory": the selector should show `dir`.
    void selectorDirectoryRequested(const QString& dir);
    /// Entries were added, removed or reordered.
    void queueChanged();
    /// The compile-button rule applied: enable or disable "&Create Batch Script" and
    /// "Create && &RUN Batch Script".
    void compileButtonsEnabled(bool enabled);
    /// "Add -->"/"Add All" added entries from this directory (AutoADDFavourites may use it).
    void filesAddedFrom(const QString& dir);
    /// A click on the queue: the SAVEAS example follows the first entry; the preview may show
    /// the focused entry.
    void queueClicked();
    void previewRequested(const QString& path);
    /// "File&Lists" and the "&File Lists" menu item: the file lists window.
    void fileListsRequested();
    /// A queue operation ran past the threshold and shows its progress with Cancel.
    void progressShown(QProgressDialog* dialog);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildControls(QWidget* host);
    void buildMenus();
    QAction* makeAction(const char* name, const QString& caption, QObject* menuParent);
    void setEnabledByName(const QString& name, bool enabled);
    void copyEntries(bool selectedOnly, int form);
    void onListClicked();
    void onSelectionChanged();
    void showContextMenu(const QPoint& globalPos);
    void moveFocused(int delta);
    bool userScriptEmpty() const { return m_scriptEmpty; }
    /// Runs one queue operation with progress and Cancel; false when it did not run to the
    /// end (cancelled, or another one is running), and then the queue is as it was.
    bool runQueueOperation(const QString& label, const std::function<bool(const QueueProgress&)>& work);

    AppServices& m_services;
    DrawingQueue& m_model;
    QString m_selectorDirectory;
    QString m_selectorPattern;
    int m_filesInView = 0;
    QListView* m_list = nullptr;
    QPushButton* m_addAll = nullptr;
    QPushButton* m_addAllSub = nullptr;
    QPushButton* m_addDwg = nullptr;
    QPushButton* m_removeDwg = nullptr;
    QPushButton* m_removeAll = nullptr;
    QPushButton* m_fileList = nullptr;
    QMenu* m_queueMenu = nullptr;
    QMenu* m_contextMenu = nullptr;
    QHash<QString, QAction*> m_actions;
    frmFileErrorReport* m_report = nullptr;
    QWidget* m_host = nullptr;
    bool m_working = false;
    std::chrono::milliseconds m_progressThreshold{200};
    bool m_scriptEmpty = true;
};

} // namespace kestrune
