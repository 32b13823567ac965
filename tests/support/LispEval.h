/*
 * Runs parsed Lisp forms in-process so that tests can call the shipped helper functions and check
 * what they return. define stores each top-level defun, and call or eval then run code. eval
 * handles literals, variables and the special forms itself; for any other call it evaluates the
 * arguments left to right and hands them to apply, which tries the built-in functions before the
 * stored defuns. All variables live in one table that applyUser and foreach save and restore
 * around their bodies, which gives dynamic scope. Type mistakes and unknown functions throw
 * LispError.
 */
#pragma once

// A small evaluator for the part of AutoLISP that the shipped files' string and list helpers
// use, so that those helpers run here as the CAD program would run them. Integers only, no
// reals; dynamic scope as AutoLISP has it; an unknown function is an error, never a guess.

#include "support/LispReader.h"

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

namespace kestrune::test::lisp {

struct Value;
using ValuePtr = std::shared_ptr<const Value>;

// Only the fields that match kind carry meaning. Values are shared and immutable, so cons, cdr and
// the other list functions build new vectors and never change their source.
struct Value {
    enum Kind { Nil, True, Int, Str, Sym, List, Pair } kind = Nil;
    long long number = 0;
    QString text;                ///< Str, Sym (lower-cased)
    std::vector<ValuePtr> items; ///< List (never empty: an empty list is Nil)
    ValuePtr car, cdr;           ///< Pair (a dotted pair whose cdr is no list)
};

inline ValuePtr nil() {
    static const ValuePtr v = std::make_shared<Value>();
    return v;
}
inline ValuePtr boolean(bool on) {
    if (!on)
        return nil();
    static const ValuePtr t = std::make_shared<Value>(Value{Value::True, 0, {}, {}, {}, {}});
    return t;
}
inline ValuePtr integer(long long n) {
    return std::make_shared<Value>(Value{Value::Int, n, {}, {}, {}, {}});
}
inline ValuePtr string(const QString& s) {
    return std::make_shared<Value>(Value{Value::Str, 0, s, {}, {}, {}});
}
// Turning an empty vector into nil keeps a List from ever being empty, so emptiness can be tested
// by kind alone.
inline ValuePtr listOf(std::vector<ValuePtr> items) {
    if (items.empty())
        return nil();
    return std::make_shared<Value>(Value{Value::List, 0, {}, std::move(items), {}, {}});
}
// Everything but Nil counts as true, including 0 and the empty string.
inline bool truthy(const ValuePtr& v) {
    return v->kind != Value::Nil;
}

struct LispError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Evaluator {
  public:
    /// Defines the functions of `forms` (their defuns); other top-level forms are not run.
    void define(const QList<Form>& forms) {
        // Evaluating a defun only stores its form, so a body is not checked until a call reaches
        // it.
        for (const Form& f : forms)
            if (f.head() == u"defun")
                eval(f);
    }

    // The name is lower-cased because built-in and defun names are matched in lower case.
    ValuePtr call(const QString& name, const std::vector<ValuePtr>& args) {
        return apply(name.toLower(), args);
    }

