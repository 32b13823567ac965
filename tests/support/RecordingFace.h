#pragma once

#include "actions/ActionFace.h"
#include "actions/CompileAction.h"

#include <functional>
#include <QStringList>

namespace kestrune::test {

/// The face of an action as a list of what it was asked, in order: "review <n>",
/// "setting <n>" (the NeededSetting's number), "compiled <kind> <drawings> <totals>",
/// "busy on" / "busy off", "read-only <n>" (kept unless `leaveOutReadOnly`). The queue check keeps every drawing unless `review` is set.
class RecordingFace final : public kestrune::IActionFace {
  public:
    QStringList reviewQueueProblems(const QStringList& drawings, const QStringList& problems) override {
        events << QStringLiteral("review %1").arg(problems.size());
        return review ? review(drawings, problems) : drawings;
    }
    QStringList reviewReadOnlyDrawings(const QStringList& drawings,
                                       const QList<kestrune::ReadOnlyDrawing>& found) override {
        events << QStringLiteral("read-only %1").arg(found.size());
        return leaveOutReadOnly ? kestrune::leaveOutReadOnly(drawings, found) : drawings;
    }
    void settingNeeded(kestrune::NeededSetting setting) override {
        events << QStringLiteral("setting %1").arg(int(setting));
    }
    void compiled(const kestrune::CompileReport& report) override {
        reports << report;
        events << QStringLiteral("compiled %1 %2 %3").arg(int(report.kind)).arg(report.drawings).arg(report.totalsAddition);
    }
    void busy(bool on) override { events << (on ? QStringLiteral("busy on") : QStringLiteral("busy off")); }

    QStringList events;
    QList<kestrune::CompileReport> reports;
    std::function<QStringList(const QStringList&, const QStringList&)> review;
    bool leaveOutReadOnly = false;
};

} // namespace kestrune::test
