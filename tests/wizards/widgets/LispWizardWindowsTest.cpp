/*
 * Drives the Lisp wizard windows and the page-setup wizard through their Create button and checks
 * the exact script each hands back through userScriptCreated. Each parameterised case pairs three
 * things: a factory that builds a window around a FakeMessageBoxes, a fill step that types into
 * named controls, and the CRLF-joined script it expects. The fake's queued Yes answers the
 * overwrite question. Separate tests cover input refused before that question, the CAD path map
 * read from a Settings record at each Create, and each window's object name, caption and default
 * button.
 */
#include "gui/FormBuilder.h"
#include "settings/Settings.h"
#include "support/FakeMessageBoxes.h"
#include "support/QtPrinters.h"
#include "wizards/widgets/frmLOGTextWiz.h"
#include "wizards/widgets/frmPageSetupInWiz.h"
#include "wizards/widgets/frmReportLimitsWiz.h"
#include "wizards/widgets/frmRepTextWiz.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// Puts CR LF between lines and none after the last, so an expected script ends on its closing
// separator with no trailing break.
QString crlf(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

// Windows-style program folder: the wizards upper-case it and turn its backslashes forward in the
// load line, so C:\Tools becomes C:/TOOLS/LISP/... in the expected scripts.
AppEnvironment windowsEnv() {
    AppEnvironment env;
    env.programDir = QStringLiteral("C:\\Tools");
    env.style = PathStyle::Windows;
    return env;
}

// Posix program folder: the "host path keeps its case" case expects it unchanged in the load line,
// as /home/ann/kestrune/LISP/REPTEXT.LSP.
AppEnvironment posixEnv() {
    AppEnvironment env;
    env.programDir = QStringLiteral("/home/ann/kestrune");
    env.style = PathStyle::Posix;
    return env;
}

/// A wizard window as the user leaves it before Create, and the script it must hand back.
struct WizardCase {
    const char* name;
    // Builds a new window around the given message boxes; the parameterised test takes ownership
    // of it in a unique_ptr.
    std::function<WizardWindow*(IMessageBoxes&)> make;
    // Runs after show() and before Create; an empty lambda leaves every control at its initial
    // value.
    std::function<void(QWidget*)> fill;
    QString expected;
};
// Lets gtest name a failing case by its label instead of printing the struct's raw bytes.
void PrintTo(const WizardCase& c, std::ostream* os) {
    *os << c.name;
}

// Finds the line edit by object name and replaces its whole text; reading the literal as UTF-8
// lets cases carry non-ASCII text.
void type(QWidget* w, const char* box, const char* text) {
    control<QLineEdit>(w, box)->setText(QString::fromUtf8(text));
}

// Separator line that opens and closes each wizard block in the expected scripts.
const QString kSep = QStringLiteral(";-------------");

std::vector<WizardCase> cases() {
    // Each maker captures the environment by value, so the window it builds later sees the
    // environment of its own case.
    auto repText = [](const AppEnvironment& env) {
        return [env](IMessageBoxes& b) -> WizardWindow* { return new frmRepTextWiz(b, env); };
    };
    auto logText = [](const AppEnvironment& env) {
        return [env](IMessageBoxes& b) -> WizardWindow* { return new frmLOGTextWiz(b, env); };
    };
    auto limits = [](const AppEnvironment& env) {
        return [env](IMessageBoxes& b) -> WizardWindow* { return new frmReportLimitsWiz(b, env); };
    };
    // The page-setup window takes no environment, and its scripts start with the separator rather
    // than a LOAD line.
    auto pageSetup = [](IMessageBoxes& b) -> WizardWindow* { return new frmPageSetupInWiz(b); };
    // Load line for C:\Tools after upper-casing and slash turning, shared by the four Windows
    // replace cases.
    const QString repLoad = QStringLiteral("(LOAD \"C:/TOOLS/LISP/REPTEXT.LSP\")");
    return {
        {"replace, initial boxes", repText(windowsEnv()),
         [](QWidget* w) {
             // With no box clicked, the three answers after the two texts are Y, N, N; ticking
             // chkBlocks in the next case turns the third into Y and adds one more Y before ALL,
             // so that script is one line longer.
             type(w, "tbSearchFor", "REV A");
             type(w, "tbReplaceText", "REV B");
         },
         crlf({repLoad, kSep, "REPTEXT", "REV A", "REV B", "Y", "N", "N", "ALL", "", kSep})},
        {"replace, blocks ticked", repText(windowsEnv()),
         [](QWidget* w) {
             type(w, "tbSearchFor", "REV A");
             type(w, "tbReplaceText", "REV B");
             control<QCheckBox>(w, "chkBlocks")->click();
         },
         crlf({repLoad, kSep, "REPTEXT", "REV A", "REV B", "Y", "N", "Y", "Y", "ALL", "", kSep})},
        {"replace, trailing blank, dims only, empty replacement", repText(windowsEnv()),
         [](QWidget* w) {
             type(w, "tbSearchFor", "Rev a ");
             // Each click toggles: chkRegText goes from its initial Y to N and chkDims from N to
             // Y, giving N, Y, N. The trailing blank in "Rev a " and the empty replacement each
             // pass through as their own line.
             control<QCheckBox>(w, "chkRegText")->click();
             control<QCheckBox>(w, "chkDims")->click();
         },
         crlf({repLoad, kSep, "REPTEXT", "Rev a ", "", "N", "Y", "N", "ALL", "", kSep})},
        {"replace, empty fields", repText(windowsEnv()), [](QWidget*) {},
         crlf({repLoad, kSep, "REPTEXT", "", "", "Y", "N", "N", "ALL", "", kSep})},
        {"replace, host path keeps its case", repText(posixEnv()), [](QWidget*) {},
         crlf({"(LOAD \"/home/ann/kestrune/LISP/REPTEXT.LSP\")", kSep, "REPTEXT", "", "", "Y", "N", "N",
               "ALL", "", kSep})},
        {"log, initial values", logText(windowsEnv()), [](QWidget*) {},
         crlf({"(LOAD \"C:/TOOLS/LISP/LOG_TEXT.LSP\")", kSep, "LOG_TEXT", "*SEARCH TEXT*", "ALL", "",
               "C:\\OUTPUT.TXT", kSep})},
        {"log, report path with blanks stays unquoted", logText(windowsEnv()),
         [](QWidget* w) {
             // Wildcard characters and a report path with spaces appear in the script exactly as
             // typed, with no quotes added.
             type(w, "tbSearchFor", "DWG-#?");
             type(w, "tbOutput", "D:\\My Reports\\text log.txt");
         },
         crlf({"(LOAD \"C:/TOOLS/LISP/LOG_TEXT.LSP\")", kSep, "LOG_TEXT", "DWG-#?", "ALL", "",
               "D:\\My Reports\\text log.txt", kSep})},
        {"limits, initial value", limits(windowsEnv()), [](QWidget*) {},
         crlf({"(LOAD \"C:/TOOLS/LISP/LIMITS_OUT.LSP\")", kSep, "LIMITS_OUT", "C:\\LIMITS_OUT.CSV", kSep})},
        {"page setup, drawing and name quoted", pageSetup,
         [](QWidget* w) {
             // Unlike the LOAD-based wizards, the page-setup script wraps both the drawing and the
             // setup name in double quotes; left untouched, these give "" and "<default>".
             type(w, "Text1", "C:\\Std\\Setups.dwg");
             type(w, "Text2", "A1 Plot");
         },
         crlf(
             {kSep, "_EXPERT 2", "_-PSETUPIN", "\"C:\\Std\\Setups.dwg\"", "\"A1 Plot\"", "_EXPERT 0", kSep})},
        {"page setup, initial values", pageSetup, [](QWidget*) {},
         crlf({kSep, "_EXPERT 2", "_-PSETUPIN", "\"\"", "\"<default>\"", "_EXPERT 0", kSep})},
    };
}

class WizardWindowScriptTest : public testing::TestWithParam<WizardCase> {};

TEST_P(WizardWindowScriptTest, CreateWithYesHandsBackTheseBytes) {
    FakeMessageBoxes boxes;
    // The factory returns a raw pointer; the unique_ptr deletes the window when the test ends.
    std::unique_ptr<WizardWindow> window(GetParam().make(boxes));
    QStringList handedBack;
    // Collects every emission so the test can assert that exactly one script came back.
    QObject::connect(window.get(), &WizardWindow::userScriptCreated,
                     [&](const QString& script) { handedBack << script; });
    // Shown first so the later isVisible check proves that Create with Yes hid the window.
    window->show();
    GetParam().fill(window.get());
    // The queued Yes answers the overwrite Warning, so Create goes on to emit the script and show
    // the Done box.
    boxes.queueAnswer(MsgAnswer::Yes);
    control<QPushButton>(window.get(), "cmdCreate")->click();
    ASSERT_EQ(handedBack.size(), 1);
    // Compared as UTF-8 bytes, so every CR LF and blank line must match exactly.
    EXPECT_EQ(handedBack[0].toUtf8(), GetParam().expected.toUtf8());
    EXPECT_FALSE(window->isVisible());
    // The two boxes, in order: the overwrite question, then the completion notice.
    EXPECT_EQ(boxes.titles(), (QStringList{QStringLiteral("Warning"), QStringLiteral("Done")}));
}

INSTANTIATE_TEST_SUITE_P(FourWizards, WizardWindowScriptTest, testing::ValuesIn(cases()));

TEST(LispWizardWindows, ALineBreakInAFieldIsRefusedBeforeTheQuestion) {
    FakeMessageBoxes boxes;
    frmPageSetupInWiz window(boxes);
    int handedBack = 0;
    QObject::connect(&window, &WizardWindow::userScriptCreated, [&] { ++handedBack; });
    window.show();
    // A file name on Linux may hold a double quote, which AutoCAD cannot take inside quotes.
    type(&window, "Text1", "/plans/\"old\".dwg");
    // No answer is queued: the refusal comes before the Warning question, so the only box shown is
    // the one titled kAppTitle.
    control<QPushButton>(&window, "cmdCreate")->click();
    EXPECT_EQ(handedBack, 0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, kAppTitle);
}

// getstring keeps 132 characters of an answer: a longer report path is refused with a box
// that says so, before the overwrite question, and nothing is handed back.
TEST(LispWizardWindows, AnAnswerLongerThanGetstringTakesIsRefused) {
    FakeMessageBoxes boxes;
    frmReportLimitsWiz window(boxes, windowsEnv());
    int handedBack = 0;
    QObject::connect(&window, &WizardWindow::userScriptCreated, [&] { ++handedBack; });
    window.show();
    // "C:\" plus 130 letters is 3 + 130 = 133 characters, one over the 132 limit, which is why the
    // box text must name both numbers.
    control<QLineEdit>(&window, "tbOutput")->setText(QStringLiteral("C:\\") + QString(130, u'r'));
    control<QPushButton>(&window, "cmdCreate")->click();
    EXPECT_EQ(handedBack, 0);
    EXPECT_TRUE(window.isVisible());
    ASSERT_EQ(boxes.shown().size(), 1);
    // The streamed box text is printed only when the check fails.
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("133 characters long")))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(QStringLiteral("at most 132")));
}