    ValuePtr eval(const Form& f) {
        switch (f.kind) {
        case Form::String:
            return string(unescape(f.text));
        case Form::Quoted:
            return f.items.isEmpty() ? nil() : quoted(f.items.first());
        case Form::Atom:
            return atom(f.text);
        case Form::List:
            break;
        }
        if (f.items.isEmpty())
            return nil();
        // Special forms are tested before any argument is evaluated, because each decides itself
        // which subforms run.
        const QString fn = f.head();
        if (fn.isEmpty())
            throw LispError("a list whose head is not a symbol was called");
        const QList<Form>& it = f.items;
        if (fn == u"quote")
            return quoted(it.value(1));
        // Names and values come in pairs, and each value is assigned before the next is evaluated:
        // (setq a 1 b a) sets b to 1 and returns 1. A trailing name without a value is skipped,
        // and a setq with no pairs returns nil.
        if (fn == u"setq") {
            ValuePtr v = nil();
            for (qsizetype i = 1; i + 1 < it.size(); i += 2)
                m_vars[it.at(i).text.toLower()] = v = eval(it.at(i + 1));
            return v;
        }
        if (fn == u"defun") {
            m_funcs[it.at(1).text.toLower()] = f;
            return nil();
        }
        if (fn == u"if")
            return truthy(eval(it.value(1))) ? eval(it.value(2)) : (it.size() > 3 ? eval(it.at(3)) : nil());
        // A clause that holds only its test returns the test's value, so (cond ((assoc k l)))
        // gives the pair it found; when no clause matches, the result is nil.
        if (fn == u"cond") {
            for (qsizetype c = 1; c < it.size(); ++c) {
                const QList<Form>& clause = it.at(c).items;
                ValuePtr v = eval(clause.first());
                if (!truthy(v))
                    continue;
                for (qsizetype i = 1; i < clause.size(); ++i)
                    v = eval(clause.at(i));
                return v;
            }
            return nil();
        }
        if (fn == u"progn")
            return body(it, 1);
        // The loop stops with an error after a million passes, so a helper that never ends fails
        // the test instead of hanging it.
        if (fn == u"while") {
            int guard = 0;
            while (truthy(eval(it.at(1)))) {
                body(it, 2);
                if (++guard > 1000000)
                    throw LispError("a while loop did not end");
            }
            return nil();
        }
        if (fn == u"repeat") {
            const long long n = num(eval(it.at(1)));
            for (long long i = 0; i < n; ++i)
                body(it, 2);
            return nil();
        }
        // The loop variable's outer value is put back after the loop. The result is the body's
        // last value on the last element, or nil for an empty list.
        if (fn == u"foreach") {
            const QString var = it.at(1).text.toLower();
            const ValuePtr saved = lookup(var);
            ValuePtr v = nil();
            for (const ValuePtr& item : elements(eval(it.at(2)))) {
                m_vars[var] = item;
                v = body(it, 3);
            }
            m_vars[var] = saved;
            return v;
        }
        // and and or stop at the first argument that decides the result and return T or nil, not
        // that argument's value.
        if (fn == u"and") {
            for (qsizetype i = 1; i < it.size(); ++i)
                if (!truthy(eval(it.at(i))))
                    return nil();
            return boolean(true);
        }
        if (fn == u"or") {
            for (qsizetype i = 1; i < it.size(); ++i)
                if (truthy(eval(it.at(i))))
                    return boolean(true);
            return nil();
        }
        std::vector<ValuePtr> args;
        for (qsizetype i = 1; i < it.size(); ++i)
            args.push_back(eval(it.at(i)));
        return apply(fn, args);
    }

  private:
    // Backslash followed by n, t or r becomes a newline, tab or carriage return; any other escaped
    // character stands for itself, and a backslash at the very end is kept.
    static QString unescape(const QString& raw) {
        QString out;
        for (qsizetype i = 0; i < raw.size(); ++i) {
            if (raw.at(i) != u'\\' || i + 1 == raw.size()) {
                out += raw.at(i);
                continue;
            }
            const QChar c = raw.at(++i);
            out += c == u'n' ? QChar(u'\n') : c == u't' ? QChar(u'\t') : c == u'r' ? QChar(u'\r') : c;
        }
        return out;
    }

    // Builds data without evaluating it: integers become Int, nil becomes Nil, other atoms become
    // lower-cased symbols, and lists are converted item by item.
    ValuePtr quoted(const Form& f) {
        if (f.kind == Form::String)
            return string(unescape(f.text));
        if (f.kind == Form::Atom) {
            bool ok = false;
            const long long n = f.text.toLongLong(&ok);
            if (ok)
                return integer(n);
            const QString lower = f.text.toLower();
            if (lower == u"nil")
                return nil();
            return std::make_shared<Value>(Value{Value::Sym, 0, lower, {}, {}, {}});
        }
        std::vector<ValuePtr> items;
        const QList<Form>& it = f.items;
        for (qsizetype i = 0; i < it.size(); ++i) {
            // Only the shape (x . y) makes a dotted pair, with the dot second of three items: '(1
            // . "a") gives a Pair with car 1 and cdr "a".
            if (it.at(i).kind == Form::Atom && it.at(i).text == u"." && i + 2 == it.size() &&
                items.size() == 1)
                return std::make_shared<Value>(
                    Value{Value::Pair, 0, {}, {}, items.front(), quoted(it.at(i + 1))});
            items.push_back(quoted(it.at(i)));
        }
        return listOf(std::move(items));
    }

    // An atom that parses as an integer is a number, nil and t are constants, and any other name
    // is read as a variable; an unset variable reads as nil.
    ValuePtr atom(const QString& text) {
        bool ok = false;
        const long long n = text.toLongLong(&ok);
        if (ok)
            return integer(n);
        const QString lower = text.toLower();
        if (lower == u"nil")
            return nil();
        if (lower == u"t")
            return boolean(true);
        return lookup(lower);
    }

