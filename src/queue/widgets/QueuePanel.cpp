/*
 * Connects a drawing queue's list view, its add and remove buttons and two menus to a DrawingQueue
 * model, and turns user actions into model calls and signals for the main window. The constructor
 * builds the controls, then the menus, where every menu item and submenu is registered by object
 * name in m_actions so that later code can enable it by name. After most changes the panel calls
 * refreshQueueControls, which gets control states from RefreshQueueControls and applies each
 * through apply. Long operations go through runQueueOperation, whose m_working flag lets only one
 * run at a time and which gives the model a progress callback. Keys, right-clicks and file drops
 * on the list reach the panel through eventFilter.
 */
#include "queue/widgets/QueuePanel.h"

#include "platform/BoxTitles.h"
#include "platform/TextEncoding.h"
#include "gui/BusyPointer.h"
#include "gui/FileDropEvents.h"
#include "gui/FormBuilder.h"
#include "gui/OperationProgress.h"
#include "platform/Clipboard.h"
#include "platform/NameCheck.h"
#include "platform/PathHelpers.h"
#include "platform/ProgramStarter.h"
#include "queue/ClipboardExport.h"
#include "queue/DrawingQueue.h"
#include "queue/QueueWalk.h"
#include "queue/QueueChecks.h"
#include "queue/QueueControls.h"
#include "queue/QueueDrop.h"
#include "queue/QueueNameRule.h"
#include "queue/SkippedNamesMessage.h"
#include "queue/widgets/frmFileErrorReport.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrl>

namespace kestrune {

namespace {

// The closing "Done" box of an operation waits until its progress dialog has gone, so that it
// is not shown under (or beside) a dialog that still says the work goes on. Only for boxes
// whose answer the operation does not use.
class BoxesAfterProgress final : public IMessageBoxes {
  public:
    // Keeps only a reference, so the wrapped boxes must outlive this object.
    explicit BoxesAfterProgress(IMessageBoxes& inner) : m_inner(inner) {}
    // Holds the request and answers at once with its default button, or the first of its buttons
    // when none is set, so the operation goes on as if that button had been pressed.
    MsgAnswer show(const MessageBoxRequest& request) override {
        m_held << request;
        return request.defaultButton.value_or(firstButtonOf(request.buttons));
    }
    // Shows the held boxes in the order they arrived, then forgets them; call it once the progress
    // dialog is gone.
    void showHeld() {
        for (const MessageBoxRequest& r : std::as_const(m_held))
            m_inner.show(r);
        m_held.clear();
    }

