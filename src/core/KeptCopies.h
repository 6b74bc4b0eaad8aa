#pragma once

#include "core/DamagedFile.h"

#include <QDateTime>
#include <QString>

#include <vector>

// The copies that a start puts aside (DamagedFile) of the files of the last
// run that it could not read whole, held until the start is over. The files
// themselves stay where they are, for the next save to write over.
//
// A start that finishes keeps its copies, and of each file's copies of a
// kind only the newest DamagedFile::kKept, its own among them. A start that
// ends before (a signal while its first message is open) changes no file: its
// copies go again, or go back where a file had to be moved, so that the next
// start finds the files as they were and tells the user again.
class KeptCopies {
  public:
    // The path of the copy of the file at path, or "" when it could not be
    // kept.
    QString keepAside(const QString& path,
                      DamagedFile::Reason reason = DamagedFile::Reason::Damaged,
                      const QDateTime& when = QDateTime::currentDateTime());

    // The start has finished.
    void keep();
    // The start ended before it finished.
    void undo();

  private:
    struct Copy {
        QString original;
        DamagedFile::Reason reason;
        DamagedFile::Kept kept;
    };
    std::vector<Copy> copies_;
};
