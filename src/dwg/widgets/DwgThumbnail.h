#pragma once

#include <QImage>
#include <QObject>
#include <QString>

class QLabel;

namespace kestrune {

/// The thumbnail component `DwgThumbnail1` of the preview window: given a drawing's path it
/// shows the picture stored in the drawing, scaled smoothly to the control with its aspect
/// ratio kept; an empty path shows nothing. It draws on the label the window's table makes.
class DwgThumbnail : public QObject {
    Q_OBJECT
  public:
    explicit DwgThumbnail(QLabel* surface);

    /// `DwgFileName`: the drawing to show. False, and the old picture gone, when the file is
    /// no drawing with a picture we can draw (or cannot be read); the reason is kept. An
    /// empty path blanks the control and is always accepted.
    bool setDwgFileName(const QString& path);
    QString dwgFileName() const { return m_path; }

    /// The drawing's picture as read (null when none), and why there is none.
    const QImage& picture() const { return m_picture; }
    QString problem() const { return m_problem; }
    /// What the control shows now: the picture fitted to its size (null when blank).
    QImage shown() const { return m_shown; }

    QLabel* surface() const { return m_surface; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refit();

    QLabel* m_surface;
    QString m_path;
    QImage m_picture;
    QImage m_shown;
    QString m_problem;
};

} // namespace kestrune
