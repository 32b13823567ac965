#include "library/widgets/frmcapture.h"

#include "gui/FormBuilder.h"
#include "gui/ProseBox.h"
#include "gui/WindowPlace.h"
#include "library/CommandCapture.h"
#include "platform/Clipboard.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>

namespace kestrune {

namespace {

// The raw text of a box with CR LF between its lines. The raw text, not toPlainText: that one
// turns a no-break space into a blank, which would make "A:\u00a0 B" a line with a double blank
// in the window but not in `kestrune-cli capture`.
QString boxText(const QPlainTextEdit* box) {
    QString text = box->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    return text;
}

} // namespace

frmcapture::frmcapture(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_services(services) {
    setObjectName(QStringLiteral("frmcapture"));
    setModal(true);
    setFixedSize(twipsRect(0, 0, layout().twips.width(), layout().twips.height()).size());

    const FormControls c = FormBuilder(this).build(layout());
    m_input = c.at<QPlainTextEdit>("Text1");
    // The instructions are prose; pasted text is parsed by its lines, not by what shows.
    wrapAsProse(m_input);
    m_output = c.at<QPlainTextEdit>("Text2");
    auto* pasteButton = c.at<QPushButton>("cmdPastefromClip");
    m_parse = c.at<QPushButton>("cmdParseScr");
    m_copy = c.at<QPushButton>("cmdCopyToKestrune");
    auto* clearButton = c.at<QPushButton>("cmdClear");

    connect(pasteButton, &QPushButton::clicked, this, &frmcapture::paste);
    connect(m_parse, &QPushButton::clicked, this, &frmcapture::parse);
    connect(m_copy, &QPushButton::clicked, this, &frmcapture::handOver);
    connect(clearButton, &QPushButton::clicked, this, &frmcapture::clear);

    setWindowTitle(capture::kWindowCaption);
    m_instructions = capture::instructionText();
    m_input->setPlainText(m_instructions);
    resetOutput();
}

void frmcapture::openModal() {
    centreOnScreen(this);
    exec();
    resetOutput();
}

QString frmcapture::inputText() const {
    return boxText(m_input);
}

QString frmcapture::capturedScript() const {
    return boxText(m_output);
}

void frmcapture::paste() {
    m_input->setPlainText(m_services.clipboard.text());
    m_parse->setEnabled(true);
}

void frmcapture::parse() {
    // Rebuilt from scratch each time from what the input box holds now.
    m_output->setPlainText(CaptureScript(inputText()));
    m_copy->setEnabled(true);
}

void frmcapture::handOver() {
    emit scriptCaptured(capturedScript());
    hide();
}

void frmcapture::clear() {
    m_input->setPlainText(m_instructions);
    resetOutput();
}

void frmcapture::resetOutput() {
    m_output->clear();
    m_parse->setEnabled(false);
    m_copy->setEnabled(false);
}

void frmcapture::closeEvent(QCloseEvent* event) {
    // The close box discards the window; the owner makes a fresh one at the next opening.
    event->accept();
    deleteLater();
}

} // namespace kestrune
