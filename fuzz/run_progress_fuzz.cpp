// The run list and progress file readers: any bytes are read without a fault; a list they take
// writes back to the very same bytes, and a progress reading only ever holds drawings of the
// list and of the session it was read for, the same whether the file is read whole or as it grows.
#include "script/RunProgress.h"
#include "FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const fuzz::Fields fields(data, size);
    std::optional<kestrune::RunList> list = kestrune::parseRunList(fields.bytes(0));
    if (list) {
        fuzz::check(kestrune::runListBytes(*list) == fields.bytes(0), "a run list does not write back the same",
                    fields.text(0));
    } else {
        // Progress read against a list of its own, so that sound lines are reachable too.
        list = kestrune::runListOf(QStringLiteral("r"), {QStringLiteral("/a.dwg"), QStringLiteral("/b,c.dwg")},
                                   {1, 1}, kestrune::CadPathMap{});
    }
    QList<kestrune::ProgressReading> readings;
    for (int session = 1; session <= list->sessions; ++session) {
        const kestrune::ProgressReading reading = kestrune::parseProgress(fields.bytes(session), *list, session);
        for (const kestrune::ProgressEntry& e : reading.entries) {
            fuzz::check(e.number >= 1 && e.number <= list->drawings.size(), "an entry outside the list");
            fuzz::check(list->drawings.at(e.number - 1).session == session, "an entry of another session");
            fuzz::check(list->drawings.at(e.number - 1).cad == e.path, "an entry of another path", e.path);
        }
        // Fed in two pieces, cut anywhere, the file reads as it reads whole.
        const QByteArray bytes = fields.bytes(session);
        const qsizetype cut = bytes.isEmpty() ? 0 : qsizetype(quint8(bytes.at(0))) % (bytes.size() + 1);
        kestrune::ProgressParser parser(*list, session);
        kestrune::ProgressReading pieces = parser.feed(bytes.left(cut));
        const kestrune::ProgressReading rest = parser.feed(bytes.mid(cut));
        pieces.entries += rest.entries;
        pieces.faults += rest.faults;
        fuzz::check(pieces.entries.size() == reading.entries.size() && pieces.faults == reading.faults &&
                        rest.tornEnd == reading.tornEnd,
                    "a progress file fed in pieces reads otherwise than whole");
        readings << reading;
    }
    const QList<kestrune::DrawingStage> stages = kestrune::stagesOf(*list, readings);
    fuzz::check(stages.size() == list->drawings.size(), "a stage per drawing");
    fuzz::check(kestrune::drawingsToResume(*list, stages, true).size() <=
                    kestrune::drawingsToResume(*list, stages, false).size(),
                "skipping the stopped drawing resumes more");
    return 0;
}
