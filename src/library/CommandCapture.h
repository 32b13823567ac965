#pragma once

#include <QString>

namespace kestrune {

/// Command capture: turns a piece of the CAD program's text-window history into a user
/// script. The parser is line-local; the window only moves text in and out of it.
namespace capture {

inline const QString kWindowCaption = QStringLiteral("Kestrune Command Capture");
inline const QString kBeginLine = QStringLiteral(";BEGIN SCRIPT");
inline const QString kEndLine = QStringLiteral(";END SCRIPT");
/// What an answer given with the mouse becomes: the script cannot replay a pick.
inline const QString kMousePointLine = QStringLiteral("< *** POINT(S) SELECTED WITH MOUSE *** >");

/// The text the input box starts with and that "&Clear" puts back (CR LF line ends).
QString instructionText();

} // namespace capture

/// True when the line holds a colon anywhere.
bool LineHasColon(const QString& line);

/// True when the line holds two blanks in a row anywhere.
bool LineHasDoubleBlank(const QString& line);

/// The script line made from a kept input line: the mouse placeholder when the line holds
/// "corner:" (lower case, as the CAD program writes it), otherwise the text after the last
/// colon without blanks at either end, in upper case.
QString CaptureLineAnswer(const QString& line);

/// The whole parse: ";BEGIN SCRIPT", one line per input line that has a colon and no double
/// blank, ";END SCRIPT", joined by CR LF. A line of the input ends at CR LF, a lone CR or a
/// lone LF (text copied on Linux ends its lines with LF alone).
QString CaptureScript(const QString& history);

} // namespace kestrune
