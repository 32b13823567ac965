#pragma once

#include "gui/ControlRow.h"

#include <QDialog>

namespace kestrune {

struct AppServices;

/// "About Kestrune": product, version, and the web and mail addresses of the build as
/// clickable labels (opened by the desktop). Made anew for each showing.
class frmAbout : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmAboutLayout.cpp).
    static const WindowLayout& layout();

    /// What a click on the web page label and on the mail label open.
    static QString webTarget();
    static QString mailTarget();
};

} // namespace kestrune
