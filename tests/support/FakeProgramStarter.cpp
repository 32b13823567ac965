/*
 * Records what tests ask to start or open. Detached starts and desktop opens are only logged and
 * answered from the configured results, while watched starts are logged and then handed to a real
 * QtProgramStarter.
 */
#include "support/FakeProgramStarter.h"

namespace kestrune::test {

kestrune::StartResult FakeProgramStarter::startDetached(const QString& program, const QStringList& arguments,
                                                        const QString& workingFolder) {
    m_starts.append({program, arguments, workingFolder});
    return m_notFound.contains(program) ? kestrune::StartResult::NotFound : m_result;
}

std::unique_ptr<kestrune::IWatchedProcess> FakeProgramStarter::watched(const kestrune::WatchedStart& start) {
    m_watched.append(start);
    return m_real.watched(start);
}

bool FakeProgramStarter::openWithDefaultHandler(const QString& target) {
    m_opened.append(target);
    return m_desktopOpens;
}

} // namespace kestrune::test
