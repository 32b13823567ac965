/*
 * Writes the preview picture of a drawing as PNG. It checks for one DRAWING and a non-empty
 * --output, then reads the drawing either by name or from standard input into a buffer capped by
 * readlimits. DwgReader returns a DwgPreview, and its picture is encoded as PNG in memory first.
 * So nothing is written when there is no picture or encoding fails, and the finished bytes go to
 * standard output or atomically to the file.
 */
#include "CliContext.h"
#include "CommandArguments.h"
#include "dwg/DwgReader.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <QBuffer>
#include <QFile>

namespace kestrune::cli {

namespace {

const char* const kPreviewUsage =
    "Usage: kestrune-cli preview DRAWING --output FILE.png\n"
    "Writes the preview picture embedded in DRAWING as a PNG file. DRAWING may be - for\n"
    "standard input (at most 256 MB), FILE.png - for standard output. A DRAWING that is a\n"
    "folder, a device or a FIFO is refused.\n\n"
    "Drawings of release 12 and older, drawings saved without a picture and damaged ones\n"
    "have none: then nothing is written, the reason goes to standard error and the exit\n"
    "status is 1.\n\n"
    "Exit status: 0 written, 1 no picture or not written, 2 wrong arguments.\n";

// "-" means standard input as DRAWING and standard output as --output.
const QString kStdio = QStringLiteral("-");

} // namespace

int runPreview(CliContext& ctx, const QStringList& arguments) {
    CommandArguments line(ctx, QStringLiteral("preview"), kPreviewUsage);
    line.option(QStringLiteral("output"), QStringLiteral("FILE"));
    if (const auto status = line.parse(arguments))
        return *status;
    if (line.arguments().size() != 1)
        return line.usageError(QStringLiteral("preview needs exactly one DRAWING"));
    const auto output = line.value(QStringLiteral("output"));
    if (!output || output->isEmpty())
        return line.usageError(QStringLiteral("--output FILE.png is needed"));
    const QString drawing = line.arguments().first();

    DwgPreview preview;
    if (drawing == kStdio) {
        // Standard input cannot seek, so the drawing is taken in whole first.
        QFile in;
        // Standard input is opened as a QFile over stdin, apart from ctx.in.
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            ctx.err << "kestrune-cli preview: cannot read standard input\n";
            return kFailed;
        }
        // readAtMost gives nothing once the input passes the limit. The MB figure in the message
        // is computed from the same two constants.
        const std::optional<QByteArray> bytes = readAtMost(in, readlimits::kDrawingOnStandardInput);
        if (!bytes) {
            ctx.err << "kestrune-cli preview: standard input holds more than the "
                    << readlimits::kDrawingOnStandardInput / readlimits::kMiB
                    << " MB a drawing read from standard input may hold; give a larger drawing by its name\n";
            return kFailed;
        }
        // The in-memory copy is handed to DwgReader through a QBuffer, which can seek.
        QBuffer buffer;
        buffer.setData(*bytes);
        buffer.open(QIODevice::ReadOnly);
        preview = DwgReader::read(buffer);
    } else {
        preview = DwgReader::read(drawing);
    }
    // preview.reason is printed after the drawing name, and the result is kFailed with nothing
    // written.
    if (!preview.hasPicture()) {
        ctx.err << "kestrune-cli preview: " << drawing << ": no picture: " << preview.reason << '\n';
        return kFailed;
    }

    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    if (!preview.picture.save(&pngBuffer, "PNG")) {
        ctx.err << "kestrune-cli preview: the picture could not be made into a PNG\n";
        return kFailed;
    }
    if (*output == kStdio) {
        // Text still buffered in ctx.out is flushed before the raw PNG bytes go to stdout through
        // a separate QFile.
        ctx.out.flush();
        QFile out;
        // An open failure, a short write or a failed flush all count as not written.
        if (!out.open(stdout, QIODevice::WriteOnly) || out.write(png) != png.size() || !out.flush()) {
            ctx.err << "kestrune-cli preview: cannot write to standard output\n";
            return kFailed;
        }
        return kOk;
    }
    const FileResult written = writeFileAtomically(*output, png);
    if (!written.ok()) {
        ctx.err << "kestrune-cli preview: cannot write " << *output << ": " << written.detail << '\n';
        return kFailed;
    }
    return kOk;
}

} // namespace kestrune::cli
