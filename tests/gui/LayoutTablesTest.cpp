// Every layout table as written, before any window adds its behaviour: names unique, every
// control inside its parent (or the window), and every one-line caption fitting its control
// in the mapped faces once the builder has made it.

#include "gui/CaptionFit.h"
#include "gui/FormBuilder.h"
#include "gui/LayoutCatalogue.h"
#include "gui/WindowFonts.h"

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

class LayoutTables : public testing::Test {
  protected:
    static void SetUpTestSuite() { mappings = installWindowFonts(); }
    static QList<FontMapping> mappings;
};
QList<FontMapping> LayoutTables::mappings;

// The text a control shows as written in its table (a text box's text, a label's or a
// button's caption, a frame's title).
QString writtenText(const QWidget* w) {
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

std::string where(const WindowLayout& layout, const ControlSpec& spec) {
    return std::string(layout.name) + "/" + spec.name;
}

TEST_F(LayoutTables, NamesAreUniqueAndParentsComeFirst) {
    for (const WindowLayout* layout : allLayouts()) {
        ASSERT_FALSE(layout->controls.empty()) << layout->name;
        std::set<std::string> seen;
        for (const ControlSpec& spec : layout->controls) {
            ASSERT_TRUE(spec.name && *spec.name) << layout->name;
            EXPECT_TRUE(seen.insert(spec.name).second) << where(*layout, spec) << " is named twice";
            if (spec.parent)
                EXPECT_TRUE(seen.count(spec.parent))
                    << where(*layout, spec) << ": its parent " << spec.parent << " is not made before it";
        }
    }
}

TEST_F(LayoutTables, EveryControlLiesInsideItsParent) {
    for (const WindowLayout* layout : allLayouts()) {
        std::map<std::string, QSize> sizes;
        for (const ControlSpec& spec : layout->controls) {
            sizes[spec.name] = spec.twips.size();
            const QSize room = spec.parent ? sizes[spec.parent] : layout->twips;
            EXPECT_FALSE(spec.twips.isEmpty()) << where(*layout, spec);
            // A tab page is placed by its strip: only its size counts.
            const QRect placed =
                spec.kind == ControlKind::TabPage ? QRect(QPoint(0, 0), spec.twips.size()) : spec.twips;
            EXPECT_TRUE(QRect(QPoint(0, 0), room).contains(placed))
                << where(*layout, spec) << " at " << placed.x() << "," << placed.y() << " " << placed.width()
                << "x" << placed.height() << " outside " << (spec.parent ? spec.parent : "the window") << " "
                << room.width() << "x" << room.height();
        }
    }
}

TEST_F(LayoutTables, TheBuilderMakesEachControlAsWritten) {
    for (const WindowLayout* layout : allLayouts()) {
        QWidget host;
        const FormControls made = FormBuilder(&host).build(*layout);
        EXPECT_EQ(made.size(), qsizetype(layout->controls.size())) << layout->name;
        for (const ControlSpec& spec : layout->controls) {
            const QWidget* w = made.at<QWidget>(spec.name);
            EXPECT_EQ(w->objectName(), QString::fromLatin1(spec.name)) << where(*layout, spec);
            EXPECT_EQ(w->toolTip(), QString::fromUtf8(spec.toolTip)) << where(*layout, spec);
            if (spec.kind == ControlKind::TabPage) {
                const auto* strip = made.at<QTabWidget>(spec.parent);
                EXPECT_EQ(strip->tabText(strip->indexOf(const_cast<QWidget*>(w))),
                          QString::fromUtf8(spec.caption))
                    << where(*layout, spec);
                continue;
            }
            EXPECT_EQ(w->parentWidget(), spec.parent ? made.at<QWidget>(spec.parent) : &host)
                << where(*layout, spec);
            EXPECT_EQ(w->geometry(),
                      twipsRect(spec.twips.x(), spec.twips.y(), spec.twips.width(), spec.twips.height()))
                << where(*layout, spec);
            EXPECT_EQ(writtenText(w), QString::fromUtf8(spec.caption)) << where(*layout, spec);
        }
    }
}

TEST_F(LayoutTables, EveryOneLineCaptionFitsInTheMappedFaces) {
    if (!mappings[0].installed)
        GTEST_SKIP() << "Liberation Sans is not installed; captions are laid out for it";
    for (const WindowLayout* layout : allLayouts()) {
        QWidget host;
        const FormControls made = FormBuilder(&host).build(*layout);
        int checked = 0;
        for (const ControlSpec& spec : layout->controls) {
            const QWidget* w = made.at<QWidget>(spec.name);
            const QString caption = captionOf(w);
            if (caption.isEmpty())
                continue;
            ++checked;
            const int needed = QFontMetrics(w->font()).horizontalAdvance(shownCaption(caption));
            EXPECT_LE(needed, captionRoom(w))
                << where(*layout, spec) << " \"" << caption.toStdString() << "\"";
        }
        EXPECT_GT(checked, 0) << layout->name;
    }
}

} // namespace
