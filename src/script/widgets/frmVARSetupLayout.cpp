/*
 * Builds the control table of the user tags window: a fixed part for the counter, sheet and
 * first-characters settings, then forty numbered tag rows generated onto four tab pages, then the
 * OK button. makeControls produces the list, and layout() keeps it in a static vector, so the rows
 * and the strings they point at last as long as the program. The frmVARSetup constructor looks the
 * boxes up by these names, for example tbSheetChars and tbTag1 to tbTag40.
 */
#include "script/widgets/frmVARSetup.h"

#include <QByteArray>
#include <vector>

namespace kestrune {

namespace {
// Rows that name a parent are placed inside that frame, in its coordinates: fraCounter at 120, 240
// lies within fraDynamic, and tbCounterStart at 1320, 270 lies within fraCounter.
const ControlRow kDynamic[] = {
    {ControlKind::Frame, "fraDynamic", {120, 120, 3015, 4035}, nullptr, "DYNAMIC Variables Settings"},
    {ControlKind::Frame, "fraCounter", {120, 240, 2775, 1095}, "fraDynamic", "$COUNTER$"},
    {ControlKind::Label, "lblCounterStart", {120, 300, 1095, 255}, "fraCounter", "Start at"},
    {ControlKind::TextBox, "tbCounterStart", {1320, 270, 1335, 315}, "fraCounter"},
    {ControlKind::Label, "lblCounterStep", {120, 690, 1095, 255}, "fraCounter", "Step"},
    {ControlKind::TextBox, "tbCounterStep", {1320, 660, 1335, 315}, "fraCounter"},
    {ControlKind::Frame, "fraSheet", {120, 1440, 2775, 1335}, "fraDynamic", "$SHEET$"},
    {ControlKind::Label, "lblSheetLast", {120, 300, 495, 255}, "fraSheet", "Last"},
    {ControlKind::TextBox, "tbSheetChars", {600, 270, 375, 315}, "fraSheet"},
    {ControlKind::Label, "lblSheetCharacters", {1080, 300, 1575, 255}, "fraSheet", "characters"},
    {ControlKind::Label, "lblSheetInFilename", {120, 630, 2535, 255}, "fraSheet", "in filename"},
    {ControlKind::CheckBox, "chkTrimZeros", {120, 960, 2535, 255}, "fraSheet", "Trim Leading Zeros"},
    {ControlKind::Frame, "fraFirstFileChars", {120, 2880, 2775, 1035}, "fraDynamic", "$FIRSTFILECHARS$"},
    {ControlKind::Label, "lblFirst", {120, 300, 495, 255}, "fraFirstFileChars", "First"},
    {ControlKind::TextBox, "tbFirstFileChars", {600, 270, 375, 315}, "fraFirstFileChars"},
    {ControlKind::Label, "lblFirstCharacters", {1080, 300, 1575, 255}, "fraFirstFileChars", "characters"},
    {ControlKind::Label, "lblFirstInFilename", {120, 630, 2535, 255}, "fraFirstFileChars", "in filename"},
    {ControlKind::Frame, "fraStatic", {3255, 120, 5415, 4035}, nullptr, "STATIC Tags"},
    {ControlKind::TabStrip, "tabTags", {120, 240, 5175, 3675}, "fraStatic"},
};

// Forty numbered rows on four pages of ten: the names and captions are made once and kept
// for the run, since the table points at them.
std::vector<ControlRow> makeControls() {
    // The reserve matches the strings made below: 4 page names and 4 page captions, plus 3 strings
    // for each of the 40 rows, 128 in all.
    static std::vector<QByteArray> texts;
    texts.reserve(4 + 40 * 3 + 4);
    // Stores the text in the static list and returns a pointer into that copy, for the table's
    // const char* fields.
    auto keep = [](QByteArray text) { return texts.emplace_back(std::move(text)).constData(); };
    // The fixed rows come first, and each generated page is followed directly by its twenty rows.
    std::vector<ControlRow> all(std::begin(kDynamic), std::end(kDynamic));
    for (int page = 0; page < 4; ++page) {
        // Pages are tabTags1 to tabTags4, each captioned with its tag range: page 0 gives "1-10",
        // page 3 gives "31-40".
        const char* pageName = keep("tabTags" + QByteArray::number(page + 1));
        // The page is the strip less its row of tabs.
        all.push_back({ControlKind::TabPage,
                       pageName,
                       {0, 0, 5175, 3375},
                       "tabTags",
                       keep(QByteArray::number(page * 10 + 1) + '-' + QByteArray::number(page * 10 + 10))});
        for (int row = 0; row < 10; ++row) {
            // Tags are numbered across pages: page 2, row 4 gives 2 * 10 + 4 + 1 = 25, so
            // "lblTag25", "$TAG25$" and "tbTag25".
            const QByteArray n = QByteArray::number(page * 10 + row + 1);
            // Rows are 315 twips apart. Row 9 starts at 90 + 2835 = 2925 and ends at 3210 with its
            // 285 height, within the page's 3375.
            const int top = 90 + row * 315;
            all.push_back({ControlKind::Label,
                           keep("lblTag" + n),
                           {60, top, 1035, 285},
                           pageName,
                           keep("$TAG" + n + '$'),
                           nullptr,
                           RightAligned});
            // The box starts at 1200, past the label's right edge at 60 + 1035 = 1095.
            all.push_back({ControlKind::TextBox, keep("tbTag" + n), {1200, top, 3795, 285}, pageName});
        }
    }
    // Default makes OK the button Enter presses. It sits below the static frame, which ends at 120
    // + 4035 = 4155.
    all.push_back({ControlKind::Button, "cmdOK", {7395, 4260, 1275, 375}, nullptr, "&Ok", nullptr, Default});
    return all;
}
} // namespace

const WindowLayout& frmVARSetup::layout() {
    // The controls are declared first because the layout refers to them; both statics are made
    // once.
    static const std::vector<ControlRow> controls = makeControls();
    static const WindowLayout layout{"frmVARSetup", {8790, 4770}, controls};
    return layout;
}

} // namespace kestrune