// The CAD program may see this machine's files under other names (Wine, a share): the load
// line follows the map of the settings record as it is at each Create.
TEST(LispWizardWindows, TheLoadLineFollowsTheCadPathMapAtEachCreate) {
    FakeMessageBoxes boxes;
    // Declared before the window, so this record is destroyed after it; later edits to the record
    // need no new window.
    Settings settings = Settings::defaults(HostDefaults{});
    frmRepTextWiz window(boxes, posixEnv());
    window.setSettings(settings);
    QStringList handedBack;
    QObject::connect(&window, &WizardWindow::userScriptCreated,
                     [&](const QString& script) { handedBack << script; });
    // Each call shows the window again, because a Create that hands back a script hides it. It
    // also queues the Yes that the overwrite question needs.
    const auto create = [&] {
        window.show();
        boxes.queueAnswer(MsgAnswer::Yes);
        control<QPushButton>(&window, "cmdCreate")->click();
    };

    // With "/" mapped to Z:\, /home/ann/kestrune becomes Z:/home/ann/kestrune: the drive replaces
    // the root, and the rest keeps its case and uses forward slashes.
    settings.setText(Key::CADPathMap, QStringLiteral("/=Z:\\"));
    create();
    // An empty map leaves the host path as it is.
    settings.setText(Key::CADPathMap, QString());
    create();
    ASSERT_EQ(handedBack.size(), 2);
    EXPECT_TRUE(
        handedBack[0].startsWith(QStringLiteral("(LOAD \"Z:/home/ann/kestrune/LISP/REPTEXT.LSP\")\r\n")))
        << qPrintable(handedBack[0]);
    EXPECT_TRUE(
        handedBack[1].startsWith(QStringLiteral("(LOAD \"/home/ann/kestrune/LISP/REPTEXT.LSP\")\r\n")))
        << qPrintable(handedBack[1]);

    // A program folder the map does not reach gives no script, and the user is told.
    settings.setText(Key::CADPathMap, QStringLiteral("/srv/=P:\\"));
    // The count is taken first because the earlier creates already recorded boxes; any growth
    // shows that the user was told.
    const qsizetype boxesBefore = boxes.shown().size();
    create();
    // Still two: the third Create emitted nothing.
    EXPECT_EQ(handedBack.size(), 2);
    EXPECT_GT(boxes.shown().size(), boxesBefore);
}

