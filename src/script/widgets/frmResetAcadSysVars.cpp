#include "script/widgets/frmResetAcadSysVars.h"

#include "app/AppServices.h"
#include "app/Settings.h"
#include "gui/FormBuilder.h"
#include "script/ResetSystemVariables.h"

#include <QLabel>
#include <QPushButton>

namespace kestrune {

frmResetAcadSysVars::frmResetAcadSysVars(AppServices& services, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_settings(settings) {
    setObjectName(QStringLiteral("frmResetAcadSysVars"));
    setWindowTitle(QStringLiteral(" Reset AutoCAD System Variables"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, 5760, 2700).size());

    FormBuilder f(this);
    auto* text =
        f.label("Label1", QRect(120, 120, 5520, 1815),
                QStringLiteral(
                    "Sometimes AutoCADs system variables may not get properly reset due to various reasons.  "
                    "Pressing \"RESET\" below will run the RESET.SCR script in your Kestrune directory, by "
                    "launching AutoCAD, running the script, then shutting AutoCAD down with the corrected "
                    "settings.   You can edit/view the script by pressing the \"EDIT\" button."),
                Qt::AlignLeft | Qt::AlignTop);
    text->setWordWrap(true);
    auto* edit = f.button("cmdEdit", QRect(120, 2100, 1215, 375), QStringLiteral("&Edit"));
    auto* reset = f.button("cmdReset", QRect(2280, 2100, 1575, 375), QStringLiteral("&Reset"));
    reset->setDefault(true);
    auto* cancel = f.button("cmdCancel", QRect(4425, 2100, 1215, 375), QStringLiteral("&Cancel"));

    connect(edit, &QPushButton::clicked, this, [this] {
        ResetSystemVariables::edit(m_settings, m_services.env, m_services.starter, m_services.boxes,
                                   [this] { emit optionsRequested(false); });
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        ResetSystemVariables::reset(m_settings, m_services.env, m_services.starter, m_services.boxes,
                                    [this] { emit optionsRequested(true); });
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

} // namespace kestrune
