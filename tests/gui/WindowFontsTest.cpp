// The designed faces are mapped onto metric-compatible ones, and every caption of every
// window fits its control in the face the program uses.

#include "gui/WindowFonts.h"

#include "gui/CaptionFit.h"
#include "gui/WindowCatalogue.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The suite's mappings are built once by installWindowFonts, before the suite's first test, and
// every test of the suite reads that one static list.
class WindowFonts : public testing::Test {
  protected:
    static void SetUpTestSuite() { mappings = installWindowFonts(); }
    static QList<FontMapping> mappings;
};
QList<FontMapping> WindowFonts::mappings;

TEST_F(WindowFonts, EachDesignedFaceResolvesToItsStandInWhenInstalled) {
    // Later tests read mappings[0] as the sans-serif mapping, so the count of three is checked
    // first.
    ASSERT_EQ(mappings.size(), 3);
    for (const FontMapping& m : mappings) {
        const QString resolved = QFontInfo(QFont(m.designed)).family();
        if (m.installed)
            EXPECT_EQ(resolved, m.metric) << m.designed.toStdString();
        else
            EXPECT_NE(resolved, m.metric) << m.designed.toStdString() << " is mapped onto a missing face";
    }
}

TEST_F(WindowFonts, TheDialogFaceIsTheControlsFaceOnlyWhenItsStandInIsThere) {
    // The first mapping's installed flag decides which face the application font must have.
    const bool sansThere = mappings[0].installed;
    const QFont app = QApplication::font();
    if (sansThere) {
        EXPECT_EQ(QFontInfo(app).family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(app.pointSize(), 8);
    } else {
        // app.family() is the requested family, not the resolved one, so this checks that the
        // controls' font never asks for the designed face by name.
        EXPECT_NE(app.family(), QStringLiteral("MS Sans Serif")) << "the desktop's face stays";
    }
}

// Each single & is dropped, && becomes one &, and an & at the very end stays, so "Create && &RUN"
// shows as "Create & RUN".
TEST(CaptionFit, ShownCaptionDropsTheAccessKeyMarks) {
    const struct {
        const char* caption;
        const char* shown;
    } cases[] = {{"&File", "File"}, {"Create && &RUN", "Create & RUN"}, {"plain", "plain"}, {"end&", "end&"}};
    for (const auto& c : cases)
        EXPECT_EQ(shownCaption(QString::fromUtf8(c.caption)), QString::fromUtf8(c.shown)) << c.caption;
}

TEST_F(WindowFonts, FitCaptionShrinksOnlyWhatDoesNotFit) {
    QWidget host;
    QCheckBox roomy(QStringLiteral("Short"), &host);
    roomy.setGeometry(0, 0, 300, 20);
    QCheckBox tight(QStringLiteral("A caption much too long for its box"), &host);
    tight.setGeometry(0, 0, 400, 20);
    // Room for nine tenths of the caption: a smaller face makes it fit.
    const int beside = tight.width() - captionRoom(&tight);
    const int needed = QFontMetrics(tight.font()).horizontalAdvance(tight.text());
    // The math is integer: a caption needing 215 pixels gets 193.
    tight.resize(beside + needed * 9 / 10, 20);
    const qreal designed = tight.font().pointSizeF();
    ASSERT_FALSE(captionFits(&tight));
    fitCaption(&roomy);
    fitCaption(&tight);
    EXPECT_EQ(roomy.font().pointSizeF(), designed);
    EXPECT_TRUE(captionFits(&tight));
    EXPECT_LT(tight.font().pointSizeF(), designed);
    // The shrunk size must stay at or above four fifths of the designed one, with 0.01 allowed for
    // rounding; for 8 points that is at least 6.39.
    EXPECT_GE(tight.font().pointSizeF(), designed * 0.8 - 0.01);
}

TEST_F(WindowFonts, EveryOneLineCaptionFitsItsControl) {
    if (!mappings[0].installed)
        GTEST_SKIP() << "Liberation Sans is not installed; captions are laid out for it";
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        WindowCatalogue catalogue;
        QWidget* window = entry.make(catalogue);
        ASSERT_TRUE(window) << entry.name;
        int checked = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            const QString caption = captionOf(w);
            // A caption with a line break is laid out over several lines, so only captions without
            // CR or LF are measured.
            if (caption.isEmpty() || caption.contains(u'\n') || caption.contains(u'\r'))
                continue;
            ++checked;
            const int needed = QFontMetrics(w->font()).horizontalAdvance(shownCaption(caption));
            EXPECT_LE(needed, captionRoom(w)) << entry.name << "/" << w->objectName().toStdString() << " \""
                                              << caption.toStdString() << "\"";
        }
        // A window marked noCaptions must have no one-line caption, and any other window must have
        // at least one.
        EXPECT_EQ(checked > 0, !entry.noCaptions) << entry.name;
    }
}

} // namespace
