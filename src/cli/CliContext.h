#pragma once

#include "settings/AppEnvironment.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/SettingsStore.h"

#include <QStringList>
#include <QTextStream>

namespace kestrune::cli {

/// Exit statuses of every command.
enum Exit { kOk = 0, kFailed = 1, kUsage = 2, kPartly = 3 };

/// What a command works on: the same store and working-state files as the program.
struct CliContext {
    ISettingsStore& store;
    IMessageBoxes& boxes; ///< prints each box as title and text on standard error
    IClock& clock;
    AppEnvironment env;
    QTextStream& out;
    QTextStream& err;
    QTextStream& in;
};

/// Boxes for a terminal: "title: text" on standard error, the first button as answer.
class StderrMessageBoxes final : public IMessageBoxes {
  public:
    explicit StderrMessageBoxes(QTextStream& err) : m_err(err) {}
    MsgAnswer show(const MessageBoxRequest& request) override;

  private:
    QTextStream& m_err;
};

} // namespace kestrune::cli
