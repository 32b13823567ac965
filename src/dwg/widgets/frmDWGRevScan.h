#pragma once

#include "settings/AppServices.h"
#include "dwg/DwgVersionScan.h"
#include "gui/ControlRow.h"

#include <QDialog>
#include <QList>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kestrune {

class DrawingQueue;

/// " Scan for DWG files by AutoCAD Version": finds the drawings below a folder whose format
/// is one of the ticked releases, lists them and copies the list into the queue. Discarded
/// when closed; each opening starts from the main window's folder.
class frmDWGRevScan : public QDialog {
    Q_OBJECT
  public:
    /// folder: where the main window's drawing file selector stands.
    frmDWGRevScan(AppServices& services, DrawingQueue& queue, const QString& folder,
                  QWidget* parent = nullptr);

    /// The window's controls (frmDWGRevScanLayout.cpp).
    static const WindowLayout& layout();

    /// The folder `Dir1` shows.
    QString directory() const { return m_directory; }
    void setDirectory(const QString& path);

    /// The version texts of the ticked boxes, in the boxes' order.
    QStringList checkedVersionTexts() const;
    /// "&Start Scan": the walk, its error boxes and "Scan Complete".
    void startScan();
    /// "&Copy list to Queue".
    void copyToQueue();
    /// What `List1` shows.
    QStringList listed() const;
    bool scanning() const { return m_scanning; }

  signals:
    /// "&Copy list to Queue" changed the queue.
    void queueCopied(qint64 count);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    void onDriveChosen(int index);
    void onDirectoryActivated(QListWidgetItem* item);
    void updateStartButton();
    void setControlsEnabled(bool enabled);
    void showNewEntries();

    AppServices& m_services;
    DrawingQueue& m_queue;
    DwgVersionScan m_scan;
    QString m_directory;
    bool m_scanning = false;
    bool m_copyEnabled = false;
    bool m_appendEnabled = false;
    QComboBox* m_drives = nullptr;
    QListWidget* m_dirs = nullptr;
    QList<QCheckBox*> m_versionBoxes;
    QStringList m_versionTexts;
    QPushButton* m_start = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_copy = nullptr;
    QCheckBox* m_append = nullptr;
};

} // namespace kestrune
