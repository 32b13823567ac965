/*
 * Base dialog for the wizard windows. The constructor gives the window a fixed size from the
 * layout's twips and centres it on the screen. connectCreateAndCancel wires the form's buttons:
 * Create runs createUserScript over the subclass's output() and its afterYes step, and Cancel
 * rejects the dialog. withLispFolder finds where the configured CAD program sees the Lisp files
 * before a script is made.
 */
#include "wizards/widgets/WizardWindow.h"

#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "wizards/LispLoadLine.h"

#include <QCloseEvent>
#include <QPushButton>

namespace kestrune {

WizardWindow::WizardWindow(IMessageBoxes& boxes, const WindowLayout& layout, const QString& caption,
                           QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_boxes(boxes) {
    setObjectName(QString::fromLatin1(layout.name));
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(pixels(layout.twips.width()), pixels(layout.twips.height()));
    centreOnScreen(this);
}

void WizardWindow::connectCreateAndCancel(const FormControls& controls, const char* createName,
                                          const char* cancelName) {
    auto* create = controls.at<QPushButton>(createName);
    auto* cancel = controls.at<QPushButton>(cancelName);
    create->setAutoDefault(true);
    connect(create, &QPushButton::clicked, this, [this] { this->create(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

WizardCreateOutcome WizardWindow::create() {
    WizardCreateSteps steps;
    steps.afterYes = [this] { afterYes(); };
    // The script leaves the window only through the userScriptCreated signal, whose receiver
    // replaces the user script.
    steps.handBack = [this](const QString& script) { emit userScriptCreated(script); };
    steps.hide = [this] { hide(); };
    return createUserScript(m_boxes, output(), steps);
}

WizardOutput
WizardWindow::withLispFolder(const AppEnvironment& env,
                             const std::function<WizardOutput(const QString&, PathStyle)>& make) const {
    // With no settings, an empty map text is parsed, and any error that parse gives becomes the
    // starting problem.
    const CadPathMap::Parsed map =
        CadPathMap::parse(m_settings ? m_settings->text(Key::CADPathMap) : QString());
    QString problem = map.error;
    // Without a parsed map the lookup is skipped and the parse error stands; the problem is passed
    // in so the lookup can put its own reason there.
    const std::optional<LispFolder> lisp =
        map.map ? lispFolderForCad(env.programDir, env.style, *map.map, &problem) : std::nullopt;
    // The output then carries no script, so createUserScript shows the problem and refuses.
    if (!lisp)
        return {QString(), problem};
    // make is called with the folder and path style found for the CAD program rather than the
    // host's, so the load line names a path that program can open.
    return make(lisp->programDir, lisp->style);
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // The close box discards the window; its owner holds it through a guarded pointer and
    // makes a fresh one at the next opening. Cancel and Create only hide it.
    event->accept();
    // deleteLater is used instead of delete because the window is still inside its own event
    // handler.
    deleteLater();
}

} // namespace kestrune
