/*
 * Wires a SelectorPanel and a QueuePanel together through Qt connections, so that each panel acts
 * only on what the other signals.
 */
#include "queue/widgets/SelectorQueueLink.h"

#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"

namespace kestrune {

void linkSelectorToQueue(SelectorPanel& selector, QueuePanel& queue) {
    SelectorPanel* s = &selector;
    QueuePanel* q = &queue;
    // Pattern changes pass true so the queue can tell them apart from folder moves and drops,
    // which pass false.
    const auto tell = [s, q](bool patternChanged) {
        q->setSelectorFacts(s->currentDirectory(), s->pattern(), int(s->filesInView().size()), patternChanged);
    };
    QObject::connect(s, &SelectorPanel::directoryChanged, q, [tell] { tell(false); });
    QObject::connect(s, &SelectorPanel::dropHandled, q, [tell] { tell(false); });
    QObject::connect(s, &SelectorPanel::patternChanged, q, [tell] { tell(true); });
    QObject::connect(s, &SelectorPanel::fileSelectionChanged, q, &QueuePanel::setSelectorSelection);
    const auto add = [s, q](bool onlySelected) {
        q->addFiles(s->fileViewDirectory(), onlySelected ? s->selectedFilesInView() : s->filesInView());
    };
    QObject::connect(s, &SelectorPanel::addSelectedRequested, q, [add] { add(true); });
    // The queue's request carries its own flag, and that flag picks the selected files or all
    // files in view.
    QObject::connect(q, &QueuePanel::addFilesRequested, s, add);
    QObject::connect(q, &QueuePanel::selectorDirectoryRequested, s, [s, q](const QString& dir) {
        if (!s->setCurrentDirectory(dir))
            q->reportDirectoryNotFound();
    });
    // Sends the starting facts once, so the queue panel is filled before any selector signal
    // arrives.
    tell(false);
}

} // namespace kestrune
