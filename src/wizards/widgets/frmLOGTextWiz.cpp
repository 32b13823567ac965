/*
 * Builds the search-and-log window from its layout table and seeds both text boxes from a
 * default-constructed LogTextFields. The shared frame runs Create, and output() turns the boxes
 * into a script once withLispFolder has found the program folder.
 */
#include "wizards/widgets/frmLOGTextWiz.h"

#include "gui/FormBuilder.h"

#include <QLineEdit>

namespace kestrune {

frmLOGTextWiz::frmLOGTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, layout(), QStringLiteral(" Search and LOG Text Wizard"), parent), m_env(env) {
    const FormControls c = FormBuilder(this).build(layout());
    m_search = c.at<QLineEdit>("tbSearchFor");
    m_output = c.at<QLineEdit>("tbOutput");
    const LogTextFields initial;
    m_search->setText(initial.searchFor);
    m_output->setText(initial.output);
    connectCreateAndCancel(c);
}

LogTextFields frmLOGTextWiz::fields() const {
    return {m_search->text(), m_output->text()};
}

// The lambda reads the boxes only when the CAD path map has a place for the folder; otherwise the
// frame receives the reason instead of a script.
WizardOutput frmLOGTextWiz::output() const {
    return withLispFolder(
        m_env, [this](const QString& dir, PathStyle style) { return LogTextScript(fields(), dir, style); });
}

} // namespace kestrune
