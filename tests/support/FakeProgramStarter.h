#pragma once

#include "platform/ProgramStarter.h"

#include <QList>
#include <QSet>
#include <QStringList>

namespace kestrune::test {

/// Records every program start and every document handed to the desktop; starts nothing.
/// Programs named in notFound() report NotFound, the others `result()` (Started by default);
/// the desktop opens everything unless told otherwise.
class FakeProgramStarter final : public kestrune::IProgramStarter {
  public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    kestrune::StartResult startDetached(const QString& program, const QStringList& arguments,
                                        const QString& workingFolder) override;
    bool openWithDefaultHandler(const QString& target) override;

    void setNotFound(const QString& program) { m_notFound.insert(program); }
    void setResult(kestrune::StartResult result) { m_result = result; }
    /// false: the desktop has no handler for what is opened (the request is still recorded).
    void setDesktopOpens(bool opens) { m_desktopOpens = opens; }

    const QList<Start>& starts() const { return m_starts; }
    const QStringList& opened() const { return m_opened; }
    void clear() {
        m_starts.clear();
        m_opened.clear();
    }

  private:
    QSet<QString> m_notFound;
    kestrune::StartResult m_result = kestrune::StartResult::Started;
    bool m_desktopOpens = true;
    QList<Start> m_starts;
    QStringList m_opened;
};

} // namespace kestrune::test
