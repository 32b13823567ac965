#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QAbstractButton;
class QMainWindow;
class QWidget;

namespace kestrune {

/// The access key of a caption: the character after a single '&', in upper case; a null
/// character when the caption has none ("&&" shows one ampersand and is no key).
QChar accessKeyOf(const QString& caption);

/// One access key of a window: the control or top-level menu that has it, and where it
/// works (null: anywhere in the window; otherwise only while the focus is inside scope).
struct AccessKey {
    QChar key;
    QString owner; ///< object name of the control or menu
    const QWidget* scope = nullptr;
};

/// Every access key of window: its buttons, check and option boxes, labels that lead to a
/// control, tab captions and the top-level menus of its menu bar.
QList<AccessKey> accessKeysOf(const QWidget* window);

/// Alt with a top-level menu's letter always opens that menu, wherever the focus is. A button
/// of the window with the same letter keeps its caption and underline; Alt+Shift+letter
/// clicks it while the focus is inside its frame (the nearest group box around it, or its
/// parent). Run once the window has its menus and controls.
void giveMenusTheirKeys(QMainWindow* window);

/// Takes button's Alt+key away from the window and makes Alt+Shift+key click it while the
/// focus is inside scope.
void scopeAccessKey(QAbstractButton* button, QWidget* scope);

} // namespace kestrune
