/*
 * Checks the files shipped under dist against rules the program relies on. Scripts must be CR LF
 * text, pass the syntax warnings, use the international command forms and run to their end without
 * a window or an endless loop. The reset script must restore listed variables and quit, the help
 * page may link only to shipped files and its own anchors, and the menu's toolbar button must run
 * the batch script. readScript turns a script into Lisp forms and plain answers, and localWords,
 * endlessLoop and unguardedSelections read that result. One test feeds these checkers small faulty
 * scripts to show each reports what it should.
 */
#include "platform/TextFile.h"
#include "script/ScriptSyntax.h"
#include "support/AutoLispFunctions.h"
#include "support/LispReader.h"
#include "support/QtPrinters.h"
#include "support/TestPaths.h"

#include <functional>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

using namespace kestrune;
using kestrune::test::sourceDir;
namespace lisp = kestrune::test::lisp;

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
    // Every CR and every LF must belong to a CR LF pair: in a, LF, b, CR LF there is one pair but
    // two LFs, so the lone LF fails.
    const qsizetype pairs = bytes.count("\r\n");
    if (bytes.count('\r') != pairs || bytes.count('\n') != pairs)
        return ::testing::AssertionFailure() << "a lone CR or LF";
    return ::testing::AssertionSuccess();
}

// Script files in SCRIPTS sorted by name, then reset.scr appended last; the count test subtracts
// one for it.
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
    // Leading underscores and dots are skipped, and a match cannot start at a dash, so "_.-LAYER"
    // yields LAYER and "_ALL" yields ALL; quotes, parentheses and blanks separate words.
    static const QRegularExpression word(QStringLiteral("[_.]*([A-Za-z][A-Za-z0-9-]*)"));
    QStringList words;
    for (auto it = word.globalMatch(line); it.hasNext();)
        words << it.next().captured(1).toUpper();
    return words;
}

/// A script as the CAD program reads it: Lisp expressions (an opening parenthesis reads on
/// until it is closed) and the answers of the other lines, every blank and line end one Enter.
struct ScriptReading {
    QList<lisp::Form> lisp;
    QStringList answers; ///< the plain lines' words in order, comments left out
    // The last tokenizer error other than an unclosed form, or the message for a form still open
    // at the end; empty when the script reads cleanly.
    QString error;
};

ScriptReading readScript(const QString& text) {
    ScriptReading r;
    QString pending;
    for (const QString& line : text.split(QStringLiteral("\r\n"))) {
        // A comment line is skipped only outside a Lisp form; inside one it becomes part of the
        // form's text.
        if (pending.isEmpty() && line.startsWith(u';'))
            continue;
        if (!pending.isEmpty() || line.startsWith(u'(')) {
            // Lines are rejoined with LF so a form spanning lines tokenizes as one text; while the
            // tokenizer reports the form left open, later lines keep being added.
            pending += line + u'\n';
            const lisp::Tokens t = lisp::tokenize(pending);
            if (t.error.contains(QStringLiteral("left open")))
                continue;
            if (!t.error.isEmpty())
                r.error = t.error;
            else
                r.lisp += lisp::read(t.list);
            pending.clear();
            continue;
        }
        // Splitting on each single space keeps empty words for an empty line or a doubled blank,
        // since each of those is an Enter to the CAD program.
        r.answers += line.split(u' ');
    }
    if (!pending.isEmpty())
        r.error = QStringLiteral("a Lisp expression is left open");
    return r;
}

ScriptReading readScriptFile(const QString& path) {
    return readScript(decodeText(bytesOf(path)));
}

bool startsWithLetter(const QString& word) {
    return !word.isEmpty() && word.at(0).isLetter();
}

