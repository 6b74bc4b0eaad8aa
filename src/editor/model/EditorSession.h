#pragma once

#include "core/EditorDrafts.h"
#include "core/FileResult.h"
#include "core/LineReads.h"
#include "core/ModuleClass.h"
#include "editor/model/EditorRows.h"
#include "engine/TypedLine.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Machine;

// What the editor window edits, without the window: the program of the
// Programs page (P), the overlay of the Overlays page (O) and the application
// module of the Application Modules page (Mo), each the stored record itself
// when a stored item is edited and a fresh record otherwise, with the module
// that holds (or will receive) the program and the overlay.
//
// The session finds its items in program memory by identity, never through
// the calculator's program pointer, which other commands move while the
// editor is open: an item is stored while its record stands in its holder's
// list, and the holder is a module record, found wherever it went (a module:
// at index 1 or above, so user memory is never the module page's). A holder
// that was unplugged leaves its program or overlay to user memory, as a new
// item. The opening reads the pointer, and nothing writes it: choosing,
// creating, committing or loading an item leaves the calculator's program,
// line, halted run and return links where they were. Only a change of
// program memory moves them, to follow the records they name
// (ProgramPointer::Anchor): a program or module removed, a listing
// shortened, a module's lists put back by a Discard. The overlay is the
// exception: the current overlay is the one the keys use
// (General::CurrentOverlay), which the editor opens on and never changes,
// save that removing it makes another current.
//
// The code rows and the two key lists are working copies (EditorRows, the
// lists' models): they reach the record at a commit. Names, descriptions and
// the module's composition go into the records at once; so the session keeps
// what each item held when it was taken up, committed or stored last, and a
// Discard puts exactly that back: the overlay that was current included,
// and a module's mark as it was before the edits discarded. A module's mark
// says that its file lacks something; an edit that marked a module that had
// none gives it back at its Discard, and a commit, or a mark the module
// already had, keeps it (markByEdit).
//
// No program line the calculator cannot run as written is committed: a
// commit names the first such code row (ProgramLineCheck) and stores nothing.
//
// The questions go through the machine's Dialogs: the commit prompts (Save,
// Discard, Cancel), the delete confirmation and the failure messages. The
// window plays the sounds, fills the pages after each action and keeps the
// lists' cursors.
//
// While it lives, the session is the machine's EditorDrafts: the files that
// keep the memory between runs hold the program and the overlay as the last
// commit left them, and the uncommitted ones beside them, with a new module
// not yet stored. Whatever the session's items, rows or marks take, it says
// once through changed(), which the continuous save listens to: a field,
// a cell or a mark is a change because the session made it, not because a
// window remembered to tell of it.
class EditorSession : public QObject, public EditorDrafts {
    Q_OBJECT

  public:
    explicit EditorSession(Machine& m);
    ~EditorSession() override;
    EditorSession(const EditorSession&) = delete;
    EditorSession& operator=(const EditorSession&) = delete;

    Machine& machine() { return m_; }

    // Chooses the items as the window does when it opens: the program at the
    // pointer (in user memory or in the current module), the current overlay,
    // or new ones named after the count of the module's items, the current
    // application module or a new one. The pointer stays as it is. Unsaved
    // marks are left as they are.
    void open();

    const ProgramPtr& P() const { return P_; }
    const OverlayPtr& O() const { return O_; }
    const ModulePtr& Mo() const { return Mo_; }
    // The index of the module that holds P (O), or will receive it; 0 when
    // its holder is no longer plugged.
    int PrgModId() const;
    int OvlModId() const;

    // The page whose item a page change asks about: 0 Programs, 1 Overlays,
    // 2 Application Modules.
    int CurrPage = 0;

    // Where the items are stored: P's index among the programs of module
    // PrgModId, O's among the overlays of module OvlModId, Mo's index in the
    // module list (1 or above); -1 while not stored.
    int prgIndex() const;
    int ovlIndex() const;
    int modIndex() const;

    // The working rows: the code list {number, code, comment} and the key
    // lists {"", function, text}, 0 normal and 1 shifted.
    EditorRows& codeRows() { return code_; }
    const EditorRows& codeRows() const { return code_; }
    EditorRows& keyRows(int list) { return list == 0 ? normal_ : shifted_; }
    const EditorRows& keyRows(int list) const { return list == 0 ? normal_ : shifted_; }

