/*
 * Checks two optional safety switches of the batch script builder: TrustLispFolder, which adds one
 * Lisp line after the three header lines, and DiscardByDbmod, which rewrites how drawings are
 * opened in No Save and Trial Run. Each table test builds the script twice from the same fixed
 * inputs, first without the switch and then with it. It then compares the two, so only the lines
 * the switch owns may differ. Helpers write the expected Lisp lines exactly as the CAD program
 * should receive them.
 */
#include "script/BatchScript.h"
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The test relies on the map text parsing; value() is taken without a check.
CadPathMap mapOf(const char* text) {
    return CadPathMap::parse(QString::fromUtf8(text)).map.value();
}

// %1 is the folder as it is appended, and %2 is its upper-case form, searched for in the strcase
// of the current TRUSTEDPATHS. The line changes nothing when the variable is missing or already
// holds the folder. An empty or "." value is replaced outright; any other value gets ";" and the
// folder appended.
QString trustLine(const char* lispFolder, const char* upperFolder) {
    return QStringLiteral(
               "(if (and (getvar \"TRUSTEDPATHS\") (not (vl-string-search \"%2\" (strcase (getvar "
               "\"TRUSTEDPATHS\"))))) (setvar \"TRUSTEDPATHS\" (if (member (getvar \"TRUSTEDPATHS\") "
               "'(\"\" \".\")) \"%1\" (strcat (getvar \"TRUSTEDPATHS\") \";\" \"%1\"))))")
        .arg(QString::fromUtf8(lispFolder), QString::fromUtf8(upperFolder));
}

// The folder the wizards' load lines name, written as the CAD program reads a Lisp string.
TEST(BatchSafetyLines, TrustLineFollowsTheHeaderAndNamesTheLispFolder) {
    // line4 is the expected fourth line (index 3), directly after the three header lines.
    // Backslashes appear doubled because the folder sits inside a Lisp string. The mapped row's
    // "/=Z:\" turns the Posix /Program Files/... folder into Z:\Program Files\..., written as
    // Z:\\Program Files\\....
    struct Row {
        const char* what;
        PathStyle style;
        const char* map;
        QString line4;
    } const rows[] = {
        {"Windows", PathStyle::Windows, "",
         trustLine("C:\\\\Program Files\\\\Kestrune\\\\LISP", "C:\\\\PROGRAM FILES\\\\KESTRUNE\\\\LISP")},
        {"Posix", PathStyle::Posix, "",
         trustLine("/Program Files/Kestrune/LISP", "/PROGRAM FILES/KESTRUNE/LISP")},
        {"mapped", PathStyle::Posix, "/=Z:\\",
         trustLine("Z:\\\\Program Files\\\\Kestrune\\\\LISP", "Z:\\\\PROGRAM FILES\\\\KESTRUNE\\\\LISP")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Both builds read this fixed clock, so the header lines match and only the switch can
        // change the text.
        FixedClock clock(exampleTime());
        CompileInputs in = exampleInputs(row.style, clock);
        in.PathMap = mapOf(row.map);
        const QString before = BuildBatchScript(in).text();
        in.TrustLispFolder = true;
        const BatchScriptText out = BuildBatchScript(in);
        ASSERT_TRUE(out.ok());
        // The size check guarantees index 3 exists before it is read and removed.
        QStringList lines = out.text().split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 4);
        EXPECT_EQ(lines.at(3), row.line4);
        // Everything else is the script without the switch, byte for byte.
        lines.removeAt(3);
        // Rejoining with CRLF after dropping the trust line must give back the unswitched script
        // exactly, so the switch adds one line and touches nothing else.
        EXPECT_EQ(lines.join(QStringLiteral("\r\n")), before);
    }
}

TEST(BatchSafetyLines, AProgramFolderOutsideTheMapStopsATrustingCompile) {
    FixedClock clock(exampleTime());
    CompileInputs in = exampleInputs(PathStyle::Posix, clock);
    in.Drawings = {QStringLiteral("/home/cad/A-101.dwg")};
    in.PathMap = mapOf("/home/=H:\\");
    // The same inputs pass without the switch, which shows the failure below comes from the switch
    // alone.
    ASSERT_TRUE(BuildBatchScript(in).ok()) << "the program folder is asked for only by the switch";
    in.TrustLispFolder = true;
    const BatchScriptText out = BuildBatchScript(in);
    ASSERT_FALSE(out.ok());
    EXPECT_EQ(out.failure->number, 1);
    EXPECT_TRUE(out.failure->reason.startsWith(QStringLiteral("The LISP folder cannot be trusted: ")))
        << out.failure->reason.toStdString();
}

