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

/// One control's new state; controls not listed keep theirs.
struct ControlState {
    QString name; ///< the control's object name, e.g. "cmdRemoveDwg"
    bool enabled = false;

    bool operator==(const ControlState&) const = default;
};

/// `RefreshQueueControls` as a rule table: the rows are applied from top to bottom and the
/// result holds the final state of every control some row names, once each, in the order
/// the names first appear. The window applies it to its controls by object name.
QList<ControlState> RefreshQueueControls(const QueueControlInputs& in);

} // namespace kestrune
