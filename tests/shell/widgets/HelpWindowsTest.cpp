// The "&Help" items, the tip of the day and the About window, each through the owner of the
// windows over a started main window and the desktop doubles.
#include "shell/ProductLinks.h"
#include "settings/Version.h"
#include "shell/widgets/frmAbout.h"
#include "shell/widgets/frmTips.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "support/QtPrinters.h"

#include "library/widgets/frmcapture.h"

#include <gtest/gtest.h>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QScrollBar>
#include <optional>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Group name in the settings store for the tip keys used below.
const QString kStartup = QStringLiteral("Startup");

// Reads a named control's text: from a plain text box when one of that name is found, otherwise
// from a label.
QString textOf(QWidget* w, const char* name) {
    // Line ends as the box gives them back, without the CR of CR LF.
    if (auto* box = control<QPlainTextEdit>(w, name))
        return box->toPlainText().remove(u'\r');
    return control<QLabel>(w, name)->text();
}

// Stores TipsShow as "0" before each test, so a start shows no tip window unless the test turns it
// on.
class HelpWindowsTest : public testing::Test {
  protected:
    void SetUp() override { h.put(kStartup, QStringLiteral("TipsShow"), QStringLiteral("0")); }
    // Starts the main window and then clears the starter, so later checks see only what the test
    // itself opens or starts.
    frmMain* start() {
        frmMain* w = h.start();
        EXPECT_TRUE(w);
        h.starter.clear();
        return w;
    }
    void writeTips(const QByteArray& bytes) { writeBytes(h.dir.dataFile(QStringLiteral("tips.txt")), bytes); }
    MainWindowHarness h;
};

TEST_F(HelpWindowsTest, HelpItemsOpenTheGuideAndTheBuildsAddressesWithTheDesktop) {
    start();
    const struct {
        MenuCommand command;
        QString target;
    } rows[] = {
        {MenuCommand::HelpReadme, h.dir.path() + QStringLiteral("/help/readme.html")},
        {MenuCommand::HomePage, ProductLinks::homePage()},
        {MenuCommand::OnlineFAQ, ProductLinks::faqPage()},
        {MenuCommand::OnlineForum, ProductLinks::forumPage()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target.toStdString());
        h.starter.clear();
        // Each help command must hand its target to the desktop opener once and start no program.
        h.controller->runMenuCommand(row.command);
        EXPECT_EQ(h.starter.opened(), QStringList{row.target});
        EXPECT_TRUE(h.starter.starts().isEmpty());
    }
}

TEST_F(HelpWindowsTest, TipAfterTheStoredOneWithBlankPairsAndWrappingSteps) {
    writeTips("First tip.\r\nSecond  with a break.\r\nThird.\r\n");
    // Stored number 1 with three tips makes the startup tip the third one; TipsShow 1 lets it open
    // at start.
    h.put(kStartup, QStringLiteral("TipNumber"), QStringLiteral("1"));
    h.put(kStartup, QStringLiteral("TipsShow"), QStringLiteral("1"));
    h.prepare();
    // Connected after prepare and before start, so the request made while starting reaches
    // showTipOfTheDay.
    QObject::connect(h.controller.get(), &MainController::tipOfTheDayRequested, h.controller.get(),
                     &MainController::showTipOfTheDay);
    QStringList seen;
    // The lambda runs while the tip window is modal. next wraps from the third tip to the first,
    // and two previous steps reach the second, whose blank pair shows as a paragraph break once
    // the CRs are removed.
    auto watch = whenModalShown([&](QWidget* modal) {
        seen << modal->objectName() << textOf(modal, "Text1") << textOf(modal, "lblTipNum");
        control<QPushButton>(modal, "cmdNextTip")->click();
        seen << textOf(modal, "Text1") << textOf(modal, "lblTipNum");
        control<QPushButton>(modal, "cmdPreviousTip")->click();
        control<QPushButton>(modal, "cmdPreviousTip")->click();
        seen << textOf(modal, "Text1") << textOf(modal, "lblTipNum");
        control<QCheckBox>(modal, "Check1")->click();
        // Read before the window closes: unticking Check1 must store TipsShow "0" at once.
        seen << h.store.read(kStartup, QStringLiteral("TipsShow"), {});
        control<QPushButton>(modal, "cmdClose")->click();
    });
    ASSERT_TRUE(h.start());
    EXPECT_EQ(seen, (QStringList{QStringLiteral("frmTips"), QStringLiteral("Third."),
                                 QStringLiteral("Tip 3/3"), QStringLiteral("First tip."),
                                 QStringLiteral("Tip 1/3"), QStringLiteral("Second\n\nwith a break."),
                                 QStringLiteral("Tip 2/3"), QStringLiteral("0")}));
    EXPECT_FALSE(h.controller->tips()->isVisible());
    // Closing on the second tip stores its index, 1.
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("TipNumber"), {}), QStringLiteral("1"));

    // Shown again in the same run, it goes on at the tip it was closed on.
    auto again = whenModalShown([&](QWidget* modal) {
        seen = {textOf(modal, "lblTipNum")};
        control<QPushButton>(modal, "cmdClose")->click();
    });
    h.controller->runMenuCommand(MenuCommand::ShowTips);
    EXPECT_EQ(seen, QStringList{QStringLiteral("Tip 2/3")});
}

