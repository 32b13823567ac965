#include "wizards/widgets/frmLOGTextWiz.h"

#include "gui/FormBuilder.h"

#include <QLabel>
#include <QLineEdit>

namespace kestrune {

namespace {
const char* const kHelpLines[] = {
    "* (asterisk) - matches any character sequence",
    "? (question mark) - matches any single character",
    "~ (tilde) - if this is the first character, it matches anything except the matchstring",
    "@ (at) - matches any single alphabetic character",
    "# (pound) - matches any single numeric digit",
};
} // namespace

frmLOGTextWiz::frmLOGTextWiz(IMessageBoxes& boxes, const AppEnvironment& env, QWidget* parent)
    : WizardWindow(boxes, "frmLOGTextWiz", QStringLiteral(" Search and LOG Text Wizard"), 8400, 4140, parent),
      m_env(env) {
    const LogTextFields initial;
    FormBuilder f(this);
    f.label("Label1", QRect(240, 180, 7920, 285),
            QStringLiteral("This Wizard creates scripts that search through TEXT entities only!"));
    f.label("Label2", QRect(240, 600, 1215, 285), QStringLiteral("Search for:"));
    m_search = f.textBox("tbSearchFor", QRect(1560, 600, 3480, 285), initial.searchFor);
    f.label("Label3", QRect(5160, 600, 1800, 285), QStringLiteral("(CaSe SeNsItIvE)"));
    f.label("Label4", QRect(240, 1020, 1215, 285), QStringLiteral("Report in:"));
    m_output = f.textBox("tbOutput", QRect(1560, 1020, 6600, 285), initial.output);
    f.label("Label5", QRect(240, 1500, 7920, 285), QStringLiteral("Remember to use Wildcards such as:"));
    int top = 1800;
    int n = 6;
    for (const char* line : kHelpLines) {
        const QByteArray name = "Label" + QByteArray::number(n++);
        auto* help = f.label(name.constData(), QRect(480, top, 7680, 285), QString::fromLatin1(line));
        help->setTextFormat(Qt::PlainText);
        top += 300;
    }
    addCreateAndCancel(f, top + 180, QStringLiteral("&Create"));
}

LogTextFields frmLOGTextWiz::fields() const {
    return {m_search->text(), m_output->text()};
}

WizardOutput frmLOGTextWiz::output() const {
    return withLispFolder(
        m_env, [this](const QString& dir, PathStyle style) { return LogTextScript(fields(), dir, style); });
}

} // namespace kestrune