    // Page fills. The programs page names an unnamed program "Untitled n"
    // and fills the code rows; the overlays page fills the key rows (an
    // unnamed overlay is only shown as overlayNameShown()); the modules page
    // names an unnamed module "New Module n".
    // The first two answer true when the rows were another item's before:
    // a list shows them from its first row then, with no block left over
    // from the item it showed.
    bool fillPrograms();
    bool fillOverlays();
    void fillModule();
    QString overlayNameShown() const;
    // The code rows (page 0) or key rows (page 1) hold edits of the item
    // they were filled from that no question has settled yet: a commit a
    // code row stopped while the editor closed leaves them so. A page
    // shown again keeps them rather than fill over them.
    bool rowsUnsettled(int page) const;

    // The unsaved mark of P (O) means that the working rows, name or texts
    // differ from the stored item: every edit sets it, and a commit or a
    // Discard clears it, so an editor opened again asks nothing until the
    // user edits (a Discard for a load that then reads nothing keeps it).
    // A module's mark means changes not yet in its file: only writing the
    // file clears it. A Discard at its own prompt takes back the mark that
    // the edits it discards gave it, and no other: a module marked before
    // the editor took it up (an ASN into its overlay), or by a commit since,
    // stays marked. A module stored without a file is marked for good.
    //
    // The commit prompts: they ask when the item has unsaved changes, and
    // Save commits it (the module: writes its file first); Discard puts the
    // item back as it was taken up or last committed. True when the user
    // cancelled, the module's file was not written, or a code row stopped
    // the program's commit.
    bool PrgSave();
    bool OvlSave();
    bool ModSave();
    // The prompt of page 0, 1 or 2 (false for any other page).
    bool prompt(int page);

    // The commits: the rows into the record, the record into its holder
    // (appended while not stored), the holder marked when it is a plugged
    // module; the item's own mark cleared. The program's is refused (false,
    // nothing changes) while a code row is faulty, which is named.
    bool commitProgram();
    void commitOverlay();
    // "Save To Memory": the commit without a question, the module appended
    // while it is not stored. False when a code row stopped it.
    bool saveToMemory(int page);

    // The code rows the calculator cannot run as written: a row's message
    // (ProgramLineCheck::message), none when it runs. nameFaults tells those
    // among the rows first to last in one message, and calls showFaultyRow
    // with the first of them: a paste of several lines and a commit name
    // each faulty row, a typed cell its own (nameFault). False when every
    // one runs.
    std::optional<QString> codeFault(int row) const;
    bool nameFault(int row);
    bool nameFaults(int first, int last);
    // Set by the window: the cursor goes to the row named.
    std::function<void(int row)> showFaultyRow;
    // True while a save of the program (a commit, Save To File) that a
    // faulty row stopped names it: the save stored nothing, and says so as
    // a failed save does. refusingAnswer: the save was a question's answer
    // (closing, changing page or item), not the user's edit in the list;
    // the row is shown then, but not given the keys the user meant for
    // what came after the question.
    bool refusingSave() const { return refusingSave_; }
    bool refusingAnswer() const { return refusingSave_ && answeringSave_; }
    // Set by the window: a paste or a check of many rows tells what it does
    // and how far it has come (done of total), now and then.
    using Progress = std::function<void(const QString& what, qint64 done, qint64 total)>;
    Progress progress;
    // Set by the window: an edit in progress in a code cell ends, its text
    // taken as typed, before a commit reads the rows; what is faulty then is
    // named by the commit alone.
    std::function<void()> endCellEdit;

    // The pages whose item a Discard has put back since the last call (bit
    // 1 << page): their controls still show what was discarded.
    int takeDiscarded();

    // Program memory changed behind the pages (an import, a memory file
    // loaded, Clear All Programs, CLP, a module unplugged), and a page's
    // stored item may no longer stand where it stood. Such a page follows
    // what memory holds now, so that its save never stores a second copy
    // behind the user's back:
    // - a program or overlay of the same name stands in the item's holder (a
    //   file brought it back): the page edits that one. The page's edits not
    //   yet committed stay on the page, as edits of that item, and the user
    //   is told: its save writes them there, a Discard shows it as memory
    //   holds it. Without such edits, the page shows it.
    // - none does: the page's edits not yet committed stay on the page as a
    //   new item of user memory, which its save stores again, and the user is
    //   told so; without such edits, the page shows a new item, as after
    //   Delete. A module page whose module was unplugged goes on with the
    //   one that took its place, as after Delete: the unplug asked about its
    //   changes.
    // A save follows first too, whenever the window is told: it stores what
    // the page shows, as when edited, and tells nothing.
    void followMemory();
    struct Followed {
        // The pages (bit 1 << page) whose controls show what the page
        // edited before: filled again from their item.
        int refill = 0;
        // What the user is told, one paragraph for each page.
        QStringList told;
    };
    // What following did since the last call.
    Followed takeFollowed();