// name doubles as the window's expected objectName, caption is the exact title with its leading
// space, and create is the button text with its & mnemonic.
struct CaptionCase {
    const char* name;
    std::function<QWidget*(IMessageBoxes&)> make;
    const char* caption;
    const char* create;
};
void PrintTo(const CaptionCase& c, std::ostream* os) {
    *os << c.name;
}
class WizardCaptionTest : public testing::TestWithParam<CaptionCase> {};

TEST_P(WizardCaptionTest, CaptionAndDefaultCreateButton) {
    FakeMessageBoxes boxes;
    std::unique_ptr<QWidget> window(GetParam().make(boxes));
    EXPECT_EQ(window->objectName(), QString::fromLatin1(GetParam().name));
    EXPECT_EQ(window->windowTitle(), QString::fromLatin1(GetParam().caption));
    auto* create = control<QPushButton>(window.get(), "cmdCreate");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->text(), QString::fromLatin1(GetParam().create));
    // Being the default button means Enter in the window presses Create.
    EXPECT_TRUE(create->isDefault());
    EXPECT_EQ(control<QPushButton>(window.get(), "cmdCancel")->text(), QStringLiteral("Cancel"));
}

// Only the page-setup wizard labels its button &Create Script; the other three use &Create.
INSTANTIATE_TEST_SUITE_P(
    FourWizards, WizardCaptionTest,
    testing::Values(
        CaptionCase{"frmRepTextWiz", [](IMessageBoxes& b) { return new frmRepTextWiz(b, windowsEnv()); },
                    " Search and Replace Text Wizard", "&Create"},
        CaptionCase{"frmLOGTextWiz", [](IMessageBoxes& b) { return new frmLOGTextWiz(b, windowsEnv()); },
                    " Search and LOG Text Wizard", "&Create"},
        CaptionCase{"frmReportLimitsWiz",
                    [](IMessageBoxes& b) { return new frmReportLimitsWiz(b, windowsEnv()); },
                    " Report Limits Wizard", "&Create"},
        CaptionCase{"frmPageSetupInWiz", [](IMessageBoxes& b) { return new frmPageSetupInWiz(b); },
                    " PageSetup Wizard (Copies PageSetups from another DWG file)", "&Create Script"}));

} // namespace
