#pragma once

#include <QString>
#include <QStringList>

namespace kestrune {

/// A wizard's user script, or why its fields cannot make one.
struct WizardOutput {
    QString script;  ///< lines joined by CR LF, none after the last
    QString problem; ///< set when a field cannot be written to a script line

    bool ok() const { return problem.isEmpty(); }
};

/// Collects a wizard's lines: an optional Lisp load line (which brings its own CR LF), every
/// line followed by CR LF, and the closing separator with no line end after it.
class WizardScript {
  public:
    explicit WizardScript(QString loadLine = {}) : m_text(std::move(loadLine)) {}

    WizardScript& add(const QString& line);
    WizardScript& separator();
    /// The script with the closing separator appended.
    QString finish() const;

  private:
    QString m_text;
};

/// A field is written verbatim, so a line break in it would start another answer or command
/// in AutoCAD. Returns the reason when `value` holds a CR or LF, else an empty text.
QString lineBreakProblem(const QString& fieldLabel, const QString& value);

/// The first problem of several (label, value) pairs, or an empty text.
QString firstLineBreakProblem(std::initializer_list<std::pair<QString, QString>> fields);

/// The most characters AutoLISP's getstring returns; it drops the rest of a longer answer
/// without a word.
constexpr int kLispAnswerLimit = 132;

/// A field a Lisp command reads with getstring: the line-break problem, or the reason when
/// it is longer than kLispAnswerLimit characters; an empty text when it can be written.
QString lispAnswerProblem(const QString& fieldLabel, const QString& value);
QString firstLispAnswerProblem(std::initializer_list<std::pair<QString, QString>> fields);

} // namespace kestrune
