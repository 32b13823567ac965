#include "platform/TextFile.h"
#include "script/ScriptSyntax.h"
#include "support/QtPrinters.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace kestrune;
using kestrune::test::sourceDir;

namespace {

const QString kDist = sourceDir() + QStringLiteral("/dist");

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// Every line ends with CR LF, the last one included, and no CR or LF stands alone.
::testing::AssertionResult isCrLfText(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return ::testing::AssertionFailure() << "empty or missing";
    if (!bytes.endsWith("\r\n"))
        return ::testing::AssertionFailure() << "no CR LF after the last line";
    const qsizetype pairs = bytes.count("\r\n");
    if (bytes.count('\r') != pairs || bytes.count('\n') != pairs)
        return ::testing::AssertionFailure() << "a lone CR or LF";
    return ::testing::AssertionSuccess();
}

QStringList shippedScripts() {
    QStringList paths;
    const QDir dir(kDist + QStringLiteral("/SCRIPTS"));
    for (const QString& name : dir.entryList({QStringLiteral("*.scr")}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    paths << kDist + QStringLiteral("/DATA/reset.scr");
    return paths;
}

/// The command words of a script line, upper-cased, without the "_" and "." prefixes that
/// make a command international or undefined-proof.
QStringList commandWords(const QString& line) {
    static const QRegularExpression word(QStringLiteral("[_.]*([A-Za-z][A-Za-z0-9-]*)"));
    QStringList words;
    for (auto it = word.globalMatch(line); it.hasNext();)
        words << it.next().captured(1).toUpper();
    return words;
}

TEST(ShippedScripts, StarterLibraryHoldsADozenScripts) {
    EXPECT_GE(shippedScripts().size() - 1, 12);
}

TEST(ShippedScripts, AreCrLfTextTheSyntaxWarningsAccept) {
    const QSet<QString> saving = {"SAVE", "QSAVE", "SAVEAS", "SAVEALL", "WBLOCK", "END"};
    for (const QString& path : shippedScripts()) {
        SCOPED_TRACE(path.toStdString());
        const QByteArray bytes = bytesOf(path);
        EXPECT_TRUE(isCrLfText(bytes));
        // Loaded into the script box as the library loads it: less the last CR LF.
        const auto script = textBoxFromFileText(decodeText(bytes));
        ASSERT_TRUE(script.has_value());
        SyntaxCheckInputs inputs; // every warning on, LT and R14 off
        inputs.UserScript = *script;
        const QList<MessageBoxRequest> warnings = CheckScriptSyntax(inputs);
        for (const MessageBoxRequest& w : warnings)
            ADD_FAILURE() << "warning: " << w.text.toStdString();

        const QStringList lines = script->split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.first().startsWith(u';')) << "the first line says what the script does";
        EXPECT_GT(lines.first().size(), 15);
        for (const QString& line : lines) {
            if (line.startsWith(u';'))
                continue;
            for (const QString& w : commandWords(line))
                EXPECT_FALSE(saving.contains(w)) << "saves: " << line.toStdString();
        }
    }
}

TEST(ShippedScripts, ResetRestoresTheUsualVariablesThenQuitsWithoutSaving) {
    const auto script = textBoxFromFileText(decodeText(bytesOf(kDist + QStringLiteral("/DATA/reset.scr"))));
    ASSERT_TRUE(script.has_value());
    QStringList lines;
    for (const QString& line : script->split(QStringLiteral("\r\n")))
        if (!line.startsWith(u';'))
            lines << line;
    struct Expect {
        const char* variable;
        const char* value; ///< nullptr: any whole number
    } const expected[] = {{"FILEDIA", "1"}, {"CMDECHO", "1"}, {"EXPERT", "0"}, {"OSMODE", nullptr},
                          {"CMDDIA", "1"},  {"ATTDIA", "1"},  {"SDI", "0"}};
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.variable);
        const qsizetype at = lines.indexOf(QString::fromLatin1(e.variable));
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, lines.size());
        if (e.value)
            EXPECT_EQ(lines.at(at + 1), QString::fromLatin1(e.value));
        else
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(lines.at(at + 1)).hasMatch());
    }
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(commandWords(lines.at(lines.size() - 2)), QStringList{"QUIT"});
    EXPECT_EQ(commandWords(lines.last()), QStringList{"Y"}) << "discard the changes";
}

TEST(ShippedHelp, ReadmeLinksOnlyToFilesThatShipAndAnchorsItHas) {
    const QString readme = kDist + QStringLiteral("/help/readme.html");
    const QString html = QString::fromUtf8(bytesOf(readme));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_FALSE(html.contains(QStringLiteral("http:"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("https:"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("url("), Qt::CaseInsensitive))
        << "no outside resources in the style";

    QSet<QString> ids;
    static const QRegularExpression idAttr(QStringLiteral("\\bid=\"([^\"]+)\""));
    for (auto it = idAttr.globalMatch(html); it.hasNext();)
        ids.insert(it.next().captured(1));

    static const QRegularExpression link(QStringLiteral("\\b(?:href|src)\\s*=\\s*\"([^\"]*)\""),
                                         QRegularExpression::CaseInsensitiveOption);
    int links = 0;
    int fileLinks = 0;
    for (auto it = link.globalMatch(html); it.hasNext();) {
        const QString target = it.next().captured(1);
        SCOPED_TRACE(target.toStdString());
        ++links;
        if (target.startsWith(u'#')) {
            EXPECT_TRUE(ids.contains(target.mid(1))) << "anchor missing";
            continue;
        }
        ++fileLinks;
        EXPECT_FALSE(target.contains(u':')) << "no scheme: the guide opens offline";
        EXPECT_FALSE(target.startsWith(u'/')) << "relative to the help folder";
        const QFileInfo file(QFileInfo(readme).dir().filePath(target));
        EXPECT_TRUE(file.isFile()) << "does not ship";
        EXPECT_TRUE(file.canonicalFilePath().startsWith(QFileInfo(kDist).canonicalFilePath()));
    }
    EXPECT_GT(links, 17) << "the contents list links every section";
    EXPECT_GT(fileLinks, 0);
}

TEST(ShippedMenu, ToolbarButtonRunsTheBatchScript) {
    const QByteArray bytes = bytesOf(kDist + QStringLiteral("/kestrune.mnu"));
    EXPECT_TRUE(isCrLfText(bytes));
    const QString menu = QString::fromLatin1(bytes);
    EXPECT_TRUE(menu.contains(QStringLiteral("***TOOLBARS")));
    static const QRegularExpression button(
        QStringLiteral("_Button\\(\"[^\"]+\",\\s*\"([^\"]+)\",\\s*\"([^\"]+)\"\\)\\]([^\r]*)"));
    const auto m = button.match(menu);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_TRUE(m.captured(3).contains(QStringLiteral("\"_.SCRIPT\" \"kestrune\"")))
        << m.captured(3).toStdString();
    EXPECT_TRUE(m.captured(3).startsWith(QStringLiteral("^C^C"))) << "cancels a running command first";
    for (int bitmap : {1, 2})
        EXPECT_TRUE(QFileInfo::exists(kDist + u'/' + m.captured(bitmap))) << m.captured(bitmap).toStdString();
}

} // namespace
