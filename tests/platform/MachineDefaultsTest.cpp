// The text-editor default names a program the machine has, found on the PATH, and the
// starter's look-up agrees with what a start would find.

#include "platform/MachineDefaults.h"
#include "platform/QtProgramStarter.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

// Sets PATH to the given folders for the object's lifetime and puts back the value read at
// construction when it goes out of scope, so each case sees only the programs it made.
class PathOf {
  public:
    explicit PathOf(const QString& folders) : m_old(qgetenv("PATH")) { qputenv("PATH", folders.toLocal8Bit()); }
    ~PathOf() { qputenv("PATH", m_old); }

  private:
    QByteArray m_old;
};

// Writes a one-line shell script; with executable false only owner read and write are set, so the
// file exists but cannot be run. A failed open ends only this helper, not the calling test.
void makeProgram(const QString& path, bool executable = true) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(executable ? QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                : QFile::ReadOwner | QFile::WriteOwner);
}

#ifndef Q_OS_WIN
// The first case lists gedit before xdg-open yet expects xdg-open, so creation order does not
// decide; the second expects mousepad over geany; with no known program the result is an empty,
// non-null string.
TEST(MachineTextEditor, XdgOpenFirstThenACommonEditorElseEmpty) {
    const struct {
        const char* name;
        QStringList programs;
        QString expected;
    } cases[] = {
        {"xdg-open and an editor", {"gedit", "xdg-open"}, QStringLiteral("xdg-open")},
        {"an editor only", {"mousepad", "geany"}, QStringLiteral("mousepad")},
        {"nothing", {"not-an-editor"}, QStringLiteral("")},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        for (const QString& p : c.programs)
            makeProgram(dir.filePath(p));
        PathOf path(dir.path());
        const QString editor = machineTextEditor();
        EXPECT_EQ(editor, c.expected) << c.name;
        EXPECT_FALSE(editor.isNull()) << c.name << ": null would fall back to the fixed default";
    }
}

// Bare names are looked up on PATH and full paths must name an executable file; a non-executable
// file, a missing file and an empty string are all not found.
TEST(ProgramStarterCanFind, NamesOnThePathAndExecutableFilesOnly) {
    QTemporaryDir dir;
    makeProgram(dir.filePath(QStringLiteral("myeditor")));
    makeProgram(dir.filePath(QStringLiteral("plainfile")), false);
    PathOf path(dir.path());
    QtProgramStarter starter;
    EXPECT_TRUE(starter.canFind(QStringLiteral("myeditor")));
    EXPECT_TRUE(starter.canFind(dir.filePath(QStringLiteral("myeditor"))));
    EXPECT_FALSE(starter.canFind(QStringLiteral("no-such-editor")));
    EXPECT_FALSE(starter.canFind(dir.filePath(QStringLiteral("plainfile"))));
    EXPECT_FALSE(starter.canFind(dir.filePath(QStringLiteral("gone"))));
    EXPECT_FALSE(starter.canFind(QString()));
}
#endif

} // namespace
