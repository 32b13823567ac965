#pragma once

#include "actions/ActionFace.h"

namespace kestrune {

class UnattendedBoxes;

/// The face of a run that goes on with nobody there (a restart after a stop in a night's
/// batch): nothing is asked; a drawing that would have needed an answer is left out, which is
/// what the night run's boxes answer, and that is noted in the log. Nothing is counted again
/// either: the drawings were counted when the run began.
class UnattendedFace final : public IActionFace {
  public:
    explicit UnattendedFace(UnattendedBoxes& log) : m_log(log) {}

    QStringList reviewQueueProblems(const QStringList& drawings, const QStringList& problems) override;
    QStringList reviewReadOnlyDrawings(const QStringList& drawings, const QList<ReadOnlyDrawing>& found) override;
    void settingNeeded(NeededSetting) override {}
    void compiled(const CompileReport& report) override;

  private:
    UnattendedBoxes& m_log;
};

} // namespace kestrune
