#pragma once

#include "gui/ControlRow.h"
#include "gui/WindowPlace.h"

#include <QDialog>

namespace kestrune {

class DwgThumbnail;
class ISettingsStore;

/// " Kestrune Preview": a small floating window over the main window showing the picture of
/// the drawing last clicked. "&Preview" shows and hides it; its place is kept in
/// DWGPreviewLeft and DWGPreviewTop, its size only for the run, never below 3640 x 2551 twips.
class frmDWGPreview : public QDialog {
    Q_OBJECT
  public:
    explicit frmDWGPreview(ISettingsStore& store, QWidget* parent = nullptr);

    /// The window's controls (frmDWGPreviewLayout.cpp).
    static const WindowLayout& layout();

    DwgThumbnail* thumbnail() const { return m_thumbnail; }

    /// "&Preview": hides a showing window (the closing steps), else shows it at the stored
    /// place without blocking its owner.
    void toggle();
    /// Shows the window at the stored place (start-up when DWGPreviewShow is 1).
    void showAtStoredPlace();
    /// The closing steps: the place is stored, the window is no longer kept on top and hides.
    void closeAndStore();

    /// `PreviewDrawing`: while the window is showing, it comes forward with the drawing's
    /// picture; a file that holds no picture we can draw blanks it. A hidden window is left
    /// alone.
    void previewDrawing(const QString& path);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape would hide the window without storing its place.
    void reject() override { closeAndStore(); }

  private:
    void applyResizeRule();

    ISettingsStore& m_store;
    DwgThumbnail* m_thumbnail = nullptr;
    WindowPlace m_place{OtherKey::DWGPreviewLeft, OtherKey::DWGPreviewTop};
    bool m_resizing = false;
    bool m_ownerClosing = false;
};

} // namespace kestrune
