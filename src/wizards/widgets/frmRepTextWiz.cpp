/*
 * Builds the search-and-replace window with two text boxes and three check boxes, all seeded from
 * a default ReplaceTextFields. output() reads them into ReplaceTextScript only after
 * withLispFolder has found the program folder as the CAD program sees it.
 */
#include "wizards/widgets/frmRepTextWiz.h"

#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrune {

frmRepTextWiz::frmRepTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, layout(), QStringLiteral(" Search and Replace Text Wizard"), parent), m_env(env) {
    const FormControls c = FormBuilder(this).build(layout());
    m_search = c.at<QLineEdit>("tbSearchFor");
    m_replace = c.at<QLineEdit>("tbReplaceText");
    m_regText = c.at<QCheckBox>("chkRegText");
    m_dims = c.at<QCheckBox>("chkDims");
    m_blocks = c.at<QCheckBox>("chkBlocks");
    // One default-constructed record supplies every starting value, so the window and the script's
    // defaults stay in step.
    const ReplaceTextFields initial;
    m_search->setText(initial.searchFor);
    m_replace->setText(initial.replaceWith);
    m_regText->setChecked(initial.regularText);
    m_dims->setChecked(initial.dims);
    m_blocks->setChecked(initial.blocks);
    connectCreateAndCancel(c);
}

// The braces fill ReplaceTextFields by position, so they must follow its member order: search,
// replacement, regular text, dimensions, blocks.
ReplaceTextFields frmRepTextWiz::fields() const {
    return {m_search->text(), m_replace->text(), m_regText->isChecked(), m_dims->isChecked(),
            m_blocks->isChecked()};
}

WizardOutput frmRepTextWiz::output() const {
    // If the CAD path map has no place for the folder, the lambda never runs and the reason is
    // returned instead.
    return withLispFolder(m_env, [this](const QString& dir, PathStyle style) {
        return ReplaceTextScript(fields(), dir, style);
    });
}

} // namespace kestrune
