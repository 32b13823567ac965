/*
 * Builds a program directory named Kestrune inside a QTemporaryDir, with its subfolders, and hands
 * out an AppEnvironment and file paths that point into it. It also gives whole-file read and write
 * helpers for byte-exact checks.
 */
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace kestrune::test {

// mkpath creates the parent folders too, so the Kestrune folder itself appears along with its
// first subfolder.
TempProgramDir::TempProgramDir(const QString& user) : m_user(user) {
    m_programDir = m_dir.path() + QStringLiteral("/Kestrune");
    QDir root(m_dir.path());
    root.mkpath(QStringLiteral("Kestrune/DATA"));
    root.mkpath(QStringLiteral("Kestrune/SCRIPTS"));
    root.mkpath(QStringLiteral("Kestrune/LISP"));
    root.mkpath(QStringLiteral("Kestrune/help"));
}

kestrune::AppEnvironment TempProgramDir::env() const {
    kestrune::AppEnvironment e;
    e.programDir = m_programDir;
    e.userName = m_user;
    // The fixed Posix style, source folder and editor keep the environment the same on every host.
    e.style = kestrune::PathStyle::Posix;
    e.host.source = QStringLiteral("/home/drafter");
    e.host.textEditor = QStringLiteral("gedit");
    return e;
}

QString TempProgramDir::dataFile(const QString& name) const {
    return m_programDir + QStringLiteral("/DATA/") + name;
}
// For example, file("LISP/X.LSP") gives <temp>/Kestrune/LISP/X.LSP.
QString TempProgramDir::file(const QString& relative) const {
    return m_programDir + u'/' + relative;
}

// A file that cannot be opened reads as an empty array, which a comparison cannot tell apart from
// an empty file.
QByteArray readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Any existing content is dropped; a failed open writes nothing and reports nothing.
void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

} // namespace kestrune::test
