// The script browser over a started main window: what a click shows, "+" below a folder, the
// hand-over with its overwrite question and the script name, and the window's lifecycle.
#include "library/widgets/frmScrBrowser.h"

#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "library/widgets/ScriptPanel.h"
#include "queue/widgets/SelectorPanel.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ScriptBrowserWindowTest : public testing::Test {
  protected:
    void SetUp() override {
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        main = h.start();
        ASSERT_TRUE(main);
        ASSERT_TRUE(scripts.isValid());
        // Boxes shown during startup are dropped so each test counts only its own.
        h.boxes.clear();
    }
    // Returns the controller's browser and shows it; the same window comes back until it is
    // closed.
    frmScrBrowser* window() {
        frmScrBrowser* w = h.controller->scriptBrowser();
        w->show();
        return w;
    }
    // Creates any parent folders under the temporary directory and returns the file's full path.
    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = scripts.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, bytes);
        return path;
    }
    template <class W> W* get(QWidget* w, const char* name) { return control<W>(w, name); }
    QPushButton* copyButton(QWidget* w) { return get<QPushButton>(w, "cmdCopyToKestrune"); }
    // Clicks the centre of the entry whose text matches exactly, as the user does.
    void clickEntry(QWidget* w, const char* list, const QString& text) {
        auto* l = get<QListWidget>(w, list);
        const QList<QListWidgetItem*> found = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << text.toStdString();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(found.first()).center());
    }
    QString mainName() { return get<QLineEdit>(main, "Text2")->text(); }

    MainWindowHarness h;
    frmMain* main = nullptr;
    QTemporaryDir scripts;
};

TEST_F(ScriptBrowserWindowTest, ShownFileHandsOverWithoutAQuestionIntoAnEmptyScript) {
    file(QStringLiteral("zoom.scr"), "ZOOM E\r\n");
    // An empty main script means the hand-over asks no question.
    main->replaceUserScript(QString());
    main->setScriptName(QStringLiteral("OLD"));
    frmScrBrowser* w = window();
    ASSERT_TRUE(w->setDirectory(scripts.path()));
    EXPECT_EQ(w->listedScripts(), QStringList{"zoom.scr"});
    // Copy stays disabled until a file is shown in the viewer.
    EXPECT_FALSE(copyButton(w)->isEnabled());
    clickEntry(w, "FSelScrBrowse", QStringLiteral("zoom.scr"));
    // The viewer drops the file's final CR LF.
    EXPECT_EQ(w->viewerText(), QStringLiteral("ZOOM E"));
    EXPECT_TRUE(copyButton(w)->isEnabled());
    copyButton(w)->click();
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    // The main script gets the viewer text, and the name box gets the file's base name in place of
    // OLD.
    EXPECT_EQ(main->userScript(), QStringLiteral("ZOOM E"));
    EXPECT_EQ(mainName(), QStringLiteral("zoom"));
    // Handing over hides the browser.
    EXPECT_FALSE(w->isVisible());
    // Only hidden: the next opening still shows the script.
    EXPECT_EQ(h.controller->scriptBrowser(), w);
    EXPECT_EQ(w->viewerText(), QStringLiteral("ZOOM E"));
}

