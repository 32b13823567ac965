/*
 * Builds the fixed-size modal dialog that offers to run or edit the reset script, and hands its
 * buttons to ResetSystemVariables. Edit and Reset each pass the settings, three of the AppServices
 * members and a callback that emits optionsRequested: false asks for the text editor's options,
 * true for the AutoCAD program's.
 */
#include "script/widgets/frmResetAcadSysVars.h"

#include "settings/AppServices.h"
#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "script/ResetSystemVariables.h"

#include <QPushButton>

namespace kestrune {

frmResetAcadSysVars::frmResetAcadSysVars(AppServices& services, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services), m_settings(settings) {
    setObjectName(QStringLiteral("frmResetAcadSysVars"));
    setWindowTitle(QStringLiteral(" Reset AutoCAD System Variables"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    auto* edit = c.at<QPushButton>("cmdEdit");
    auto* reset = c.at<QPushButton>("cmdReset");
    auto* cancel = c.at<QPushButton>("cmdCancel");

    // The callback is only handed over, so this lambda emits nothing unless ResetSystemVariables
    // calls it.
    connect(edit, &QPushButton::clicked, this, [this] {
        ResetSystemVariables::edit(m_settings, m_services.env, m_services.starter, m_services.boxes,
                                   [this] { emit optionsRequested(false); });
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        ResetSystemVariables::reset(m_settings, m_services.env, m_services.starter, m_services.boxes,
                                    [this] { emit optionsRequested(true); });
    });
    // Cancel only hides, so the same dialog object can be shown again later.
    connect(cancel, &QPushButton::clicked, this, &QDialog::hide);
}

} // namespace kestrune
