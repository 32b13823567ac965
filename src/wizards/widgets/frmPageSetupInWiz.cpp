#include "wizards/widgets/frmPageSetupInWiz.h"

#include "gui/FormBuilder.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrune {

frmPageSetupInWiz::frmPageSetupInWiz(IMessageBoxes& boxes, QWidget* parent)
    : WizardWindow(boxes, "frmPageSetupInWiz",
                   QStringLiteral(" PageSetup Wizard (Copies PageSetups from another DWG file)"), 7200, 2700,
                   parent) {
    const PageSetupFields initial;
    FormBuilder f(this);
    auto* note =
        f.label("Label3", QRect(240, 180, 6720, 735),
                QStringLiteral("Select the source file from which the PageSetup will be copied from, and "
                               "enter the PageSetup name.  (Make sure that the source file DOES have the "
                               "PageSetup name!!)"));
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    f.label("Label1", QRect(240, 1080, 1455, 285), QStringLiteral("Source Drawing:"));
    m_drawing = f.textBox("Text1", QRect(1800, 1080, 5160, 285), initial.sourceDrawing);
    f.label("Label2", QRect(240, 1500, 1455, 285), QStringLiteral("PageSetup:"));
    m_pageSetup = f.textBox("Text2", QRect(1800, 1500, 3000, 285), initial.pageSetup);
    addCreateAndCancel(f, 2040, QStringLiteral("&Create Script"));
}

PageSetupFields frmPageSetupInWiz::fields() const {
    return {m_drawing->text(), m_pageSetup->text()};
}

WizardOutput frmPageSetupInWiz::output() const {
    return PageSetupScript(fields());
}

} // namespace kestrune
