#pragma once

#include "script/BatchScript.h"
#include "support/TestEnv.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace kestrune::test {

inline QLocale usEnglish() {
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

/// 3/15/2002 at 10:22:33 PM, a Friday.
inline QDateTime exampleTime() {
    return QDateTime(QDate(2002, 3, 15), QTime(22, 22, 33));
}

/// The POSIX form of a Windows path in a script line: the drive letter goes, "\" becomes "/".
inline QString posixForm(QString text) {
    static const QRegularExpression drive(QStringLiteral("\\b[A-Z]:\\\\"));
    text.replace(drive, QStringLiteral("\\"));
    text.replace(u'\\', u'/');
    return text;
}

inline QString inStyle(const QString& windowsText, PathStyle style) {
    return style == PathStyle::Windows ? windowsText : posixForm(windowsText);
}

inline QStringList inStyle(const QStringList& windowsLines, PathStyle style) {
    QStringList out;
    for (const QString& line : windowsLines)
        out.append(inStyle(line, style));
    return out;
}

/// An existence test over a fixed set of paths that counts how often it was asked.
struct FakeFiles {
    QSet<QString> present;
    int asked = 0;

    std::function<bool(const QString&)> predicate() {
        return [this](const QString& path) {
            ++asked;
            return present.contains(path);
        };
    }
};

/// The settings of the examples: the default blocks, the user script _AUDIT / _Y, the
/// queue C:\DWG\A-101.dwg and C:\DWG\A-102.dwg, version 6.0 Build 101, US English.
inline CompileInputs exampleInputs(PathStyle style, const IClock& clock) {
    CompileInputs in;
    in.Drawings = {inStyle(QStringLiteral("C:\\DWG\\A-101.dwg"), style),
                   inStyle(QStringLiteral("C:\\DWG\\A-102.dwg"), style)};
    in.UserScript = QStringLiteral("_AUDIT\r\n_Y");
    in.PreBatch = QStringLiteral("SDI 1");
    in.PreUserScript = QStringLiteral("ZOOM E\r\nBLIPMODE OFF");
    in.PostBatch = QStringLiteral("SDI 0");
    in.VersionText = QStringLiteral("6.0 Build 101");
    in.Created = exampleTime();
    in.Style = style;
    in.Locale = usEnglish();
    in.Tags.Style = style;
    in.Tags.Locale = usEnglish();
    in.Tags.Clock = &clock;
    in.Tags.ProgramFolder = inStyle(QStringLiteral("C:\\Program Files\\Kestrune"), style);
    return in;
}

/// The file text of lines, each ended by CR LF.
inline QString crlfLines(const QStringList& lines) {
    QString out;
    for (const QString& line : lines)
        out += line + QStringLiteral("\r\n");
    return out;
}

inline const QString kExampleStarLine =
    QStringLiteral("; ***************************************************************");
inline const QString kExampleHeaderLine =
    QStringLiteral(";  KESTRUNE 6.0 Build 101 - SCRIPT CREATED 3/15/2002 : 10:22:33 PM");

} // namespace kestrune::test
