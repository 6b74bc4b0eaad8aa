#pragma once

#include "core/ModuleClass.h"

#include <QAbstractItemModel>
#include <QStringList>
#include <QStringView>

#include <vector>

class Machine;

// The memory viewer's program tree: one folder row per program of the
// current module (its name, or "Program " and its index), and under an open
// folder one row per line ("001 " and the instruction as the calculator
// shows it, a number line with the radix of the moment). Folder rows are
// tagged "P<p>", line rows "P<p>L<j>".
//
// The tree marks the program pointer: the current program's rows form the
// block, and the marked row is the current line's row, or the program's
// folder while its lines are not shown. Views paint by the mark (MarkRole).
//
// Folders load their lines when opened (fetchMore) and drop them when
// closed (unload), so the rows that exist are the rows a view shows and row
// counts are visual rows. refresh() follows program memory without a reset
// while the module and its programs are the same records: renamed programs
// and changed lines are reported as changed rows, lines added or removed as
// inserted or removed rows, the same programs in another order as a new
// layout of the rows; only another module or another set of programs resets
// the model.
//
// The pointer is always read through validation: a module, program or line
// index outside program memory (the editor holds -1 for records it has not
// stored) shows an empty tree or marks nothing.
class ProgramTreeModel : public QAbstractItemModel {
    Q_OBJECT

  public:
    // PointerRole (whether the pointer is on the row) changes only on the
    // rows the pointer left and reached, while MarkRole changes on every row
    // of the blocks it left and reached.
    // SelectedRole: the row is the folder of the program cut to be moved.
    enum Role { BoldRole = Qt::UserRole + 1, MarkRole, TagRole, PointerRole, SelectedRole };
    enum class Mark { None, Block, Marked };

    explicit ProgramTreeModel(Machine& m, QObject* parent = nullptr);

    // Follows the module at the pointer, its programs and the lines of the
    // open folders; then marks the pointer anew.
    void refresh();
    // Marks the pointer anew (after the pointer moved or a folder opened or
    // closed).
    void remark();

    // The module shown (null when currMod names none).
    const ModuleClass* module() const { return module_.get(); }
    int programCount() const { return int(folders_.size()); }
    QModelIndex folder(int program) const;
    QModelIndex line(int program, int line) const;
    bool isLoaded(int program) const;
    // The folders with their lines loaded.
    std::vector<int> loadedFolders() const;
    // The program whose folder is to be open after a refresh: the current
    // one, or -1 when the pointer names no program of the module.
    int currentProgram() const;
    // Whether folder p shows the record of the program at the pointer, in
    // the module shown: the current program, wherever memory moved it since
    // the last refresh.
    bool showsPointerProgram(int p) const;
    // Drops a folder's lines (the folder was closed), then marks the pointer
    // anew unless told not to (the rows follow program memory next).
    void unload(int program, bool mark = true);

    // The rows as a view lists them (folders with the lines of the loaded
    // ones), from 0: the marked row and the first and last row of the block,
    // -1 for none.
    int rowSel() const;
    int rowStart() const;
    int rowEnd() const;
    int visualRow(const QModelIndex& index) const;
    int visualCount() const;
    // The first row to show so that the marked row sel stays in view in a
    // list of `visible` rows now showing from row top: never the first row
    // shown while a row exists above it, and two rows shown below it.
    static int scrollFor(int top, int visible, int sel);

    static QString tagOf(int program, int line = -1);
    // The program number of a tag (its leading digits after the first "P"),
    // -1 when it has none; the line number after "L", -1 for a folder.
    static int programOfTag(QStringView tag);
    static int lineOfTag(QStringView tag);
    QString tag(const QModelIndex& index) const;
    QString text(const QModelIndex& index) const;

    // A click on a row: the pointer moves to its program and line (a folder:
    // its first line), in the current module; the rows are marked anew.
    void click(const QModelIndex& index);
    // The text of the block: the block's rows, one a line.
    QString blockText() const;
    // The text of a program's rows as shown: its folder and its lines shown.
    QString rowsText(int program) const;

    // The program cut to be moved by the keyboard, as a drag moves it: Cut
    // marks it (its folder reads as selected), Paste drops it on the row of
    // a program as a drop does. The mark stays with the record while the
    // module holds it; -1 when none is cut.
    void cut(int program);
    void uncut();
    int cutProgram() const;
    // Drops the cut program on the row of program target as dropProgram
    // does; false when none is cut.
    bool pasteOn(int target);

    // A program dragged (its row tag dragTag) and dropped on the row of
    // program target (-1: below the last row). The program lands at the
    // target's place: before it when dragged up, after it when dragged down,
    // at the end when dropped below the rows; it becomes current, and an
    // application module whose order changed is marked unsaved. A drop
    // without a dragged row is refused with the system beep (false); a
    // dragged tag that names no program of the module changes nothing.
    bool dropProgram(QStringView dragTag, int target);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Folder {
        ProgramPtr program;
        QString text;
        bool loaded = false;
        // The listing the line texts were made from (shared with the
        // record's until either changes) and the texts.
        QStringList source;
        QStringList lines;
    };

    ModulePtr currentModule() const;
    static QString folderText(const ProgramClass& program, int p);
    // A line's row: its number and its instruction as the calculator shows
    // it, a number line with the radix of the moment.
    QString lineText(const QString& line, int j) const;
    // Shows the loaded lines again when the radix changed since they were
    // made.
    void followRadix();
    bool sameRecords(const ModulePtr& module) const;
    // The records shown, in another order (a program moved).
    bool sameRecordsReordered(const ModulePtr& module) const;
    // Puts the folders in the module's order, their rows kept.
    void reorder(const ModulePtr& module);
    void reset(const ModulePtr& module);
    void syncLines(int p);
    // Tells the views that the marks of program p's rows changed, and that
    // the pointer left or reached its line (-1 the folder).
    void markChanged(int p, int line);
    int loadedCount(int p) const;
    Mark markOf(int program, int line) const;

    Machine& m_;
    ModulePtr module_;
    std::vector<Folder> folders_;
    // The marked program and line (-1: its folder is the marked row).
    int markProgram_ = -1;
    int markLine_ = -1;
    // The radix the loaded lines show (flag 28 when they were made).
    bool point_ = true;
    // The program cut to be moved, by its record.
    ProgramPtr cut_;
};
