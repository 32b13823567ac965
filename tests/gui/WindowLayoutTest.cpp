// Every window as the user sees it once shown, on every page of its tab strips: object names
// unique, every visible control inside its parent and its window, no two of them on top of
// each other, and every caption fitting its control in the control's own face. The main window
// keeps all of that through a resize larger, smaller and back to its minimum.

#include "gui/FormBuilder.h"
#include "gui/WindowCatalogue.h"
#include "gui/WindowFonts.h"
#include "shell/MainWindowLayout.h"

#include <gtest/gtest.h>
#include <map>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTreeView>
#include <sstream>
#include <string>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The controls the windows build themselves (Qt's own parts of a control are left out).
bool isDesignedControl(const QWidget* w) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QListView*>(w) ||
           qobject_cast<const QTreeView*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w) || qobject_cast<const QProgressBar*>(w) ||
           w->metaObject() == &QFrame::staticMetaObject;
}

/// Controls the design lays one over the other by a pixel or two (a 15-twip overlap of the
/// designed rectangles). Each may overlap only this deep, and never over a label's text.
struct DeliberateOverlap {
    const char* window;
    const char* one;
    const char* other;
    int deepest; ///< pixels
};
const DeliberateOverlap kDeliberateOverlaps[] = {
    // The drive list's lower edge on the folder tree's upper edge.
    {"frmMain", "Drive1", "Dir1", 1},
    // "+" (with sub-folders) joined to the right edge of "Add All".
    {"frmMain", "cmdAddAll", "cmdAddAllSub", 1},
    // The counter button over the bottom of the "Totals" label, below its text.
    {"frmMain", "Label3", "cmdResetCounter", 2},
    // The text boxes over the empty end of the labels before them.
    {"frmVARSetup", "lblSheetLast", "tbSheetChars", 1},
    {"frmVARSetup", "lblFirst", "tbFirstFileChars", 1},
};

const DeliberateOverlap* deliberate(const char* window, const QWidget* a, const QWidget* b) {
    for (const DeliberateOverlap& d : kDeliberateOverlaps) {
        if (QByteArray(d.window) != window)
            continue;
        const QString one = QString::fromLatin1(d.one), other = QString::fromLatin1(d.other);
        if ((a->objectName() == one && b->objectName() == other) ||
            (a->objectName() == other && b->objectName() == one))
            return &d;
    }
    return nullptr;
}

std::string nameOf(const QWidget* w) {
    return w->objectName().toStdString();
}

std::string describe(const QRect& r) {
    std::ostringstream s;
    s << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    return s.str();
}

QList<QWidget*> visibleControls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && isDesignedControl(w) && w->isVisibleTo(window))
            controls.append(w);
    return controls;
}

QRect inWindow(const QWidget* w, const QWidget* window) {
    return QRect(w->mapTo(window, QPoint(0, 0)), w->size());
}

/// Where a label draws its text, in the window; empty for any other control.
QRect labelTextInWindow(const QWidget* w, const QWidget* window) {
    const auto* l = qobject_cast<const QLabel*>(w);
    if (!l || l->text().isEmpty())
        return {};
    const int wrap = l->wordWrap() ? int(Qt::TextWordWrap) : 0;
    const QRect text =
        QFontMetrics(l->font()).boundingRect(l->contentsRect(), int(l->alignment()) | wrap, l->text());
    return text.translated(l->mapTo(window, QPoint(0, 0)));
}

