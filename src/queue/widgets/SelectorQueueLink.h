#pragma once

namespace kestrune {

class QueuePanel;
class SelectorPanel;

/// The one place where the file selector and the queue panel meet: the queue panel is told
/// the selector's folder, pattern and file count as they change, and what the queue's buttons
/// ask of the selector ("Add -->", "Add All", "Go to Directory") is answered here. Neither
/// panel holds the other.
void linkSelectorToQueue(SelectorPanel& selector, QueuePanel& queue);

} // namespace kestrune
