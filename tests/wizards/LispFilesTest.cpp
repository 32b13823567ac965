#include "platform/TextFile.h"
#include "support/AutoLispFunctions.h"
#include "support/LispReader.h"
#include "support/QtPrinters.h"
#include "support/TestEnv.h"
#include "support/TestPaths.h"
#include "wizards/LogTextWizard.h"
#include "wizards/ReplaceTextWizard.h"
#include "wizards/ReportLimitsWizard.h"
#include "wizards/TitleBlockSet.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;
using lisp::Form;
using lisp::Token;
using lisp::tokenize;
using lisp::Tokens;

namespace {

// The tokens of "(defun NAME ...)" up to its closing parenthesis; empty when not defined.
QList<Token> definitionOf(const QList<Token>& tokens, const QString& name) {
    for (qsizetype i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Open && tokens[i + 1].text.compare(u"defun", Qt::CaseInsensitive) == 0 &&
            tokens[i + 2].text.compare(name, Qt::CaseInsensitive) == 0) {
            int depth = 0;
            for (qsizetype j = i; j < tokens.size(); ++j) {
                depth += tokens[j].kind == Token::Open ? 1 : tokens[j].kind == Token::Close ? -1 : 0;
                if (depth == 0)
                    return tokens.mid(i, j - i + 1);
            }
        }
    }
    return {};
}

// What the command asks for, in the order written: S a text (getstring), K a keyword
// (getkword), G an object selection from the command line (ssget without a mode string),
// ? any other prompt. A read inside a condition or a loop is written in lower case.
QString readsOf(const QList<Token>& body) {
    static const QStringList conditional{
        QStringLiteral("if"),    QStringLiteral("cond"),   QStringLiteral("and"),    QStringLiteral("or"),
        QStringLiteral("while"), QStringLiteral("repeat"), QStringLiteral("foreach")};
    QString reads;
    QStringList heads; // the function of every enclosing form
    for (qsizetype i = 0; i < body.size(); ++i) {
        if (body[i].kind == Token::Close) {
            if (!heads.isEmpty())
                heads.removeLast();
            continue;
        }
        if (body[i].kind != Token::Open)
            continue;
        const QString fn =
            i + 1 < body.size() && body[i + 1].kind == Token::Atom ? body[i + 1].text.toLower() : QString();
        QChar read;
        if (fn == u"getstring")
            read = u'S';
        else if (fn == u"getkword")
            read = u'K';
        else if (fn == u"ssget" && !(i + 2 < body.size() && body[i + 2].kind == Token::String))
            read = u'G';
        else if ((fn.startsWith(u"get") && fn != u"getvar" && fn != u"getenv") || fn == u"entsel" ||
                 fn == u"nentsel")
            read = u'?';
        if (!read.isNull()) {
            const bool inCondition = std::any_of(heads.begin(), heads.end(),
                                                 [](const QString& h) { return conditional.contains(h); });
            reads += inCondition ? read.toLower() : read;
        }
        heads.append(fn);
    }
    return reads;
}

// Feeds the wizard's answer lines to the reads the command makes, as AutoCAD would:
// S takes any line, K a line Y or N, k a line only after a Y to the K before it, G the
// selection ALL and the empty line that ends it. Returns why they do not fit, or nothing.
QString feed(const QString& reads, const QStringList& answers) {
    qsizetype next = 0;
    QString lastKeyword;
    for (const QChar r : reads) {
        if (r == u'k' && lastKeyword != u"Y")
            continue;
        const int need = r == u'G' ? 2 : 1;
        if (next + need > answers.size())
            return QStringLiteral("the script ran out of answers at read %1").arg(r);
        const QString& a = answers.at(next);
        if ((r == u'K' || r == u'k') && a != u"Y" && a != u"N")
            return QStringLiteral("keyword read got \"%1\"").arg(a);
        if (r == u'K')
            lastKeyword = a;
        if (r == u'G' && (a != u"ALL" || !answers.at(next + 1).isEmpty()))
            return QStringLiteral("selection got \"%1\"").arg(a);
        next += need;
    }
    if (next != answers.size())
        return QStringLiteral("%1 answer line(s) left unread").arg(answers.size() - next);
    return {};
}

// The lines after the first call of `command` up to the next separator, or up to the REGEN
// command that ends a title-block script.
QStringList answersAfter(const QString& script, const QString& command) {
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    const qsizetype at = lines.indexOf(command);
    if (at < 0)
        return {QStringLiteral("<no call of the command>")};
    qsizetype end = at + 1;
    while (end < lines.size() && lines.at(end) != u";-------------" && lines.at(end) != u"REGEN")
        ++end;
    return lines.mid(at + 1, end - at - 1);
}

QString lispFile(const QString& name) {
    return sourceDir() + QStringLiteral("/dist/LISP/") + name;
}

