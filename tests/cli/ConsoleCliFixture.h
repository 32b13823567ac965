#pragma once

// A sandboxed kestrune-cli whose console program is the stand-in CAD program, recording every
// start into a folder of the test.

#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QProcess>
#include <QThread>

namespace kestrune::test {

class ConsoleCliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        record = cli.tempPath(QStringLiteral("record"));
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
        const QString apps = cli.tempPath(QStringLiteral("Console Apps"));
        ASSERT_TRUE(QDir().mkpath(apps));
        console = apps + QStringLiteral("/accore console");
        ASSERT_TRUE(QFile::copy(fakeAcadProgram(), console));
        QFile::setPermissions(console, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n; $FILENAME$\r\n");
        set("Console", "ConsoleEXE", console);
        set("Startup", "PreUserScript", QString());
    }
    void TearDown() override { qunsetenv("KESTRUNE_FAKE_ACAD_RECORD"); }

    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"),
                                  QString::fromUtf8(section), QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    /// The queue becomes these names in "My DWG" of the sandbox.
    void queue(const QStringList& names) {
        drawings.clear();
        for (const QString& name : names)
            drawings << cli.tempPath(QStringLiteral("My DWG/") + name);
        writeBytes(cli.files().queue, queueFileBytes(drawings));
    }
    QStringList runFolders() const {
        QStringList names =
            QDir(cli.tempPath(QStringLiteral("DATA/runs"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    QString runFolder(const QString& name) const { return cli.tempPath(QStringLiteral("DATA/runs/")) + name; }
    /// The drawings the stand-in was started on, in the order of their starts.
    QStringList starts() const {
        return QString::fromUtf8(readBytes(record + QStringLiteral("/starts.txt")))
            .split(u'\n', Qt::SkipEmptyParts);
    }
    /// The starts sorted: two drawings run at once, so they may start in either order.
    QStringList sortedStarts() const {
        QStringList list = starts();
        list.sort();
        return list;
    }
    QStringList sortedDrawings() const {
        QStringList list = drawings;
        list.sort();
        return list;
    }
    /// Waits up to twenty seconds for `count` starts of the stand-in.
    bool waitForStarts(int count) const {
        for (int i = 0; i < 400; ++i) {
            if (starts().size() >= count)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    CliSandbox cli;
    QString record;
    QString console;
    QStringList drawings;
};

} // namespace kestrune::test
