#pragma once

// The AutoLISP functions the shipped Lisp files and starter scripts may call: the core
// functions of the AutoLISP reference that run on every platform the CAD program runs Lisp
// on. The ActiveX functions (vla-, vlax-, vlr-) are left out on purpose: they need
// (vl-load-com) and Windows.

#include "support/LispReader.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace kestrune::test::lisp {

inline const QSet<QString>& autoLispFunctions() {
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* name :
             {// arithmetic and numbers
              "+", "-", "*", "/", "~", "1+", "1-", "abs", "atan", "cos", "sin", "exp", "expt", "fix", "float",
              "gcd", "log", "logand", "logior", "lsh", "max", "min", "minusp", "rem", "sqrt", "zerop",
              "numberp", "boole",
              // comparison and logic
              "=", "/=", "<", "<=", ">", ">=", "eq", "equal", "and", "or", "not", "null",
              // lists
              "append", "assoc", "atom", "car", "cdr", "caar", "cadr", "cdar", "cddr", "caddr", "cadar",
              "caadr", "cdddr", "cadddr", "cons", "last", "length", "list", "listp", "member", "nth",
              "reverse", "subst", "mapcar", "apply", "foreach", "lambda", "function", "quote", "vl-remove",
              "vl-remove-if", "vl-remove-if-not", "vl-position", "vl-sort", "vl-member-if", "vl-some",
              "vl-every", "vl-consp", "acad_strlsort",
              // strings
              "strcat", "strlen", "substr", "strcase", "ascii", "chr", "atof", "atoi", "itoa", "rtos",
              "distof", "angtos", "angtof", "wcmatch", "read", "snvalid", "xstrcase", "vl-string-search",
              "vl-string-subst", "vl-string-translate", "vl-string-trim", "vl-string-left-trim",
              "vl-string-right-trim", "vl-string-position", "vl-string->list", "vl-list->string",
              // control and symbols
              "if", "cond", "while", "repeat", "progn", "setq", "set", "defun", "defun-q", "boundp", "type",
              "eval", "exit", "quit", "vl-catch-all-apply", "vl-catch-all-error-p",
              "vl-catch-all-error-message", "vl-symbol-value", "vl-bb-ref", "vl-bb-set",
              // entities, tables, selection sets, dictionaries
              "entget", "entmod", "entmake", "entmakex", "entdel", "entnext", "entlast", "entupd", "entsel",
              "nentsel", "handent", "ssget", "ssname", "sslength", "ssadd", "ssdel", "ssmemb", "ssnamex",
              "sssetfirst", "tblnext", "tblsearch", "tblobjname", "dictsearch", "dictnext", "namedobjdict",
              "regapp", "getpropertyvalue", "setpropertyvalue",
              // the CAD program, input and output
              "getvar", "setvar", "getenv", "setenv", "command", "command-s", "vl-cmdf", "initget",
              "getstring", "getkword", "getint", "getreal", "getpoint", "getcorner", "getdist", "getangle",
              "getorient", "princ", "prin1", "print", "prompt", "terpri", "findfile", "open", "close",
              "read-line", "write-line", "read-char", "write-char", "load", "polar", "distance", "angle",
              "inters", "trans", "getcfg", "setcfg", "ver", "acad-push-dbmod", "acad-pop-dbmod",
              "vl-file-delete", "vl-file-rename", "vl-filename-directory", "vl-filename-base",
              "vl-filename-extension", "vl-directory-files"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

/// The names the forms call that are neither AutoLISP functions nor defined by the forms.
inline QStringList unknownCalls(const QList<Form>& forms) {
    const QSet<QString> own = definedNames(forms);
    QStringList unknown;
    forEachCall(forms, [&](const Visit& v) {
        const QString fn = v.form.head();
        if (!fn.isEmpty() && !autoLispFunctions().contains(fn) && !own.contains(fn) && !unknown.contains(fn))
            unknown << fn;
    });
    return unknown;
}

} // namespace kestrune::test::lisp