  private:
    IMessageBoxes& m_inner;
    QList<MessageBoxRequest> m_held;
};

// Menu items that start disabled; RefreshQueueControls then enables what the queue allows.
const char* const kStartDisabled[] = {
    "mnuVerifyFilesInQueue", "mnuVerifyFiles2",       "mnuRemoveDuplicates",
    "mnuRemoveDuplicates2",  "mnuCopySelectedtoClip", "mnuReverseOrder",
    "mnuQueueUpperCase",     "mnuQueueLowerCase",     "mnuGotoDir",
};

} // namespace

// The order matters: buildControls creates the buttons and buildMenus fills m_actions, and both
// must exist before the start-disabled loop looks them up.
QueuePanel::QueuePanel(AppServices& services, DrawingQueue& model, QWidget* host, QObject* parent)
    : QObject(parent), m_services(services), m_model(model), m_host(host) {
    setObjectName(QStringLiteral("QueuePanel"));
    buildControls(host);
    buildMenus();
    for (const char* name : kStartDisabled)
        setEnabledByName(QString::fromLatin1(name), false);
    // The buttons are no menu items: disabled here, or the menu look-up would skip them.
    for (QPushButton* button : {m_addDwg, m_removeAll, m_removeDwg})
        button->setEnabled(false);
    // Add All stays off until setSelectorFacts or refreshQueueControls decides on it.
    m_addAll->setEnabled(false);
}

// Stores the file selector's folder, pattern and visible file count, which addFiles,
// addAllRecursive, dropPaths and refreshQueueControls read later.
void QueuePanel::setSelectorFacts(const QString& directory, const QString& pattern, int filesInView,
                                  bool patternChanged) {
    m_selectorDirectory = directory;
    m_selectorPattern = pattern;
    m_filesInView = filesInView;
    // A typed pattern enables "Add All" only from two files on; RefreshQueueControls from one.
    if (patternChanged)
        m_addAll->setEnabled(filesInView > 1);
    else
        refreshQueueControls();
}

// Only the Add button follows the selector's selection; a count of zero or less disables it.
void QueuePanel::setSelectorSelection(int count) {
    m_addDwg->setEnabled(count > 0);
}

QueuePanel::~QueuePanel() = default;

void QueuePanel::buildControls(QWidget* host) {
    // The list and buttons are built on the host from the layout and then fetched by their form
    // names.
    const FormControls c = FormBuilder(host).build(layout());
    m_list = c.at<QListView>("List1");
    m_list->setModel(&m_model);
    // The view uses the model's own selection model, so SelectedCount, SelectedPositions and Focus
    // on the model read exactly what the user selected in the view.
    m_list->setSelectionModel(m_model.selectionModel());
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setUniformItemSizes(true);
    m_list->setLayoutMode(QListView::Batched);
    // Batched layout places 500 items per pass, so a long queue does not hold up the window while
    // it is laid out.
    m_list->setBatchSize(500);
    m_list->setAcceptDrops(true);
    // Drops are accepted on the view and its viewport; the viewport's drop events reach
    // eventFilter, where handleFileDropEvent takes them.
    m_list->viewport()->setAcceptDrops(true);
    // The built-in context menu is suppressed; a right-button release on the viewport opens
    // m_contextMenu from eventFilter instead.
    m_list->setContextMenuPolicy(Qt::PreventContextMenu);
    m_list->installEventFilter(this);
    // The view is filtered for key presses, the viewport for mouse and drop events.
    m_list->viewport()->installEventFilter(this);

    m_addAll = c.at<QPushButton>("cmdAddAll");
    m_addAllSub = c.at<QPushButton>("cmdAddAllSub");
    m_addDwg = c.at<QPushButton>("cmdAddDwg");
    m_removeDwg = c.at<QPushButton>("cmdRemoveDwg");
    m_removeAll = c.at<QPushButton>("cmdRemoveAllDwg");
    m_fileList = c.at<QPushButton>("cmdFileList");

    // Add All emits false and the single Add button emits true; the receiver of addFilesRequested
    // decides which files that means.
    connect(m_addAll, &QPushButton::clicked, this, [this] { emit addFilesRequested(false); });
    connect(m_addAllSub, &QPushButton::clicked, this, &QueuePanel::addAllRecursive);
    connect(m_addDwg, &QPushButton::clicked, this, [this] { emit addFilesRequested(true); });
    connect(m_removeDwg, &QPushButton::clicked, this, &QueuePanel::removeSelected);
    connect(m_removeAll, &QPushButton::clicked, this, &QueuePanel::clearAll);
    connect(m_fileList, &QPushButton::clicked, this, &QueuePanel::fileListsRequested);
    connect(m_list, &QListView::clicked, this, &QueuePanel::onListClicked);
    // Arrow keys move the focus as a click does: the preview follows (a click previews on its own).
    connect(m_model.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // The mouse check leaves clicks to onListClicked, so a click does not send two
                // preview requests.
                if (current.isValid() && QGuiApplication::mouseButtons() == Qt::NoButton)
                    emit previewRequested(m_model.Entry(current.row()));
            });
    connect(m_list, &QListView::doubleClicked, this, &QueuePanel::openFocusedEntry);
    // Any change of the selection, by either mouse button, a key or a click on empty space,
    // puts the selection-dependent controls in step, not only a left click on an entry.
    connect(m_model.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &QueuePanel::onSelectionChanged);
}

// The remove button and copy-selected item follow whether anything is selected; the shared rules
// then set the rest.
void QueuePanel::onSelectionChanged() {
    const bool any = m_model.SelectedCount() > 0;
    m_removeDwg->setEnabled(any);
    // Relies on buildMenus having registered this name, as the looked-up action is used without a
    // null check.
    m_actions.value(QStringLiteral("mnuCopySelectedtoClip"))->setEnabled(any);
    refreshQueueControls();
}

// menuParent must be a QMenu, since the cast result is used directly; the action's object name is
// its key in m_actions.
QAction* QueuePanel::makeAction(const char* name, const QString& caption, QObject* menuParent) {
    auto* menu = qobject_cast<QMenu*>(menuParent);
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    m_actions.insert(action->objectName(), action);
    return action;
}

