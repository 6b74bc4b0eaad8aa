#pragma once

#include "core/FileResult.h"
#include "core/LineReads.h"

#include <QString>
#include <QStringList>

#include <memory>

class Machine;
class QIODevice;

// One keystroke program. Lines are instruction text, optionally followed by
// the line separator and a comment. The return link belongs to the called
// program: one return point per program record, not a stack.
class ProgramClass {
  public:
    QString FilePath;
    QStringList Listing;
    // Whether each line of Listing runs as written, as its reading found it
    // (Calculator::LineRunsAsWritten): told by the load that read the line,
    // or found at the first step that reaches it. Derived, never saved; it
    // holds only of the texts it read, so that whatever changes Listing
    // needs not clear it.
    LineReads<bool> ListingRead;
    QString Description;
    QString Instructions;
    int BackPrgIndex = -1;
    int BackModIndex = -1;
    int BackLineIndex = -1;
    bool NeedSave = false;
    QString Name;

    bool hasReturnLink() const { return BackModIndex >= 0 && BackPrgIndex >= 0; }
    void clearReturnLink() {
        BackModIndex = -1;
        BackPrgIndex = -1;
        BackLineIndex = 0;
    }
    // The last line index (-1 when empty), as the calculator walks its arrays.
    int lastLine() const { return int(Listing.size()) - 1; }

    // Writes (save) or reads the program: embedded, on the caller's open
    // stream; otherwise on its own file, FilePath or the user's choice. A
    // read changes the record only when the whole record was read.
    FileResult ProgramFile(Machine& m, bool save, bool embedded, QIODevice* stream = nullptr,
                           const QString& fileItem = {});
};

using ProgramPtr = std::shared_ptr<ProgramClass>;
