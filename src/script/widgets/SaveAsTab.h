#pragma once

#include "gui/ControlRow.h"

#include <optional>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace kestrune {

class Settings;

/// The "\"SAVEAS\" Options" page: output format, where the files go, overwrite, the name's
/// prefix and suffix, and an example name built from the first queued drawing.
class SaveAsTab : public QWidget {
    Q_OBJECT
  public:
    explicit SaveAsTab(QWidget* parent = nullptr);

    /// The page's controls (SaveAsTabLayout.cpp).
    static const WindowLayout& layout();

    /// LoadSettings: prefix, suffix, overwrite and folder as they are read; the format after
    /// `FillOutputFormats` (applyFormat) and the location with the blocks (applyLocation).
    void apply(const Settings& s);
    void applyFormat(const Settings& s);
    void applyLocation(const Settings& s);
    void collect(Settings& s) const;

    /// `FillOutputFormats`: the list for this AutoCAD generation, "Don't Change" selected.
    void fillOutputFormats(bool r14);
    /// The text of the format box (a format typed into it counts as typed).
    QString outputFormat() const;
    void setOutputFormat(const QString& text);

    bool originalLocation() const;
    /// Selects "Original Location" or "Specific Folder" (exactly one of the two).
    void setOriginalLocation(bool original);
    QString specificFolder() const;
    void setSpecificFolder(const QString& folder);
    bool overwriteExisting() const;
    void setOverwriteExisting(bool on);
    QString prefix() const;
    void setPrefix(const QString& text);
    QString suffix() const;
    void setSuffix(const QString& text);
    QString exampleText() const;

    /// Where the example takes its drawing from: the first queue entry, none when empty. The
    /// main window tells the page on every change of the queue.
    void setFirstEntry(const std::optional<QString>& first) { m_firstEntry = first; }
    /// `UpdateSaveAsExample`: prefix, base name of the first entry, suffix and ".DWG"; the
    /// box keeps its text when the queue is empty or the name too short for a base name.
    void updateExample();

  signals:
    /// "Browse": the folder picker should open; the folder chosen (with a trailing separator)
    /// comes back through setSpecificFolder.
    void folderPickRequested();

  private:
    void build();

    QComboBox* m_format = nullptr;
    QRadioButton* m_original = nullptr;
    QRadioButton* m_specific = nullptr;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_overwrite = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLineEdit* m_suffix = nullptr;
    QLineEdit* m_example = nullptr;
    std::optional<QString> m_firstEntry;
};

} // namespace kestrune
