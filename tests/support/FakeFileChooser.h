#pragma once

#include "platform/FileChooser.h"

#include <QList>

namespace kestrune::test {

/// Answers each file dialog with the next queued path (empty: cancelled) and keeps what
/// each asked.
class FakeFileChooser final : public kestrune::IFileChooser {
  public:
    QString openFile(const FileChoice& choice) override { return answer(choice); }
    QString saveFile(const FileChoice& choice) override { return answer(choice); }

    QStringList answers;
    QList<FileChoice> asked;

  private:
    QString answer(const FileChoice& choice) {
        asked << choice;
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
};

} // namespace kestrune::test
