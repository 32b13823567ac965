#pragma once

#include <QString>

namespace kestrune::cli {

/// A message box's text as the terminal shows it: the core actions speak to the window's
/// user of tabs, menus and buttons; on a terminal the same advice names the setting and the
/// command that change it. Texts without such words come back as they are.
QString terminalText(const QString& boxText);

} // namespace kestrune::cli
