/*
 * Builds the page-setup window with two text boxes seeded from a default PageSetupFields. output()
 * hands the boxes straight to PageSetupScript and the shared frame does the rest of Create.
 */
#include "wizards/widgets/frmPageSetupInWiz.h"

#include "gui/FormBuilder.h"

#include <QLineEdit>

namespace kestrune {

frmPageSetupInWiz::frmPageSetupInWiz(IMessageBoxes& boxes, QWidget* parent)
    : WizardWindow(boxes, layout(),
                   QStringLiteral(" PageSetup Wizard (Copies PageSetups from another DWG file)"), parent) {
    const FormControls c = FormBuilder(this).build(layout());
    m_drawing = c.at<QLineEdit>("Text1");
    m_pageSetup = c.at<QLineEdit>("Text2");
    const PageSetupFields initial;
    m_drawing->setText(initial.sourceDrawing);
    m_pageSetup->setText(initial.pageSetup);
    connectCreateAndCancel(c);
}

PageSetupFields frmPageSetupInWiz::fields() const {
    return {m_drawing->text(), m_pageSetup->text()};
}

// No withLispFolder step here: this script never names the program folder, so the CAD path map
// cannot stop it.
WizardOutput frmPageSetupInWiz::output() const {
    return PageSetupScript(fields());
}

} // namespace kestrune
