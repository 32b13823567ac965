#pragma once

#include "platform/ProgramStarter.h"
#include "platform/QtProgramStarter.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace kestrune::test {

/// Records every program start and every document handed to the desktop; starts nothing
/// detached. Programs named in notFound() report NotFound, the others `result()` (Started by
/// default); the desktop opens everything unless told otherwise. Watched programs (console
/// runs) are recorded and then really started, so that stand-in programs of a test run.
class FakeProgramStarter final : public kestrune::IProgramStarter {
  public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    kestrune::StartResult startDetached(const QString& program, const QStringList& arguments,
                                        const QString& workingFolder) override;
    std::unique_ptr<kestrune::IWatchedProcess> watched(const kestrune::WatchedStart& start) override;
    bool openWithDefaultHandler(const QString& target) override;
    bool canFind(const QString& program) const override { return !m_notFound.contains(program); }

    void setNotFound(const QString& program) { m_notFound.insert(program); }
    void setResult(kestrune::StartResult result) { m_result = result; }
    /// false: the desktop has no handler for what is opened (the request is still recorded).
    void setDesktopOpens(bool opens) { m_desktopOpens = opens; }

    const QList<Start>& starts() const { return m_starts; }
    const QStringList& opened() const { return m_opened; }
    const QList<kestrune::WatchedStart>& watchedStarts() const { return m_watched; }
    void clear() {
        m_starts.clear();
        m_opened.clear();
        m_watched.clear();
    }

  private:
    QSet<QString> m_notFound;
    kestrune::StartResult m_result = kestrune::StartResult::Started;
    bool m_desktopOpens = true;
    QList<Start> m_starts;
    QStringList m_opened;
    QList<kestrune::WatchedStart> m_watched;
    kestrune::QtProgramStarter m_real;
};

} // namespace kestrune::test
