/*
 * Turns the application's message box requests into a modal QMessageBox and turns the pressed
 * button back into an answer. Helper functions map the requested icon, button set and default
 * button to Qt's enums. show runs the box with exec over the active window. answerOf maps the
 * result back to a MsgAnswer.
 */
#include "platform/widgets/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace kestrune {

namespace {

QMessageBox::StandardButton buttonOf(MsgAnswer answer) {
    switch (answer) {
    case MsgAnswer::Ok:
        return QMessageBox::Ok;
    case MsgAnswer::Cancel:
        return QMessageBox::Cancel;
    case MsgAnswer::Yes:
        return QMessageBox::Yes;
    case MsgAnswer::No:
        return QMessageBox::No;
    case MsgAnswer::Retry:
        return QMessageBox::Retry;
    case MsgAnswer::Abort:
        return QMessageBox::Abort;
    case MsgAnswer::Ignore:
        return QMessageBox::Ignore;
    }
    // Reached for a value none of the cases names; it falls back to Ok.
    return QMessageBox::Ok;
}

QMessageBox::StandardButtons buttonsOf(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    // Same fallback as above: an unnamed button set shows a lone Ok.
    return QMessageBox::Ok;
}

QMessageBox::Icon iconOf(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Takes an int because exec returns one; Ok and any value not listed map to MsgAnswer::Ok.
MsgAnswer answerOf(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MsgAnswer::Cancel;
    case QMessageBox::Yes:
        return MsgAnswer::Yes;
    case QMessageBox::No:
        return MsgAnswer::No;
    case QMessageBox::Retry:
        return MsgAnswer::Retry;
    case QMessageBox::Abort:
        return MsgAnswer::Abort;
    case QMessageBox::Ignore:
        return MsgAnswer::Ignore;
    default:
        return MsgAnswer::Ok;
    }
}

} // namespace

MsgAnswer QtMessageBoxes::show(const MessageBoxRequest& request) {
    // An empty title becomes the application title; CR LF is replaced before lone CR so each pair
    // gives one break rather than two.
    QMessageBox box(
        iconOf(request.icon), request.title.isEmpty() ? kAppTitle : request.title,
        // Boxes written for CR line breaks show them as breaks here too.
        QString(request.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n'),
        buttonsOf(request.buttons), QApplication::activeWindow());
    // Set only when the request names one; otherwise QMessageBox's own choice stands.
    if (request.defaultButton)
        box.setDefaultButton(buttonOf(*request.defaultButton));
    // exec blocks until the box is closed, then its result is mapped back.
    return answerOf(box.exec());
}

} // namespace kestrune
