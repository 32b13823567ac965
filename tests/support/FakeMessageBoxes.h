#pragma once

#include "platform/MessageBoxes.h"

#include <functional>
#include <QList>

namespace kestrune::test {

/// Records every box shown and answers from a queue (OK/first button when it runs dry).
class FakeMessageBoxes final : public kestrune::IMessageBoxes {
  public:
    kestrune::MsgAnswer show(const kestrune::MessageBoxRequest& request) override;

    void queueAnswer(kestrune::MsgAnswer answer) { m_answers.append(answer); }
    const QList<kestrune::MessageBoxRequest>& shown() const { return m_shown; }
    QStringList titles() const;
    QStringList texts() const;
    void clear() { m_shown.clear(); }
    /// Called as each box is shown, before it is answered (to see what else is on screen then).
    std::function<void(const kestrune::MessageBoxRequest&)> onShow;

  private:
    QList<kestrune::MsgAnswer> m_answers;
    QList<kestrune::MessageBoxRequest> m_shown;
};

} // namespace kestrune::test
