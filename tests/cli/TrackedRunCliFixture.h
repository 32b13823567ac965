#pragma once

// A queue of drawings and the stand-in CAD program playing the compiled script: it writes the
// progress lines as the CAD program would, records each drawing it opens (opened.txt), and
// stops, hangs or crashes where the environment tells it to (see tests/script/fake_acad.cpp).
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QRegularExpression>

namespace kestrune::test {

class TrackedRunCliFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cli.isValid());
        const QString acadDir = cli.tempPath(QStringLiteral("Auto CAD"));
        ASSERT_TRUE(QDir().mkpath(acadDir));
        ASSERT_TRUE(QDir().mkpath(cli.tempPath(QStringLiteral("DWG"))));
        const QString acad = acadDir + QStringLiteral("/acad");
        ASSERT_TRUE(QFile::copy(fakeAcadProgram(), acad));
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeBytes(cli.files().script, "_AUDIT\r\n_Y\r\n");
        set("Paths", "OutputNorm", cli.tempPath(QStringLiteral("kestrune.scr")));
        set("Paths", "AutoCADEXE", acad);
        record = cli.tempPath(QStringLiteral("record"));
        qputenv("KESTRUNE_FAKE_ACAD_RECORD", record.toLocal8Bit());
        qputenv("KESTRUNE_FAKE_ACAD_PLAY", "1");
    }
    void TearDown() override {
        for (const char* name : {"KESTRUNE_FAKE_ACAD_RECORD", "KESTRUNE_FAKE_ACAD_PLAY", "KESTRUNE_FAKE_ACAD_STOP_AT",
                                 "KESTRUNE_FAKE_ACAD_HANG_ON", "KESTRUNE_FAKE_ACAD_CRASH_ON"})
            qunsetenv(name);
    }

    void set(const char* section, const char* key, const QString& value) const {
        const CliRun r = cli.run({QStringLiteral("settings"), QStringLiteral("set"), QString::fromUtf8(section),
                                  QString::fromUtf8(key), value});
        ASSERT_EQ(r.exitCode, 0) << r.err.constData();
    }
    void queue(int count) {
        drawings.clear();
        for (int n = 1; n <= count; ++n) {
            // A comma in every name: the progress line's path is the rest of the line.
            drawings << cli.tempPath(QStringLiteral("DWG/D-%1, A.dwg").arg(n, 3, 10, QChar(u'0')));
            writeBytes(drawings.last(), "AC1015");
        }
        writeBytes(cli.files().queue, queueFileBytes(drawings));
    }
    QStringList runFolders() const {
        QStringList names =
            QDir(cli.tempPath(QStringLiteral("DATA/runs"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        return names;
    }
    QString runFolder(const QString& name) const { return cli.tempPath(QStringLiteral("DATA/runs/")) + name; }
    QStringList opened() const {
        return QString::fromUtf8(readBytes(record + QStringLiteral("/opened.txt"))).split(u'\n', Qt::SkipEmptyParts);
    }
    // The output's lines without the time the watcher saw each one.
    static QStringList progressLines(const QByteArray& out) {
        static const QRegularExpression seen(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d  "));
        QStringList lines;
        for (const QString& line : QString::fromUtf8(out).split(u'\n'))
            if (seen.match(line).hasMatch())
                lines << line.mid(10);
        return lines;
    }

    CliSandbox cli;
    QString record;
    QStringList drawings;
};

} // namespace kestrune::test
