// Every layout table as written, before any window adds its behaviour: names unique, every
// control inside its parent (or the window), and every one-line caption fitting its control
// in the mapped faces once the builder has made it.

#include "gui/CaptionFit.h"
#include "gui/FormBuilder.h"
#include "gui/LayoutCatalogue.h"
#include "gui/WindowFonts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <QAbstractButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <set>
#include <string>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Font mappings are installed once for the whole suite, before any test builds widgets, so every
// builder lays out captions in the mapped faces.
class LayoutTables : public testing::Test {
  protected:
    static void SetUpTestSuite() { mappings = installWindowFonts(); }
    // Shared by every test; the caption test reads the first mapping's installed flag to decide
    // whether it can run.
    static QList<FontMapping> mappings;
};
QList<FontMapping> LayoutTables::mappings;

// The text a control shows as written in its table (a text box's text, a label's or a
// button's caption, a frame's title).
QString writtenText(const QWidget* w) {
    // QAbstractButton covers push, check and radio buttons alike; any other kind of control yields
    // an empty string, so its row passes only with a null or empty caption.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* t = qobject_cast<const QLineEdit*>(w))
        return t->text();
    return {};
}

// The window's name and the control's name joined by a slash, used to label failures.
std::string where(const WindowLayout& layout, const ControlRow& row) {
    return std::string(layout.name) + "/" + row.name;
}

TEST_F(LayoutTables, NamesAreUniqueAndParentsComeFirst) {
    for (const WindowLayout* layout : allLayouts()) {
        // An empty table would pass every loop below without checking anything, so it fails here
        // first.
        ASSERT_FALSE(layout->controls.empty()) << layout->name;
        std::set<std::string> seen;
        for (const ControlRow& row : layout->controls) {
            ASSERT_TRUE(row.name && *row.name) << layout->name;
            // insert's second member is false when the name was already there.
            EXPECT_TRUE(seen.insert(row.name).second) << where(*layout, row) << " is named twice";
            // Checking against names already seen forces each parent row to come before its
            // children.
            if (row.parent) {
                EXPECT_TRUE(seen.count(row.parent))
                    << where(*layout, row) << ": its parent " << row.parent << " is not made before it";
            }
        }
    }
}

TEST_F(LayoutTables, EveryControlLiesInsideItsParent) {
    for (const WindowLayout* layout : allLayouts()) {
        std::map<std::string, QSize> sizes;
        for (const ControlRow& row : layout->controls) {
            // Sizes are recorded as rows are read, so a parent's size is already known when its
            // children come; a parent that is missing gives a default QSize, which contains
            // nothing, and the check fails.
            sizes[row.name] = row.twips.size();
            // Only the parent's size matters, since a row's twips are relative to its parent;
            // top-level rows are checked against the window's size.
            const QSize room = row.parent ? sizes[row.parent] : layout->twips;
            EXPECT_FALSE(row.twips.isEmpty()) << where(*layout, row);
            // A tab page is placed by its strip: only its size counts.
            const QRect placed =
                row.kind == ControlKind::TabPage ? QRect(QPoint(0, 0), row.twips.size()) : row.twips;
            // For example, a 1200x400 control at 100,50 in a 1500x600 parent ends at 1300,450 and
            // fits; placed at 400,50 it ends at 1600 and fails.
            EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(placed))
                << where(*layout, row) << " at " << placed.x() << "," << placed.y() << " " << placed.width()
                << "x" << placed.height() << " outside " << (row.parent ? row.parent : "the window") << " "
                << room.width() << "x" << room.height();
        }
    }
}

TEST_F(LayoutTables, TheBuilderMakesEachControlAsWritten) {
    for (const WindowLayout* layout : allLayouts()) {
        QWidget host;
        // Each table is built onto its own host widget, so rows without a parent are expected to
        // have host as their parent.
        const FormControls made = FormBuilder(&host).build(*layout);
        // One made control per row, so the builder neither skips rows nor adds controls.
        EXPECT_EQ(made.size(), qsizetype(layout->controls.size())) << layout->name;
        for (const ControlRow& row : layout->controls) {
            const QWidget* w = made.at<QWidget>(row.name);
            EXPECT_EQ(w->objectName(), QString::fromLatin1(row.name)) << where(*layout, row);
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(row.toolTip)) << where(*layout, row);
            // A QTabWidget reparents its pages into its own stack, so a page's parent and geometry
            // differ from its row; only its tab label is checked.
            if (row.kind == ControlKind::TabPage) {
                const auto* strip = made.at<QTabWidget>(row.parent);
                // The const_cast only fits indexOf's non-const parameter; nothing is changed.
                EXPECT_EQ(strip->tabText(strip->indexOf(const_cast<QWidget*>(w))),
                          QString::fromUtf8(row.caption))
                    << where(*layout, row);
                continue;
            }
            EXPECT_EQ(w->parentWidget(), row.parent ? made.at<QWidget>(row.parent) : &host)
                << where(*layout, row);
            EXPECT_EQ(w->geometry(),
                      twipsRect(row.twips.x(), row.twips.y(), row.twips.width(), row.twips.height()))
                << where(*layout, row);
            EXPECT_EQ(writtenText(w), QString::fromUtf8(row.caption)) << where(*layout, row);
        }
    }
}

TEST_F(LayoutTables, EveryOneLineCaptionFitsInTheMappedFaces) {
    // Captions are sized for the first mapped face; without it widths would come from some other
    // font and the check would mean nothing, so the test is skipped rather than failed.
    if (!mappings[0].installed)
        GTEST_SKIP() << "Liberation Sans is not installed; captions are laid out for it";
    for (const WindowLayout* layout : allLayouts()) {
        QWidget host;
        const FormControls made = FormBuilder(&host).build(*layout);
        int checked = 0;
        for (const ControlRow& row : layout->controls) {
            const QWidget* w = made.at<QWidget>(row.name);
            const QString caption = captionOf(w);
            // Controls with an empty captionOf are not counted as checked.
            if (caption.isEmpty())
                continue;
            ++checked;
            // Measured in the control's own font, using the caption in its shown form.
            const int needed = QFontMetrics(w->font()).horizontalAdvance(shownCaption(caption));
            EXPECT_LE(needed, captionRoom(w))
                << where(*layout, row) << " \"" << caption.toStdString() << "\"";
        }
        // A table without one caption (a picture, plain lists) has nothing to check.
        const bool anyCaption =
            std::any_of(layout->controls.begin(), layout->controls.end(),
                        [](const ControlRow& row) { return row.caption && *row.caption; });
        // Checked both ways: a table with captions where nothing was checked fails, and so does
        // one where controls were checked while no row has a caption.
        EXPECT_EQ(checked > 0, anyCaption) << layout->name;
    }
}

} // namespace
