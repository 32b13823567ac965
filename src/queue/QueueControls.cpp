#include "queue/QueueControls.h"

#include <initializer_list>

namespace kestrune {

namespace {

class Rules {
  public:
    void set(std::initializer_list<const char16_t*> names, bool enabled) {
        for (const char16_t* name : names) {
            const QString n = QString::fromUtf16(name);
            bool found = false;
            for (ControlState& c : m_states) {
                if (c.name == n) {
                    c.enabled = enabled;
                    found = true;
                    break;
                }
            }
            if (!found)
                m_states.append({n, enabled});
        }
    }
    QList<ControlState> take() { return std::move(m_states); }

  private:
    QList<ControlState> m_states;
};

} // namespace

QList<ControlState> RefreshQueueControls(const QueueControlInputs& in) {
    const int s = in.selectedCount;
    const int n = in.entryCount;
    Rules r;
    if (s == 0)
        r.set({u"cmdRemoveDwg", u"mnuSelected", u"mnuGotoDir", u"mnuOpenDirInExplorer"}, false);
    if (s == 1)
        r.set({u"mnuGotoDir", u"mnuOpenDirInExplorer", u"mnuSelected", u"mnuCopySelectedtoClip"}, true);
    if (s >= 2) {
        r.set({u"mnuSelected", u"mnuCopySelectedtoClip"}, true);
        r.set({u"mnuGotoDir", u"mnuOpenDirInExplorer"}, false);
    }
    if (n == 0)
        r.set({u"cmdRemoveAllDwg", u"mnuVerifyFilesInQueue", u"mnuVerifyFiles2", u"mnuRemoveDuplicates",
               u"mnuRemoveDuplicates2", u"cmdRemoveDwg", u"mnuCopySelectedtoClip", u"mnuSort", u"mnuSort2",
               u"mnuCase", u"mnuFont", u"mnuReverseOrder", u"mnuQueueUpperCase", u"mnuQueueLowerCase",
               u"mnuFileSystemChecks", u"mnuCopyListtoClip", u"Command1_Compile", u"cmdCreateAndRun"},
              false);
    if (n >= 1)
        r.set({u"cmdRemoveAllDwg", u"mnuVerifyFilesInQueue", u"mnuVerifyFiles2", u"mnuRemoveDuplicates",
               u"mnuRemoveDuplicates2", u"mnuSort", u"mnuSort2", u"mnuCase", u"mnuFont", u"mnuReverseOrder",
               u"mnuQueueUpperCase", u"mnuQueueLowerCase", u"mnuFileSystemChecks", u"mnuCopyListtoClip",
               u"mnuCopyWithExt", u"mnuCopyWOExtension"},
              true);
    if (in.filesInView >= 1)
        r.set({u"cmdAddAll"}, true);
    else
        r.set({u"cmdAddAll", u"cmdAddDwg"}, false);
    if (n >= 1 && !in.userScriptEmpty)
        r.set({u"Command1_Compile", u"cmdCreateAndRun"}, true);
    return r.take();
}

} // namespace kestrune
