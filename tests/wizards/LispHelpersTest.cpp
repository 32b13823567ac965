/*
 * Loads the shipped Lisp files into a test evaluator and calls their helper functions directly.
 * The tests cover MTEXT replacement around formatting codes, the splitting of long MTEXT into
 * group 3 and group 1 pieces, plain substitution, and the quoting of names and CSV fields. A last
 * test requires the evaluator to throw LispError on calls it cannot carry out, rather than return
 * a guess.
 */
#include "platform/TextFile.h"
#include "support/LispEval.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;
using namespace kestrune::test::lisp;

namespace {

// The helpers of a shipped Lisp file, defined in an evaluator as the CAD program loads them.
Evaluator loaded(const char* file) {
    Evaluator e;
    const auto bytes = readWholeFile(sourceDir() + QStringLiteral("/dist/LISP/") + QString::fromUtf8(file));
    // A missing file or a tokenizer error raises LispError, which fails the calling test with that
    // message instead of letting it run against an empty evaluator.
    if (!bytes)
        throw LispError("missing file");
    const Tokens tokens = tokenize(decodeText(*bytes));
    if (!tokens.error.isEmpty())
        throw LispError(tokens.error.toStdString());
    // Once the read forms are defined, call() can reach the file's helpers by name.
    e.define(lisp::read(tokens.list));
    return e;
}

// A result that is not a string becomes a marker text, so EXPECT_EQ reports a readable mismatch.
QString text(const ValuePtr& v) {
    return v->kind == Value::Str ? v->text : QStringLiteral("<not a string>");
}

// Builds an entity-data group such as (1 . "REV"), with the code as car and the text as cdr.
ValuePtr pair(int code, const QString& s) {
    auto v = std::make_shared<Value>();
    v->kind = Value::Pair;
    v->car = integer(code);
    v->cdr = string(s);
    return v;
}

// MTEXT is searched as it reads: codes are neither matched nor changed, a match may run
// across them, and what stood between the matched characters stays.
TEST(LispHelpers, MtextIsReplacedOutsideItsFormattingCodes) {
    Evaluator e = loaded("REPTEXT.LSP");
    // what names the case; str is the MTEXT, old and now are the search and replacement, and
    // expected is the MTEXT afterwards.
    struct Row {
        const char* what;
        QString str, old, now, expected;
    } const rows[] = {
        {"font code around a word", QStringLiteral("{\\fArial|b0;REV} A"), QStringLiteral("REV A"),
         QStringLiteral("REV B"), QStringLiteral("{\\fArial|b0;REV B}")},
        {"colour code inside a word", QStringLiteral("RE{\\C1;V}"), QStringLiteral("REV"),
         QStringLiteral("X"), QStringLiteral("X{\\C1;}")},
        {"paragraph code is no P", QStringLiteral("A\\PB"), QStringLiteral("P"), QStringLiteral("X"),
         QStringLiteral("A\\PB")},
        {"no match across a paragraph", QStringLiteral("A\\PB"), QStringLiteral("AB"), QStringLiteral("X"),
         QStringLiteral("A\\PB")},
        {"font name is no text", QStringLiteral("{\\fArial;x}"), QStringLiteral("Arial"), QStringLiteral("Y"),
         QStringLiteral("{\\fArial;x}")},
        {"stacked fraction left alone", QStringLiteral("\\S1/2;"), QStringLiteral("1/2"),
         QStringLiteral("3/4"), QStringLiteral("\\S1/2;")},
        {"non-breaking space reads as a blank", QStringLiteral("50\\~mm"), QStringLiteral("50 mm"),
         QStringLiteral("2 in"), QStringLiteral("2 in")},
        {"escaped backslash", QStringLiteral("C:\\\\DWG"), QStringLiteral("C:\\DWG"),
         QStringLiteral("D:\\OUT"), QStringLiteral("D:\\\\OUT")},
        {"braces in the replacement", QStringLiteral("ab"), QStringLiteral("a"), QStringLiteral("{x}"),
         QStringLiteral("\\{x\\}b")},
        {"unicode escape is one character", QStringLiteral("\\U+00B0C"), QStringLiteral("C"),
         QStringLiteral("F"), QStringLiteral("\\U+00B0F")},
        {"left to right, no overlap", QStringLiteral("AAA"), QStringLiteral("AA"), QStringLiteral("B"),
         QStringLiteral("BA")},
        {"empty search", QStringLiteral("abc"), QString(), QStringLiteral("x"), QStringLiteral("abc")},
    };
    // For example, "left to right, no overlap" turns AAA into BA: the first two A's match, and the
    // third A cannot start a second match. In "escaped backslash", C:\\DWG reads as C:\DWG, and
    // the replacement D:\OUT is written back escaped as D:\\OUT.
    for (const Row& row : rows)
        EXPECT_EQ(
            text(e.call(QStringLiteral("kes_rt_mtext"), {string(row.str), string(row.old), string(row.now)})),
            row.expected)
            << row.what;
}

// Long MTEXT is kept in 250-character pieces (group 3) and the rest (group 1): a match across
// a piece boundary is found, and the text is cut again the same way.
TEST(LispHelpers, LongMtextIsSearchedWholeAndCutAgain) {
    Evaluator e = loaded("REPTEXT.LSP");
    // 247 x's followed by REV fill exactly 250 characters, so the first piece ends on REV and the
    // rest begins with " A". The match "REV A" therefore spans the boundary.
    const QString first = QString(247, u'x') + QStringLiteral("REV");
    const QString rest = QStringLiteral(" A") + QString(300, u'y');
    // The group order is the type, the group 3 piece, the group 1 rest, then a style group that
    // must still follow them after the rebuild.
    const ValuePtr ed = listOf({pair(0, QStringLiteral("MTEXT")), pair(3, first), pair(1, rest),
                                pair(7, QStringLiteral("Standard"))});
    // Joining the pieces in order must give back the full text.
    const QString whole = text(e.call(QStringLiteral("kes_rt_mtext_string"), {ed}));
    ASSERT_EQ(whole, first + rest);
    const QString changed =
        text(e.call(QStringLiteral("kes_rt_mtext"),
                    {string(whole), string(QStringLiteral("REV A")), string(QStringLiteral("REVISION B"))}));
    // The changed text is 247 + 10 + 300 = 557 characters long.
    const QString expected = QString(247, u'x') + QStringLiteral("REVISION B") + QString(300, u'y');
    ASSERT_EQ(changed, expected);

    // The entity data is rebuilt around the changed text, and the groups other than the text
    // groups keep their places.
    const ValuePtr out = e.call(QStringLiteral("kes_rt_mtext_with"), {ed, string(changed)});
    ASSERT_EQ(out->kind, Value::List);
    QList<int> codes;
    QString joined;
    for (const ValuePtr& p : out->items) {
        ASSERT_EQ(p->kind, Value::Pair);
        codes << int(p->car->number);
        if (p->car->number == 3 || p->car->number == 1)
            joined += p->cdr->text;
        // Every group 3 piece is exactly 250 characters long.
        if (p->car->number == 3) {
            EXPECT_EQ(p->cdr->text.size(), 250);
        }
    }
    // 557 characters split into 250 + 250 in group 3 and 57 in group 1, hence 0, 3, 3, 1, 7.
    EXPECT_EQ(codes, (QList<int>{0, 3, 3, 1, 7}));
    EXPECT_EQ(joined, expected);
}

TEST(LispHelpers, PlainTextAndNamesAsTheFilesWriteThem) {
    Evaluator rep = loaded("REPTEXT.LSP");
    // Inserted text is not searched again: "REV A1" contains "REV A", yet each occurrence is
    // replaced only once.
    EXPECT_EQ(text(rep.call(QStringLiteral("kes_rt_subst"),
                            {string(QStringLiteral("REV A, REV A")), string(QStringLiteral("REV A")),
                             string(QStringLiteral("REV A1"))})),
              QStringLiteral("REV A1, REV A1"));

    Evaluator tb = loaded("TB_WIZ1.LSP");
    // A backquote goes before #, -, * and the comma, while letters and digits stay as they are.
    EXPECT_EQ(text(tb.call(QStringLiteral("kes_tb_literal"), {string(QStringLiteral("A#1-*U,x"))})),
              QStringLiteral("A`#1`-`*U`,x"));

    Evaluator lo = loaded("LIMITS_OUT.LSP");
    // The field is wrapped in quotes and each inner quote is doubled; the backslash stays as it
    // is.
    EXPECT_EQ(text(lo.call(QStringLiteral("kes_lo_csv_text"), {string(QStringLiteral("C:\\a \"b\".dwg"))})),
              QStringLiteral("\"C:\\a \"\"b\"\".dwg\""));
}

// The evaluator must fail where the CAD program would, not guess.
TEST(LispHelpers, EvaluatorRefusesWhatItDoesNotKnow) {
    Evaluator e;
    // f calls vl-string-search, which the evaluator does not define; g passes an integer to
    // substr, which takes a string.
    const Tokens t =
        tokenize(QStringLiteral("(defun f (s) (vl-string-search \"a\" s)) (defun g (n) (substr n 1))"));
    e.define(lisp::read(t.list));
    // Both calls must throw instead of returning a guessed value.
    EXPECT_THROW(e.call(QStringLiteral("f"), {string(QStringLiteral("abc"))}), LispError);
    EXPECT_THROW(e.call(QStringLiteral("g"), {integer(3)}), LispError);
}

} // namespace
