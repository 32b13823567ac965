/*
 * Drives DrawingQueue as a Qt item model under QAbstractItemModelTester and a QListView. A
 * temporary message handler gathers every warning printed during the run, and any warning fails
 * the test. This turns a signal that disagrees with the rows before or after it into a readable
 * failure. The second test checks that the view's selection and current index reach the queue, and
 * that Reverse clears both.
 */
#include "queue/DrawingQueue.h"

#include <gtest/gtest.h>
#include <QAbstractItemModelTester>
#include <QListView>

using namespace kestrune;

namespace {

// Global, so it is cleared at the start of the test and filled only while collect is installed.
QStringList g_warnings;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Debug and info messages pass; warnings, critical and fatal messages are all kept.
    if (type != QtDebugMsg && type != QtInfoMsg)
        g_warnings.append(message);
}

/// Every operation keeps the model's promises to its views: the tester checks each signal
/// against the rows before and after, and a list view follows along.
TEST(DrawingQueueModel, EveryOperationKeepsTheModelConsistent) {
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    {
        DrawingQueue q;
        // In Warning mode the tester reports a broken rule through qWarning, which collect then
        // records.
        QAbstractItemModelTester tester(&q, QAbstractItemModelTester::FailureReportingMode::Warning);
        QListView view;
        view.setUniformItemSizes(true);
        view.setModel(&q);
        // Sharing the queue's selection model lets Select and RemoveSelected on the queue show in
        // the view.
        view.setSelectionModel(q.selectionModel());

        q.Append(QStringLiteral("b"));
        q.AppendMany({QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")});
        q.SetFocus(4);
        MoveListEntry(q, 0, 4);
        MoveListEntry(q, 4, 0);
        MoveListEntry(q, 2, 5);
        q.Select(1);
        q.Select(3);
        q.RemoveSelected();
        q.SortAscending();
        q.SortDescending();
        q.Reverse();
        q.ToUpper();
        q.ToLower();
        QStringList many;
        for (int i = 0; i < 300; ++i)
            many.append(QString::number(i));
        q.SetEntries(many);
        for (int i = 0; i < 300; i += 2)
            q.Select(i);
        q.RemoveSelected(); // scattered: one rebuild
        q.Clear();
        EXPECT_EQ(view.model()->rowCount(), 0);
    }
    // The old handler is restored only after the scope closes, so warnings raised while the view,
    // tester and queue are destroyed are still collected.
    qInstallMessageHandler(previous);
    EXPECT_TRUE(g_warnings.isEmpty()) << g_warnings.join(u'\n').toStdString();
}

TEST(DrawingQueueModel, ViewSelectionIsTheQueuesSelection) {
    DrawingQueue q;
    q.SetEntries({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QListView view;
    view.setModel(&q);
    view.setSelectionModel(q.selectionModel());
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.selectionModel()->select(q.index(2), QItemSelectionModel::Select);
    view.selectionModel()->setCurrentIndex(q.index(1), QItemSelectionModel::NoUpdate);
    EXPECT_TRUE(q.IsSelected(2));
    EXPECT_EQ(q.Focus(), 1);
    q.Reverse();
    // Reverse leaves no selected index and no current index, rather than moving them with their
    // rows.
    EXPECT_EQ(view.selectionModel()->selectedIndexes().size(), 0);
    EXPECT_FALSE(view.currentIndex().isValid());
}

} // namespace