    ValuePtr lookup(const QString& name) const {
        const auto v = m_vars.find(name);
        return v == m_vars.end() ? nil() : v->second;
    }

    ValuePtr body(const QList<Form>& it, qsizetype from) {
        ValuePtr v = nil();
        for (qsizetype i = from; i < it.size(); ++i)
            v = eval(it.at(i));
        return v;
    }

    static long long num(const ValuePtr& v) {
        if (v->kind != Value::Int)
            throw LispError("bad argument type: numberp");
        return v->number;
    }
    static const QString& str(const ValuePtr& v) {
        if (v->kind != Value::Str)
            throw LispError("bad argument type: stringp");
        return v->text;
    }
    // Nil counts as the empty list; a Pair is not a list here and throws.
    static std::vector<ValuePtr> elements(const ValuePtr& v) {
        if (v->kind == Value::Nil)
            return {};
        if (v->kind != Value::List)
            throw LispError("bad argument type: listp");
        return v->items;
    }
    // Structural equality for =, /=, member and assoc: the kinds must match, lists compare item by
    // item, and pairs compare car and cdr.
    static bool same(const ValuePtr& a, const ValuePtr& b) {
        if (a->kind != b->kind)
            return false;
        switch (a->kind) {
        case Value::Int:
            return a->number == b->number;
        case Value::Str:
        case Value::Sym:
            return a->text == b->text;
        case Value::List:
            if (a->items.size() != b->items.size())
                return false;
            for (std::size_t i = 0; i < a->items.size(); ++i)
                if (!same(a->items[i], b->items[i]))
                    return false;
            return true;
        case Value::Pair:
            return same(a->car, b->car) && same(a->cdr, b->cdr);
        default:
            return true;
        }
    }
    static ValuePtr carOf(const ValuePtr& v) {
        if (v->kind == Value::Pair)
            return v->car;
        const auto e = elements(v);
        return e.empty() ? nil() : e.front();
    }
    // A one-item list yields nil, because listOf turns the emptied vector into nil.
    static ValuePtr cdrOf(const ValuePtr& v) {
        if (v->kind == Value::Pair)
            return v->cdr;
        auto e = elements(v);
        if (e.empty())
            return nil();
        e.erase(e.begin());
        return listOf(std::move(e));
    }

