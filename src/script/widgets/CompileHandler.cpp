/*
 * Runs one compile of the batch script from the main window. It shows the syntax warnings,
 * optionally has the queue checked, copies the settings and overlays the current window values,
 * then builds the tag context and compile inputs and writes the script to the output path. A
 * failed write is reported, and the options may be opened from the report. A successful write
 * updates favourites and the totals caption, disables the remove and copy-selected controls, and
 * may launch the editor, show the completion window and minimise. BusyPointer keeps the wait
 * cursor up during the write and is released before any window is shown.
 */
#include "script/widgets/CompileHandler.h"

#include "app/widgets/frmMain.h"
#include "app/widgets/MainWindowSettings.h"
#include "library/widgets/ScriptPanel.h"
#include "platform/UserInfo.h"
#include "queue/widgets/QueuePanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "script/BatchCompile.h"
#include "script/ScriptSyntax.h"
#include "script/widgets/frmScrComplete.h"
#include "script/widgets/SaveOptions.h"
#include "script/widgets/SettingsTab.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>

namespace kestrune {

namespace {
using Block = SettingsTab::Block;

// The busy pointer for the span of the write; restored on every way out.
class BusyPointer {
  public:
    BusyPointer() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { release(); }
    // Restores the cursor at most once: run calls release explicitly and the destructor calls it
    // again, and m_on keeps the second call from popping an override pushed by someone else.
    void release() {
        if (m_on)
            QApplication::restoreOverrideCursor();
        m_on = false;
    }

  private:
    bool m_on = true;
};
} // namespace

SyntaxCheckInputs CompileHandler::syntaxInputs() const {
    const SettingsTab* tab = m_w.settingsTab();
    return syntaxInputsFromSettings(m_w.settings(), m_w.scriptPanel()->scriptText(),
                                    tab->blockText(Block::PreBatch), tab->blockText(Block::PreUserScript),
                                    tab->blockText(Block::PostUserScript), tab->blockText(Block::PostBatch));
}

void CompileHandler::showSyntaxWarnings() {
    showScriptSyntaxWarnings(syntaxInputs(), m_w.services().boxes);
}

bool CompileHandler::run(const QString& completionNote) {
    AppServices& services = m_w.services();
    Settings& settings = m_w.settings();

    // The warnings and the queue check come before the busy pointer, so any window they open shows
    // the normal cursor.
    showSyntaxWarnings();
    // Files removed in the report window are left out of the script written below.
    if (settings.flag(Key::VerifyFiles))
        m_w.queuePanel()->checkQueueForCompile();

    BusyPointer busy;
    // The compile reads the windows as they are now; the record itself changes only on save.
    Settings current = settings;
    MainWindowSettings(m_w).takeWindowValues(current, false);
    SystemUserInfo systemUser;
    // A fallback system user lives on this stack frame until run returns, so the reference stays
    // valid for the whole compile.
    const IUserInfo& user = services.user ? *services.user : static_cast<const IUserInfo&>(systemUser);
    const TagContext tags = tagContextFromSettings(current, services.env, user, services.clock, m_locale);
    // The clock is read here once more for the compile inputs, separate from the tag context.
    CompileInputs inputs = compileInputsFromSettings(
        current, m_w.queue().Entries(), m_w.scriptPanel()->scriptText(), tags, services.clock.now());
    inputs.Mode = m_w.saveOptions()->mode();

    const QString path = m_w.scrOutputPath();
    const CompileOutcome outcome = writeBatchScript(path, inputs);
    if (!outcome.written()) {
        // Released before the report so its message boxes do not show the wait cursor.
        busy.release();
        reportCompileOutcome(outcome, services.boxes, [this] {
            if (m_w.hooks().showOptions)
                m_w.hooks().showOptions(false);
        });
        return false;
    }

    // These flags are read from the saved record, not from the `current` copy that holds the
    // window values.
    if (settings.flag(Key::AutoADDFavourites))
        m_w.addCurrentDirToFavourites();
    // A trial run writes the script but leaves the totals caption unchanged.
    if (!m_w.saveOptions()->trialRun())
        m_w.setTotalsCaption(totalsCaptionAfter(m_w.totalsCaption(), outcome.drawingsWritten));
    // Either control may be absent; it is then simply skipped.
    if (auto* remove = m_w.centralWidget()->findChild<QPushButton*>(QStringLiteral("cmdRemoveDwg")))
        remove->setEnabled(false);
    if (QAction* copySelected = m_w.queuePanel()->action(QStringLiteral("mnuCopySelectedtoClip")))
        copySelected->setEnabled(false);
    busy.release();

    if (settings.flag(Key::AutoLaunchEditor) && m_w.hooks().viewBatchScript)
        m_w.hooks().viewBatchScript(path);

    const bool optionsShown = m_w.hooks().optionsVisible && m_w.hooks().optionsVisible();
    // The completion window is skipped while the options are visible, or when the options hook
    // reports so.
    if (settings.flag(Key::ShowSCRComplete) && !optionsShown) {
        frmScrComplete* complete = m_w.completionWindow();
        complete->setOutputPath(path);
        // An empty note falls back to the window's design paragraph.
        complete->setFirstParagraph(completionNote.isEmpty() ? frmScrComplete::designFirstParagraph()
                                                             : completionNote);
        complete->exec();
    }
    if (settings.flag(Key::AutoMinimize))
        m_w.showMinimized();
    return true;
}

} // namespace kestrune