    // What the prompts would ask about, as records of their own, for a run
    // that ends with no one there to answer: a copy of the program with its
    // code rows and of the overlay with its key rows while they are marked
    // unsaved, and the module (the record itself, which holds its changes)
    // while it is. None of them is committed; each is null when unmarked.
    struct Uncommitted {
        ProgramPtr program;
        OverlayPtr overlay;
        ModulePtr module;
    };
    Uncommitted uncommitted() const;

    // EditorDrafts: the program and the overlay whose edits are not
    // committed stand as a Discard would put them back, in user memory or
    // in a plugged module (whose mark goes back too when only they gave
    // it); the module page's edits go with a stored module, marked, and a
    // module never stored is a draft whole.
    void committed(VarsCalculator& c) const override;
    Drafts drafts() const override;

    // A page change from CurrPage: its prompt first. False when cancelled.
    bool leavePage(int page);
    // The three prompts, as the editor closes or the application quits.
    // asked: the module the module page's prompt asked about, none when it
    // asked nothing; a round of the plugged modules that follows does not
    // ask about it again.
    bool pagePrompts(ModulePtr* asked = nullptr);
    // Closing: the three prompts, then the question about every other
    // plugged module with unsaved changes. False when cancelled.
    bool closePrompts();

    // New: the prompt, then a fresh item (programs and overlays for user
    // memory). False when cancelled.
    bool newItem(int page);
    // Clear All, without a question: a program's code rows become a label
    // "Untitled" and END, an overlay's key rows empty, and the item is marked;
    // the stored item changes only at a commit. A module's lists are emptied
    // in place (they are the module's own), and a plugged module is marked so
    // that the emptied lists are not kept without a question; a Discard
    // brings them back.
    void clearAll(int page);

    enum class Deleted { Cancelled, Removed, Refused, Kept };
    // Delete, after its confirmation: the stored item is removed and a fresh
    // one is shown; a removed module is followed by the next plugged one, or
    // a new one when none is left. Refused: no application module is edited;
    // a new one is shown. Kept: the user's own overlay (userOverlay), which
    // is never deleted; nothing is asked and nothing changes.
    Deleted deleteItem(int page);
    // Duplicate: the prompt, then an unsaved copy of the stored item named
    // "Copy of ..." as a new item. False when cancelled or nothing is stored.
    bool duplicate(int page);

    // Load: the prompt, then a file the user chooses; the record joins user
    // memory (a module is plugged) and is edited. True when one was read.
    // When none was (the chooser cancelled, the file unreadable or foreign)
    // the page's item, its rows and its unsaved mark stay as they were, also
    // after Discard; a Save answered stays done.
    bool load(int page);
    // Save To File: the rows into the record, then the record's own file;
    // only a written file commits it and clears its unsaved mark. A failure
    // is told; a cancelled file chooser changes nothing more, nor does a
    // faulty code row (named; the answer is Cancelled). The file chooser
    // proposes the item's name.
    FileResult save(int page);

    // Choosing a pop-up row ("module@item", or a module's index): the prompt,
    // then that stored item, its unsaved mark cleared. False when cancelled
    // or the row no longer names an item.
    bool choose(int page, const QString& tag);

    // The name fields: the record's name, marked unsaved (the program's or
    // overlay's plugged holder too). The user's own overlay keeps its name
    // (nameFixed): the memory stores it under that name whatever it is
    // called, so a new one would last only until the next start.
    void setName(int page, const QString& name);
    // O is the user's own overlay, overlay 0 of user memory: never deleted,
    // never renamed.
    bool userOverlay() const;
    bool nameFixed(int page) const { return page == 1 && userOverlay(); }
    // Why the name field does not take a new name.
    static QString fixedNameMessage();
    // Texts stored as typed (CR between lines).
    void setDescription(const QString& text);
    void setInstructions(const QString& text);
    void setModuleDescription(const QString& text);
    // Marks P (O, Mo) unsaved: an edit of the rows, or one on its way.
    void markProgram();
    void markOverlay();
    void markModule();

