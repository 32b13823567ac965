/*
 * Runs the modal advanced script editor over a copy of the user script. The constructor builds the
 * controls from layout() and wires the tag list and buttons. load runs before each showing: it
 * places the window at the stored position and fills the box with LF line breaks. OK stores the
 * position, emits scriptAccepted with CR LF text and accepts; Cancel only rejects.
 */
#include "library/widgets/frmSCREdit.h"

#include "settings/Settings.h"
#include "gui/FormBuilder.h"
#include "library/ScriptEditorPosition.h"
#include "wizards/TagPickList.h"

#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace kestrune {

// Without WindowCloseButtonHint among these flags the title bar has no close box.
frmSCREdit::frmSCREdit(ISettingsStore& store, const Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_settings(settings) {
    setObjectName(QStringLiteral("frmSCREdit"));
    setWindowTitle(QStringLiteral(" Advanced Script Editor"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_text = c.at<QPlainTextEdit>("txtSCREdit");
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = FormBuilder::fixedFont();
    font.setPointSizeF(11.25);
    font.setBold(true);
    m_text->setFont(font);

    m_loadLisp = c.at<QPushButton>("cmdLoadLisp");
    m_tags = c.at<QComboBox>("Combo1");
    m_tags->addItems(tagPickList());
    auto* setupVars = c.at<QPushButton>("cmdSETUPVARS");
    auto* cancel = c.at<QPushButton>("cmdSCRCancel");
    auto* ok = c.at<QPushButton>("cmdSCROk");
    // Enter belongs to the text box (a script is many lines), so no button is the default.
    for (QPushButton* b : {m_loadLisp, setupVars, cancel, ok})
        b->setAutoDefault(false);

    // A choice from the list inserts; what is typed or shown in the box itself does not.
    connect(m_tags, &QComboBox::activated, this, [this](int row) { insertTag(m_tags->itemText(row)); });
    connect(m_loadLisp, &QPushButton::clicked, this, &frmSCREdit::lispSelectorRequested);
    connect(setupVars, &QPushButton::clicked, this, &frmSCREdit::userTagsRequested);
    connect(cancel, &QPushButton::clicked, this, &frmSCREdit::reject);
    connect(ok, &QPushButton::clicked, this, &frmSCREdit::onOk);
}

void frmSCREdit::load(const QString& userScript) {
    const QPoint twips = readScriptEditorPosition(m_store);
    // Placed as stored, unchecked against the screen: the options window can reset it.
    move(pixels(twips.x()), pixels(twips.y()));
    QString boxText = userScript;
    // CR LF goes first so each pair becomes one LF; a lone CR left after that also becomes LF, so
    // "a\r\nb\rc" shows as "a\nb\nc".
    boxText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    boxText.replace(u'\r', u'\n');
    m_text->setPlainText(boxText);
    // setCurrentIndex does not emit activated, so this reset inserts no tag.
    m_tags->setCurrentIndex(0);
}

QString frmSCREdit::text() const {
    // The box keeps line breaks as LF; the user script separates its lines by CR LF.
    QString plain = m_text->toPlainText();
    // Every LF becomes CR LF, so "a\nb" in the box comes back as "a\r\nb".
    plain.replace(u'\n', QStringLiteral("\r\n"));
    return plain;
}

void frmSCREdit::insertTag(const QString& tag) {
    if (!tag.isEmpty())
        m_text->textCursor().insertText(tag);
    focusText();
}

void frmSCREdit::appendLine(const QString& line) {
    // A cursor of its own at the document's end, so the user's caret and selection are not used
    // for the added line.
    QTextCursor end(m_text->document());
    end.movePosition(QTextCursor::End);
    QString body = line;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    end.insertText(body);
    focusText();
}

void frmSCREdit::focusText() {
    m_text->setFocus(Qt::OtherFocusReason);
}

bool frmSCREdit::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) {
        // Re-read on every activation and showing, so the button follows the LT flag each time the
        // editor comes back to the front.
        m_loadLisp->setEnabled(!m_settings.flag(Key::LT));
        focusText();
    }
    return QDialog::event(e);
}

void frmSCREdit::onOk() {
    // Only OK stores the position, so Cancel leaves the stored place as it was; x and y are turned
    // back into twips.
    storeScriptEditorPosition(m_store, QPoint(twipsOf(x()), twipsOf(y())));
    emit scriptAccepted(text());
    accept();
}

void frmSCREdit::reject() {
    QDialog::reject();
}

} // namespace kestrune
