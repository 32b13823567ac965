/*
 * Works out which controls of the queue window to enable or disable from the selection count, the
 * queue's entry count, the file view's count and whether the user script is empty. One X-macro
 * list produces both allQueueControls and controlName, so enum order and object names come from a
 * single place. RefreshQueueControls feeds rule rows in order into a local Rules accumulator. In
 * that accumulator a later row overrides an earlier one for the same control, and take() hands
 * back one state per control in the order each control was first named.
 */
#include "queue/QueueControls.h"

#include <initializer_list>

namespace kestrune {

namespace {
// clang-format off
#define KESTRUNE_QUEUE_CONTROLS(X)                                                                \
    X(cmdRemoveDwg) X(cmdRemoveAllDwg) X(cmdAddAll) X(cmdAddDwg) X(Command1_Compile)              \
    X(cmdCreateAndRun) X(mnuSelected) X(mnuGotoDir) X(mnuOpenDirInExplorer)                       \
    X(mnuCopySelectedtoClip) X(mnuVerifyFilesInQueue) X(mnuVerifyFiles2) X(mnuRemoveDuplicates)   \
    X(mnuRemoveDuplicates2) X(mnuSort) X(mnuSort2) X(mnuCase) X(mnuFont) X(mnuReverseOrder)       \
    X(mnuQueueUpperCase) X(mnuQueueLowerCase) X(mnuFileSystemChecks) X(mnuCopyListtoClip)         \
    X(mnuCopyWithExt) X(mnuCopyWOExtension)
// clang-format on

class Rules {
  public:
    // Each control is updated in place if some earlier row already named it, so its position stays
    // where it first appeared. Otherwise it is appended with its name, which keeps exactly one
    // entry per control.
    void set(std::initializer_list<QueueControl> controls, bool enabled) {
        for (const QueueControl control : controls) {
            bool found = false;
            for (ControlState& c : m_states) {
                if (c.control == control) {
                    c.enabled = enabled;
                    found = true;
                    break;
                }
            }
            if (!found)
                m_states.append({control, controlName(control), enabled});
        }
    }
    // Moves the list out, so a Rules object yields its result once, at the end of one refresh.
    QList<ControlState> take() { return std::move(m_states); }

  private:
    QList<ControlState> m_states;
};

} // namespace

QList<QueueControl> allQueueControls() {
#define KESTRUNE_VALUE(n) QueueControl::n,
    return {KESTRUNE_QUEUE_CONTROLS(KESTRUNE_VALUE)};
#undef KESTRUNE_VALUE
}

QString controlName(QueueControl control) {
    switch (control) {
#define KESTRUNE_NAME(n)                                                                                     \
    case QueueControl::n:                                                                                    \
        return QStringLiteral(#n);
        KESTRUNE_QUEUE_CONTROLS(KESTRUNE_NAME)
#undef KESTRUNE_NAME
    }
    // Reached only for a value outside the enumerators, since the macro gives every enumerator a
    // case.
    return {};
}

// Example: s = 1, n = 0, filesInView = 0 enables mnuGotoDir, mnuOpenDirInExplorer and mnuSelected.
// The n == 0 row then turns mnuCopySelectedtoClip back off and also disables cmdRemoveDwg, and the
// last rows disable cmdAddAll and cmdAddDwg.
QList<ControlState> RefreshQueueControls(const QueueControlInputs& in) {
    const int s = in.selectedCount;
    const int n = in.entryCount;
    using C = QueueControl;
    Rules r;
    if (s == 0)
        r.set({C::cmdRemoveDwg, C::mnuSelected, C::mnuGotoDir, C::mnuOpenDirInExplorer}, false);
    if (s == 1)
        r.set({C::mnuGotoDir, C::mnuOpenDirInExplorer, C::mnuSelected, C::mnuCopySelectedtoClip}, true);
    if (s >= 2) {
        r.set({C::mnuSelected, C::mnuCopySelectedtoClip}, true);
        r.set({C::mnuGotoDir, C::mnuOpenDirInExplorer}, false);
    }
    // Comes after the selection rows, so an empty queue wins over any selection state they set.
    if (n == 0)
        r.set({C::cmdRemoveAllDwg, C::mnuVerifyFilesInQueue, C::mnuVerifyFiles2, C::mnuRemoveDuplicates,
               C::mnuRemoveDuplicates2, C::cmdRemoveDwg, C::mnuCopySelectedtoClip, C::mnuSort, C::mnuSort2,
               C::mnuCase, C::mnuFont, C::mnuReverseOrder, C::mnuQueueUpperCase, C::mnuQueueLowerCase,
               C::mnuFileSystemChecks, C::mnuCopyListtoClip, C::Command1_Compile, C::cmdCreateAndRun},
              false);
    // This row names neither cmdRemoveDwg nor mnuCopySelectedtoClip, so those keep what the
    // selection rows decided.
    if (n >= 1)
        r.set({C::cmdRemoveAllDwg, C::mnuVerifyFilesInQueue, C::mnuVerifyFiles2, C::mnuRemoveDuplicates,
               C::mnuRemoveDuplicates2, C::mnuSort, C::mnuSort2, C::mnuCase, C::mnuFont, C::mnuReverseOrder,
               C::mnuQueueUpperCase, C::mnuQueueLowerCase, C::mnuFileSystemChecks, C::mnuCopyListtoClip,
               C::mnuCopyWithExt, C::mnuCopyWOExtension},
              true);
    // cmdAddDwg is only ever disabled here, so with files in view it is left out of the result and
    // keeps its current state.
    if (in.filesInView >= 1)
        r.set({C::cmdAddAll}, true);
    else
        r.set({C::cmdAddAll, C::cmdAddDwg}, false);
    // With entries present but an empty script, these two controls are not named at all and keep
    // their state.
    if (n >= 1 && !in.userScriptEmpty)
        r.set({C::Command1_Compile, C::cmdCreateAndRun}, true);
    return r.take();
}

} // namespace kestrune
