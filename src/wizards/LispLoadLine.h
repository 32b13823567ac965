#pragma once

#include "platform/CadPathMap.h"
#include "platform/PathStyle.h"

#include <optional>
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

/// The program folder and style the wizards' load lines are written with for a CAD program
/// that sees the files through `map`: unchanged with the empty map; otherwise the mapped
/// Windows folder, written with "/" for every backslash and its case kept (another case
/// names another file where the files really are). nullopt, with `error` set, when the map
/// has no place for the folder.
struct LispFolder {
    QString programDir;
    PathStyle style;
};
std::optional<LispFolder> lispFolderForCad(const QString& programDir, PathStyle style, const CadPathMap& map,
                                           QString* error = nullptr);

/// True when the selector may load the file: the last three characters, upper-cased, read "LSP".
bool LispSelectorAccepts(const QString& fileName);

} // namespace kestrune
