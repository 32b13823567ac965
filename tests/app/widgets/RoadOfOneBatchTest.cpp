#include "app/widgets/MainWindowHarness.h"
#include "gui/FormBuilder.h"
#include "queue/widgets/SelectorPanel.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The typical request with mouse and keyboard only: pick drawings, type a user script,
// "&Create Batch Script", the completion window; then a restart brings the work back.
TEST(RoadOfOneBatch, PickTypeCompileThenRestartWhereItEnded) {
    MainWindowHarness h;
    QDir(h.dir.path()).mkpath(QStringLiteral("SUPPORT"));
    const QString scriptPath = h.dir.path() + QStringLiteral("/SUPPORT/kestrune.scr");
    h.put(QStringLiteral("Paths"), QStringLiteral("OutputNorm"), scriptPath);
    h.put(QStringLiteral("Paths"), QStringLiteral("Source"), h.drawingsDir());
    h.put(QStringLiteral("Startup"), QStringLiteral("AutoLaunchEditor"), QStringLiteral("0"));
    for (const char* name : {"A-101.dwg", "A-102.dwg", "notes.txt"})
        writeBytes(h.drawingsDir() + u'/' + QLatin1String(name), "AC1015");

    frmMain* w = h.start();
    ASSERT_TRUE(w);
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // The selector shows the two drawings; select both and add them.
    auto* files = control<QListView>(w, "File1");
    ASSERT_EQ(files->model()->rowCount(), 2);
    files->setFocus();
    files->selectAll();
    QTest::mouseClick(control<QPushButton>(w, "cmdAddDwg"), Qt::LeftButton);
    ASSERT_EQ(h.controller->queue().Count(), 2);
    EXPECT_FALSE(control<QPushButton>(w, "Command1_Compile")->isEnabled()); // no script yet

    auto* script = control<QPlainTextEdit>(w, "Text1");
    script->setFocus();
    QTest::keyClicks(script, QStringLiteral("_AUDIT"));
    QTest::keyClick(script, Qt::Key_Return);
    QTest::keyClicks(script, QStringLiteral("_Y"));
    QTest::keyClicks(control<QLineEdit>(w, "Text2"), QStringLiteral("audit.scr"));
    auto* compile = control<QPushButton>(w, "Command1_Compile");
    ASSERT_TRUE(compile->isEnabled());

    QString completionPath;
    auto watch = whenModalShown([&](QWidget* modal) {
        completionPath = control<QLabel>(modal, "lblOutputPathAndFile")->text();
        EXPECT_TRUE(QTest::qWaitForWindowActive(modal));
        // The keyboard way to OK: focus and Space.
        auto* ok = control<QPushButton>(modal, "Command1");
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Space);
    });
    // Tab to "&Create Batch Script" and press Space.
    compile->setFocus();
    QTest::keyClick(compile, Qt::Key_Space);
    EXPECT_EQ(completionPath, scriptPath);

    const QString written = QString::fromUtf8(readBytes(scriptPath));
    const QString a101 = h.drawingsDir() + QStringLiteral("/A-101.dwg");
    const QString a102 = h.drawingsDir() + QStringLiteral("/A-102.dwg");
    EXPECT_TRUE(written.contains(QStringLiteral("_OPEN \"") + a101 + QStringLiteral("\"\r\n")))
        << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("_OPEN \"") + a102 + QStringLiteral("\"\r\n")));
    // The typed lines reach the script with CR LF, once per drawing.
    EXPECT_EQ(written.count(QStringLiteral("\r\n_AUDIT\r\n_Y\r\n_QSAVE\r\n")), 2);
    EXPECT_EQ(w->totalsCaption(), QStringLiteral("2"));

    w->close();
    h.discard();
    frmMain* again = h.start();
    ASSERT_TRUE(again);
    EXPECT_EQ(h.controller->queue().Entries(), (QStringList{a101, a102}));
    EXPECT_EQ(control<QPlainTextEdit>(again, "Text1")->toPlainText(), QStringLiteral("_AUDIT\n_Y"));
    EXPECT_EQ(control<QLineEdit>(again, "Text2")->text(), QStringLiteral("audit.scr"));
    EXPECT_EQ(again->totalsCaption(), QStringLiteral("2"));
    EXPECT_EQ(part<SelectorPanel>(again)->currentDirectory(), h.drawingsDir());
}

} // namespace
