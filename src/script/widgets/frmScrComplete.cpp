#include "script/widgets/frmScrComplete.h"

#include "app/Settings.h"
#include "gui/AccessKeys.h"
#include "gui/FormBuilder.h"
#include "platform/SettingsStore.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace kestrune {

namespace {
const QString kLabel3 = QStringLiteral(
    "1) Alt-Tab into AutoCAD and click on the Kestrune toolbar button to run your Batch Script.  If this "
    "Toolbar "
    "doesn't exist in your AutoCAD session, please read the Kestrune instructions on how to load the "
    "\"kestrune.mnu\" file using the MENULOAD command.");

QLabel* wrapped(QLabel* label) {
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}
} // namespace

QString frmScrComplete::designFirstParagraph() {
    return kLabel3;
}

frmScrComplete::frmScrComplete(ISettingsStore& store, Settings& settings, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_store(store),
      m_settings(settings) {
    setObjectName(QStringLiteral("frmScrComplete"));
    setWindowTitle(QStringLiteral(" Kestrune Message"));
    setModal(true);
    setFixedSize(pixels(6600), pixels(5460));

    FormBuilder f(this);
    wrapped(f.label("Label1", QRect(240, 180, 6120, 255),
                    QStringLiteral("Kestrune Batch Script has been sucessfully created in:")));
    m_path = wrapped(f.label("lblOutputPathAndFile", QRect(480, 480, 5880, 495), {}));
    m_path->setTextFormat(Qt::PlainText);
    QFont bold = m_path->font();
    bold.setBold(true);
    m_path->setFont(bold);
    wrapped(
        f.label("Label4", QRect(240, 1080, 6120, 255), QStringLiteral("To run your Batch Script, either:")));
    m_first = wrapped(f.label("Label3", QRect(480, 1380, 5880, 975), kLabel3));
    m_first->setTextFormat(Qt::PlainText);
    f.label("Label5", QRect(240, 2400, 6120, 255), QStringLiteral("OR"), Qt::AlignCenter);
    wrapped(f.label(
        "Label6", QRect(480, 2700, 5880, 735),
        QStringLiteral("2) Use the \"Create and RUN Batch\" button instead.  AutoCAD will boot and the "
                       "script will be run automatically.  This will save you from having to configure a "
                       "toolbar button.")));
    wrapped(f.label(
        "Label2", QRect(240, 3540, 6120, 735),
        QStringLiteral("Also, until you are sure as to your settings are 100%,  you may want to change or "
                       "confirm some of Kestrunes Options... Please see the menu View-->Options in "
                       "Kestrune.  Or click the button below...")));
    auto* options = f.button("Command2", QRect(2520, 4380, 1455, 375), QStringLiteral("&Options"));
    options->setDefault(true);
    options->setAutoDefault(true);
    m_showAgain = f.checkBox("Check1", QRect(240, 4980, 6120, 315),
                             QStringLiteral("Show this box everytime a Kestrune script is created"));
    m_showAgain->setChecked(true);
    auto* ok = f.button("Command1", QRect(5040, 4380, 1335, 375), QStringLiteral("&OK"));

    // "&Options" and "&OK" share Alt+O. The default button gives up its key (Enter reaches
    // it); Alt+O is the keyboard's way out through "&OK".
    scopeAccessKey(options, options);
    connect(options, &QPushButton::clicked, this, &frmScrComplete::optionsRequested);
    connect(ok, &QPushButton::clicked, this, &frmScrComplete::onOk);

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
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
        const SettingDef& def = definition(Key::ShowSCRComplete);
        m_store.write(sectionName(def.section), nameOf(Key::ShowSCRComplete), QStringLiteral("0"));
        m_settings.setFlag(Key::ShowSCRComplete, false);
    }
    accept();
}

} // namespace kestrune