/// Commands and keywords written without the "_" that makes them work in every language of
/// the CAD program. A system variable named to SETVAR keeps its name.
QStringList localWords(const ScriptReading& r) {
    QStringList found;
    for (qsizetype i = 0; i < r.answers.size(); ++i) {
        // The word right after SETVAR is a variable name and may go without the prefix; _.SETVAR
        // counts too, because commandWords strips the prefix.
        const bool variableName = i > 0 && commandWords(r.answers.at(i - 1)) == QStringList{"SETVAR"};
        if (startsWithLetter(r.answers.at(i)) && !variableName)
            found << r.answers.at(i);
    }
    lisp::forEachCall(r.lisp, [&](const lisp::Visit& v) {
        const QString fn = v.form.head();
        // Only strings passed to the three command-calling functions are command input; strings
        // given to other functions are not checked.
        if (fn != u"command" && fn != u"command-s" && fn != u"vl-cmdf")
            return;
        for (const lisp::Form& arg : v.form.items.mid(1))
            if (arg.kind == lisp::Form::String && startsWithLetter(arg.text))
                found << arg.text;
    });
    return found;
}

/// Why a loop of the script may never end, or nothing. Inside a script CMDACTIVE always has
/// its "script" bit set, so only its bit 1 tells whether a command still asks; and a
/// command that asks again at every answer is cut off by a counter.
QString endlessLoop(const ScriptReading& r) {
    QString fault;
    std::function<void(const lisp::Form&, const lisp::Form*)> scan = [&](const lisp::Form& f,
                                                                         const lisp::Form* parent) {
        // Any CMDACTIVE read counts as a fault unless its direct parent is a logand with 1 as its
        // first argument. A whole read such as (> (getvar "CMDACTIVE") 0) stays true inside a
        // script because of the script bit.
        if (f.head() == u"getvar" && f.items.size() > 1 &&
            f.items.at(1).text.compare(u"CMDACTIVE", Qt::CaseInsensitive) == 0) {
            const bool bitOne = parent && parent->head() == u"logand" && parent->items.size() == 3 &&
                                parent->items.at(1).text == u"1";
            if (!bitOne)
                fault = QStringLiteral("CMDACTIVE is read whole, script bit included");
        }
        for (const lisp::Form& item : f.items)
            scan(item, &f);
    };
    lisp::forEachCall(r.lisp, [&](const lisp::Visit& v) {
        if (v.form.head() != u"while" || v.form.items.size() < 2)
            return;
        const lisp::Form& condition = v.form.items.at(1);
        scan(condition, nullptr);
        bool bounded = false;
        // A loop counts as bounded only when its condition is an and with a less-than test among
        // its direct parts; a counter test nested deeper is not seen.
        if (condition.head() == u"and")
            for (const lisp::Form& part : condition.items)
                bounded = bounded || part.head() == u"<";
        // A fault already set, for example by scan, is kept rather than replaced by this message.
        if (!bounded && fault.isEmpty())
            fault = QStringLiteral("a while loop without a counter that ends it");
    });
    return fault;
}

/// Selections that can come back empty, whose following answers would then fall through to
/// the command prompt: the ALL answer to a command's object selection.
QStringList unguardedSelections(const ScriptReading& r) {
    QStringList found;
    lisp::forEachCall(r.lisp, [&](const lisp::Visit& v) {
        // Only plain command calls are checked, and only a string argument whose whole word list
        // is ALL. A selection held in a variable is a symbol, not a string, so it is not reported.
        if (v.form.head() == u"command")
            for (const lisp::Form& arg : v.form.items.mid(1))
                if (arg.kind == lisp::Form::String && commandWords(arg.text) == QStringList{"ALL"})
                    found << arg.text;
    });
    return found;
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
        // Any warning CheckScriptSyntax gives for a shipped script fails the test, with one
        // failure per warning.
        const QList<MessageBoxRequest> warnings = CheckScriptSyntax(inputs);
        for (const MessageBoxRequest& w : warnings)
            ADD_FAILURE() << "warning: " << w.text.toStdString();

        const QStringList lines = script->split(QStringLiteral("\r\n"));
        EXPECT_TRUE(lines.first().startsWith(u';')) << "the first line says what the script does";
        EXPECT_GT(lines.first().size(), 15);
        for (const QString& line : lines) {
            if (line.startsWith(u';'))
                continue;
            // Lines are checked word by word, Lisp lines included, so a saving command inside a
            // quoted command argument is caught too.
            for (const QString& w : commandWords(line))
                EXPECT_FALSE(saving.contains(w)) << "saves: " << line.toStdString();
        }
    }
}