/// The rectangle the style gives a button's, check box's or option box's caption.
QRect buttonCaptionRect(const QAbstractButton* b) {
    QStyleOptionButton option;
    option.initFrom(b);
    option.text = b->text();
    option.icon = b->icon();
    option.iconSize = b->iconSize();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    else if (auto* push = qobject_cast<const QPushButton*>(b); push && push->isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    return b->style()->subElementRect(element, &option, b);
}

/// Why the caption of `w` does not show whole in its face; empty when it does or there is none.
std::string clippedCaption(const QWidget* w) {
    const QFontMetrics metrics(w->font());
    auto fits = [&](const QString& caption, const QRect& room, int flags) -> std::string {
        if (caption.trimmed().isEmpty())
            return {};
        const QRect needed = metrics.boundingRect(QRect(room.topLeft(), QSize(room.width(), 1 << 20)),
                                                  flags | Qt::AlignLeft | Qt::AlignTop, caption);
        const int lines = int(caption.count(u'\n')) + 1;
        if (needed.width() <= room.width() &&
            (flags & Qt::TextWordWrap ? needed.height() : metrics.height() * lines) <= room.height())
            return {};
        return "\"" + caption.toStdString() + "\" needs " + std::to_string(needed.width()) + "x" +
               std::to_string(needed.height()) + " in " + std::to_string(room.width()) + "x" +
               std::to_string(room.height());
    };
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return fits(b->text(), buttonCaptionRect(b), Qt::TextShowMnemonic);
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text())))
            return {};
        const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        const int mnemonic = l->buddy() ? int(Qt::TextShowMnemonic) : 0;
        return fits(l->text(), room, (l->wordWrap() ? int(Qt::TextWordWrap) : 0) | mnemonic);
    }
    if (auto* g = qobject_cast<const QGroupBox*>(w)) {
        if (g->title().isEmpty())
            return {};
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.lineWidth = 1;
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isCheckable())
            option.subControls |= QStyle::SC_GroupBoxCheckBox;
        const QRect label =
            g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        const int needed = metrics.boundingRect(QRect(), Qt::TextShowMnemonic, g->title()).width();
        if (g->rect().contains(label) && label.width() >= needed)
            return {};
        return "title \"" + g->title().toStdString() + "\" at " + describe(label) + " in " +
               describe(g->rect());
    }
    return {};
}

/// Everything a user sees of one state of a window.
void expectWholeAndApart(QWidget* window, const char* name, const std::string& state) {
    const QList<QWidget*> controls = visibleControls(window);
    EXPECT_FALSE(controls.isEmpty()) << name << state;
    for (QWidget* w : controls) {
        const QWidget* parent = w->parentWidget();
        // A tab page is placed by its tab strip, not by the window.
        if (parent && parent != window && !qobject_cast<const QTabWidget*>(parent)) {
            EXPECT_TRUE(parent->rect().contains(w->geometry()))
                << name << state << ": " << nameOf(w) << " at " << describe(w->geometry()) << " outside "
                << nameOf(parent) << " " << describe(parent->rect());
        }
        EXPECT_TRUE(window->rect().contains(inWindow(w, window)))
            << name << state << ": " << nameOf(w) << " at " << describe(inWindow(w, window))
            << " outside the window " << describe(window->rect());
        const std::string clipped = clippedCaption(w);
        EXPECT_TRUE(clipped.empty()) << name << state << ": " << nameOf(w) << " " << clipped;
    }
    for (qsizetype i = 0; i < controls.size(); ++i) {
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            QWidget* a = controls[i];
            QWidget* b = controls[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            const QRect ra = inWindow(a, window), rb = inWindow(b, window);
            const QRect overlap = ra.intersected(rb);
            if (overlap.isEmpty())
                continue;
            const std::string pair =
                nameOf(a) + " " + describe(ra) + " and " + nameOf(b) + " " + describe(rb);
            const DeliberateOverlap* designed = deliberate(name, a, b);
            if (!designed) {
                ADD_FAILURE() << name << state << ": " << pair << " overlap";
                continue;
            }
            EXPECT_LE(std::min(overlap.width(), overlap.height()), designed->deepest)
                << name << state << ": " << pair << " overlap deeper than designed";
            EXPECT_FALSE(labelTextInWindow(a, window).intersects(rb)) << name << state << ": " << pair;
            EXPECT_FALSE(labelTextInWindow(b, window).intersects(ra)) << name << state << ": " << pair;
        }
    }
}

