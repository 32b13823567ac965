#include "wizards/widgets/frmPurgeWiz.h"

#include "gui/FormBuilder.h"

#include <QRadioButton>

namespace kestrune {

namespace {
struct OptionRow {
    const char* name;
    const char* caption;
    PurgeType type;
};

// In PurgeType order, top to bottom.
constexpr std::array<OptionRow, 9> kRows{{
    {"optBlocks", "Purge Unused Blocks", PurgeType::Blocks},
    {"optDimstyles", "Purge Unused Dimstyles", PurgeType::Dimstyles},
    {"optLayers", "Purge Unused Layers", PurgeType::Layers},
    {"optLineTypes", "Purge Unused LineTypes", PurgeType::LineTypes},
    {"optPlotStyles", "Purge Unused PlotStyles", PurgeType::PlotStyles},
    {"optShapes", "Purge Unused Shapes", PurgeType::Shapes},
    {"optTextStyles", "Purge Unused TextStyles", PurgeType::TextStyles},
    {"optMLineStyles", "Purge Unused MLineStyles", PurgeType::MLineStyles},
    {"optALL", "Purge All", PurgeType::All},
}};

constexpr int kRowTop = 240;
constexpr int kRowStep = 330;
} // namespace

frmPurgeWiz::frmPurgeWiz(IMessageBoxes& boxes, QWidget* parent)
    : WizardWindow(boxes, "frmPurgeWiz", QStringLiteral(" Purge Wizard"), 4200, 4020, parent) {
    FormBuilder f(this);
    for (std::size_t i = 0; i < kRows.size(); ++i) {
        m_options[i] = f.option(kRows[i].name, QRect(360, kRowTop + int(i) * kRowStep, 3480, 285),
                                QString::fromLatin1(kRows[i].caption));
    }
    m_options.back()->setChecked(true);

    const int buttonsTop = kRowTop + int(kRows.size()) * kRowStep + 120;
    addCreateAndCancel(f, buttonsTop, QStringLiteral("&Create"));
}

PurgeFields frmPurgeWiz::fields() const {
    PurgeFields result;
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (m_options[i]->isChecked())
            result.type = kRows[i].type;
    return result;
}

WizardOutput frmPurgeWiz::output() const {
    return WizardOutput{PurgeScript(fields()), {}};
}

} // namespace kestrune
