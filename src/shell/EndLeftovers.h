#pragma once

#include "core/EndNotes.h"
#include "core/Preferences.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Machine;
class QIODevice;
struct Persistence;
struct WorkbenchSettings;

// What an end could not save where it belongs, kept where it can be: the
// continuous memory that the preferences file lacks, as a memory file that
// holds it whole (flags and USER assignments too), and the rows that the
// paper tape's file lacks, as a tape file; both beside the end notes
// (EndNotes::keep), most often in another folder than the one that failed.
//
// The quit keeps them before it asks whether to go on, so that its question
// says what was kept where and what is lost while the user can still cancel;
// the run that goes on removes them again. An end from outside keeps them and
// notes them for the next start. Each cause of loss is one note.
class EndLeftovers {
  public:
    // When the user reads the notes: before the application ends (the
    // quit's question, which Cancel answers too) or after it has ended.
    enum class Told { BeforeTheEnd, AfterTheEnd };

    // After the preferences were saved or not (because: the end of the
    // sentence that says they were not, "." or ":" and the save's own
    // words): the memory their file lacks is kept; then the tape is saved,
    // and the rows its file lacks are kept when it could not be.
    static EndLeftovers keep(Machine& m, const WorkbenchSettings& w, const Persistence& files,
                             bool prefSaved, const QString& because);

    // A file beside the end notes, written by write; its path, or "" when
    // none was written (or there are no notes).
    static QString keepBeside(const Persistence& files, const QString& stem,
                              const QString& extension,
                              const std::function<bool(QIODevice&)>& write);

    // What was not saved and where it was kept, or that it is lost; one note
    // for each file. Before the end, also that the preferences file holds
    // everything where its save failed with nothing lost.
    QStringList notes(Told when) const;
    // How the kept files come back.
    QStringList howBack() const;
    // Nothing was lost, nor kept elsewhere.
    bool empty() const { return notes(Told::AfterTheEnd).isEmpty(); }
    // The memory rather than only the tape went unsaved.
    bool memoryUnsaved() const { return !prefSaved_; }
    // The files kept go again: the application runs on, and its saves with it.
    void discard() const;

  private:
    bool prefSaved_ = true;
    General::PrefLoss memory_ = General::PrefLoss::None;
    QString because_;
    // "" where nothing was written.
    QString memoryKept_;
    // The tape could not be saved, and its file lacks rows.
    bool rowsLost_ = false;
    QString rowsKept_;
    // Where they were kept.
    std::optional<EndNotes> notes_;
};
