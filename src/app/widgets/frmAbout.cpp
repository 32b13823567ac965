/*
 * Builds the modal About dialog: a fixed-size black window laid out in twips through FormBuilder,
 * showing the product name, version text, compatibility and trademark lines, and two clickable
 * labels inside a frame. The link labels open the home page and the support mail target through
 * the program starter taken from the services. They capture that starter by reference, so the
 * services must outlive the dialog. The Close button accepts the dialog, and the constructor
 * finally centres it on the primary screen.
 */
#include "app/widgets/frmAbout.h"

#include "app/AppServices.h"
#include "app/ProductLinks.h"
#include "app/Version.h"
#include "gui/FormBuilder.h"
#include "script/Starters.h"

#include <functional>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace kestrune {

namespace {

// Bold Arial at the given point size, used for the product name (28 points) and the title line (20
// points).
QFont boldFont(int points) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

/// A label that opens its target with the desktop's handler when clicked.
class LinkLabel : public QLabel {
  public:
    // Styles itself as a hyperlink: a hand cursor, its current font made bold and underlined, and
    // blue text set through a style sheet.
    LinkLabel(QWidget* parent, std::function<void()> onClick)
        : QLabel(parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
        QFont f = font();
        f.setBold(true);
        f.setUnderline(true);
        setFont(f);
        setStyleSheet(QStringLiteral("color: #4080ff;"));
    }

  protected:
    // The callback runs only on a left-button release inside the label's rectangle, so pressing on
    // the label and dragging off before letting go opens nothing.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

  private:
    std::function<void()> m_onClick;
};

} // namespace

// The click targets are asked of ProductLinks each time a label is clicked. The shown texts are
// set apart in the constructor, so the mail label shows the plain address while a click opens the
// mail URL.
QString frmAbout::webTarget() {
    return ProductLinks::homePage();
}

QString frmAbout::mailTarget() {
    return ProductLinks::supportMailUrl();
}

frmAbout::frmAbout(AppServices& services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Kestrune"));
    setModal(true);
    // The size is a twips rectangle of 8100 by 6150 converted to pixels, and it cannot change
    // afterwards.
    setFixedSize(twipsRect(0, 0, 8100, 6150).size());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    FormBuilder f(this);
    auto* icon = f.label("imgIcon", QRect(240, 240, 720, 720), QString());
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("kestrune")).pixmap(pixels(720)));
    auto* product = f.label("lblProduct", QRect(1080, 240, 4200, 720), QStringLiteral("KESTRUNE\u00A9"));
    product->setFont(boldFont(28));
    auto* title = f.label("lblTitle", QRect(240, 1080, 7620, 600), QString(), Qt::AlignCenter);
    title->setFont(boldFont(20));
    title->setText(QStringLiteral("for AutoCAD"));
    auto* version =
        f.label("lblVersion", QRect(5400, 240, 2460, 285), QString(), Qt::AlignRight | Qt::AlignVCenter);
    version->setText(QStringLiteral("Version ") + VersionText());
    f.label("lblCompatible", QRect(240, 1800, 7620, 285),
            QStringLiteral("AutoCAD\u00AE 14 / 2000(i) / 2002 & LT Compatible"), Qt::AlignCenter);

    auto* frame = f.frame("Frame1", QRect(240, 2280, 7620, 2160), QString());
    FormBuilder inFrame(frame);
    inFrame.label("lblSupport", QRect(240, 240, 7140, 285), QStringLiteral("Support, Sales & Updates"));
    IProgramStarter& starter = services.starter;
    // The lambda is only called on a click, long after the constructor has returned, which is why
    // it holds the starter by reference rather than the local name.
    auto* web = new LinkLabel(frame, [&starter] { OpenWithShell(starter, webTarget()); });
    web->setObjectName(QStringLiteral("lblWebPage"));
    web->setText(ProductLinks::homePage());
    setTwipsGeometry(web, 240, 600, 7140, 315);
    inFrame.label("lblMailSupport", QRect(240, 1200, 7140, 285), QStringLiteral("E-Mail Support"));
    auto* mail = new LinkLabel(frame, [&starter] { OpenWithShell(starter, mailTarget()); });
    mail->setObjectName(QStringLiteral("lblEMail"));
    mail->setText(ProductLinks::supportMail());
    setTwipsGeometry(mail, 240, 1560, 7140, 315);

    f.label("lblTrademark", QRect(240, 4680, 7620, 285),
            QStringLiteral("AutoCAD\u00AE is a registered trademark of AutoDesk Inc."), Qt::AlignCenter);
    auto* ok = f.button("cmdOK", QRect(3240, 5280, 1620, 420), QStringLiteral("&Close"));
    ok->setDefault(true);
    // Esc rejects a dialog already: Close is also the cancel button.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // With no primary screen the dialog keeps the place Qt gives it.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace kestrune