// Expected lines for one drawing under DiscardByDbmod. TEXTEVAL 1 lets the following parenthesised
// answers be evaluated as Lisp. If DBMOD is nonzero, the first answer is "_Y" and the second is
// the path. If DBMOD is zero, the path goes first and the second line only runs (princ). TEXTEVAL
// is set back to 0 afterwards.
QStringList dbmodOpen(const QString& lispPath) {
    return {QStringLiteral("(setvar \"TEXTEVAL\" 1)"), QStringLiteral("_OPEN"),
            QStringLiteral("(if (/= 0 (getvar \"DBMOD\")) \"_Y\" \"%1\")").arg(lispPath),
            QStringLiteral("(if (/= 0 (getvar \"DBMOD\")) \"%1\" (princ))").arg(lispPath),
            QStringLiteral("(setvar \"TEXTEVAL\" 0)")};
}

// No Save and Trial Run open every drawing, the first included, with the DBMOD answer; the
// other modes keep their lines.
TEST(BatchSafetyLines, DbmodAnswersReplaceTheOpenLinesOfNoSaveAndTrial) {
    const QStringList drawing1 = {QStringLiteral("ZOOM E"), QStringLiteral("BLIPMODE OFF"),
                                  QStringLiteral("_AUDIT"), QStringLiteral("_Y")};
    // The paths are written with doubled backslashes because they appear inside Lisp strings.
    const QString a101 = QStringLiteral("C:\\\\DWG\\\\A-101.dwg");
    const QString a102 = QStringLiteral("C:\\\\DWG\\\\A-102.dwg");
    struct Row {
        SaveMode mode;
        QStringList afterHeader; ///< empty: the same as without the switch
    } const rows[] = {
        {SaveMode::NoSave, QStringList{QStringLiteral("SDI 1")} + dbmodOpen(a101) + drawing1 +
                               dbmodOpen(a102) + drawing1 + QStringList{QStringLiteral("SDI 0"), QString()}},
        {SaveMode::Trial, QStringList{QStringLiteral("SDI 1")} + dbmodOpen(a101) + drawing1 +
                              QStringList{QStringLiteral("_DELAY 2000")} + dbmodOpen(a102) + drawing1 +
                              QStringList{QStringLiteral("_DELAY 2000"), QStringLiteral("SDI 0"), QString()}},
        {SaveMode::QSave, {}},
        {SaveMode::SaveAs, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.mode));
        FixedClock clock(exampleTime());
        CompileInputs in = exampleInputs(PathStyle::Windows, clock);
        in.Mode = row.mode;
        in.R14Compatible = true; // SaveAs then answers the question by mode, and keeps doing so
        const QString before = BuildBatchScript(in).text();
        in.DiscardByDbmod = true;
        const QString after = BuildBatchScript(in).text();
        // An empty afterHeader stands for QSave and SaveAs, where the switch must leave the whole
        // script unchanged.
        if (row.afterHeader.isEmpty()) {
            EXPECT_EQ(after, before);
            continue;
        }
        QStringList lines = after.split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 3);
        // mid(3) skips the header. The trailing QString() in each expected row is the empty piece
        // that split leaves after the script's final CRLF.
        EXPECT_EQ(lines.mid(3), row.afterHeader);
    }
}

// Each quote in the path becomes \" inside the Lisp string, and every line ends in CRLF, the last
// one included.
TEST(BatchSafetyLines, DbmodAnswerWritesThePathAsALispString) {
    EXPECT_EQ(DbmodOpenLines(QStringLiteral("/srv/a \"b\"/c.dwg")),
              QStringLiteral(
                  "(setvar \"TEXTEVAL\" 1)\r\n_OPEN\r\n(if (/= 0 (getvar \"DBMOD\")) \"_Y\" "
                  "\"/srv/a \\\"b\\\"/c.dwg\")\r\n(if (/= 0 (getvar \"DBMOD\")) \"/srv/a \\\"b\\\"/c.dwg\" "
                  "(princ))\r\n(setvar \"TEXTEVAL\" 0)\r\n"));
}

} // namespace
