/*
 * Drives the `scan` and `preview` commands of kestrune-cli in a sandbox against drawings written
 * into a temporary tree, from short files holding only a version text to copies of the sample
 * drawings. The fixture holds the sandbox and the tree. run() decodes the output as text but also
 * keeps its raw bytes, make() writes a file together with its folders, and storedQueue() reads
 * back the queue a scan wrote. Expected results come from the samples' README data (version texts
 * and picture places) and from walking the tree in the file system's own order. Parameterised
 * suites cover queue add and replace, usage errors and a preview of each sample.
 */
#include "settings/WorkingState.h"
#include "CliSandbox.h"
#include "dwg/DwgSamples.h"
#include "platform/TextFile.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

using namespace kestrune;
using kestrune::test::CliRun;
using kestrune::test::CliSandbox;
using kestrune::test::DwgSample;
using kestrune::test::dwgSampleBytes;
using kestrune::test::dwgSamplePath;
using kestrune::test::locatePicture;
using kestrune::test::PictureBytes;
using kestrune::test::readBytes;
using kestrune::test::writeBytes;

namespace {

class DwgCliTest : public ::testing::Test {
  protected:
    // Both the sandbox and the tree must exist, since every test writes into one of them.
    void SetUp() override { ASSERT_TRUE(box.isValid() && tree.isValid()); }

