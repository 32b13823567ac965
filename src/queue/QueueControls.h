#pragma once

#include <QList>
#include <QString>

namespace kestrune {

/// What `RefreshQueueControls` looks at.
struct QueueControlInputs {
    int selectedCount = 0; ///< s: selected queue entries
    int entryCount = 0;    ///< n: queue entries
    int filesInView = 0;   ///< files the selector's file view shows
    bool userScriptEmpty = true;
};

/// The controls `RefreshQueueControls` sets, by identity rather than by a name typed twice.
enum class QueueControl {
    cmdRemoveDwg,
    cmdRemoveAllDwg,
    cmdAddAll,
    cmdAddDwg,
    Command1_Compile,
    cmdCreateAndRun,
    mnuSelected,
    mnuGotoDir,
    mnuOpenDirInExplorer,
    mnuCopySelectedtoClip,
    mnuVerifyFilesInQueue,
    mnuVerifyFiles2,
    mnuRemoveDuplicates,
    mnuRemoveDuplicates2,
    mnuSort,
    mnuSort2,
    mnuCase,
    mnuFont,
    mnuReverseOrder,
    mnuQueueUpperCase,
    mnuQueueLowerCase,
    mnuFileSystemChecks,
    mnuCopyListtoClip,
    mnuCopyWithExt,
    mnuCopyWOExtension,
};
/// Every value of QueueControl, in declaration order.
QList<QueueControl> allQueueControls();
/// The control's object name, e.g. "cmdRemoveDwg".
QString controlName(QueueControl control);

/// One control's new state; controls not listed keep theirs.
struct ControlState {
    QueueControl control;
    QString name; ///< controlName(control)
    bool enabled = false;

    bool operator==(const ControlState&) const = default;
};

/// `RefreshQueueControls` as a rule table: the rows are applied from top to bottom and the
/// result holds the final state of every control some row names, once each, in the order
/// the controls first appear.
QList<ControlState> RefreshQueueControls(const QueueControlInputs& in);

} // namespace kestrune
