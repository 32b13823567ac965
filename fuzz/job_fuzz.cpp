// The job file reader: any bytes are read without a fault, and a job it takes is written in a
// form that reads back to the very same bytes when written again.
#include "actions/SavedJob.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const kestrune::Settings base = kestrune::Settings::defaults(kestrune::HostDefaults{});
    const kestrune::JobRead read = kestrune::readJob(bytes, base, QStringLiteral("/jobs"));
    if (!read.ok())
        return 0;
    const QByteArray written = kestrune::jobBytes(read.job);
    fuzz::check(!written.contains('\r'), "a job is written with a CR", QString::fromUtf8(written));
    const kestrune::JobRead again = kestrune::readJob(written, base, QStringLiteral("/elsewhere"));
    fuzz::check(again.ok(), "a written job is refused",
                again.problems.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(written));
    fuzz::check(kestrune::jobBytes(again.job) == written, "a written job does not read back the same",
                QString::fromUtf8(written));
    fuzz::check(again.job.drawings == read.job.drawings, "the drawings changed on the way back");
    fuzz::check(again.job.userScript == read.job.userScript, "the user script changed on the way back",
                read.job.userScript);
    return 0;
}