    // Add Line: a row under the cursor row (at the end without one), its
    // code given; the rows renumbered. Answers the new row, which becomes the
    // row the script and comment fields edit; -1 when the program holds as
    // many lines as a file keeps (Bounds::kLines), which the user is told.
    int addLine(int rowSel, const QString& code);
    // Where typing goes in a line Add Line has just put in: a function that
    // waits for its operand (its text ends with a blank) takes it after the
    // blank, with nothing selected, so that typing completes the function.
    // Nothing for a line that is complete.
    static std::optional<int> operandEntry(const QString& code);
    // A listing pasted into the code column: one row per program line of
    // the text (Calculator::PastedLines: a copied script row comes back
    // whole, also from a text editor that wrote its line breaks as LF),
    // from the cursor row on (the cursor row and those under it move down),
    // at the end without a cursor row. Each line is taken as the cell
    // editor takes a typed line (a Tab becomes a blank, the separators go,
    // then as takeTypedCode reads it). The rows are renumbered and the
    // program marked. Answers the rows that were put in; none when the text
    // has no line, or when the program would hold more lines than a file
    // keeps: then no line goes in, and the user is told (refused).
    struct RowSpan {
        int first = -1;
        int last = -1;
        bool refused = false;
        bool isEmpty() const { return first < 0; }
    };
    RowSpan pasteLines(int rowSel, const QString& text);
    // Program lines that the clipboard held whole (Clipboard::programLines),
    // put in as pasteLines puts a listing: each with its comment, a row that
    // is not the line the keys make of its text read as its text is typed.
    RowSpan pasteProgramLines(int rowSel, const QStringList& lines);
    // True when the text holds more than one program line, or a script row
    // of several lines: a listing, which pasteLines turns into rows, rather
    // than one cell's text.
    bool isListing(const QString& text) const;
    // The rows first to last whole, as the program keeps them (code, the
    // separator, comment): what Copy and Cut put on the clipboard beside
    // the block's text, so that a paste gives back the comments too. None
    // when a row among them holds a typed text the keys make no line of
    // that a program could hold as written (a long name): the block is then
    // its text alone, which any paste reads as typed.
    std::optional<QStringList> copiedLines(int first, int last) const;
    // The code of a row was typed or pasted into its cell: it becomes the
    // line the calculator's keys make of the text (Calculator::TypedLine,
    // as Paste in PRGM mode reads it: " 3 " is 3, ".5" 0.5, after CF 28
    // "1.234" 1234, LBL "HYP" LBL"HYP", sto st x STO X). A text the keys
    // make no line of (FOO, STO 100, a name longer than the prompt keeps)
    // stays as typed, for the check to name and the save to refuse. A row
    // this changes marks the program; the rows are renumbered.
    void takeTypedCode(int row);
    // Delete Line: the cursor row removed; answers the new cursor row, -1
    // when the list is empty, or rowSel unchanged when there was no row to
    // remove (removed false). The fields then edit the new cursor row.
    struct LineRemoval {
        bool removed = false;
        int rowSel = -1;
    };
    LineRemoval deleteLine(int rowSel);
    // Numbers every row: 001 up, from 001 again at each global label.
    void renumber();

    // The script and comment fields show one code row, the cursor row, and
    // write into it at every change; the row follows insertions and removals
    // above it and is forgotten when it goes or the rows are filled again.
    // The window binds the cursor row whenever the cursor moves; answers true
    // when the row bound changed, so that the fields are loaded from it.
    bool bindRow(int row);
    int boundRow() const { return boundRow_; }

