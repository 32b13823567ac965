// Every window as built: object names unique within the window, and every control inside
// its parent at the window's designed size.

#include "gui/WindowCatalogue.h"

#include <gtest/gtest.h>
#include <map>
#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeView>

using namespace kestrune;
using namespace kestrune::test;

namespace {

// The controls the windows build themselves (Qt's own parts of a control are left out).
bool isDesignedControl(const QWidget* w) {
    if (w->objectName().isEmpty() || w->objectName().startsWith(QStringLiteral("qt_")))
        return false;
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QListView*>(w) ||
           qobject_cast<const QTreeView*>(w) || qobject_cast<const QGroupBox*>(w) ||
           qobject_cast<const QTabWidget*>(w);
}

TEST(WindowLayout, NamesAreUniqueAndControlsSitInsideTheirParents) {
    for (const WindowCatalogue::Entry& entry : WindowCatalogue::entries()) {
        WindowCatalogue catalogue;
        QWidget* window = entry.make(catalogue);
        ASSERT_TRUE(window) << entry.name;
        std::map<QString, int> names;
        int controls = 0;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (w->window() != window || !isDesignedControl(w))
                continue;
            ++controls;
            ++names[w->objectName()];
            const QWidget* parent = w->parentWidget();
            // A tab page is placed by its tab strip, not by us.
            if (qobject_cast<const QTabWidget*>(parent) || !parent || w->isHidden())
                continue;
            EXPECT_TRUE(QRect(QPoint(0, 0), parent->size()).contains(w->geometry()))
                << entry.name << "/" << w->objectName().toStdString() << " at " << w->geometry().x() << ","
                << w->geometry().y() << " " << w->width() << "x" << w->height() << " outside "
                << parent->objectName().toStdString() << " " << parent->width() << "x" << parent->height();
        }
        EXPECT_GT(controls, 0) << entry.name;
        for (const auto& [name, count] : names)
            EXPECT_EQ(count, 1) << entry.name << ": " << name.toStdString() << " names " << count
                                << " controls";
    }
}

} // namespace
