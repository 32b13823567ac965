/*
 * Shows nine radio buttons, each tied to one PurgeType through the kOptions table. The "Purge All"
 * button starts checked. fields() reports whichever button is checked, and output() wraps
 * PurgeScript of that choice without any Lisp folder lookup.
 */
#include "wizards/widgets/frmPurgeWiz.h"

#include "gui/FormBuilder.h"

#include <QRadioButton>

namespace kestrune {

namespace {
// The option buttons in PurgeType order, as the table makes them top to bottom.
struct OptionName {
    // Object name of the button in the layout table, which must match exactly or the lookup finds
    // nothing.
    const char* name;
    PurgeType type;
};
// The size 9 must equal both the size of m_options and the number of option rows in the layout.
constexpr std::array<OptionName, 9> kOptions{{
    {"optBlocks", PurgeType::Blocks},
    {"optDimstyles", PurgeType::Dimstyles},
    {"optLayers", PurgeType::Layers},
    {"optLineTypes", PurgeType::LineTypes},
    {"optPlotStyles", PurgeType::PlotStyles},
    {"optShapes", PurgeType::Shapes},
    {"optTextStyles", PurgeType::TextStyles},
    {"optMLineStyles", PurgeType::MLineStyles},
    {"optALL", PurgeType::All},
}};
} // namespace

frmPurgeWiz::frmPurgeWiz(IMessageBoxes& boxes, QWidget* parent)
    : WizardWindow(boxes, layout(), QStringLiteral(" Purge Wizard"), parent) {
    const FormControls c = FormBuilder(this).build(layout());
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        m_options[i] = c.at<QRadioButton>(kOptions[i].name);
    // The last entry is optALL, so a fresh window purges everything.
    m_options.back()->setChecked(true);
    connectCreateAndCancel(c);
}

PurgeFields frmPurgeWiz::fields() const {
    PurgeFields result;
    // Only the checked button writes; if none were checked, type would keep the PurgeFields
    // default.
    for (std::size_t i = 0; i < kOptions.size(); ++i)
        if (m_options[i]->isChecked())
            result.type = kOptions[i].type;
    return result;
}

WizardOutput frmPurgeWiz::output() const {
    // Built directly with an empty second member, because nothing in this wizard needs the CAD
    // path map.
    return WizardOutput{PurgeScript(fields()), {}};
}

} // namespace kestrune
