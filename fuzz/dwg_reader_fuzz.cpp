// Feeds arbitrary bytes to the drawing reader as if they were a drawing file, and to the
// bitmap decoder as if they were an embedded bitmap. Any read outside the bytes, overflow,
// hang or crash is a finding.
#include "dwg/DibDecoder.h"
#include "dwg/DwgReader.h"

#include <cstdint>
#include <cstdlib>
#include <QBuffer>
#include <QByteArray>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // libpng's complaints about damaged pictures are expected here; they only slow the run.
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const kestrune::DwgPreview preview = kestrune::DwgReader::read(buffer);
    // A picture and a reason exclude each other; anything else is a broken promise.
    if (preview.hasPicture() == !preview.reason.isEmpty())
        std::abort();
    if (preview.hasPicture() && (preview.picture.width() > kestrune::DibDecoder::kMaxSide ||
                                 preview.picture.height() > kestrune::DibDecoder::kMaxSide))
        std::abort();

    const kestrune::DibDecoder::Result dib = kestrune::DibDecoder::decode(bytes);
    if (dib.image.isNull() == dib.problem.isEmpty())
        std::abort();
    return 0;
}