TEST(LispFilesTest, EachFileDefinesItsCommandAndReadsWhatTheWizardWrites) {
    const QString dir = QStringLiteral("/opt/k");
    ReplaceTextFields replaceBlocks{QStringLiteral("REV A"), QStringLiteral("REV B"), true, false, true};
    ReplaceTextFields replaceNoBlocks{QStringLiteral("REV A"), QStringLiteral("REV B"), true, true, false};
    TitleBlockSet set;
    set.blockName = QStringLiteral("TITLE");
    set.names[0] = QStringLiteral("DATE");
    TitleBlockSet valueOnly;
    valueOnly.values[2] = QStringLiteral("$DATE$");
    struct Row {
        const char* file;
        const char* command;
        const char* reads; ///< in the order the wizard writes the answers
        QList<QString> scripts;
    } rows[] = {
        {"REPTEXT.LSP",
         "REPTEXT",
         "SSKKKkG",
         {ReplaceTextScript(replaceBlocks, dir).script, ReplaceTextScript(replaceNoBlocks, dir).script,
          ReplaceTextScript(ReplaceTextFields{}, dir).script}},
        {"LOG_TEXT.LSP", "LOG_TEXT", "SGS", {LogTextScript(LogTextFields{}, dir).script}},
        {"LIMITS_OUT.LSP", "LIMITS_OUT", "S", {ReportLimitsScript(ReportLimitsFields{}, dir).script}},
        {"TB_WIZ1.LSP",
         "TB_WIZ1",
         "SSS",
         {TitleBlockScript(set, dir).script, TitleBlockScript(valueOnly, dir).script}},
    };
    for (const Row& row : rows) {
        const QString name = QString::fromUtf8(row.file);
        const auto bytes = readWholeFile(lispFile(name));
        ASSERT_TRUE(bytes.has_value()) << row.file;
        const Tokens tokens = tokenize(decodeText(*bytes));
        EXPECT_TRUE(tokens.error.isEmpty()) << row.file << ": " << qPrintable(tokens.error);

        const QString command = QString::fromUtf8(row.command);
        const QList<Token> body = definitionOf(tokens.list, QStringLiteral("C:") + command);
        ASSERT_FALSE(body.isEmpty()) << row.file << " does not define C:" << row.command;
        EXPECT_EQ(readsOf(body), QString::fromUtf8(row.reads)) << row.file;

        for (const QString& script : row.scripts) {
            EXPECT_TRUE(script.contains(QStringLiteral("/LISP/") + name + QStringLiteral("\")\r\n")))
                << row.file;
            EXPECT_EQ(feed(QString::fromUtf8(row.reads), answersAfter(script, command)), QString())
                << row.file << "\n"
                << qPrintable(script);
        }
    }
}

// The files run unattended inside a batch: nothing may wait for a click.
TEST(LispFilesTest, NoDialogs) {
    for (const char* file : {"REPTEXT.LSP", "LOG_TEXT.LSP", "LIMITS_OUT.LSP", "TB_WIZ1.LSP"}) {
        const auto bytes = readWholeFile(lispFile(QString::fromUtf8(file)));
        ASSERT_TRUE(bytes.has_value()) << file;
        for (const Token& t : tokenize(decodeText(*bytes)).list) {
            if (t.kind != Token::Atom)
                continue;
            const QString atom = t.text.toLower();
            for (const char* banned :
                 {"load_dialog", "new_dialog", "start_dialog", "alert", "getfiled", "initdia"})
                EXPECT_NE(atom, QString::fromUtf8(banned)) << file;
        }
    }
}