void QueuePanel::buildMenus() {
    // A submenu is registered through its menu action, so the whole submenu can be enabled or
    // disabled by name like a plain item.
    auto subMenu = [this](QMenu* parentMenu, const char* name, const QString& caption) {
        QMenu* sub = parentMenu->addMenu(caption);
        sub->setObjectName(QString::fromLatin1(name));
        sub->menuAction()->setObjectName(QString::fromLatin1(name));
        m_actions.insert(sub->objectName(), sub->menuAction());
        return sub;
    };
    // Separators are named but not put in m_actions, so they cannot be looked up by name.
    auto separator = [](QMenu* menu, const char* name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    // Both menus are parented to the host widget, which owns and deletes them; the panel keeps
    // only the pointers.
    m_queueMenu = new QMenu(QStringLiteral("&Queue"), m_host);
    m_queueMenu->setObjectName(QStringLiteral("mnuQueue"));
    // The Queue menu and the context menu carry sort, reverse, duplicate and verify items under
    // different names, each pair connected to the same slot.
    QMenu* sort2 = subMenu(m_queueMenu, "mnuSort2", QStringLiteral("&Sort"));
    connect(makeAction("mnuAscending2", QStringLiteral("&Ascending"), sort2), &QAction::triggered, this,
            &QueuePanel::sortAscending);
    connect(makeAction("mnuDecending2", QStringLiteral("&Decending"), sort2), &QAction::triggered, this,
            &QueuePanel::sortDescending);
    separator(sort2, "mnublank002");
    connect(makeAction("mnuReverseOrder2", QStringLiteral("&Reverse"), sort2), &QAction::triggered, this,
            &QueuePanel::reverse);
    connect(makeAction("mnuRemoveDuplicates", QStringLiteral("Remove Duplicates"), m_queueMenu),
            &QAction::triggered, this, &QueuePanel::removeDuplicates);
    connect(makeAction("mnuVerifyFilesInQueue", QStringLiteral("Verify Files"), m_queueMenu),
            &QAction::triggered, this, &QueuePanel::verifyFiles);
    separator(m_queueMenu, "mnublank004");
    connect(makeAction("mnuFileLists", QStringLiteral("&File Lists"), m_queueMenu), &QAction::triggered, this,
            &QueuePanel::fileListsRequested);

    m_contextMenu = new QMenu(m_host);
    m_contextMenu->setObjectName(QStringLiteral("mnuPUForm"));
    QMenu* sort = subMenu(m_contextMenu, "mnuSort", QStringLiteral("Sort"));
    connect(makeAction("mnuSortAscending", QStringLiteral("Ascending"), sort), &QAction::triggered, this,
            &QueuePanel::sortAscending);
    connect(makeAction("mnuSortDecending", QStringLiteral("Decending"), sort), &QAction::triggered, this,
            &QueuePanel::sortDescending);
    separator(sort, "mnuPlaceholder");
    connect(makeAction("mnuReverseOrder", QStringLiteral("Reverse"), sort), &QAction::triggered, this,
            &QueuePanel::reverse);
    QMenu* font = subMenu(m_contextMenu, "mnuFont", QStringLiteral("Text Size"));
    connect(makeAction("mnuTextLarger", QStringLiteral("Larger"), font), &QAction::triggered, this,
            &QueuePanel::textLarger);
    connect(makeAction("mnuTextSmaller", QStringLiteral("Smaller"), font), &QAction::triggered, this,
            &QueuePanel::textSmaller);
    QMenu* changeCase = subMenu(m_contextMenu, "mnuCase", QStringLiteral("Change Case"));
    connect(makeAction("mnuQueueUpperCase", QStringLiteral("UPPER"), changeCase), &QAction::triggered, this,
            &QueuePanel::toUpper);
    connect(makeAction("mnuQueueLowerCase", QStringLiteral("lowercase"), changeCase), &QAction::triggered,
            this, &QueuePanel::toLower);
    separator(m_contextMenu, "mnunothing4");
    connect(makeAction("mnuGotoDir", QStringLiteral("<- Goto Dir"), m_contextMenu), &QAction::triggered, this,
            &QueuePanel::gotoDir);
    connect(makeAction("mnuOpenDirInExplorer", QStringLiteral("&Open Explorer in Directory"), m_contextMenu),
            &QAction::triggered, this, &QueuePanel::openDirInExplorer);
    separator(m_contextMenu, "mnunothing5");
    QMenu* checks = subMenu(m_contextMenu, "mnuFileSystemChecks", QStringLiteral("File System Checks"));
    connect(makeAction("mnuRemoveDuplicates2", QStringLiteral("Remove Duplicates"), checks),
            &QAction::triggered, this, &QueuePanel::removeDuplicates);
    connect(makeAction("mnuVerifyFiles2", QStringLiteral("Verify Files"), checks), &QAction::triggered, this,
            &QueuePanel::verifyFiles);
    QMenu* copy = subMenu(m_contextMenu, "mnuCopy", QStringLiteral("&Copy"));
    // All and Selected hold the same three copy forms; the selectedOnly flag of each item decides
    // which entries are copied.
    QMenu* all = subMenu(copy, "cmdAll", QStringLiteral("All"));
    QMenu* selected = subMenu(copy, "mnuSelected", QStringLiteral("Selected"));
    struct CopyItem {
        const char* name;
        QMenu* menu;
        bool selectedOnly;
        CopyForm form;
        QString caption;
    };
    const CopyItem items[] = {
        {"mnuCopyListtoClip", all, false, CopyForm::WithPath, QStringLiteral("Filenames with Path to Clip")},
        {"mnuCopyWithExt", all, false, CopyForm::WithExtension,
         QStringLiteral("Filenames with Extension to Clip")},
        {"mnuCopyWOExtension", all, false, CopyForm::WithoutExtension,
         QStringLiteral("Filenames w/o Extension to Clip")},
        {"mnuCopySelectedtoClip", selected, true, CopyForm::WithPath,
         QStringLiteral("Filenames with Path to Clip")},
        {"mnuCopySelFilewithExt", selected, true, CopyForm::WithExtension,
         QStringLiteral("Filenames with Extension to Clip")},
        {"mnuCopySelFileWOExt", selected, true, CopyForm::WithoutExtension,
         QStringLiteral("Filenames w/o Extension to Clip")},
    };
    for (const CopyItem& item : items) {
        // The fields are copied into locals so the lambda captures values; the items array is gone
        // once buildMenus returns.
        const bool selectedOnly = item.selectedOnly;
        // The form travels as an int and is cast back to CopyForm in copyEntries.
        const int form = int(item.form);
        connect(makeAction(item.name, item.caption, item.menu), &QAction::triggered, this,
                [this, selectedOnly, form] { copyEntries(selectedOnly, form); });
    }
}

// Turns off the add, remove and queue-wide items without asking the rules; Add All is turned off
// only when the file view is empty, and mnuGotoDir is left as it is.
void QueuePanel::disableQueueControls(bool fileViewEmpty) {
    if (fileViewEmpty)
        m_addAll->setEnabled(false);
    for (QPushButton* b : {m_addDwg, m_removeAll, m_removeDwg})
        b->setEnabled(false);
    for (const char* name :
         {"mnuVerifyFilesInQueue", "mnuVerifyFiles2", "mnuRemoveDuplicates", "mnuRemoveDuplicates2",
          "mnuCopySelectedtoClip", "mnuReverseOrder", "mnuQueueUpperCase", "mnuQueueLowerCase"})
        m_actions.value(QString::fromLatin1(name))->setEnabled(false);
}

// Only the two selection-dependent controls change; everything else keeps its state until the next
// refresh.
void QueuePanel::clearSelectionControls() {
    m_removeDwg->setEnabled(false);
    m_actions.value(QStringLiteral("mnuCopySelectedtoClip"))->setEnabled(false);
}

// Returns null for a name that no menu item or submenu uses.
QAction* QueuePanel::action(const QString& name) const {
    return m_actions.value(name);
}

// An unknown name stops debug builds at the assert and is skipped in release builds.
void QueuePanel::setEnabledByName(const QString& name, bool enabled) {
    QAction* a = m_actions.value(name);
    Q_ASSERT_X(a, "QueuePanel", "no menu item of that name");
    if (a)
        a->setEnabled(enabled);
}

// Returns whether the control is known here: buttons are set directly, menu items are found in
// m_actions under controlName, and false means no item of that name exists.
bool QueuePanel::apply(const ControlState& state) {
    QPushButton* button = nullptr;
    switch (state.control) {
    case QueueControl::Command1_Compile:
        // Both compile buttons always share one rule; the main window owns them.
        emit compileButtonsEnabled(state.enabled);
        return true;
    // Accepted as known, but nothing in this panel changes for it.
    case QueueControl::cmdCreateAndRun:
        return true;
    case QueueControl::cmdRemoveDwg:
        button = m_removeDwg;
        break;
    case QueueControl::cmdRemoveAllDwg:
        button = m_removeAll;
        break;
    case QueueControl::cmdAddAll:
        button = m_addAll;
        break;
    case QueueControl::cmdAddDwg:
        button = m_addDwg;
        break;
    // The rest are menu items.
    case QueueControl::mnuSelected:
    case QueueControl::mnuGotoDir:
    case QueueControl::mnuOpenDirInExplorer:
    case QueueControl::mnuCopySelectedtoClip:
    case QueueControl::mnuVerifyFilesInQueue:
    case QueueControl::mnuVerifyFiles2:
    case QueueControl::mnuRemoveDuplicates:
    case QueueControl::mnuRemoveDuplicates2:
    case QueueControl::mnuSort:
    case QueueControl::mnuSort2:
    case QueueControl::mnuCase:
    case QueueControl::mnuFont:
    case QueueControl::mnuReverseOrder:
    case QueueControl::mnuQueueUpperCase:
    case QueueControl::mnuQueueLowerCase:
    case QueueControl::mnuFileSystemChecks:
    case QueueControl::mnuCopyListtoClip:
    case QueueControl::mnuCopyWithExt:
    case QueueControl::mnuCopyWOExtension:
        // Every menu control falls through to the look-up by name below.
        break;
    }
    if (button) {
        button->setEnabled(state.enabled);
        return true;
    }
    QAction* a = m_actions.value(controlName(state.control));
    if (a)
        a->setEnabled(state.enabled);
    return a != nullptr;
}

QList<int> QueuePanel::selectedPositions() const {
    return m_model.SelectedPositions();
}
// Callers treat a negative value as no focused entry.
int QueuePanel::focusPosition() const {
    return m_model.Focus();
}

// Gathers the model's counts, the selector's visible file count and whether the user script is
// empty, then applies each state RefreshQueueControls returns; a state for a control this panel
// lacks trips the assert in debug builds.
void QueuePanel::refreshQueueControls() {
    QueueControlInputs in;
    in.selectedCount = m_model.SelectedCount();
    in.entryCount = m_model.Count();
    in.filesInView = m_filesInView;
    in.userScriptEmpty = userScriptEmpty();
    for (const ControlState& state : RefreshQueueControls(in)) {
        [[maybe_unused]] const bool known = apply(state);
        Q_ASSERT_X(known, "QueuePanel", "a queue control without its control");
    }
}

// folder is joined to each name by plain concatenation, so it must already end in a separator:
// folder "C:/d/" and name "a.dwg" give "C:/d/a.dwg".
void QueuePanel::addFiles(const QString& folder, const QStringList& names) {
    QStringList skipped;
    {
        // The busy pointer lasts only for this block, so it is gone before any box is shown.
        BusyPointer busy;
        QStringList paths;
        for (const QString& name : names)
            paths.append(folder + name);
        // appendCarried returns the paths it did not add; they are listed in one box after the
        // pointer is restored.
        skipped = appendCarried(m_model, paths);
        // Compile is enabled once the user script is not empty and the queue holds at least one
        // entry.
        if (!userScriptEmpty() && m_model.Count() > 0)
            emit compileButtonsEnabled(true);
        refreshQueueControls();
    }
    if (!skipped.isEmpty())
        m_services.boxes.show(skippedNamesMessage(skipped));
    emit queueChanged();
    // Sends the selector's stored directory, not the folder argument.
    emit filesAddedFrom(m_selectorDirectory);
}

// Returns false without running work while another operation is under way; otherwise returns
// whatever work returns.
bool QueuePanel::runQueueOperation(const QString& label,
                                   const std::function<bool(const QueueProgress&)>& work) {
    // One at a time: a progress dialog lets events run, and a window it does not cover
    // could start another.
    if (m_working)
        return false;
    m_working = true;
    bool done = false;
    {
        BusyPointer busy;
        // The dialog is parented to the host's window, or to none without a host; the clock,
        // m_progressThreshold and a callback that receives the dialog once it is shown go to
        // OperationProgress.
        OperationProgress progress(m_host ? m_host->window() : nullptr, label, m_services.clock,
                                   m_progressThreshold, [this, &busy](QProgressDialog* dialog) {
                                       busy.release(); // the pointer has Cancel to reach
                                       emit progressShown(dialog);
                                   });
        // work reports steps done out of a total through this function and gets back the answer of
        // progress.report.
        const QueueProgress report = [&progress](qint64 doneSteps, qint64 total) {
            return progress.report(doneSteps, total);
        };
        done = work(report);
    }
    // Cleared only after the block, so the dialog and the busy pointer are gone before another
    // operation can start.
    m_working = false;
    return done;
}

void QueuePanel::addAllRecursive() {
    if (m_working)
        return;
    // The button stays disabled for the whole walk and comes back whether or not the walk
    // finished.
    m_addAllSub->setEnabled(false);
    qint64 added = 0;
    QStringList skipped;
    QStringList unentered;
    // The callbacks only collect names, so no box appears while the walk and its progress dialog
    // are running.
    const bool done = runQueueOperation(QStringLiteral("Adding drawings..."), [&](const QueueProgress& progress) {
        WalkCallbacks callbacks;
        callbacks.skipped = [&skipped](const QString& path) { skipped.append(path); };
        callbacks.unreadable = [&unentered](const QString& folder, const QString& reason) {
            unentered.append(QStringLiteral("%1: %2").arg(printableName(folder), reason));
        };
        added = AddFilesRecursive(m_selectorDirectory, m_selectorPattern, m_model, callbacks, progress);
        // kWalkStopped marks a stopped walk; any other result is the count passed to
        // scanCompleteText.
        return added != kWalkStopped;
    });
    m_addAllSub->setEnabled(true);
    // A cancelled walk took its entries back: nothing to report.
    if (!done)
        return;
    // Boxes come in this order: the count, then the skipped names, then the folders that could not
    // be entered.
    m_services.boxes.ok(kScanCompleteTitle, scanCompleteText(added));
    if (!skipped.isEmpty())
        m_services.boxes.show(skippedNamesMessage(skipped));
    // Drawings below them were not added: the count above would hide it.
    if (!unentered.isEmpty())
        m_services.boxes.ok(kScanCompleteTitle,
                            QStringLiteral("These folders could not be entered; drawings in them were not added:\r\n") +
                                unentered.join(QStringLiteral("\r\n")));
    refreshQueueControls();
    emit queueChanged();
}

// Also runs from the Delete key; when busy or cancelled nothing else changes, otherwise the
// selection is gone, so its two controls are turned off before the refresh.
void QueuePanel::removeSelected() {
    if (!runQueueOperation(QStringLiteral("Removing drawings..."),
                           [this](const QueueProgress& progress) { return m_model.RemoveSelected(progress); }))
        return;
    m_removeDwg->setEnabled(false);
    setEnabledByName(QStringLiteral("mnuCopySelectedtoClip"), false);
    refreshQueueControls();
    emit queueChanged();
}

// Clears without a progress dialog, but still refuses while another operation runs.
void QueuePanel::clearAll() {
    if (m_working)
        return;
    {
        BusyPointer busy;
        m_model.Clear();
        refreshQueueControls();
    }
    emit queueChanged();
}

void QueuePanel::removeDuplicates() {
    // Boxes raised by RemoveDuplicateEntries during the run are held and answered with their
    // defaults.
    BoxesAfterProgress boxes(m_services.boxes);
    const bool done =
        runQueueOperation(QStringLiteral("Removing duplicates..."), [this, &boxes](const QueueProgress& progress) {
            return RemoveDuplicateEntries(m_model, boxes, progress).has_value();
        });
    // Held boxes are shown whether or not the operation finished; when the panel was busy, work
    // never ran and none are held.
    boxes.showHeld();
    // queueChanged follows only when RemoveDuplicateEntries returned a value.
    if (done)
        emit queueChanged();
}

// Created on first use and reused afterwards; entries it removes are passed on as queueChanged.
frmFileErrorReport* QueuePanel::reportWindow() {
    if (!m_report) {
        m_report = new frmFileErrorReport(m_services, m_model, m_host ? m_host->window() : nullptr);
        connect(m_report, &frmFileErrorReport::entriesRemoved, this, &QueuePanel::queueChanged);
    }
    return m_report;
}

// Always returns true; the report window runs modally only when problems were found, and otherwise
// just holds an empty report.
bool QueuePanel::checkQueueForCompile() {
    QStringList report;
    {
        BusyPointer busy;
        report = VerifyQueueFiles(m_model.Entries());
    }
    frmFileErrorReport* window = reportWindow();
    window->setReport(report);
    if (!report.isEmpty())
        window->exec();
    return true;
}

// Works like checkQueueForCompile, but shows problems the caller has already found.
void QueuePanel::reviewQueueProblems(const QStringList& problems) {
    frmFileErrorReport* window = reportWindow();
    window->setReport(problems);
    if (!problems.isEmpty())
        window->exec();
}

void QueuePanel::verifyFiles() {
    checkQueueForCompile();
    // Reads the report back from the window that checkQueueForCompile has just filled.
    if (reportWindow()->report().isEmpty())
        reportAllFilesAvailable(m_services.boxes);
}

// queueChanged follows only when the operation ran and the model's work returned true; the same
// holds for the sort, reverse and case slots below.
void QueuePanel::sortAscending() {
    if (runQueueOperation(QStringLiteral("Sorting the queue..."),
                          [this](const QueueProgress& progress) { return m_model.SortAscending(progress); }))
        emit queueChanged();
}

void QueuePanel::sortDescending() {
    if (runQueueOperation(QStringLiteral("Sorting the queue..."),
                          [this](const QueueProgress& progress) { return m_model.SortDescending(progress); }))
        emit queueChanged();
}

void QueuePanel::reverse() {
    if (runQueueOperation(QStringLiteral("Reversing the queue..."),
                          [this](const QueueProgress& progress) { return m_model.Reverse(progress); }))
        emit queueChanged();
}

void QueuePanel::toUpper() {
    if (runQueueOperation(QStringLiteral("Changing case..."),
                          [this](const QueueProgress& progress) { return m_model.ToUpper(progress); }))
        emit queueChanged();
}

void QueuePanel::toLower() {
    if (runQueueOperation(QStringLiteral("Changing case..."),
                          [this](const QueueProgress& progress) { return m_model.ToLower(progress); }))
        emit queueChanged();
}

qreal QueuePanel::textSize() const {
    return m_list->font().pointSizeF();
}

void QueuePanel::textLarger() {
    QFont f = m_list->font();
    // Steps of one point between 4 and 12; the start size 8.25 reaches 12 in four steps.
    if (f.pointSizeF() < 12) {
        // From 11.5 the step gives 12.5, which is capped to 12; at 12 or above nothing changes.
        f.setPointSizeF(std::min(f.pointSizeF() + 1, 12.0));
        m_list->setFont(f);
    }
}

void QueuePanel::textSmaller() {
    QFont f = m_list->font();
    if (f.pointSizeF() > 4) {
        // From 4.25 the step gives 3.25, which is raised to 4; at exactly 4 nothing changes.
        f.setPointSizeF(std::max(f.pointSizeF() - 1, 4.0));
        m_list->setFont(f);
    }
}

// Does nothing without a focused entry; otherwise the selector is asked to show that entry's
// folder.
void QueuePanel::gotoDir() {
    const int focus = m_model.Focus();
    if (focus < 0)
        return;
    emit selectorDirectoryRequested(DirectoryOf(m_model.Entry(focus)));
}

void QueuePanel::reportDirectoryNotFound() {
    m_services.boxes.ok(kAppTitle,
                        QStringLiteral("Error 76 (Path not found) in procedure mnuGotoDir_Click of Form frmMain"));
}

void QueuePanel::openDirInExplorer() {
    const int focus = m_model.Focus();
    if (focus < 0)
        return;
    const QString entry = m_model.Entry(focus);
    // The desktop's file manager has no common "select this file"; its folder is shown.
    QString folder = DirectoryOf(entry);
    // An entry with no folder part opens the current directory.
    if (folder.isEmpty())
        folder = QStringLiteral(".");
    // A start that fails is reported in a box, unlike a failed start in openFocusedEntry.
    if (!m_services.starter.openWithDefaultHandler(folder))
        m_services.boxes.ok(kAppTitle, QStringLiteral("Error 53 (File not found) in procedure "
                                                      "mnuOpenDirInExplorer_Click of Form frmMain"));
}

void QueuePanel::openFocusedEntry() {
    const int focus = m_model.Focus();
    if (focus < 0)
        return;
    const QString entry = m_model.Entry(focus);
    // The desktop's answer is not reported, as a double-click on a file never is.
    m_services.starter.openWithDefaultHandler(entry);
}

// form holds the int value of a CopyForm, as captured in buildMenus.
void QueuePanel::copyEntries(bool selectedOnly, int form) {
    IClipboard& clipboard = m_services.clipboard;
    BusyPointer busy;
    if (selectedOnly) {
        copySelectedToClipboard(m_model, CopyForm(form), hostPathStyle(), clipboard, m_services.boxes);
        // Only the selected-entries copy refreshes the controls afterwards.
        refreshQueueControls();
    } else {
        copyAllToClipboard(m_model.Entries(), CopyForm(form), hostPathStyle(), clipboard, m_services.boxes);
    }
}

// Previews the focused entry and brings the list's window to the front.
void QueuePanel::onListClicked() {
    emit queueClicked();
    const int focus = m_model.Focus();
    if (focus >= 0)
        emit previewRequested(m_model.Entry(focus));
    if (QWidget* w = m_list->window()) {
        w->raise();
        w->activateWindow();
    }
    // QListView::clicked is sent only for a click on an entry, so something is selected and both
    // controls can be enabled.
    m_removeDwg->setEnabled(true);
    setEnabledByName(QStringLiteral("mnuCopySelectedtoClip"), true);
    refreshQueueControls();
}

void QueuePanel::showContextMenu(const QPoint& globalPos) {
    m_contextMenu->popup(globalPos);
}

// delta is -1 or +1, coming from the Left and Right keys.
void QueuePanel::moveFocused(int delta) {
    const int focus = m_model.Focus();
    if (focus < 0)
        return;
    MoveListEntry(m_model, focus + delta, focus);
    // The list's own arrow handling then steps the focus on, onto the moved entry.
    const int target = std::clamp(focus + delta, 0, m_model.Count() - 1);
    m_model.selectionModel()->setCurrentIndex(m_model.index(target), QItemSelectionModel::ClearAndSelect);
    emit queueChanged();
}

void QueuePanel::dropPaths(const QStringList& paths) {
    if (paths.isEmpty())
        return;
    DropPatterns patterns;
    // The drop's filter and drawing pattern both come from the selector's current pattern.
    patterns.filter = m_selectorPattern;
    patterns.dwgPattern = m_selectorPattern;
    QStringList skipped;
    WalkCallbacks callbacks;
    // Lets pending events run each time a folder is entered, so the window stays responsive during
    // a large drop.
    callbacks.enteringDirectory = [](const QString&) { QCoreApplication::processEvents(); };
    callbacks.skipped = [&skipped](const QString& path) { skipped.append(path); };
    QStringList notUtf8;
    // Files read as Windows-1252 are collected, and each gets its own notice once the busy pointer
    // has ended.
    callbacks.readAsWindows1252 = [&notUtf8](const QString& file) { notUtf8.append(file); };
    {
        BusyPointer busy;
        dropOntoQueue(paths, patterns, m_model, callbacks);
    }
    for (const QString& file : std::as_const(notUtf8))
        m_services.boxes.ok(kAppTitle, windows1252Notice(QDir::toNativeSeparators(file)), MsgIcon::Information);
    if (!skipped.isEmpty())
        m_services.boxes.show(skippedNamesMessage(skipped));
    refreshQueueControls();
    emit queueChanged();
}

// Keys handled here never reach the view: Left and Right move the focused entry, Delete removes
// the selection, and Return or Enter opens the focused entry.
bool QueuePanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Left:
            moveFocused(-1);
            return true;
        case Qt::Key_Right:
            moveFocused(+1);
            return true;
        case Qt::Key_Delete:
            removeSelected();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openFocusedEntry();
            return true;
        default:
            break;
        }
    } else if (watched == m_list->viewport()) {
        // Drag and drop events are tried first; when handleFileDropEvent takes one it passes the
        // dropped paths to dropPaths.
        if (handleFileDropEvent(event, [this](const QStringList& paths) { dropPaths(paths); }))
            return true;
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only a right-button release opens the menu, at the pointer's screen position; other
            // buttons keep their normal handling.
            if (mouse->button() == Qt::RightButton) {
                showContextMenu(mouse->globalPosition().toPoint());
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    // Everything not handled above goes on to the watched object as usual.
    return QObject::eventFilter(watched, event);
}

} // namespace kestrune