TEST_F(ScriptBrowserWindowTest, OverwriteQuestionDecidesOverAFullScript) {
    file(QStringLiteral("two.scr"), "LINE\r\n0,0\r\n\r\n");
    for (const MsgAnswer answer : {MsgAnswer::No, MsgAnswer::Yes}) {
        SCOPED_TRACE(answer == MsgAnswer::Yes ? "yes" : "no");
        // Each pass restores a non-empty script and name, so the question is asked both times.
        main->replaceUserScript(QStringLiteral("CIRCLE"));
        main->setScriptName(QStringLiteral("MINE"));
        h.boxes.clear();
        frmScrBrowser* w = window();
        w->setDirectory(scripts.path());
        clickEntry(w, "FSelScrBrowse", QStringLiteral("two.scr"));
        // The user's edits in the viewer go over with the text.
        get<QPlainTextEdit>(w, "tbScriptBrowse")->appendPlainText(QStringLiteral("ZOOM"));
        h.boxes.queueAnswer(answer);
        copyButton(w)->click();
        ASSERT_EQ(h.boxes.shown().size(), 1);
        const MessageBoxRequest& box = h.boxes.shown().first();
        EXPECT_EQ(box.title, QStringLiteral("Overwrite?"));
        EXPECT_EQ(box.text,
                  QStringLiteral("Are you sure you want to overwrite the existing script in Kestrune?"));
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(box.icon, MsgIcon::Warning);
        // No is the default button.
        EXPECT_EQ(box.defaultButton, std::optional<MsgAnswer>(MsgAnswer::No));
        // Worked through: the file minus its last two bytes is "LINE\r\n0,0\r\n", which the viewer
        // shows as two lines and an empty third. appendPlainText adds ZOOM as a new paragraph, and
        // the hand-over turns each break into CR LF.
        if (answer == MsgAnswer::No) {
            EXPECT_EQ(main->userScript(), QStringLiteral("CIRCLE"));
            EXPECT_EQ(mainName(), QStringLiteral("MINE"));
            EXPECT_TRUE(w->isVisible());
        } else {
            // The empty last line of the file (a bare Enter) is kept.
            EXPECT_EQ(main->userScript(), QStringLiteral("LINE\r\n0,0\r\n\r\nZOOM"));
            EXPECT_EQ(mainName(), QStringLiteral("two"));
            EXPECT_FALSE(w->isVisible());
        }
    }
}

TEST_F(ScriptBrowserWindowTest, PlusCollectsEveryScriptBelowTheFolderEachTime) {
    const QString a = file(QStringLiteral("top/a.scr"), "A\r\n");
    const QString b = file(QStringLiteral("top/sub/b.SCR"), "B\r\n");
    file(QStringLiteral("top/sub/c.txt"), "C\r\n");
    // A file named only .scr is not collected.
    file(QStringLiteral("top/sub/.scr"), "too short\r\n");
    frmScrBrowser* w = window();
    w->setDirectory(scripts.filePath(QStringLiteral("top")));
    // Collects every .scr file below the folder, subfolders included and extension case ignored,
    // and skips c.txt.
    get<QPushButton>(w, "cmdGetSubScripts")->click();
    QStringList paths = w->collectedPaths();
    // Sorted because the test does not rely on the order of collection.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (QStringList{a, b}));
    ASSERT_EQ(h.boxes.shown().size(), 1);
    EXPECT_EQ(h.boxes.shown()[0].title, QStringLiteral("Scan Complete"));
    // The count in the box is the number of files this press found.
    EXPECT_EQ(h.boxes.shown()[0].text, QStringLiteral("2 Files Added to Queue."));
    // The list is not emptied: a second press lists every file twice, and counts only its own.
    get<QPushButton>(w, "cmdGetSubScripts")->click();
    EXPECT_EQ(w->collectedPaths().size(), 4);
    EXPECT_EQ(h.boxes.shown()[1].text, QStringLiteral("2 Files Added to Queue."));
    // An entry of the path list shows its file.
    clickEntry(w, "lstSCRPath", b);
    EXPECT_EQ(w->viewerText(), QStringLiteral("B"));
}

TEST_F(ScriptBrowserWindowTest, APathWhoseFileIsGoneLeavesTheViewer) {
    const QString a = file(QStringLiteral("a.scr"), "ZOOM E\r\n");
    const QString gone = file(QStringLiteral("sub/gone.scr"), "PURGE\r\n");
    frmScrBrowser* w = window();
    w->setDirectory(scripts.path());
    get<QPushButton>(w, "cmdGetSubScripts")->click();
    clickEntry(w, "lstSCRPath", a);
    ASSERT_EQ(w->viewerText(), QStringLiteral("ZOOM E"));
    // The file is removed after collection, so its entry stays listed.
    QFile::remove(gone);
    clickEntry(w, "lstSCRPath", gone);
    // Clicking a missing file leaves the viewer and the shown file as they were.
    EXPECT_EQ(w->viewerText(), QStringLiteral("ZOOM E"));
    EXPECT_EQ(w->shownFile(), a);
}