// The checker itself must see the faults it is there for.
TEST(LispFilesTest, CheckerSeesBrokenFiles) {
    struct Row {
        const char* source;
        bool wellFormed;
    } rows[] = {
        {"(defun C:X () (princ \")\"))", true},   {"(defun C:X () ; (\n (princ))", true},
        {"(defun C:X () ;| ( |; (princ))", true}, {"(defun C:X () (princ \"a\\\"(\"))", true},
        {"(defun C:X () (princ)", false},         {"(defun C:X () (princ)))", false},
        {"(defun C:X () (princ \"open)", false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(tokenize(QString::fromUtf8(row.source)).error.isEmpty(), row.wellFormed) << row.source;

    const Tokens t =
        tokenize(QStringLiteral("(defun c:y () (getstring T \"a\") (ssget \"X\") (if a (getkword)) "
                                "(ssget) (getreal))"));
    EXPECT_EQ(readsOf(definitionOf(t.list, QStringLiteral("C:Y"))), QStringLiteral("SkG?"));
    EXPECT_TRUE(definitionOf(t.list, QStringLiteral("C:Z")).isEmpty());
    EXPECT_FALSE(feed(QStringLiteral("SS"), {QStringLiteral("a")}).isEmpty());
    EXPECT_FALSE(feed(QStringLiteral("S"), {QStringLiteral("a"), QStringLiteral("b")}).isEmpty());
    EXPECT_FALSE(feed(QStringLiteral("K"), {QStringLiteral("maybe")}).isEmpty());
    EXPECT_FALSE(feed(QStringLiteral("G"), {QStringLiteral("ALL"), QStringLiteral("x")}).isEmpty());
    EXPECT_TRUE(feed(QStringLiteral("Kk"), {QStringLiteral("N")}).isEmpty());
    EXPECT_TRUE(
        feed(QStringLiteral("KkG"), {QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("ALL"), {}})
            .isEmpty());
}

const char* const kLispFiles[] = {"REPTEXT.LSP", "LOG_TEXT.LSP", "LIMITS_OUT.LSP", "TB_WIZ1.LSP"};

QList<Form> formsOfSource(const QString& source) {
    const Tokens tokens = tokenize(source);
    return tokens.error.isEmpty() ? lisp::read(tokens.list) : QList<Form>{};
}

QList<Form> formsOfFile(const char* file) {
    const auto bytes = readWholeFile(lispFile(QString::fromUtf8(file)));
    return bytes ? formsOfSource(decodeText(*bytes)) : QList<Form>{};
}

// entmod calls whose answer nobody looks at.
int ignoredEntmods(const QList<Form>& forms) {
    int n = 0;
    lisp::forEachCall(forms, [&](const lisp::Visit& v) {
        if (v.form.head() == u"entmod" && !v.valueUsed)
            ++n;
    });
    return n;
}

// Why the selections of the forms miss objects, or nothing: an interactive selection
// answered ALL takes the current space only and leaves out frozen and locked layers, so the
// objects must come from an "_X" selection; a mode is written in the international form.
QString selectionFault(const QList<Form>& forms) {
    bool interactive = false;
    bool wholeDrawing = false;
    QString fault;
    lisp::forEachCall(forms, [&](const lisp::Visit& v) {
        if (v.form.head() != u"ssget")
            return;
        if (v.form.items.size() < 2 || v.form.items.at(1).kind != Form::String) {
            interactive = true;
            return;
        }
        const QString mode = v.form.items.at(1).text;
        if (!mode.startsWith(u'_'))
            fault = QStringLiteral("selection mode \"%1\" without the international \"_\"").arg(mode);
        if (mode.compare(u"_X", Qt::CaseInsensitive) == 0)
            wholeDrawing = true;
    });
    if (fault.isEmpty() && interactive && !wholeDrawing)
        fault = QStringLiteral("the selection answer is used as the objects to search");
    return fault;
}

TEST(LispFilesTest, CallsOnlyAutoLispFunctionsAndItsOwn) {
    for (const char* file : kLispFiles) {
        const QList<Form> forms = formsOfFile(file);
        ASSERT_FALSE(forms.isEmpty()) << file;
        EXPECT_EQ(lisp::unknownCalls(forms), QStringList()) << file;
    }
}

// entmod answers nil when it could not change the object (one on a locked layer, say), so
// what a command counts as changed has to come from that answer.
TEST(LispFilesTest, EveryEntmodAnswerIsLookedAt) {
    for (const char* file : kLispFiles)
        EXPECT_EQ(ignoredEntmods(formsOfFile(file)), 0) << file;
}

TEST(LispFilesTest, ObjectsComeFromTheWholeDrawing) {
    for (const char* file : kLispFiles)
        EXPECT_EQ(selectionFault(formsOfFile(file)), QString()) << file;
}

TEST(LispFilesTest, FormCheckersSeeTheFaults) {
    const QList<Form> calls = formsOfSource(QStringLiteral(
        "(defun own (a) (vla-get-name a)) (defun c:x (/ l) (setq l '(foo bar)) (own (mapcar '(lambda (p) "
        "(strcat p)) l)) (cond ((nofunc 1) (princ)) (T nil)))"));
    EXPECT_EQ(lisp::unknownCalls(calls),
              (QStringList{QStringLiteral("vla-get-name"), QStringLiteral("nofunc")}));

    struct Row {
        const char* source;
        int ignored;
    } const rows[] = {
        {"(defun f (e) (progn (entmod e) T))", 1}, {"(defun f (e) (entmod e) (setq n (1+ n)))", 1},
        {"(defun f (e) (while e (entmod e)))", 1}, {"(defun f (e) (if (entmod e) 1 0))", 0},
        {"(defun f (e) (setq ok (entmod e)))", 0}, {"(defun f (e) (and x (entmod e)))", 0},
        {"(defun f (e) (princ) (entmod e))", 0},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ignoredEntmods(formsOfSource(QString::fromUtf8(row.source))), row.ignored) << row.source;

    EXPECT_FALSE(selectionFault(formsOfSource(QStringLiteral("(setq ss (ssget))"))).isEmpty());
    EXPECT_FALSE(selectionFault(formsOfSource(QStringLiteral("(ssget \"X\" '((0 . \"TEXT\")))"))).isEmpty());
    EXPECT_TRUE(
        selectionFault(formsOfSource(QStringLiteral("(ssget) (ssget \"_X\" '((0 . \"TEXT\")))"))).isEmpty());
}

} // namespace