/// The checks on every page of every tab strip, each page in turn as the user opens it.
void expectEveryPageWholeAndApart(QWidget* window, const char* name, const std::string& state = {}) {
    expectWholeAndApart(window, name, state);
    for (QTabWidget* strip : window->findChildren<QTabWidget*>()) {
        if (strip->window() != window || !strip->isVisibleTo(window))
            continue;
        const int opened = strip->currentIndex();
        for (int page = 0; page < strip->count(); ++page) {
            if (page == opened)
                continue;
            strip->setCurrentIndex(page);
            QApplication::processEvents();
            expectWholeAndApart(window, name, state + " on page " + strip->tabText(page).toStdString());
        }
        strip->setCurrentIndex(opened);
        QApplication::processEvents();
    }
}

// The windows as the program shows them: in the designed faces' stand-ins, which the packages
// the tests need (tools/debian-packages.txt) bring.
class WindowLayout : public testing::Test {
  protected:
    static void SetUpTestSuite() { installWindowFonts(); }
    void SetUp() override {
        ASSERT_EQ(QFontInfo(QApplication::font()).family(), QStringLiteral("Liberation Sans"))
            << "the captions are laid out for Liberation Sans (fonts-liberation)";
    }
};

TEST_F(WindowLayout, NamesAreUniqueWithinEachWindow) {
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        WindowCatalogue catalogue;
        QWidget* window = entry.make(catalogue);
        ASSERT_TRUE(window) << entry.name;
        std::map<QString, int> names;
        for (QWidget* w : window->findChildren<QWidget*>())
            if (w->window() == window && isDesignedControl(w))
                ++names[w->objectName()];
        EXPECT_FALSE(names.empty()) << entry.name;
        for (const auto& [name, count] : names)
            EXPECT_EQ(count, 1) << entry.name << ": " << name.toStdString() << " names " << count
                                << " controls";
    }
}

TEST_F(WindowLayout, ShownControlsLieWholeInsideTheirWindowApartWithCaptionsThatFit) {
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        WindowCatalogue catalogue;
        QWidget* window = entry.make(catalogue);
        ASSERT_TRUE(window) << entry.name;
        window->show();
        QApplication::processEvents();
        expectEveryPageWholeAndApart(window, entry.name);
    }
}

TEST_F(WindowLayout, TheMainWindowStaysWholeLargerSmallerAndAtItsMinimum) {
    WindowCatalogue catalogue;
    QWidget* window = nullptr;
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries())
        if (QByteArray(entry.name) == "frmMain")
            window = entry.make(catalogue);
    ASSERT_TRUE(window);
    window->show();
    QApplication::processEvents();
    const auto* queue = window->findChild<QListView*>(QStringLiteral("List1"));
    ASSERT_TRUE(queue);
    const QSize first = window->size();
    const QSize queueAtFirst = queue->size();

    window->resize(first + QSize(400, 300));
    QApplication::processEvents();
    ASSERT_EQ(window->size(), first + QSize(400, 300));
    // The room a larger window gains goes to the queue.
    EXPECT_GT(queue->width(), queueAtFirst.width());
    EXPECT_GT(queue->height(), queueAtFirst.height());
    expectEveryPageWholeAndApart(window, "frmMain", " when larger");

    // Made smaller than it may be, the window springs back to its minimum.
    window->resize(first - QSize(300, 200));
    QApplication::processEvents();
    const QSize minimum = window->size();
    const QSize queueAtMinimum = queue->size();
    EXPECT_GE(minimum.width(), pixels(mainlayout::kMinWidth));
    EXPECT_GE(minimum.height(), pixels(mainlayout::kMinHeight));
    expectEveryPageWholeAndApart(window, "frmMain", " after a resize below its minimum");

    window->resize(first + QSize(150, 500));
    QApplication::processEvents();
    window->resize(minimum);
    QApplication::processEvents();
    EXPECT_EQ(window->size(), minimum);
    EXPECT_EQ(queue->size(), queueAtMinimum);
    expectEveryPageWholeAndApart(window, "frmMain", " back at its minimum");
}

} // namespace
