/*
 * Builds the fixed-size modal completion message from its layout and centres it on the screen; the
 * owner fills in the script path and may replace the first paragraph. The show-again box starts
 * ticked. On OK, or on Escape through reject(), an unticked box turns ShowSCRComplete off both in
 * the store and in the loaded settings.
 */
#include "script/widgets/frmScrComplete.h"

#include "settings/Settings.h"
#include "settings/StoredValue.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace kestrune {

// Reads Label3's caption straight from the layout rows, so the design text stays at hand after
// setFirstParagraph() has replaced it; with no row named Label3 it returns an empty string.
QString frmScrComplete::designFirstParagraph() {
    for (const ControlRow& row : layout().controls)
        if (qstrcmp(row.name, "Label3") == 0)
            return QString::fromUtf8(row.caption);
    return {};
}

frmScrComplete::frmScrComplete(ISettingsStore& store, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_settings(settings) {
    setObjectName(QStringLiteral("frmScrComplete"));
    setWindowTitle(QStringLiteral(" Kestrune Message"));
    setModal(true);
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));

    const FormControls c = FormBuilder(this).build(layout());
    m_path = c.at<QLabel>("lblOutputPathAndFile");
    m_first = c.at<QLabel>("Label3");
    auto* options = c.at<QPushButton>("Command2");
    options->setAutoDefault(true);
    m_showAgain = c.at<QCheckBox>("Check1");
    // Ticked on each construction; OK with a ticked box writes nothing, so this window never turns
    // the flag back on.
    m_showAgain->setChecked(true);
    auto* ok = c.at<QPushButton>("Command1");

    connect(options, &QPushButton::clicked, this, &frmScrComplete::optionsRequested);
    connect(ok, &QPushButton::clicked, this, &frmScrComplete::onOk);

    centreOnScreen(this);
}

void frmScrComplete::setOutputPath(const QString& path) {
    m_path->setText(path);
}
void frmScrComplete::setFirstParagraph(const QString& text) {
    m_first->setText(text);
}
QString frmScrComplete::outputPath() const {
    return m_path->text();
}
QString frmScrComplete::firstParagraph() const {
    return m_first->text();
}

void frmScrComplete::onOk() {
    if (!m_showAgain->isChecked()) {
        // Written to the store and to the loaded settings together, so both the running session
        // and the next start skip the window.
        writeStoredFlag(m_store, Key::ShowSCRComplete, false);
        m_settings.setFlag(Key::ShowSCRComplete, false);
    }
    accept();
}

} // namespace kestrune
