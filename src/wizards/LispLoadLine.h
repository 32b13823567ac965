#pragma once

#include "platform/PathStyle.h"

#include <QString>

namespace kestrune {

/// The script line that makes AutoCAD load `fileName` from the LISP folder of the program
/// directory `programDir` (given without a trailing separator), CR LF included.
///
/// Windows style: "(LOAD \"" + dir + "/LISP/" + name + "\")", all upper-cased, every backslash
/// turned into "/" ("C:\Cad Tools\Batch" gives (LOAD "C:/CAD TOOLS/BATCH/LISP/REPTEXT.LSP")).
///
/// Posix style: the same line with the path's case kept, since another case names another
/// file there. A double quote or a control character, which a Linux folder name may hold,
/// is written as its AutoLISP escape (\" or \ and three octal digits) so the path stays one
/// string on one script line.
QString LispLoadLine(const QString& programDir, const QString& fileName, PathStyle style = hostPathStyle());

/// The line the Lisp selector appends to the editor: "(LOAD \"" + dir + "/" + file + "\")" and
/// CR LF, built by the same rules as LispLoadLine. A directory that already ends in a
/// separator gives two slashes, as the selector has always written it.
QString LispSelectorLine(const QString& directory, const QString& fileName,
                         PathStyle style = hostPathStyle());

/// True when the selector may load the file: the last three characters, upper-cased, read "LSP".
bool LispSelectorAccepts(const QString& fileName);

} // namespace kestrune
