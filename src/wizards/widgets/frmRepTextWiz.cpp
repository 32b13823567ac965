#include "wizards/widgets/frmRepTextWiz.h"

#include "gui/FormBuilder.h"

#include <QCheckBox>
#include <QLineEdit>

namespace kestrune {

frmRepTextWiz::frmRepTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, "frmRepTextWiz", QStringLiteral(" Search and Replace Text Wizard"), 5400, 2940,
                   parent),
      m_env(env) {
    const ReplaceTextFields initial;
    FormBuilder f(this);
    f.label("Label1", QRect(240, 240, 1335, 285), QStringLiteral("Search for:"));
    m_search = f.textBox("tbSearchFor", QRect(1680, 240, 3480, 285), initial.searchFor);
    f.label("Label2", QRect(240, 660, 1335, 285), QStringLiteral("Replace with:"));
    m_replace = f.textBox("tbReplaceText", QRect(1680, 660, 3480, 285), initial.replaceWith);
    m_regText = f.checkBox("chkRegText", QRect(240, 1140, 4920, 285),
                           QStringLiteral("Process regular TEXT Entities"));
    m_regText->setChecked(initial.regularText);
    m_dims = f.checkBox("chkDims", QRect(240, 1500, 4920, 285), QStringLiteral("Process DIMENSION"));
    m_dims->setChecked(initial.dims);
    m_blocks = f.checkBox("chkBlocks", QRect(240, 1860, 4920, 285), QStringLiteral("Process BLOCKS"));
    m_blocks->setChecked(initial.blocks);
    addCreateAndCancel(f, 2340, QStringLiteral("&Create"));
}

ReplaceTextFields frmRepTextWiz::fields() const {
    return {m_search->text(), m_replace->text(), m_regText->isChecked(), m_dims->isChecked(),
            m_blocks->isChecked()};
}

WizardOutput frmRepTextWiz::output() const {
    return withLispFolder(m_env, [this](const QString& dir, PathStyle style) {
        return ReplaceTextScript(fields(), dir, style);
    });
}

} // namespace kestrune