    struct Run {
        int status = -1;
        QString out;
        QString err;
        // Raw standard output, kept for preview's PNG bytes, which UTF-8 decoding would spoil.
        QByteArray rawOut;
    };
    Run run(const QStringList& args, const QByteArray& input = {}) const {
        const CliRun r = box.run(args, input);
        return {r.exitCode, QString::fromUtf8(r.out), QString::fromUtf8(r.err), r.out};
    }
    // Parent folders are made first; the returned full path is what scan prints.
    QString make(const QString& relative, const QByteArray& bytes) {
        const QString path = tree.path() + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
    // Reads the queue the way the program stores it, to check what a scan's --add or --replace
    // wrote.
    QStringList storedQueue() const {
        WorkingState state;
        readWorkingState(box.files(), state);
        return state.queue;
    }

    CliSandbox box;
    QTemporaryDir tree;
};

// A version text followed by 32 zero bytes, so the file is longer than its version text. "AC1"
// alone is too short to read, as the short-drawing test shows.
QByteArray drawing(const char* version) {
    return QByteArray(version) + QByteArray(32, '\0');
}

/// A sample's version text as its README gives it.
QByteArray sampleVersion(const char* file) {
    for (const DwgSample& s : kestrune::test::dwgSamples())
        if (QByteArray(s.file) == file)
            return s.versionText;
    // A non-fatal failure; the empty result matches no version, so the test goes on and then fails
    // on its listing.
    ADD_FAILURE() << file << " is no sample";
    return {};
}

/// The names of a tree that end in ".dwg" in any case, depth first in the file system's own
/// order, as the window lists them.
void drawingNamesInWalkOrder(const QString& dir, QStringList& out) {
    // Unsorted keeps the file system's own order, and Hidden and System make sure no entry is
    // skipped.
    const QFileInfoList entries = QDir(dir).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& e : entries) {
        // Depth first: a folder's drawings are listed where the folder comes in its parent, before
        // the parent's later entries.
        if (e.isDir())
            drawingNamesInWalkOrder(dir + u'/' + e.fileName(), out);
        else if (e.fileName().endsWith(QStringLiteral(".dwg"), Qt::CaseInsensitive))
            out.append(dir + u'/' + e.fileName());
    }
}

// The sample drawings copied into a tree: which of them a scan lists follows from the version
// texts their README gives.
TEST_F(DwgCliTest, ScanPrintsTheDrawingsInTheWindowsOrderWithTheirOwnCase) {
    const struct {
        const char* relative;
        const char* sample;
    } copies[] = {
        {"Project/A-101.dwg", "example_r14.dwg"},
        {"Project/Sub/b.DWG", "example_2000.dwg"},
        {"Project/Sub/old.dwg", "r11_entities-2d.dwg"},
        {"Project/c.dwg", "example_2018.dwg"},
        {"Project/Sub/Deep/line.Dwg", "r2018_line_no_image.dwg"},
        {"Project/r13.dwg", "example_r13.dwg"},
        {"Project/Sub/e-2004.dwg", "example_2004.dwg"},
        {"Project/Sub/e-2013.dwg", "example_2013.dwg"},
    };
    // Maps each made file's full path to the version text its README gives.
    QMap<QString, QByteArray> versionOf;
    for (const auto& copy : copies) {
        const QByteArray bytes = dwgSampleBytes(copy.sample);
        ASSERT_FALSE(bytes.isEmpty()) << copy.sample;
        versionOf[make(QString::fromUtf8(copy.relative), bytes)] = sampleVersion(copy.sample);
    }
    // A version text in lower case is still that release's.
    versionOf[make(QStringLiteral("Project/Sub/lower.dwg"), drawing("ac1015"))] = "AC1015";
    const QString top = tree.path() + QStringLiteral("/Project");
    QStringList walked;
    drawingNamesInWalkOrder(top, walked);
    // The walk must find every made file; otherwise listed() would drop some of them without
    // notice.
    ASSERT_EQ(walked.size(), versionOf.size());
    // Builds the expected scan output for a set of version texts: the walked paths whose version
    // is among them, in walk order, one per line.
    auto listed = [&](const QList<QByteArray>& versions) {
        QString out;
        for (const QString& path : walked)
            if (versions.contains(versionOf.value(path)))
                out += path + u'\n';
        return out;
    };

    const Run r =
        run({QStringLiteral("scan"), top, QStringLiteral("--versions"), QStringLiteral("R14,2000,2018")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, listed({"AC1014", "AC1015", "AC1032"}));
    // The fixed count guards against the scan and listed() both leaving out the same drawings.
    EXPECT_EQ(r.out.count(u'\n'), 5);
    // The count goes to standard error; standard output holds only the paths.
    EXPECT_EQ(r.err, QStringLiteral("5 drawings found\n"));

    // Without --versions the scan takes release 12, as the window starts.
    const Run r12 = run({QStringLiteral("scan"), top});
    EXPECT_EQ(r12.out, top + QStringLiteral("/Sub/old.dwg\n"));
    const Run later =
        run({QStringLiteral("scan"), top, QStringLiteral("--versions"), QStringLiteral("R13,2004,2013")});
    // The expected output again comes from listed(), this time for three other version texts.
    EXPECT_EQ(later.out, listed({"AC1012", "AC1018", "AC1027"}));
    EXPECT_EQ(later.out.count(u'\n'), 3);
}

TEST_F(DwgCliTest, ScanGoesOnAfterAShortDrawingAndEndsPartlyDone) {
    // Three bytes, shorter than what the scan needs to read.
    const QString shortFile = make(QStringLiteral("P/short.dwg"), QByteArray("AC1"));
    const QString good = make(QStringLiteral("P/good.dwg"), drawing("AC1009"));
    const QString late = make(QStringLiteral("P/zlate.dwg"), drawing("AC1009"));
    const Run r = run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P")});
    // Status 3: the scan finished but could not read every drawing.
    EXPECT_EQ(r.status, 3);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Compared as a set, so the order of the lines does not matter.
    EXPECT_EQ(QSet<QString>(lines.begin(), lines.end()), (QSet<QString>{good, late}));
    EXPECT_TRUE(r.err.contains(QStringLiteral("cannot read ") + shortFile +
                               QStringLiteral(": Input past end of file")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("2 drawings found")));
}

TEST_F(DwgCliTest, ScanLeavesOutANameWithALineBreak) {
    const QString good = make(QStringLiteral("P/good.dwg"), drawing("AC1009"));
    // A name with a line break cannot be printed on one line; the scan leaves it out and ends with
    // status 3.
    make(QStringLiteral("P/two\nlines.dwg"), drawing("AC1009"));
    const Run r = run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P")});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, good + u'\n');
}

struct QueueCase {
    const char* name;
    const char* flag;
    // Whether the stored queue keeps its old entries.
    bool keepsOld;
};

// Lets gtest print a case by its name.
void PrintTo(const QueueCase& c, std::ostream* os) {
    *os << c.name;
}

class DwgCliQueue : public DwgCliTest, public ::testing::WithParamInterface<QueueCase> {};

TEST_P(DwgCliQueue, AddsToOrReplacesTheStoredQueue) {
    const QString a = make(QStringLiteral("P/a.dwg"), drawing("AC1012"));
    // The old queue holds a path that need not exist, and a itself.
    const QStringList old{QStringLiteral("C:\\OLD\\Z.DWG"), a};
    writeBytes(box.files().queue, queueFileBytes(old));
    const Run r =
        run({QStringLiteral("scan"), tree.path() + QStringLiteral("/P"), QStringLiteral("--versions"),
             QStringLiteral("r13"), QString::fromLatin1(GetParam().flag)});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // With --add or --replace the scan writes the queue and prints no paths.
    EXPECT_TRUE(r.out.isEmpty());
    // Duplicates stay, as the window's append keeps them.
    EXPECT_EQ(storedQueue(), GetParam().keepsOld ? old + QStringList{a} : QStringList{a});
}

// Each case takes its name field as the test name.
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

// TREE and SAMPLE in a case's arguments are replaced by the temporary tree's path and a sample
// drawing's path, both known only at run time.
TEST_P(DwgCliUsage, ExitStatusAndAReason) {
    QStringList args;
    for (const QString& a : GetParam().args)
        args << (a == QStringLiteral("TREE")     ? tree.path()
                 : a == QStringLiteral("SAMPLE") ? dwgSamplePath("example_2000.dwg")
                                                 : a);
    const Run r = run(args);
    EXPECT_EQ(r.status, GetParam().status);
    // Help goes to standard output with status 0; for a refusal the test only checks that some
    // reason appears on standard error.
    if (GetParam().status == 0)
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Usage: kestrune-cli ")));
    else
        EXPECT_FALSE(r.err.isEmpty());
}

// Status 2 is for a wrong command line, 1 for a directory or drawing that does not exist.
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

/// The sample's picture as Qt's own image readers decode it from the place the README gives:
/// the bitmap with a file header put before it, or the PNG file as it lies in the drawing.
QImage pictureOfSample(const DwgSample& sample) {
    const QByteArray file = dwgSampleBytes(sample.file);
    const PictureBytes at = locatePicture(file, sample);
    // Without a picture place the image is null, and the size check in the test then fails.
    if (at.start < 0)
        return {};
    const QByteArray picture = file.mid(at.start, at.size);
    if (sample.picture == DwgSample::Png)
        return QImage::fromData(picture, "PNG");
    // The bitmap lacks the 14-byte file header a BMP file begins with: "BM", the file size, a
    // reserved zero and the pixel offset, each a four-byte little-endian number. The offset
    // assumes a 40-byte info header and a 256-entry palette of four bytes each; a 1000-byte
    // picture gives size 1014 and offset 1078.
    QByteArray bmp("BM");
    for (const quint32 field : {quint32(14 + picture.size()), quint32(0), quint32(14 + 40 + 256 * 4)})
        for (int i = 0; i < 4; ++i)
            bmp.append(char((field >> (8 * i)) & 0xff));
    return QImage::fromData(bmp + picture, "BMP");
}

/// What the README says of a sample without a picture, in the words the program prints.
QString noPictureReason(const DwgSample& sample) {
    // Drawings whose version text is AC1009 get their own reason.
    return QByteArray(sample.versionText) == "AC1009"
               ? QStringLiteral("drawings of release 12 and older hold no preview picture")
               : QStringLiteral("the preview section holds no picture");
}

class DwgCliPreview : public DwgCliTest, public ::testing::WithParamInterface<DwgSample> {};

TEST_P(DwgCliPreview, WritesTheSamplesPictureOrFailsWithTheReason) {
    const DwgSample& sample = GetParam();
    const QString drawingPath = dwgSamplePath(sample.file);
    const QString output = tree.path() + QStringLiteral("/out.png");
    const Run r = run({QStringLiteral("preview"), drawingPath, QStringLiteral("--output"), output});
    // Status 1 with the exact reason, and no output file is made.
    if (sample.picture == DwgSample::None) {
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, QStringLiteral("kestrune-cli preview: ") + drawingPath +
                             QStringLiteral(": no picture: ") + noPictureReason(sample) + u'\n');
        EXPECT_FALSE(QFileInfo::exists(output));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QByteArray png = readBytes(output);
    // The PNG file signature.
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    const QImage written = QImage::fromData(png, "PNG");
    EXPECT_EQ(written.size(), QSize(sample.width, sample.height));
    // Decoded without the program's help, from the place the README gives.
    const QImage expected = pictureOfSample(sample);
    ASSERT_EQ(expected.size(), QSize(sample.width, sample.height));
    // Both images are converted to RGB32, so a palette image and a true-colour one are compared by
    // their pixels.
    EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));

    // The same from standard input to standard output.
    const Run piped =
        run({QStringLiteral("preview"), QStringLiteral("-"), QStringLiteral("--output"), QStringLiteral("-")},
            readBytes(drawingPath));
    ASSERT_EQ(piped.status, 0);
    EXPECT_EQ(QImage::fromData(piped.rawOut, "PNG").convertToFormat(QImage::Format_RGB32),
              written.convertToFormat(QImage::Format_RGB32));
}

INSTANTIATE_TEST_SUITE_P(Samples, DwgCliPreview, ::testing::ValuesIn(kestrune::test::dwgSamples()),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "r11_entities-2d.dwg" loses its last four characters, ".dwg", and
                             // becomes "r11_entities_2d".
                             std::string n = info.param.file;
                             n = n.substr(0, n.size() - 4);
                             for (char& c : n)
                                 if (c == '-')
                                     c = '_';
                             return n;
                         });

} // namespace
