#include "wizards/widgets/frmTBWiz.h"

#include <QByteArray>
#include <vector>

namespace kestrune {

namespace {
constexpr int kWidth = 10200;
constexpr int kPages = 4;
constexpr int kRowsPerPage = TitleBlockSet::kRows / kPages;
constexpr int kRowTop = 360;
constexpr int kRowStep = 330;

const ControlRow kHead[] = {
    {ControlKind::Frame, "Frame1", {120, 60, 9960, 5580}, nullptr, " Attribute Changer"},
    {ControlKind::Label, "lblBlockName", {240, 300, 1095, 285}, "Frame1", "Block Name:"},
    {ControlKind::TextBox, "tbBlockName", {1380, 300, 3000, 285}, "Frame1"},
    {ControlKind::TabStrip, "SSTab1", {120, 720, 9720, 4320}, "Frame1"},
};

const ControlRow kTail[] = {
    {ControlKind::Button, "cmdConfigureVars", {6480, 5100, 1680, 375}, "Frame1", "Configure &Tags"},
    {ControlKind::Button, "cmdClear", {8280, 5100, 1560, 375}, "Frame1", "C&lear"},
    {ControlKind::Frame, "Frame2", {120, 5760, 5760, 1200}, nullptr, "Template"},
    {ControlKind::ComboBox, "cmbTBWSelector", {120, 480, 2880, 315}, "Frame2", nullptr, nullptr, Editable},
    {ControlKind::Button, "cmdDeleteTBW", {3120, 450, 1200, 375}, "Frame2", "&Delete"},
    {ControlKind::Button, "cmdSaveTBW", {4440, 450, 1200, 375}, "Frame2", "&Save"},
    WizardWindow::createButtonRow(kWidth, 6420, "&Create Script", "Command1"),
    WizardWindow::cancelButtonRow(kWidth, 6420, "Command2"),
};

// One page's heads and one attribute row, its top at 0: every page and row is made from them
// with the index after an underscore in each name.
const ControlRow kPageHeads[] = {
    {ControlKind::Label, "lblAttrHead", {660, 90, 2340, 255}, nullptr, "Attribute Name"},
    {ControlKind::Label, "lblValueHead", {3420, 90, 2760, 255}, nullptr, "Text (or Tag)"},
    {ControlKind::Label, "lblExampleHead", {6300, 90, 3000, 255}, nullptr, "Output Example"},
};
const ControlRow kAttributeRow[] = {
    {ControlKind::Label, "lblChange", {30, 0, 600, 285}, nullptr, "Change"},
    {ControlKind::TextBox, "Text1", {660, 0, 2340, 285}},
    {ControlKind::Label, "lblTo", {3060, 0, 300, 285}, nullptr, "to"},
    {ControlKind::ComboBox, "Combo1", {3420, 0, 2760, 315}, nullptr, nullptr, nullptr, Editable},
    // The example shows the tag's value as it is, whatever it holds.
    {ControlKind::Label, "Label7", {6300, 0, 3000, 285}, nullptr, nullptr, nullptr, PlainText},
};

// Forty attribute rows on four pages of ten: the names and captions are made once and kept
// for the run, since the table points at them.
std::vector<ControlRow> makeControls() {
    static std::vector<QByteArray> texts;
    texts.reserve(kPages * (2 + std::size(kPageHeads)) + TitleBlockSet::kRows * std::size(kAttributeRow));
    auto keep = [](QByteArray text) { return texts.emplace_back(std::move(text)).constData(); };
    auto indexed = [&](const char* name, int i) {
        return keep(QByteArray(name) + '_' + QByteArray::number(i));
    };
    std::vector<ControlRow> all(std::begin(kHead), std::end(kHead));
    auto stamp = [&](ControlRow row, int index, const char* page, int top) {
        row.name = indexed(row.name, index);
        row.parent = page;
        row.twips.translate(0, top);
        all.push_back(row);
    };
    for (int page = 0; page < kPages; ++page) {
        const char* pageName = indexed("SSTab1Page", page);
        const int first = page * kRowsPerPage + 1;
        // The page is the strip less its row of tabs.
        all.push_back(
            {ControlKind::TabPage,
             pageName,
             {0, 0, 9720, 4020},
             "SSTab1",
             keep("Tags " + QByteArray::number(first) + '-' + QByteArray::number(first + kRowsPerPage - 1))});
        for (const ControlRow& head : kPageHeads)
            stamp(head, page, pageName, 0);
        for (int k = 0; k < kRowsPerPage; ++k)
            for (const ControlRow& control : kAttributeRow)
                stamp(control, page * kRowsPerPage + k, pageName, kRowTop + k * kRowStep);
    }
    all.insert(all.end(), std::begin(kTail), std::end(kTail));
    return all;
}
} // namespace

const WindowLayout& frmTBWiz::layout() {
    static const std::vector<ControlRow> controls = makeControls();
    static const WindowLayout layout{"frmTBWiz", {kWidth, 7020}, controls};
    return layout;
}

} // namespace kestrune
