// The window layer's rules, read from the sources: a window reaches another area's window
// only through the owner, and only the owner knows the main window.

#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

using kestrune::test::sourceDir;

namespace {

// One quoted include found in a source file: the file, relative to src/, and the path written
// inside the quotes.
struct Include {
    QString file; ///< below src/, e.g. "queue/widgets/QueuePanel.cpp"
    QString header;
};

// Walks every .h and .cpp below src/, keeps those in a widgets folder or under gui/ or app/, and
// collects each quoted include of each; angle-bracket includes are not matched, and files that
// cannot be opened are skipped.
QList<Include> windowIncludes() {
    const QDir src(sourceDir() + QStringLiteral("/src"));
    // Multiline mode lets ^ match at the start of each line, so every include line of the file is
    // found.
    const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s*\"([^\"]+)\""),
                                     QRegularExpression::MultilineOption);
    QList<Include> found;
    QDirIterator it(src.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = src.relativeFilePath(path);
        // For example "queue/widgets/QueuePanel.cpp" is kept because it contains "/widgets/",
        // while "queue/DrawingQueue.cpp" is skipped.
        if (!rel.contains(QStringLiteral("/widgets/")) && !rel.startsWith(QStringLiteral("gui/")) &&
            !rel.startsWith(QStringLiteral("app/")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = include.globalMatch(text); m.hasNext();)
            found.append({rel, m.next().captured(1)});
    }
    return found;
}

// The first path segment, e.g. "queue" for "queue/widgets/frmDirSelector.h"; a path without a
// slash comes back whole.
QString areaOf(const QString& path) {
    return path.section(u'/', 0, 0);
}

TEST(Layers, OnlyTheOwnerAndTheMainWindowItselfIncludeFrmMain) {
    const QList<Include> all = windowIncludes();
    // More than 50 includes shows that sourceDir() pointed at the real sources, so the checks
    // below cannot pass on an empty list.
    ASSERT_GT(all.size(), 50) << "the sources were found";
    int seen = 0;
    for (const Include& i : all) {
        if (i.header != QLatin1String("app/frmMain.h"))
            continue;
        ++seen;
        EXPECT_TRUE(i.file == QLatin1String("app/MainController.cpp") ||
                    i.file.startsWith(QStringLiteral("app/frmMain.")))
            << i.file.toStdString();
    }
    // At least two includers must be seen, so the test fails if the header path no longer matches
    // at all, instead of passing with nothing checked.
    EXPECT_GE(seen, 2);
}

TEST(Layers, AWindowOfAnotherAreaIsReachedOnlyThroughTheOwner) {
    for (const Include& i : windowIncludes()) {
        const QString name = i.header.section(u'/', -1);
        // Only window headers are restricted: a path with a widgets folder whose file name starts
        // with frm; panels and other headers pass.
        if (!i.header.contains(QStringLiteral("/widgets/")) || !name.startsWith(QStringLiteral("frm")))
            continue;
        // Same-area includes and the MainController pair are allowed; e.g.
        // "script/widgets/frmVARSetup.cpp" including "queue/widgets/frmDirSelector.h" would fail.
        if (areaOf(i.file) == areaOf(i.header) || i.file == QLatin1String("app/MainController.cpp") ||
            i.file == QLatin1String("app/MainController.h"))
            continue;
        ADD_FAILURE() << i.file.toStdString() << " includes " << i.header.toStdString();
    }
}

TEST(Layers, SharedWindowCodeIncludesNoWindow) {
    for (const Include& i : windowIncludes()) {
        // Files under gui/ hold code shared by all windows, so any widgets header included there
        // fails.
        if (areaOf(i.file) != QLatin1String("gui"))
            continue;
        EXPECT_FALSE(i.header.contains(QStringLiteral("/widgets/")))
            << i.file.toStdString() << " includes " << i.header.toStdString();
    }
}

} // namespace
