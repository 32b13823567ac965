#include "support/FakeProgramStarter.h"

namespace kestrune::test {

kestrune::StartResult FakeProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                                        const QString& workingFolder) {
    m_starts.append({program, arguments, workingFolder});
    return m_notFound.contains(program) ? kestrune::StartResult::NotFound : m_result;
}

bool FakeProgramStarter::openWithDefaultHandler(const QString& target) {
    m_opened.append(target);
    return m_desktopOpens;
}

} // namespace kestrune::test