// The rows trace the two-character cut: six visible characters plus CR LF keep all six, "ZOOM E"
// without a line end keeps "ZOOM", and one character or none leaves the viewer empty.
TEST_F(ScriptBrowserWindowTest, ViewerShowsTheFileLessItsLastTwoCharacters) {
    const struct {
        const char* what;
        QByteArray bytes;
        QString shown;
    } rows[] = {
        {"crlf_end", "ZOOM E\r\n", "ZOOM E"},
        {"two_lines", "LINE\r\n0,0\r\n", "LINE\r\n0,0"},
        {"no_line_end_loses_two", "ZOOM E", "ZOOM"},
        {"one_character", "Z", ""},
        {"empty", "", ""},
    };
    frmScrBrowser* w = window();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each showing replaces what was there before.
        w->showFile(file(QStringLiteral("first.scr"), "OLD TEXT\r\n"));
        w->showFile(file(QStringLiteral("x.scr"), row.bytes));
        EXPECT_EQ(w->viewerText(), row.shown);
        // Copy is enabled exactly when the viewer has text.
        EXPECT_EQ(copyButton(w)->isEnabled(), !row.shown.isEmpty());
    }
}

TEST_F(ScriptBrowserWindowTest, HandOverWaitsWhileTheViewerIsEmpty) {
    frmScrBrowser* w = window();
    EXPECT_FALSE(copyButton(w)->isEnabled()) << "an empty viewer at the start";
    w->showFile(file(QStringLiteral("x.scr"), "ZOOM E\r\n"));
    EXPECT_TRUE(copyButton(w)->isEnabled());
    auto* viewer = get<QPlainTextEdit>(w, "tbScriptBrowse");
    viewer->setFocus();
    viewer->selectAll();
    // Deleting by key goes through the viewer's own text change, which checks the copy button
    // again.
    QTest::keyClick(viewer, Qt::Key_Delete);
    EXPECT_TRUE(viewer->toPlainText().isEmpty());
    EXPECT_FALSE(copyButton(w)->isEnabled()) << "the user deleted all of the text";
}

TEST_F(ScriptBrowserWindowTest, CloseBoxDiscardsTheWindow) {
    file(QStringLiteral("a.scr"), "A\r\n");
    QPointer<frmScrBrowser> w = window();
    w->setDirectory(scripts.path());
    get<QPushButton>(w, "cmdGetSubScripts")->click();
    w->showFile(scripts.filePath(QStringLiteral("a.scr")));
    // Closing deletes the window later, and sending deferred deletes runs that now so the QPointer
    // can be checked.
    w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    // The controller then builds a new browser with an empty viewer, no collected paths and its
    // default title.
    frmScrBrowser* fresh = window();
    EXPECT_TRUE(fresh->viewerText().isEmpty());
    EXPECT_TRUE(fresh->collectedPaths().isEmpty());
    EXPECT_EQ(fresh->windowTitle(), QStringLiteral("Script Browser"));
}

TEST_F(ScriptBrowserWindowTest, BrowseStartsInTheSelectorsDirectoryTheMenuWhereItWas) {
    file(QStringLiteral("drawings/here.scr"), "H\r\n");
    const QString drawings = scripts.filePath(QStringLiteral("drawings"));
    // The browser opened by Browse starts in the main window's selector directory.
    ASSERT_TRUE(part<SelectorPanel>(main)->setCurrentDirectory(drawings));
    QString seen;
    QStringList listed;
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            auto* b = qobject_cast<frmScrBrowser*>(modal);
            ASSERT_TRUE(b);
            seen = b->directory();
            listed = b->listedScripts();
            // Moved here so the menu opening below can show where the browser was left.
            b->setDirectory(scripts.path());
            b->hide();
        });
        // The browser runs modal here, and hide() ends it.
        get<QPushButton>(main, "cmdBrowse")->click();
    }
    EXPECT_EQ(seen, drawings);
    EXPECT_EQ(listed, QStringList{"here.scr"});
    {
        auto watch = whenModalShown([&](QWidget* modal) {
            seen = qobject_cast<frmScrBrowser*>(modal)->directory();
            modal->hide();
        });
        // The menu command opens the browser at the directory it was left in, not the selector's,
        // and reports it as an absolute path.
        emit main->menuCommand(MenuCommand::ScriptBrowser);
    }
    EXPECT_EQ(seen, QDir(scripts.path()).absolutePath());
}

} // namespace