TEST(ShippedScripts, AreWrittenInTheInternationalForm) {
    for (const QString& path : shippedScripts()) {
        const ScriptReading r = readScriptFile(path);
        EXPECT_EQ(r.error, QString()) << path.toStdString();
        // The joined list is compared with an empty string so that a failure prints every local
        // word found.
        EXPECT_EQ(localWords(r).join(u' ').toStdString(), "") << path.toStdString();
    }
}

TEST(ShippedScripts, RunUnattendedToTheEnd) {
    // Commands that open a window unless written with their command-line "-" form.
    const QSet<QString> dialogs = {"PLOT",   "PURGE", "LAYER",   "INSERT",
                                   "SAVEAS", "OPEN",  "PUBLISH", "ATTEDIT"};
    // Removed from the CAD program: the line would be an unknown command and its value the next one.
    const QSet<QString> removed = {"BLIPMODE"};
    for (const QString& path : shippedScripts()) {
        SCOPED_TRACE(path.toStdString());
        const ScriptReading r = readScriptFile(path);
        // lisp::unknownCalls, endlessLoop and unguardedSelections each return empty for a passing
        // script, and joining shows all findings at once.
        EXPECT_EQ(lisp::unknownCalls(r.lisp).join(u' ').toStdString(), "");
        EXPECT_EQ(endlessLoop(r).toStdString(), "");
        EXPECT_EQ(unguardedSelections(r).join(u' ').toStdString(), "");
        // The words checked are the plain answers plus every string argument of a command call.
        QStringList words = r.answers;
        lisp::forEachCall(r.lisp, [&](const lisp::Visit& v) {
            if (v.form.head() == u"command")
                for (const lisp::Form& arg : v.form.items)
                    if (arg.kind == lisp::Form::String)
                        words << arg.text;
        });
        for (QString word : words) {
            // Only leading underscores and dots are stripped, so a leading dash survives and -PLOT
            // is not in the window set.
            while (word.startsWith(u'_') || word.startsWith(u'.'))
                word.remove(0, 1);
            // "-PLOT" is the command-line form of PLOT.
            EXPECT_FALSE(dialogs.contains(word.toUpper())) << "opens a window: " << word.toStdString();
            EXPECT_FALSE(removed.contains(word.toUpper())) << "removed: " << word.toStdString();
        }
    }
}

