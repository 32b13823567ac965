#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "dwg/DwgReader.h"
#include "dwg/DwgSamples.h"
#include "dwg/DwgVersionScan.h"
#include "platform/TextFile.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::CliRun;
using kestrune::test::CliSandbox;
using kestrune::test::dwgSamplePath;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

class DwgCliTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(box.isValid() && tree.isValid()); }

    struct Run {
        int status = -1;
        QString out;
        QString err;
        QByteArray rawOut;
    };
    Run run(const QStringList& args, const QByteArray& input = {}) const {
        const CliRun r = box.run(args, input);
        return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err), r.out};
    }
    QString make(const QString& relative, const QByteArray& bytes) {
        const QString path = tree.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
    QStringList storedQueue() const {
        WorkingState state;
        readWorkingState(box.files(), state);
        return state.queue;
    }

    CliSandbox box;
    QTemporaryDir tree;
};

QByteArray drawing(const char* version) {
    return QByteArray(version) + QByteArray(32, '\0');
}

TEST_F(DwgCliTest, ScanPrintsTheDrawingsInTheWindowsOrderWithTheirOwnCase) {
    make(QStringLiteral("Project/A-101.dwg"), drawing("AC1014"));
    make(QStringLiteral("Project/Sub/b.DWG"), drawing("ac1015"));
    make(QStringLiteral("Project/Sub/old.dwg"), drawing("AC1009"));
    make(QStringLiteral("Project/c.dwg"), drawing("AC1032"));
    const QString top = tree.path() + QStringLiteral("/Project");

    const Run r =
        run({QStringLiteral("scan"), top, QStringLiteral("--versions"), QStringLiteral("R14,2000,2018")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The window's list, built by the same walk, in the host style.
    QStringList expected;
    searchForFileREV(top, dwgscantexts::kPattern,
                     {QStringLiteral("AC1014"), QStringLiteral("AC1015"), QStringLiteral("AC1032")}, expected,
                     PathStyle::Posix);
    ASSERT_EQ(expected.size(), 3);
    EXPECT_TRUE(expected.contains(top + QStringLiteral("/A-101.dwg")));
    EXPECT_EQ(r.out, expected.join(u'\n') + u'\n');
    EXPECT_EQ(r.err, QStringLiteral("3 drawings found\n"));

    // Without --versions the scan takes release 12, as the window starts.
    const Run r12 = run({QStringLiteral("scan"), top});
    EXPECT_EQ(r12.out, top + QStringLiteral("/Sub/old.dwg\n"));
}

TEST_F(DwgCliTest, ScanGoesOnAfterAShortDrawingAndEndsPartlyDone) {
    const QString shortFile = make(QStringLiteral("P/short.dwg"), QByteArray("AC1"));
    const QString good = make(QStringLiteral("P/good.dwg"), drawing("AC1009"));
    const QString late = make(QStringLiteral("P/zlate.dwg"), drawing("AC1009"));
    const Run r = run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P")});
    EXPECT_EQ(r.status, 3);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()), (QSet<QString>{good, late}));
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read ") + shortFile +
                               QStringLiteral(": Input past end of file")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 drawings found")));
}

TEST_F(DwgCliTest, ScanLeavesOutANameWithALineBreak) {
    const QString good = make(QStringLiteral("P/good.dwg"), drawing("AC1009"));
    make(QStringLiteral("P/two\nlines.dwg"), drawing("AC1009"));
    const Run r = run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, good + u'\n');
}

struct QueueCase {
    const char* name;
    const char* flag;
    bool keepsOld;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class DwgCliQueue : public DwgCliTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(DwgCliQueue, AddsToOrReplacesTheStoredQueue) {
    const QString a = make(QStringLiteral("P/a.dwg"), drawing("AC1012"));
    const QStringList old{QStringLiteral("C:\\OLD\\Z.DWG"), a};
    writeBytes(box.files().queue, queueFileBytes(old));
    const Run r =
        run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P"), QStringLiteral("--versions"),
             QStringLiteral("r13"), QString::fromLatin1(GetParam().flag)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());
    // Duplicates stay, as the window's append keeps them.
    EXPECT_EQ(storedQueue(), GetParam().keepsOld ? old + QStringList{a} : QStringList{a});
}

INSTANTIATE_TEST_SUITE_P(Cases, DwgCliQueue,
                         ::testing::Values(QueueCase{"add", "--add", true},
                                           QueueCase{"replace", "--replace", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct UsageCase {
    const char* name;
    QStringList args;
    int status;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class DwgCliUsage : public DwgCliTest, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(DwgCliUsage, ExitStatusAndAReason) {
    QStringList args;
    for (const QString& a : GetParam().args)
        args << (a == QStringLiteral("TREE")     ? tree.path()
                 : a == QStringLiteral("SAMPLE") ? dwgSamplePath("example_2000.dwg")
                                                 : a);
    const Run r = run(args);
    EXPECT_EQ(r.status, GetParam().status);
    if (GetParam().status == 0)
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: kestrune-cli ")));
    else
        EXPECT_FALSE(r.err.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DwgCliUsage,
    ::testing::Values(
        UsageCase{"scan_help", {"scan", "--help"}, 0}, UsageCase{"preview_help", {"preview", "--help"}, 0},
        UsageCase{"scan_no_dir", {"scan"}, 2}, UsageCase{"scan_two_dirs", {"scan", "TREE", "TREE"}, 2},
        UsageCase{"scan_unknown_version", {"scan", "TREE", "--versions", "R15"}, 2},
        UsageCase{"scan_empty_versions", {"scan", "TREE", "--versions", ","}, 2},
        UsageCase{"scan_add_and_replace", {"scan", "TREE", "--add", "--replace"}, 2},
        UsageCase{"scan_missing_dir", {"scan", "/nonexistent/kestrune/dir"}, 1},
        UsageCase{"preview_no_output", {"preview", "SAMPLE"}, 2},
        UsageCase{"preview_no_drawing", {"preview", "--output", "x.png"}, 2},
        UsageCase{"preview_missing_drawing", {"preview", "/nonexistent/a.dwg", "--output", "x.png"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

struct PreviewCase {
    const char* file;
    bool hasPicture;
};

void PrintTo(const PreviewCase& c, std::ostream* os) {
    *os << c.file;
}

class DwgCliPreview : public DwgCliTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(DwgCliPreview, WritesThePictureTheReaderSeesOrFailsWithTheReason) {
    const QString drawingPath = dwgSamplePath(GetParam().file);
    const QString output = tree.path() + QStringLiteral("/out.png");
    const Run r = run({QStringLiteral("preview"), drawingPath, QStringLiteral("--output"), output});
    const DwgPreview expected = DwgReader::read(drawingPath);
    ASSERT_EQ(expected.hasPicture(), GetParam().hasPicture);
    if (!GetParam().hasPicture) {
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(expected.reason)) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(output));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray png = readBytes(output);
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage written = QImage::fromData(png, "PNG");
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32),
              expected.picture.convertToFormat(QImage::Format_RGB32));

    // The same from standard input to standard output.
    const Run piped =
        run({QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--output"), QStringLiteral("-")},
            readBytes(drawingPath));
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(QImage::fromData(piped.rawOut, "PNG").convertToFormat(QImage::Format_RGB32),
              written.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Samples, DwgCliPreview,
                         ::testing::Values(PreviewCase{"example_2000.dwg", true},
                                           PreviewCase{"example_2018.dwg", true},
                                           PreviewCase{"r2018_line_no_image.dwg", false},
                                           PreviewCase{"r11_entities-2d.dwg", false}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             n = n.substr(0, n.size() - 4);
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

} // namespace
