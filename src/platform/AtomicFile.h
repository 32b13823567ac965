#pragma once

#include <optional>
#include <utility>

#include "platform/TextFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace kestrune {

/// A file replaced in one step, written in pieces: open() makes a temporary file beside the
/// target (with the checks and the following of links of writeFileAtomically), write() adds
/// bytes, commit() renames it over the target. Until commit the target is untouched; an
/// AtomicFile dropped without commit removes its temporary file, and one left by a killed
/// program is removed by the next write of the same target.
class AtomicFile {
  public:
    AtomicFile() = default;
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    /// Checks the target and creates the temporary file. A target that cannot be replaced is
    /// refused as writeFileAtomically refuses it.
    FileResult open(const QString& path);
    /// Adds bytes to the temporary file. After a failure the file is discarded and every
    /// later call fails with the same result.
    FileResult write(QByteArrayView bytes);
    /// Gives the temporary file the target's permissions and renames it over the target.
    FileResult commit(const AtomicWriteHooks* hooks = nullptr);
    /// Removes the temporary file; the target stays as it was.
    void discard();

    bool isOpen() const { return m_fd >= 0; }

  private:
    FileResult fail(int err);

    int m_fd = -1;
    QByteArray m_tempPath;
    QByteArray m_nativeTarget;
    QString m_targetPath;
    unsigned m_mode = 0644;
    /// Owner and group to give the new file back (root replacing another user's file).
    std::optional<std::pair<unsigned, unsigned>> m_owner;
    FileResult m_failed;
};

} // namespace kestrune
