#pragma once

#include "core/EditorDrafts.h"
#include "core/ModuleClass.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class BinaryCodec;
class EndNotes;

// A record that a run could not ask the user about, kept in a file of its
// own beside the notes of an end (EndNotes): the editor's drafts when the
// run is ended from outside or was killed (the next start keeps those the
// continuous memory holds), a module with changes its file lacks. The notes
// name each kept file as the user is shown it.
struct UnsavedItem {
    QString what;  // "The editor's program "A" had changes not saved to memory."
    QString stem;  // of the kept file's name
    QString extension;
    std::function<void(BinaryCodec&)> write;

    static UnsavedItem program(ProgramPtr program);
    static UnsavedItem overlay(OverlayPtr overlay);
    static UnsavedItem module(ModulePtr module);
    // The editor's drafts: the program, the overlay, then the module it made.
    static std::vector<UnsavedItem> drafts(const EditorDrafts::Drafts& drafts);

    struct Kept {
        // One paragraph for each item: what it was and where it was kept, or
        // that it could not be kept.
        QStringList notes;
        bool any = false;  // a file was kept
        bool all = true;   // each was
    };
    // Keeps each item through keep (EndNotes::keep's signature), which
    // answers the file's path, "" when no folder took it.
    using Keeper = std::function<QString(const QString& stem, const QString& extension,
                                         const std::function<bool(QIODevice&)>& write)>;
    static Kept keepAll(const std::vector<UnsavedItem>& items, const Keeper& keep);
    static Kept keepAll(const std::vector<UnsavedItem>& items, const EndNotes& notes);

    // The paragraph after them once any was kept.
    static QString howBack();
};
