#pragma once

// Reads AutoLISP as the CAD program's reader does, far enough to check the files Kestrune
// ships: ";" comments to the end of the line, ";|...|;" block comments, strings in double
// quotes with backslash escapes, the quote mark, and lists.

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrune::test::lisp {

struct Token {
    enum Kind { Open, Close, String, Atom, Quote } kind;
    QString text;
};

struct Tokens {
    QList<Token> list;
    QString error; ///< why the text is not well formed
};

inline Tokens tokenize(const QString& src) {
    Tokens t;
    int depth = 0;
    qsizetype i = 0;
    while (i < src.size()) {
        const QChar c = src.at(i);
        if (c == u';') {
            if (i + 1 < src.size() && src.at(i + 1) == u'|') {
                const qsizetype end = src.indexOf(QStringLiteral("|;"), i + 2);
                if (end < 0)
                    return {t.list, QStringLiteral("unterminated block comment")};
                i = end + 2;
            } else {
                while (i < src.size() && src.at(i) != u'\n' && src.at(i) != u'\r')
                    ++i;
            }
        } else if (c == u'"') {
            QString text;
            ++i;
            while (i < src.size() && src.at(i) != u'"') {
                if (src.at(i) == u'\\')
                    text += src.at(i++);
                if (i < src.size())
                    text += src.at(i++);
            }
            if (i >= src.size())
                return {t.list, QStringLiteral("unterminated string")};
            ++i;
            t.list.append(Token{Token::String, text});
        } else if (c == u'(') {
            ++depth;
            t.list.append(Token{Token::Open, {}});
            ++i;
        } else if (c == u')') {
            if (--depth < 0)
                return {t.list, QStringLiteral("closing parenthesis without an opening one")};
            t.list.append(Token{Token::Close, {}});
            ++i;
        } else if (c == u'\'') {
            t.list.append(Token{Token::Quote, {}});
            ++i;
        } else if (c.isSpace()) {
            ++i;
        } else {
            QString atom;
            while (i < src.size() && !src.at(i).isSpace() && src.at(i) != u'(' && src.at(i) != u')' &&
                   src.at(i) != u'"' && src.at(i) != u';')
                atom += src.at(i++);
            t.list.append(Token{Token::Atom, atom});
        }
    }
    if (depth != 0)
        t.error = QStringLiteral("%1 parenthesis(es) left open").arg(depth);
    return t;
}

/// One expression: a list, an atom, a string, or a quoted expression (one item).
struct Form {
    enum Kind { List, Atom, String, Quoted } kind = Atom;
    QString text;      ///< an atom's name (as written) or a string's characters
    QList<Form> items; ///< a list's elements; the quoted expression

    bool isList() const { return kind == List; }
    /// The function a list calls, lower-cased; empty when its head is not a symbol.
    QString head() const {
        return kind == List && !items.isEmpty() && items.first().kind == Atom ? items.first().text.toLower()
                                                                              : QString();
    }
};

namespace detail {
inline Form readForm(const QList<Token>& tokens, qsizetype& at) {
    const Token& t = tokens.at(at++);
    switch (t.kind) {
    case Token::Open: {
        Form list{Form::List, {}, {}};
        while (at < tokens.size() && tokens.at(at).kind != Token::Close)
            list.items.append(readForm(tokens, at));
        ++at; // the closing parenthesis
        return list;
    }
    case Token::Quote: {
        Form quoted{Form::Quoted, {}, {}};
        if (at < tokens.size())
            quoted.items.append(readForm(tokens, at));
        return quoted;
    }
    case Token::String:
        return {Form::String, t.text, {}};
    default:
        return {Form::Atom, t.text, {}};
    }
}
} // namespace detail

/// The top-level expressions of a well-formed text.
inline QList<Form> read(const QList<Token>& tokens) {
    QList<Form> forms;
    qsizetype at = 0;
    while (at < tokens.size())
        forms.append(detail::readForm(tokens, at));
    return forms;
}

/// How an evaluated expression is visited: `form` and whether its value is used.
struct Visit {
    const Form& form;
    bool valueUsed;
};

namespace detail {
template <typename F> void walkBody(const QList<Form>& body, qsizetype from, bool lastUsed, F&& f);

// Visits every expression the evaluator would evaluate, never the inside of a quote, an
// argument list or a setq's names.
template <typename F> void walk(const Form& form, bool valueUsed, F&& f) {
    if (form.kind != Form::List)
        return;
    f(Visit{form, valueUsed});
    const QString fn = form.head();
    const QList<Form>& it = form.items;
    if (fn == u"defun")
        walkBody(it, 3, true, f);
    else if (fn == u"lambda")
        walkBody(it, 2, true, f);
    else if (fn == u"progn")
        walkBody(it, 1, valueUsed, f);
    else if (fn == u"while" || fn == u"repeat") {
        if (it.size() > 1)
            walk(it.at(1), true, f);
        walkBody(it, 2, false, f);
    } else if (fn == u"foreach") {
        if (it.size() > 2)
            walk(it.at(2), true, f);
        walkBody(it, 3, false, f);
    } else if (fn == u"cond") {
        for (qsizetype c = 1; c < it.size(); ++c)
            if (it.at(c).isList()) {
                const QList<Form>& clause = it.at(c).items;
                if (!clause.isEmpty())
                    walk(clause.first(), true, f);
                walkBody(clause, 1, valueUsed, f);
            }
    } else if (fn == u"setq") {
        for (qsizetype a = 2; a < it.size(); a += 2)
            walk(it.at(a), true, f);
    } else if (fn == u"if") {
        if (it.size() > 1)
            walk(it.at(1), true, f);
        for (qsizetype a = 2; a < it.size(); ++a)
            walk(it.at(a), valueUsed, f);
    } else if (fn == u"function" || fn == u"quote") {
        for (qsizetype a = 1; a < it.size(); ++a)
            if (it.at(a).isList() && it.at(a).head() == u"lambda")
                walk(it.at(a), true, f);
    } else {
        for (qsizetype a = fn.isEmpty() ? 0 : 1; a < it.size(); ++a)
            walk(it.at(a), true, f);
    }
    // A quoted lambda handed to mapcar and the like is code too.
    for (const Form& arg : it)
        if (arg.kind == Form::Quoted && !arg.items.isEmpty() && arg.items.first().head() == u"lambda")
            walk(arg.items.first(), true, f);
}

template <typename F> void walkBody(const QList<Form>& body, qsizetype from, bool lastUsed, F&& f) {
    for (qsizetype i = from; i < body.size(); ++i)
        walk(body.at(i), i + 1 == body.size() ? lastUsed : false, f);
}
} // namespace detail

/// Calls `f` for every evaluated list of the top-level forms (whose values are not used).
template <typename F> void forEachCall(const QList<Form>& forms, F&& f) {
    for (const Form& form : forms)
        detail::walk(form, false, f);
}

/// The names the forms define with defun, lower-cased.
inline QSet<QString> definedNames(const QList<Form>& forms) {
    QSet<QString> names;
    forEachCall(forms, [&](const Visit& v) {
        if (v.form.head() == u"defun" && v.form.items.size() > 1)
            names.insert(v.form.items.at(1).text.toLower());
    });
    return names;
}

} // namespace kestrune::test::lisp
