/*
 * Finds the access keys of a window and settles clashes between top-level menus and buttons.
 * accessKeyOf reads the key from a caption, and accessKeysOf gathers keys from the menu bar,
 * buttons, labels with a buddy, group boxes and tab pages. giveMenusTheirKeys passes each button
 * whose letter matches a menu to scopeAccessKey. That function clears the button's own shortcut,
 * stores the button's scope in a dynamic property and installs a ScopedAccessKey filter on the
 * application. accessKeysOf reads that property back as the key's scope, and it also stops a
 * button from being scoped twice.
 */
#include "gui/AccessKeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>

namespace kestrune {

namespace {

// Name of the dynamic property that marks a scoped button and holds its scope widget.
const char* const kScopeProperty = "kestruneAccessKeyScope";

// Watches the application's key events for one button whose key clashes with a menu: with
// the focus inside the scope, Alt+Shift+key clicks it. Alt+key alone stays the menu's.
class ScopedAccessKey : public QObject {
  public:
    // The filter is a child of the button, so it goes when the button goes; installed on qApp, it
    // sees the events of every object in the application.
    ScopedAccessKey(QAbstractButton* button, QWidget* scope, QChar key)
        : QObject(button), m_button(button), m_scope(scope), m_key(key) {
        qApp->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        // The ShortcutOverride event comes before the key press and decides whether the press is
        // treated as a shortcut, so both events must be handled.
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        // The event must be aimed at the scope or at a widget inside it, which is where the focus
        // is; events for objects that are not widgets pass on untouched.
        if (!w || !(w == m_scope || m_scope->isAncestorOf(w)))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, but any other extra modifier, such as Ctrl, fails the
        // match. Qt reports letter keys by their upper-case code, which is what accessKeyOf
        // returns.
        if ((key->modifiers() & ~Qt::KeypadModifier) != (Qt::AltModifier | Qt::ShiftModifier) ||
            key->key() != m_key.unicode())
            return false;
        // A hidden or disabled button lets the key pass on to whatever else wants it.
        if (!m_button->isVisibleTo(m_scope->window()) || !m_button->isEnabled())
            return false;
        if (type == QEvent::ShortcutOverride) {
            event->accept(); // the key press comes to the focus widget, not to a shortcut
            return true;
        }
        // Focus moves to the button before the click, as it does with an ordinary access key.
        m_button->setFocus(Qt::ShortcutFocusReason);
        m_button->click();
        return true;
    }

  private:
    QAbstractButton* m_button;
    QWidget* m_scope;
    QChar m_key;
};

// Returns the nearest QGroupBox among the ancestors that lie inside the window. For example, a
// button in a plain QWidget inside a group box gives that group box; with no group box, the result
// is the button's direct parent.
QWidget* frameAround(QWidget* control) {
    for (QWidget* p = control->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<QGroupBox*>(p))
            return p;
    }
    return control->parentWidget();
}

} // namespace

// Scans pairs of characters. "&&" is skipped as a literal ampersand, and a '&' in the last
// position never counts. Example: "Save && &Close" skips the pair at 5–6, then finds '&' at 8 and
// returns 'C'.
QChar accessKeyOf(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption[i + 1].toUpper();
    }
    return {};
}

QList<AccessKey> accessKeysOf(const QWidget* window) {
    QList<AccessKey> keys;
    auto add = [&keys](const QString& caption, const QString& owner, const QWidget* scope) {
        const QChar key = accessKeyOf(caption);
        if (!key.isNull())
            keys.append({key, owner, scope});
    };
    // Menu keys are read only when the window already has a menu widget. When an action opens a
    // menu, the owner is that menu's object name.
    if (auto* main = qobject_cast<const QMainWindow*>(window); main && main->menuWidget()) {
        for (QAction* a : main->menuBar()->actions())
            add(a->text(), a->menu() ? a->menu()->objectName() : a->objectName(), nullptr);
    }
    // findChildren also returns the controls of child windows, such as dialogs parented here; the
    // window() check drops them.
    for (const QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() != window)
            continue;
        const QVariant scope = b->property(kScopeProperty);
        // The scope stays null unless scopeAccessKey has set the property.
        add(b->text(), b->objectName(), scope.isValid() ? scope.value<QWidget*>() : nullptr);
    }
    for (const QLabel* l : window->findChildren<QLabel*>()) {
        // A label's key is counted only when the label has a buddy, the control that key moves to.
        if (l->window() == window && l->buddy())
            add(l->text(), l->objectName(), nullptr);
    }
    for (const QGroupBox* g : window->findChildren<QGroupBox*>()) {
        if (g->window() == window)
            add(g->title(), g->objectName(), nullptr);
    }
    for (const QTabWidget* t : window->findChildren<QTabWidget*>()) {
        if (t->window() != window)
            continue;
        // A tab's owner is the object name of its page widget.
        for (int i = 0; i < t->count(); ++i)
            add(t->tabText(i), t->widget(i)->objectName(), nullptr);
    }
    return keys;
}

void scopeAccessKey(QAbstractButton* button, QWidget* scope) {
    const QChar key = accessKeyOf(button->text());
    // Returns at once for a caption with no key or for a button already scoped, so repeated calls
    // never install a second filter.
    if (key.isNull() || button->property(kScopeProperty).isValid())
        return;
    // The caption keeps its '&' and its underline; only the window-wide grab goes.
    button->setShortcut(QKeySequence());
    button->setProperty(kScopeProperty, QVariant::fromValue(scope));
    new ScopedAccessKey(button, scope, key);
}

void giveMenusTheirKeys(QMainWindow* window) {
    QList<QChar> menuKeys;
    for (QAction* a : window->menuBar()->actions()) {
        const QChar key = accessKeyOf(a->text());
        if (!key.isNull())
            menuKeys.append(key);
    }
    // Buttons without a key never match here, since menuKeys holds only non-null characters.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->window() == window && menuKeys.contains(accessKeyOf(b->text())))
            scopeAccessKey(b, frameAround(b));
    }
}

} // namespace kestrune
