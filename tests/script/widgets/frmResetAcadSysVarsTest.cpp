// The reset window over a started main window: its buttons reach the starter, the boxes and
// the options window, and it stays open after either.
#include "script/widgets/frmResetAcadSysVars.h"

#include "shell/widgets/frmOptions.h"
#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace kestrune;
using namespace kestrune::test;

namespace {

class ResetWindowTest : public testing::Test {
  protected:
    // The CAD program here is a shell script running /bin/true, executable for its owner only; the
    // reset test points AutoCADEXE at it.
    void SetUp() override {
        h.put(QStringLiteral("Startup"), QStringLiteral("TipsShow"), QStringLiteral("0"));
        acad = h.dir.file(QStringLiteral("acad"));
        writeBytes(acad, "#!/bin/true\n");
        QFile::setPermissions(acad, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Starts the main window, opens the reset window through the controller and clears the boxes
    // shown so far, so each test sees only its own.
    frmResetAcadSysVars* open() {
        EXPECT_TRUE(h.start());
        frmResetAcadSysVars* w = h.controller->resetSystemVariables();
        w->show();
        h.boxes.clear();
        return w;
    }
    void click(QWidget* w, const char* name) { control<QPushButton>(w, name)->click(); }

    MainWindowHarness h;
    QString acad;
};

TEST_F(ResetWindowTest, ResetStartsTheCadProgramOnTheResetScriptAndStaysOpen) {
    h.put(QStringLiteral("Paths"), QStringLiteral("AutoCADEXE"), acad);
    // Switches is set, yet the expected arguments are only /b and the reset script.
    h.put(QStringLiteral("Paths"), QStringLiteral("Switches"), QStringLiteral("/p night"));
    frmResetAcadSysVars* w = open();
    click(w, "cmdReset");
    ASSERT_EQ(h.starter.starts().size(), 1);
    EXPECT_EQ(h.starter.starts()[0].program, acad);
    EXPECT_EQ(h.starter.starts()[0].arguments,
              (QStringList{QStringLiteral("/b"), h.dir.dataFile(QStringLiteral("reset.scr"))}));
    EXPECT_TRUE(h.boxes.shown().isEmpty());
    EXPECT_TRUE(w->isVisible());
    click(w, "cmdCancel");
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ResetWindowTest, FaultsSendTheUserToTheBoxOfTheOptionsWindowAtFault) {
    // Each row blanks one setting, clicks the button that needs it and expects one box with that
    // title, no start, and the options window open with focus on the matching box.
    const struct {
        const char* button;
        const char* key;
        const char* title;
        const char* box;
    } rows[] = {
        {"cmdReset", "AutoCADEXE", "Setup Issue", "tbAutoCadEXE"},
        {"cmdEdit", "TextEditor", "Kestrune", "Text2"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        // TextEditor is stored under Programs, AutoCADEXE under Paths.
        h.put(QString::fromLatin1(row.key == QByteArray("TextEditor") ? "Programs" : "Paths"),
              QString::fromLatin1(row.key), QString());
        frmResetAcadSysVars* w = open();
        click(w, row.button);
        EXPECT_EQ(h.boxes.titles(), QStringList{QString::fromLatin1(row.title)});
        EXPECT_TRUE(h.starter.starts().isEmpty());
        frmOptions* options = h.controller->options();
        ASSERT_TRUE(options->isVisible());
        EXPECT_EQ(options->focusWidget(), control<QLineEdit>(options, row.box));
        // The reset window stays open behind the options window.
        EXPECT_TRUE(w->isVisible());
        h.discard();
    }
}

TEST_F(ResetWindowTest, EditOpensTheResetScriptInTheConfiguredEditor) {
    // The editor name reaches the starter as given, with the reset script as its only argument.
    h.put(QStringLiteral("Programs"), QStringLiteral("TextEditor"), QStringLiteral("mousepad"));
    frmResetAcadSysVars* w = open();
    click(w, "cmdEdit");
    ASSERT_EQ(h.starter.starts().size(), 1);
    EXPECT_EQ(h.starter.starts()[0].program, QStringLiteral("mousepad"));
    EXPECT_EQ(h.starter.starts()[0].arguments, QStringList{h.dir.dataFile(QStringLiteral("reset.scr"))});
}

} // namespace