TEST_F(HelpWindowsTest, MissingOrEmptyTipsFileHidesTheSteps) {
    const struct {
        const char* name;
        std::optional<QByteArray> bytes;
        QString text;
    } rows[] = {
        {"missing", std::nullopt, QStringLiteral("TIPS.TXT file not found in Kestrune directory")},
        {"empty", QByteArray(), QStringLiteral("TIPS.TXT file is empty")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row removes the file first, writes it only when bytes are given, and ends with
        // discard, so the next row starts a fresh main window.
        QFile::remove(h.dir.dataFile(QStringLiteral("tips.txt")));
        if (row.bytes)
            writeTips(*row.bytes);
        start();
        frmTips* tips = h.controller->tips();
        tips->load();
        EXPECT_EQ(textOf(tips, "Text1"), row.text);
        // The two step buttons, the counter and the show-at-start box must all be hidden when
        // there is no tip to show.
        for (const char* hidden : {"cmdPreviousTip", "cmdNextTip", "lblTipNum", "Check1"})
            EXPECT_FALSE(tips->findChild<QWidget*>(QString::fromLatin1(hidden))->isVisibleTo(tips)) << hidden;
        h.discard();
    }
}

// Tips and the capture instructions are sentences: they wrap in their box and show no
// horizontal scroll bar; script boxes keep one line per script line.
TEST_F(HelpWindowsTest, ProseBoxesWrapAndScriptBoxesDoNot) {
    QByteArray longTip;
    for (int i = 0; i < 12; ++i)
        longTip += "Every word of this tip should be readable without scrolling sideways. ";
    // The long tip is one line, the second of three, and stored number 0 makes it the tip shown.
    writeTips("First.\r\n" + longTip + "\r\nThird.\r\n");
    h.put(kStartup, QStringLiteral("TipNumber"), QStringLiteral("0"));
    frmMain* main = start();
    frmTips* tips = h.controller->tips();
    tips->load();
    tips->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tips));
    auto* tipText = control<QPlainTextEdit>(tips, "Text1");
    ASSERT_EQ(textOf(tips, "Text1"), QString::fromLatin1(longTip));
    EXPECT_FALSE(tipText->horizontalScrollBar()->isVisible());
    // More than three layout lines in its single block show that the paragraph wrapped to the box
    // width.
    EXPECT_GT(tipText->document()->firstBlock().layout()->lineCount(), 3) << "the one paragraph wraps";
    EXPECT_EQ(tipText->lineWrapMode(), QPlainTextEdit::WidgetWidth);

    frmcapture capture(h.services);
    EXPECT_EQ(control<QPlainTextEdit>(&capture, "Text1")->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    // The capture window's script box and the main window's Text1 keep NoWrap.
    EXPECT_EQ(control<QPlainTextEdit>(&capture, "Text2")->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(control<QPlainTextEdit>(main, "Text1")->lineWrapMode(), QPlainTextEdit::NoWrap);
}

// Escape is the tip window's "&Close": the tip shown is stored, so the next start moves on.
TEST_F(HelpWindowsTest, EscapeOnTheTipWindowStoresTheTipAsCloseDoes) {
    writeTips("First.\r\nSecond.\r\nThird.\r\n");
    // Stored 0 shows index 1, "Tip 2/3", so Escape must then store 1.
    h.put(kStartup, QStringLiteral("TipNumber"), QStringLiteral("0"));
    start();
    frmTips* tips = h.controller->tips();
    tips->load();
    tips->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tips));
    ASSERT_EQ(textOf(tips, "lblTipNum"), QStringLiteral("Tip 2/3"));
    QTest::keyClick(tips, Qt::Key_Escape);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(h.store.read(kStartup, QStringLiteral("TipNumber"), {}), QStringLiteral("1"));
}

TEST_F(HelpWindowsTest, AboutShowsTheVersionAndOpensTheAddressesEnterAndEscClose) {
    start();
    frmAbout about(h.services);
    EXPECT_EQ(textOf(&about, "lblVersion"), QStringLiteral("Version ") + VersionText());
    EXPECT_EQ(textOf(&about, "lblTitle"), QStringLiteral("for AutoCAD"));
    // Clicking the two link labels must open the home page and then a mailto address through the
    // starter, in that order.
    QTest::mouseClick(control<QLabel>(&about, "lblWebPage"), Qt::LeftButton);
    QTest::mouseClick(control<QLabel>(&about, "lblEMail"), Qt::LeftButton);
    EXPECT_EQ(h.starter.opened(), (QStringList{ProductLinks::homePage(), ProductLinks::supportMailUrl()}));
    EXPECT_TRUE(h.starter.opened().at(1).startsWith(QStringLiteral("mailto:")));

    // The window is shown again for each key, and both Escape and Return must hide it.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        about.show();
        QTest::keyClick(&about, key);
        EXPECT_FALSE(about.isVisible()) << key;
    }
}

} // namespace
