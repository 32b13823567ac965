#pragma once

#include <QRect>
#include <QSize>
#include <span>

namespace kestrune {

/// Every kind of control the windows are made of.
enum class ControlKind {
    Button,    ///< QPushButton
    CheckBox,  ///< QCheckBox
    Option,    ///< QRadioButton
    TextBox,   ///< QLineEdit
    MultiLine, ///< QPlainTextEdit in the fixed face; Tab moves on
    Label,     ///< QLabel
    Frame,     ///< QGroupBox: its controls are placed inside it
    ComboBox,  ///< QComboBox
    ListView,  ///< QListView (a model list)
    ListBox,   ///< QListWidget (a list of items)
    TreeView,  ///< QTreeView
    TabStrip,  ///< QTabWidget
    TabPage,   ///< a page of the named tab strip; the caption is the tab's text
    Line,      ///< a vertical rule (QFrame)
    Progress,  ///< QProgressBar
};

/// How a control differs from its kind's plain look.
enum ControlFlag : unsigned {
    NoFlags = 0,
    WordWrap = 1u << 0,     ///< a label over several lines, top left
    Centred = 1u << 1,      ///< a label's text centred
    PlainText = 1u << 2,    ///< a label shows its text as given (paths, script lines)
    Bold = 1u << 3,         ///< the control's face in bold
    FitCaption = 1u << 4,   ///< the caption may get a smaller face where ours is wider (fitCaption)
    ReadOnly = 1u << 5,     ///< a text box the user reads only
    Editable = 1u << 6,     ///< a combo box the user may type into
    Default = 1u << 7,      ///< the button Enter presses
    FixedFace = 1u << 8,    ///< the script and queue face ("Courier New" 8.25 pt)
    RightAligned = 1u << 9, ///< a label's text against its right edge
    SmallerFace = 1u << 10, ///< the face at 85 %: the caption was drawn for a narrower system face
};

/// One control of a window as designed: kind, object name, place and size in twips
/// (relative to its parent control, or to the window's client area when `parent` is null),
/// caption (UTF-8; '&' marks the access key) and tool tip.
struct ControlRow {
    ControlKind kind;
    const char* name;
    QRect twips;
    const char* parent = nullptr;
    const char* caption = nullptr;
    const char* toolTip = nullptr;
    unsigned flags = NoFlags;
};

/// A window's (or panel's) controls: the host's size in twips and its controls in the
/// order they are made (a parent before its controls; the order is also the Tab order).
struct WindowLayout {
    const char* name;
    QSize twips;
    std::span<const ControlRow> controls;
};

} // namespace kestrune
