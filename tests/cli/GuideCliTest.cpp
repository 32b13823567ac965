#include "CliSandbox.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QRegularExpression>

using namespace kestrune;
using namespace kestrune::test;

namespace {

QString guide() {
    QFile f(sourceDir() + QStringLiteral("/dist/help/readme.html"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The text of the section that starts at the heading with that id, up to the next heading.
QString section(const QString& html, const QString& id) {
    const qsizetype at = html.indexOf(QStringLiteral("id=\"%1\"").arg(id));
    if (at < 0)
        return {};
    static const QRegularExpression next(QStringLiteral("<h[23] "));
    const qsizetype end = html.indexOf(next, at);
    return html.mid(at, end < 0 ? -1 : end - at);
}

// Every command kestrune-cli lists has a section of its own in the guide: a command added
// without one fails here.
TEST(GuideCliTest, EveryCommandOfTheProgramHasASection) {
    CliSandbox cli;
    ASSERT_TRUE(cli.isValid());
    const CliRun usage = cli.run({QStringLiteral("--help")});
    ASSERT_EQ(usage.exitCode, 0);
    static const QRegularExpression row(QStringLiteral("(?m)^  ([a-z][a-z-]*)  "));
    QStringList commands;
    for (auto it = row.globalMatch(QString::fromUtf8(usage.out)); it.hasNext();)
        commands << it.next().captured(1);
    ASSERT_GE(commands.size(), 10);

    const QString html = guide();
    for (const QString& command : std::as_const(commands)) {
        const QString text = section(html, QStringLiteral("cli-") + command);
        EXPECT_TRUE(text.contains(QStringLiteral("kestrune-cli ") + command)) << command.toStdString();
    }
}

// The features a user can reach, each with its section, listed in the contents.
TEST(GuideCliTest, EveryFeatureHasASectionInTheContents) {
    const QString html = guide();
    struct Feature {
        const char* id;
        const char* mustSay; // a word the section cannot do without
    } features[] = {
        {"scan", "Scan for DWG files by Versions"}, {"preview", "Preview"},
        {"nightrun", "Night Run"},                  {"console", "Run in Console"},
        {"sessions", "CAD Sessions"},               {"cadrun", "CAD Path Map"},
        {"cadrun", "Script Switch"},                {"encoding", "Startup Encoding"},
        {"cli", "--version"},                       {"scheduled", "XAUTHORITY"},
        {"progress", "Track progress"},             {"progress", "AutoCAD LT"},
        {"scheduled", "OnCalendar"},                {"scheduled", "crontab"},
    };
    for (const Feature& f : features) {
        SCOPED_TRACE(f.id);
        EXPECT_TRUE(html.contains(QStringLiteral("<li><a href=\"#%1\">").arg(QString::fromLatin1(f.id))));
        EXPECT_TRUE(section(html, QString::fromLatin1(f.id)).contains(QString::fromUtf8(f.mustSay))) << f.mustSay;
    }
}

} // namespace