    // The "Edit Basic Script" toggle and the page it shows follow the bound
    // row: the toggle is enabled on a script line (its code holds "ROM RB:")
    // and is released on any other line, on no line, and when the rows are
    // filled with another item's; the script page is shown while it is
    // pressed. Pressing it on a script line keeps it down as the cursor moves
    // over other script lines.
    struct ScriptPage {
        bool enabled = false;
        bool down = false;
        int page() const { return down ? 1 : 0; }
    };
    ScriptPage scriptPage();
    void pressScript(bool down);
    // The script of a row's code (after "ROM RB:"), empty for other lines.
    QString scriptOf(int row) const;
    // How many characters a code row's code (column 1) or comment (column 2)
    // takes beside the other, and its script beside "ROM RB:" and the
    // comment: a program line, its comment and the separator between them
    // included, keeps Bounds::kLine characters.
    int codeRoom(int row, int column) const;
    int commentRoom(int row) const { return codeRoom(row, 2); }
    int scriptRoom(int row) const;
    // The row's code becomes "ROM RB:" and the script; false when no row is
    // bound. Both mark the program unsaved. The separators of a line never
    // enter it from either.
    bool storeScript(const QString& script);
    bool storeComment(const QString& comment);

    // An insert of the overlays page: function and text into a key row.
    void setKey(int list, int row, const QString& function, const QString& text);

    // Module composition: a copy of the program (overlays: overlay) that an
    // Add menu row names joins Mo, the module's own, which changes with no
    // other; false when the row names none.
    bool addToModule(bool overlays, const QString& menuRow);
    // The listed rows leave Mo (from the last one up).
    void removeFromModule(bool overlays, const std::vector<int>& rows);
    // Empties Mo's programs (overlays), marking a plugged module as Clear
    // All does.
    void clearModule(bool overlays);

  signals:
    // The items, their rows or their marks may have changed, and with them
    // what drafts() and the memory the machine saves hold: told once at the
    // end of each action of the session, and at each change of the rows
    // outside one (a cell typed into through the list).
    void changed();

  private:
    // Why the row's code is not a line to save, as codeFault names it.
    std::optional<Calculator::LineFault> rowFault(int row) const;
    // The row's code was typed as a name longer than its prompt keeps,
    // written as the keys write it (LBL"NAMEISLONG"). A program may hold
    // such a line, which runs as it reads (LBL"Untitled", a file's label),
    // so the code alone does not tell; the keys would have cut the typed one.
    bool typedLongName(int row) const;
    // Keeps what the reading of code found, for rowFault to find while row
    // holds that code.
    void keepRead(int row, const QString& code, std::optional<Calculator::LineFault> fault);

    // Held by each action that may change an item, its rows or a mark: the
    // outermost tells changed() once as it ends, after every step of it.
    class Change {
      public:
        explicit Change(EditorSession& s) : s_(s) { ++s_.changing_; }
        ~Change() {
            if (--s_.changing_ != 0) return;
            s_.noteSeen();
            emit s_.changed();
        }
        Change(const Change&) = delete;
        Change& operator=(const Change&) = delete;

      private:
        EditorSession& s_;
    };
    friend class Change;
    // A change of the rows: told at once outside an action, else at its end.
    void rowsChanged();
    // None: nothing was asked. A module's Save whose file was not written
    // counts as Cancel, as does a program's whose commit a code row stopped.
    enum class Answer { None, Save, Discard, Cancel };
    Answer ask(const QString& lead, const QString& name);