    ValuePtr apply(const QString& fn, const std::vector<ValuePtr>& a) {
        // A missing argument reads as nil, so a call with too few arguments fails in the type
        // checks instead of indexing past the end.
        auto arg = [&](std::size_t i) { return i < a.size() ? a[i] : nil(); };
        // The lengths of all arguments are added, counted in UTF-16 code units: (strlen "ab" "c")
        // gives 3, and no arguments give 0.
        if (fn == u"strlen") {
            long long n = 0;
            for (const ValuePtr& s : a)
                n += str(s).size();
            return integer(n);
        }
        // Start is 1-based: (substr "hello" 2 3) reads from index 1 and gives "ell". A start past
        // the end gives "", and a start below 1 throws.
        if (fn == u"substr") {
            const QString& s = str(arg(0));
            const long long start = num(arg(1));
            if (start < 1)
                throw LispError("substr: start below 1");
            const qsizetype from = qsizetype(start - 1);
            if (from >= s.size())
                return string({});
            return string(a.size() > 2 ? s.mid(from, qsizetype(num(arg(2)))) : s.mid(from));
        }
        if (fn == u"strcat") {
            QString out;
            for (const ValuePtr& s : a)
                out += str(s);
            return string(out);
        }
        if (fn == u"strcase")
            return string(truthy(arg(1)) ? str(arg(0)).toLower() : str(arg(0)).toUpper());
        // Each argument is compared with the first, and /= negates "all equal", so (/= 1 1 2)
        // gives T.
        if (fn == u"=" || fn == u"/=") {
            bool equal = true;
            for (std::size_t i = 1; i < a.size(); ++i)
                equal = equal && same(a[0], a[i]);
            return boolean(fn == u"=" ? equal : !equal);
        }
        // Each neighbouring pair is checked, stopping at the first that fails, so (< 1 2 2) is
        // nil.
        if (fn == u"<" || fn == u"<=" || fn == u">" || fn == u">=") {
            for (std::size_t i = 1; i < a.size(); ++i) {
                const long long x = num(a[i - 1]), y = num(a[i]);
                const bool holds = fn == u"<" ? x < y : fn == u"<=" ? x <= y : fn == u">" ? x > y : x >= y;
                if (!holds)
                    return nil();
            }
            return boolean(true);
        }
        // A single argument to - is negated: (- 5) gives -5, (- 10 3 2) gives 5 and (+) gives 0.
        if (fn == u"+" || fn == u"-") {
            long long n = a.empty() ? 0 : num(a[0]);
            for (std::size_t i = 1; i < a.size(); ++i)
                n = fn == u"+" ? n + num(a[i]) : n - num(a[i]);
            return integer(fn == u"-" && a.size() == 1 ? -n : n);
        }
        if (fn == u"1+")
            return integer(num(arg(0)) + 1);
        if (fn == u"1-")
            return integer(num(arg(0)) - 1);
        if (fn == u"not" || fn == u"null")
            return boolean(!truthy(arg(0)));
        if (fn == u"car")
            return carOf(arg(0));
        if (fn == u"cdr")
            return cdrOf(arg(0));
        if (fn == u"cadr")
            return carOf(cdrOf(arg(0)));
        if (fn == u"caddr")
            return carOf(cdrOf(cdrOf(arg(0))));
        if (fn == u"nth") {
            const auto e = elements(arg(1));
            const long long i = num(arg(0));
            return i >= 0 && std::size_t(i) < e.size() ? e[std::size_t(i)] : nil();
        }
        if (fn == u"list")
            return listOf(a);
        // Onto nil or a list, cons prepends, so (cons 1 nil) is (1); onto anything else it makes a
        // dotted pair.
        if (fn == u"cons") {
            if (arg(1)->kind == Value::Nil || arg(1)->kind == Value::List) {
                std::vector<ValuePtr> e = elements(arg(1));
                e.insert(e.begin(), arg(0));
                return listOf(std::move(e));
            }
            return std::make_shared<Value>(Value{Value::Pair, 0, {}, {}, arg(0), arg(1)});
        }
        if (fn == u"reverse") {
            std::vector<ValuePtr> e = elements(arg(0));
            std::reverse(e.begin(), e.end());
            return listOf(std::move(e));
        }
        if (fn == u"append") {
            std::vector<ValuePtr> e;
            for (const ValuePtr& l : a)
                for (const ValuePtr& x : elements(l))
                    e.push_back(x);
            return listOf(std::move(e));
        }
        // Returns a copy of the tail that starts at the first equal element: (member 2 '(1 2 3))
        // gives (2 3).
        if (fn == u"member") {
            std::vector<ValuePtr> e = elements(arg(1));
            for (std::size_t i = 0; i < e.size(); ++i)
                if (same(arg(0), e[i]))
                    return listOf(std::vector<ValuePtr>(e.begin() + qsizetype(i), e.end()));
            return nil();
        }
        // Each element's car is compared with the key, and the element itself is returned. Every
        // element must be a list or a pair, or carOf throws.
        if (fn == u"assoc") {
            for (const ValuePtr& pair : elements(arg(1)))
                if (same(carOf(pair), arg(0)))
                    return pair;
            return nil();
        }
        if (fn == u"itoa")
            return string(QString::number(num(arg(0))));
        // Built-ins are tested first, so a defun named like a built-in is never reached through
        // apply.
        const auto user = m_funcs.find(fn);
        if (user == m_funcs.end())
            throw LispError(("no such function here: " + fn).toStdString());
        return applyUser(user->second, a);
    }

    // Names after a slash in the parameter list are locals. Their old values are saved; parameters
    // are bound by position, with missing ones nil and extra arguments dropped; locals are set to
    // nil; and the old values are put back after the body runs.
    ValuePtr applyUser(const Form& defun, const std::vector<ValuePtr>& a) {
        QStringList params, locals;
        bool afterSlash = false;
        for (const Form& p : defun.items.at(2).items) {
            if (p.text == u"/")
                afterSlash = true;
            else
                (afterSlash ? locals : params) << p.text.toLower();
        }
        std::map<QString, ValuePtr> saved;
        for (const QString& n : params + locals)
            saved[n] = lookup(n);
        for (qsizetype i = 0; i < params.size(); ++i)
            m_vars[params.at(i)] = std::size_t(i) < a.size() ? a[std::size_t(i)] : nil();
        for (const QString& n : locals)
            m_vars[n] = nil();
        const ValuePtr v = body(defun.items, 3);
        for (const auto& [n, old] : saved)
            m_vars[n] = old;
        return v;
    }

    // All variables share this one table, keyed by lower-cased name, so a callee sees its caller's
    // bindings.
    std::map<QString, ValuePtr> m_vars;
    // A later defun with the same name replaces the earlier one.
    std::map<QString, Form> m_funcs;
};

} // namespace kestrune::test::lisp
