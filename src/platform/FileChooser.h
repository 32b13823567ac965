#pragma once

#include <QString>

namespace kestrune {

/// What a file choice shows: its title, the folder it starts in, the name it offers (saving)
/// and its filter ("Kestrune jobs (*.kjob)").
struct FileChoice {
    QString title;
    QString folder;
    QString name;
    QString filter;
};

/// The desktop's file dialogs. The program's real one draws them; tests answer with a path.
class IFileChooser {
  public:
    virtual ~IFileChooser() = default;
    /// An existing file chosen, or empty when the user cancelled.
    virtual QString openFile(const FileChoice& choice) = 0;
    /// The file to write (it may exist; the dialog asked before replacing it), or empty.
    virtual QString saveFile(const FileChoice& choice) = 0;
};

} // namespace kestrune