    // What an item held when the session took it up, committed or stored it
    // last: what a Discard puts back. A module's lists hold the records
    // themselves, and current the overlay the keys used then.
    struct ProgramShape {
        QString name, description, instructions;
        QStringList listing;
    };
    struct OverlayShape {
        QString name;
        QStringList asn;
    };
    struct ModuleShape {
        QString name, description;
        std::vector<ProgramPtr> prg;
        std::vector<OverlayPtr> ovl;
        OverlayPtr current;
    };
    static ProgramShape shapeOf(const ProgramClass& p);
    static OverlayShape shapeOf(const OverlayClass& o);
    ModuleShape shapeOf(const ModuleClass& mo) const;
    void apply(ProgramClass& p, const ProgramShape& shape);
    void apply(OverlayClass& o, const OverlayShape& shape);
    void apply(ModuleClass& mo, const ModuleShape& shape);
    // The item as it stands is what a Discard puts back from now on.
    void keepProgram();
    void keepOverlay();
    void keepModule();
    // Discard: the item back as kept, unmarked; its page's controls to fill.
    void discardProgram();
    void discardOverlay();
    void discardModule();
    // Marks a module changed for good: no edit's Discard takes the mark back.
    void markChanged(ModuleClass& module);
    // An edit not yet committed marks the module (its slot: the program's
    // name, the overlay's name, the module page). When the module had no
    // mark, or only marks of other pages' edits, the slot holds it, and the
    // Discard of the edit takes the mark back once no other slot holds it.
    void markByEdit(ModulePtr& slot, const ModulePtr& module);
    void takeBackMark(ModulePtr& slot);
    // PrgSave, OvlSave, ModSave and prompt with the answer given.
    Answer programPrompt();
    Answer overlayPrompt();
    Answer modulePrompt();
    Answer pagePrompt(int page);
    // The load's file read into a new item of the page; false when none was.
    bool readItem(int page);
    ModuleClass& prgHolder();
    ModuleClass& ovlHolder();
    void newProgram();
    void newOverlay();
    void newModule();
    // The code rows into P's listing, the key rows into O's entries.
    void takeCodeRows();
    void takeKeyRows();
    QStringList rowsListing() const;
    // The key rows into asn, in place; an array shorter than the lists keeps
    // its length.
    void keyRowsInto(QStringList& asn) const;
    void storeProgram();
    void storeOverlay();
    void storeModule();
    void followRows();
    bool isScriptRow(int row) const;
    // Rows of the codes and comments under rowSel; those whose line is longer
    // than a program line keeps are cut to it, and named with the rows
    // cutBefore names (indexes of codes), cut before they came.
    RowSpan insertRows(int rowSel, const QStringList& codes, const QStringList& comments,
                       QList<int> cutBefore = {});
    // nameFaults over every code row for a save of the program, which is
    // told as not done: true when a row stopped it.
    bool refusesSave();
    // Whether `added` more code rows would make a program longer than a file
    // keeps: then the user is told so and what was not done (outcome).
    bool refusesRows(qsizetype added, const QString& outcome);

    Machine& m_;
    ProgramPtr P_;
    OverlayPtr O_;
    ModulePtr Mo_;
    ModulePtr prgHolder_;
    ModulePtr ovlHolder_;
    // Where the items were found last: a record may stand twice in one list.
    mutable int prgHint_ = -1;
    mutable int ovlHint_ = -1;
    mutable int modHint_ = -1;
    mutable int prgHolderHint_ = -1;
    mutable int ovlHolderHint_ = -1;
    EditorRows code_{3};
    // What FaultOf found in each code row's code, read as the row went in
    // (typed, pasted) or first asked of, so that naming the faults of a
    // paste or a save reads no row again; it moves with the rows.
    mutable LineReads<std::optional<Calculator::LineFault>> codeReads_;
    EditorRows normal_{3};
    EditorRows shifted_{3};
    int boundRow_ = -1;
    bool scriptDown_ = false;
    // The program whose lines the code rows were last filled with, and the
    // overlay whose entries the key rows were.
    std::weak_ptr<ProgramClass> filled_;
    std::weak_ptr<OverlayClass> filledOverlay_;
    ProgramShape prgKept_;
    OverlayShape ovlKept_;
    ModuleShape modKept_;
    // The modules whose mark an edit not yet committed gave (markByEdit).
    ModulePtr prgMarkedByEdit_;
    ModulePtr ovlMarkedByEdit_;
    ModulePtr modMarkedByEdit_;
    int discarded_ = 0;
    // Where each stored item stood when last seen: its record, the plugged
    // module that held it (none for user memory, whichever record holds it)
    // and its index there; no record for an item never stored.
    template <typename Ptr>
    struct Seen {
        Ptr item;
        ModulePtr holder;
        int index = -1;
    };
    Seen<ProgramPtr> prgSeen_;
    Seen<OverlayPtr> ovlSeen_;
    Seen<ModulePtr> modSeen_;
    Followed followed_;
    // Where the items stand now; an item that stood and does not stand any
    // more is kept as it was last seen, for followMemory.
    void noteSeen();
    // The holder a seen item stood in, as it stands now: user memory, or the
    // module while it is plugged; none once unplugged.
    ModulePtr holderNow(const ModulePtr& seen) const;
    // followMemory; saving: for a save, which stores what the page shows
    // whether it was edited or not, and says nothing.
    void follow(bool saving);
    void followProgram(bool saving);
    void followOverlay(bool saving);
    void followModule(bool saving);
    bool refusingSave_ = false;
    // A prompt's Save is under way.
    bool answeringSave_ = false;
    // Actions of the session under way (Change).
    int changing_ = 0;
};
