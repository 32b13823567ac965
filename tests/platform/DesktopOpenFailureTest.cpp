/*
 * Checks how QtProgramStarter reports a target that the desktop opener fails to open. The report
 * comes through a callback seen in the event loop, and it gives either the line the opener wrote
 * last to standard error or, when the opener said nothing, its exit status. An opener that cannot
 * be started is reported at once. Each test writes a shell script into a temporary folder, passes
 * it as the opener, and spins the event loop until a failure arrives or three seconds pass.
 * openFailureText is then checked to build the message shown for a failure.
 */
#include "platform/QtProgramStarter.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

using namespace kestrune;

namespace {

// The opener's finish is seen in the event loop, as in the window.
QCoreApplication& application() {
    // The statics keep argc and argv alive as long as the application, which QCoreApplication
    // needs. An application made elsewhere is reused, and none is made twice.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
    return app ? *app : *QCoreApplication::instance();
}

struct Failure {
    QString target;
    QString reason;
};

// A stand-in for xdg-open: it says its words on standard error and ends with the status.
QString opener(const QTemporaryDir& dir, const char* body) {
    // Returns an empty path when the script cannot be written. The owner's execute bit lets the
    // script be run directly, with the target as its $1.
    const QString path = dir.filePath(QStringLiteral("opener"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QByteArray("#!/bin/sh\n") + body + "\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

std::vector<Failure> openAndWait(const QString& openerPath, const QString& target, bool* started) {
    application();
    std::vector<Failure> failures;
    // The callback collects each report into failures, and the starter lives only for this call.
    QtProgramStarter starter([&failures](const QString& t, const QString& r) { failures.push_back({t, r}); },
                             openerPath);
    *started = starter.openWithDefaultHandler(target);
    // Long enough for the stand-in to end; a failure is reported once.
    const QDeadlineTimer deadline(3000);
    while (!deadline.hasExpired() && failures.empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more pass after the first report gives any second report time to arrive, so the tests'
    // size checks would see it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    return failures;
}

TEST(DesktopOpenFailureTest, AFailingOpenerIsReportedWithItsOwnWords) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool started = false;
    const auto failures = openAndWait(
        opener(dir, "echo 'first line' >&2; echo \"xdg-open: no method available for opening '$1'\" >&2; exit 3"),
        QStringLiteral("https://example.com/faq"), &started);
    EXPECT_TRUE(started);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].target, QStringLiteral("https://example.com/faq"));
    // Of the two lines written to standard error, only the last one is the reason.
    EXPECT_EQ(failures[0].reason, QStringLiteral("xdg-open: no method available for opening 'https://example.com/faq'"));
    // The message joins, with CR LF, the fixed opening, the target, the opener's words and the
    // advice.
    EXPECT_EQ(openFailureText(failures[0].target, failures[0].reason),
              QStringLiteral("Kestrune could not open\r\nhttps://example.com/faq\r\nxdg-open: no method available "
                             "for opening 'https://example.com/faq'\r\nNo program may be set up for it on this desktop: "
                             "open it by hand, or choose a default program for it in the desktop's settings."));
}

TEST(DesktopOpenFailureTest, ASilentFailureGivesTheStatusAndAFolderGoesAsAPath) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool started = false;
    const QString log = dir.filePath(QStringLiteral("args"));
    // The opener writes its argument to a file with printf and ends with status 4 without a word,
    // so the reason gives the status and names the script by its file name.
    const QString body = QStringLiteral("printf '%s' \"$1\" > '%1'; exit 4").arg(log);
    const auto failures = openAndWait(opener(dir, body.toUtf8().constData()), dir.path() + QStringLiteral("/a b"), &started);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].reason.endsWith(QStringLiteral("opener ended with status 4."))) << failures[0].reason.toStdString();
    QFile args(log);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    // The target with a blank in it reached the opener as one argument, unchanged.
    EXPECT_EQ(QString::fromUtf8(args.readAll()), dir.path() + QStringLiteral("/a b"));
}

TEST(DesktopOpenFailureTest, SuccessIsQuietAndAMissingOpenerIsReportedAtOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    bool started = false;
    // Status 0 gives no report at all, and started is true.
    EXPECT_TRUE(openAndWait(opener(dir, "exit 0"), QStringLiteral("mailto:a@example.com"), &started).empty());
    EXPECT_TRUE(started);

    // An opener that does not exist makes openWithDefaultHandler return false, and it is still
    // reported, once.
    const auto failures = openAndWait(dir.filePath(QStringLiteral("no-such-opener")), QStringLiteral("/tmp"), &started);
    EXPECT_FALSE(started);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_TRUE(failures[0].reason.contains(QStringLiteral("no-such-opener could not be started"))) << failures[0].reason.toStdString();
}

} // namespace
