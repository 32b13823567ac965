#pragma once

#include "settings/AppServices.h"
#include "gui/ControlRow.h"
#include "queue/SavedFilters.h"

#include <QDialog>

class QLineEdit;
class QListWidget;

namespace kestrune {

/// "  File Filter": the saved file patterns of "filter.dat". A double-click puts a pattern
/// into the selector's pattern box. Loaded once, then only hidden and shown.
class frmDWGFilter : public QDialog {
    Q_OBJECT
  public:
    explicit frmDWGFilter(AppServices& services, QWidget* parent = nullptr);

    /// The window's controls (frmDWGFilterLayout.cpp).
    static const WindowLayout& layout();

    /// The selector's "Filter": the edited pattern becomes the selector's, the list is read
    /// on the first display (a missing "filter.dat" is created empty), the window is shown
    /// modally.
    void showWith(const QString& selectorPattern);
    /// The same without the modal run: the first display's load and the edited pattern.
    void prepare(const QString& selectorPattern);

    QStringList shownPatterns() const;
    QString editedPattern() const;

  signals:
    /// A saved pattern was double-clicked: the selector's pattern box receives it.
    void patternChosen(const QString& pattern);

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void fillList();
    void add();
    void removeSelected();

    SavedFilters m_filters;
    QListWidget* m_list = nullptr;
    QLineEdit* m_pattern = nullptr;
    bool m_loaded = false;
    bool m_shownOnce = false;
};

} // namespace kestrune
