/*
 * Fake message boxes for tests: each request is recorded, then the onShow hook runs, then the next
 * queued answer is returned, or what firstButtonOf gives for the request's buttons once the queue
 * is empty.
 */
#include "support/FakeMessageBoxes.h"

namespace kestrune::test {

using kestrune::MsgAnswer;
using kestrune::MsgButtons;

MsgAnswer FakeMessageBoxes::show(const kestrune::MessageBoxRequest& request) {
    m_shown.append(request);
    if (onShow)
        onShow(request);
    if (!m_answers.isEmpty())
        return m_answers.takeFirst();
    return firstButtonOf(request.buttons);
}

QStringList FakeMessageBoxes::titles() const {
    QStringList out;
    for (const auto& r : m_shown)
        out << r.title;
    return out;
}

QStringList FakeMessageBoxes::texts() const {
    QStringList out;
    for (const auto& r : m_shown)
        out << r.text;
    return out;
}

} // namespace kestrune::test
