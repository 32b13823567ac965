/*
 * Builds the About dialog from its layout on a black background with white text. It fills in the
 * icon, the fonts and the version caption, and turns the web and mail labels into click targets.
 * LinkClick is parented to its label and filters that label's mouse releases. On a click it calls
 * a stored function that passes webTarget() or mailTarget() to OpenWithShell through the services'
 * program starter. Close accepts the dialog.
 */
#include "shell/widgets/frmAbout.h"

#include "settings/AppServices.h"
#include "shell/ProductLinks.h"
#include "settings/Version.h"
#include "gui/FormBuilder.h"
#include "gui/WindowPlace.h"
#include "script/Starters.h"

#include <functional>
#include <QEvent>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace kestrune {

namespace {

// Arial in bold at the given point size, used for the product and title captions.
QFont boldFont(int points) {
    QFont font(QStringLiteral("Arial"), points);
    font.setBold(true);
    return font;
}

/// Makes a label open its target with the desktop's handler when it is clicked.
class LinkClick : public QObject {
  public:
    // With the label as QObject parent, the filter is deleted together with the label, so the bare
    // new calls in the dialog need no delete.
    LinkClick(QLabel* label, std::function<void()> onClick) : QObject(label), m_onClick(std::move(onClick)) {
        label->setCursor(Qt::PointingHandCursor);
        QFont f = label->font();
        f.setBold(true);
        f.setUnderline(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("color: #4080ff;"));
        label->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            auto* label = static_cast<QLabel*>(watched);
            // The target opens only on a left-button release inside the label, so a press dragged
            // off the label opens nothing. Returning false lets the label still receive the event.
            if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
                m_onClick();
        }
        return false;
    }

  private:
    std::function<void()> m_onClick;
};

} // namespace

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
    // The size comes from the layout's twips, the same layout FormBuilder builds from below.
    setFixedSize(pixels(layout().twips.width()), pixels(layout().twips.height()));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    const FormControls c = FormBuilder(this).build(layout());
    auto* icon = c.at<QLabel>("imgIcon");
    // The theme icon is drawn at the label's own height, as set by the layout.
    icon->setPixmap(QIcon::fromTheme(QStringLiteral("kestrune")).pixmap(icon->height()));
    c.at<QLabel>("lblProduct")->setFont(boldFont(28));
    c.at<QLabel>("lblTitle")->setFont(boldFont(20));
    c.at<QLabel>("lblVersion")->setText(QStringLiteral("Version ") + VersionText());

    // The lambdas capture the starter by reference, so the services object must outlive both
    // labels.
    IProgramStarter& starter = services.starter;
    auto* web = c.at<QLabel>("lblWebPage");
    web->setText(ProductLinks::homePage());
    new LinkClick(web, [&starter] { OpenWithShell(starter, webTarget()); });
    auto* mail = c.at<QLabel>("lblEMail");
    mail->setText(ProductLinks::supportMail());
    new LinkClick(mail, [&starter] { OpenWithShell(starter, mailTarget()); });

    // Esc rejects a dialog already: Close is also the cancel button.
    connect(c.at<QPushButton>("cmdOK"), &QPushButton::clicked, this, &QDialog::accept);

    // The window is centred each time it is built, because a new one is made for each showing.
    centreOnScreen(this);
}

} // namespace kestrune