TEST(ShippedScripts, ScriptCheckersSeeTheFaults) {
    // AUDIT, ZOOM and E lack the prefix and _Y has it. FILEDIA follows _.SETVAR and 1 starts with
    // a digit, so neither is reported.
    EXPECT_EQ(localWords(readScript(QStringLiteral("AUDIT\r\n_Y\r\n_.SETVAR\r\nFILEDIA\r\n1\r\nZOOM E"))),
              (QStringList{"AUDIT", "ZOOM", "E"}));
    EXPECT_EQ(localWords(readScript(QStringLiteral("(command \"_.-LAYER\" \"THAW\" \"*\" \"\")"))),
              QStringList{"THAW"});
    // A form never closed by the end of the text sets the error; in the next case the form closes
    // on its second line, so only the last line gives answers.
    EXPECT_FALSE(readScript(QStringLiteral("(princ\r\n")).error.isEmpty());
    EXPECT_EQ(readScript(QStringLiteral("(princ\r\n\"a b\")\r\nX Y")).answers, (QStringList{"X", "Y"}));

    // The first two rows have no counter, whether CMDACTIVE is read whole or bit-tested. The third
    // has a counter but reads CMDACTIVE whole. Only the last has both a bit-one test and a
    // less-than counter inside an and.
    struct Row {
        const char* script;
        bool endless;
    } const rows[] = {
        {"(while (> (getvar \"CMDACTIVE\") 0) (command \"\"))", true},
        {"(while (= 1 (logand 1 (getvar \"CMDACTIVE\"))) (command \"\"))", true},
        {"(while (and (< n 9) (> (getvar \"CMDACTIVE\") 0)) (command \"\"))", true},
        {"(while (and (< n 9) (= 1 (logand 1 (getvar \"CMDACTIVE\")))) (command \"\") (setq n (1+ n)))",
         false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(endlessLoop(readScript(QString::fromUtf8(row.script))).isEmpty(), !row.endless)
            << row.script;

    // _ALL is caught as ALL; a selection in a variable, guarded by if, has no ALL string and
    // passes.
    EXPECT_EQ(unguardedSelections(readScript(QStringLiteral("(command \"_.CHPROP\" \"_ALL\" \"\")"))),
              QStringList{"_ALL"});
    EXPECT_TRUE(
        unguardedSelections(readScript(QStringLiteral("(if ss (command \"_.CHPROP\" ss \"\"))"))).isEmpty());
}

TEST(ShippedScripts, ResetRestoresTheUsualVariablesThenQuitsWithoutSaving) {
    const auto script = textBoxFromFileText(decodeText(bytesOf(kDist + QStringLiteral("/DATA/reset.scr"))));
    ASSERT_TRUE(script.has_value());
    QStringList lines;
    // Comment lines are dropped so each variable name line is directly followed by its value line.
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
        // indexOf finds the first line that is exactly the variable name, and the line after it
        // must hold the value.
        const qsizetype at = lines.indexOf(QString::fromLatin1(e.variable));
        ASSERT_GE(at, 0);
        ASSERT_LT(at + 1, lines.size());
        if (e.value)
            EXPECT_EQ(lines.at(at + 1), QString::fromLatin1(e.value));
        else
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+$")).match(lines.at(at + 1)).hasMatch());
    }
    // The last two non-comment lines must be QUIT then Y; prefixes are allowed since commandWords
    // strips them.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(commandWords(lines.at(lines.size() - 2)), QStringList{"QUIT"});
    EXPECT_EQ(commandWords(lines.last()), QStringList{"Y"}) << "discard the changes";
}

TEST(ShippedHelp, ReadmeLinksOnlyToFilesThatShipAndAnchorsItHas) {
    const QString readme = kDist + QStringLiteral("/help/readme.html");
    const QString html = QString::fromUtf8(bytesOf(readme));
    ASSERT_FALSE(html.isEmpty());
    // Web links and CSS url() references fail the test whatever their target.
    EXPECT_FALSE(html.contains(QStringLiteral("http:"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("https:"), Qt::CaseInsensitive));
    EXPECT_FALSE(html.contains(QStringLiteral("url("), Qt::CaseInsensitive))
        << "no outside resources in the style";

    QSet<QString> ids;
    // Only double-quoted id attributes are collected; they are the targets that # links must
    // match.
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
        // Any colon fails, which rules out a scheme and also a drive letter.
        EXPECT_FALSE(target.contains(u':')) << "no scheme: the guide opens offline";
        EXPECT_FALSE(target.startsWith(u'/')) << "relative to the help folder";
        const QFileInfo file(QFileInfo(readme).dir().filePath(target));
        EXPECT_TRUE(file.isFile()) << "does not ship";
        // The canonical path must lie under dist, so a relative link that climbs out with .. fails
        // even when its target exists.
        EXPECT_TRUE(file.canonicalFilePath().startsWith(QFileInfo(kDist).canonicalFilePath()));
    }
    EXPECT_GT(links, 17) << "the contents list links every section";
    EXPECT_GT(fileLinks, 0);
}

TEST(ShippedMenu, ToolbarButtonRunsTheBatchScript) {
    const QByteArray bytes = bytesOf(kDist + QStringLiteral("/kestrune.mnu"));
    EXPECT_TRUE(isCrLfText(bytes));
    // Read as Latin-1, and only the first _Button entry is checked: captures 1 and 2 are its two
    // image files, and capture 3 is the macro text after ] up to the line's CR.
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
