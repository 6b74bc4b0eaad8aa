/*
 * Presents the current module's programs as a two-level tree, with a folder for each program and
 * its listing lines below, made only when a view fetches them. A refresh compares the program
 * records held here with the machine's and reports the change as a reorder, a full reset or
 * updates to single rows. Moving a program edits the module first and then refreshes, so the
 * folders follow the module and never lead it. The marked program and line are a cached copy of
 * the machine's pointer; remark() renews it and tells the views which rows changed.
 */
#include "memview/model/ProgramTreeModel.h"

#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/ScreenText.h"
#include "core/ValueInput.h"

#include <algorithm>

namespace {

// Folder rows have internal id 0, the lines of program p the id p + 1.
constexpr quintptr kFolderId = 0;

}  // namespace

// The model starts without folders and is filled by the first refresh().
ProgramTreeModel::ProgramTreeModel(Machine& m, QObject* parent)
    : QAbstractItemModel(parent), m_(m), point_(ValueInput::marksOf(m).point) {}

// An index outside the module list gives null, which callers treat as no module.
ModulePtr ProgramTreeModel::currentModule() const {
    const auto& modules = m_.calc.CModules;
    const int mod = m_.calc.currMod;
    if (mod < 0 || mod >= int(modules.size())) return nullptr;
    return modules[size_t(mod)];
}

// The number is the zero-based place, so an unnamed program's text changes when it moves;
// refresh() compares the texts for this reason.
QString ProgramTreeModel::folderText(const ProgramClass& program, int p) {
    if (!program.Name.isEmpty()) return program.Name;
    return QStringLiteral("Program ") + QString::number(p);
}

QString ProgramTreeModel::lineText(const QString& line, int j) const {
    return NumberText::padded(j + 1, 3) + QLatin1Char(' ') +
           ScreenText::substituted(
               ProgramEditing::ShownInstruction(m_, ProgramLine::instruction(line).toString()));
}

// Texts are remade from the kept source lines, not from the program's present listing. That
// listing may already have another length, and the rows must stay as announced until syncLines()
// runs.
void ProgramTreeModel::followRadix() {
    const bool point = ValueInput::marksOf(m_).point;
    if (point == point_) return;
    point_ = point;
    for (int p = 0; p < programCount(); ++p) {
        Folder& f = folders_[size_t(p)];
        if (!f.loaded || f.lines.isEmpty()) continue;
        for (int j = 0; j < f.lines.size(); ++j)
            f.lines[j] = lineText(f.source.at(j), j);
        const QModelIndex parent = folder(p);
        emit dataChanged(index(0, 0, parent), index(int(f.lines.size()) - 1, 0, parent),
                         {Qt::DisplayRole});
    }
}

// Compares the records by pointer, in order. A changed name or listing still counts as the same
// record and is handled row by row.
bool ProgramTreeModel::sameRecords(const ModulePtr& module) const {
    if (module != module_) return false;
    const size_t count = module ? module->Prg.size() : 0;
    if (count != folders_.size()) return false;
    for (size_t p = 0; p < count; ++p)
        if (module->Prg[p] != folders_[p].program) return false;
    return true;
}

void ProgramTreeModel::reset(const ModulePtr& module) {
    beginResetModel();
    module_ = module;
    folders_.clear();
    if (module) {
        folders_.reserve(module->Prg.size());
        for (size_t p = 0; p < module->Prg.size(); ++p) {
            Folder f;
            f.program = module->Prg[p];
            f.text = folderText(*f.program, int(p));
            folders_.push_back(std::move(f));
        }
    }
    // The old marks belong to folders that are gone. refresh() calls remark() afterwards to set
    // them again.
    markProgram_ = -1;
    markLine_ = -1;
    // The search runs over the new folders, so it must follow the fill. A cut program that is not
    // among them is forgotten.
    if (cutProgram() < 0) cut_.reset();
    endResetModel();
}

bool ProgramTreeModel::sameRecordsReordered(const ModulePtr& module) const {
    if (!module || module != module_ || module->Prg.size() != folders_.size()) return false;
    std::vector<const ProgramClass*> shown, held;
    for (const Folder& f : folders_)
        shown.push_back(f.program.get());
    for (const ProgramPtr& p : module->Prg)
        held.push_back(p.get());
    // Sorting makes the test ignore order but still count duplicates: A, B, A matches A, A, B but
    // not A, B, B.
    std::sort(shown.begin(), shown.end());
    std::sort(held.begin(), held.end());
    return shown == held;
}

// Call only when sameRecordsReordered() holds; otherwise some places in the map would stay -1 and
// be used as an index.
void ProgramTreeModel::reorder(const ModulePtr& module) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const size_t n = folders_.size();
    // to[p]: the place of the folder shown at p; a record held twice keeps
    // its two folders in their order.
    std::vector<int> to(n, -1);
    std::vector<Folder> moved(n);
    for (size_t q = 0; q < n; ++q) {
        for (size_t p = 0; p < n; ++p) {
            // The place test must come first, since a folder already taken has been moved from.
            // Going from A, B, C to C, A, B fills the map with 1, 2, 0.
            if (to[p] >= 0 || folders_[p].program != module->Prg[q]) continue;
            to[p] = int(q);
            moved[q] = std::move(folders_[p]);
            break;
        }
    }
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& i : before) {
        // A folder's index gets a new row. A line keeps its row, but its id names its program and
        // must change: if folder 2 moves to place 0, id 3 becomes id 1.
        if (i.internalId() == kFolderId)
            after << createIndex(to[size_t(i.row())], 0, kFolderId);
        else
            after << createIndex(i.row(), 0, quintptr(to[size_t(i.internalId() - 1)]) + 1);
    }
    folders_ = std::move(moved);
    changePersistentIndexList(before, after);
    // The mark travels with its folder; remark() then compares it with the machine's pointer.
    if (markProgram_ >= 0) markProgram_ = to[size_t(markProgram_)];
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ProgramTreeModel::refresh() {
    // Needed besides syncLines(), which remakes only lines whose source changed and would leave
    // the others with the old radix mark.
    followRadix();
    const ModulePtr module = currentModule();
    // Programs put in another order keep their rows, as items of the views
    // and of assistive technology: the row a reader is on is not gone.
    if (sameRecordsReordered(module) && !sameRecords(module)) reorder(module);
    // After a reorder the records match again, so control reaches the else branch, where unnamed
    // programs get the number of their new place.
    if (!sameRecords(module)) {
        reset(module);
    } else {
        for (int p = 0; p < programCount(); ++p) {
            Folder& f = folders_[size_t(p)];
            QString text = folderText(*f.program, p);
            if (text != f.text) {
                f.text = std::move(text);
                const QModelIndex i = folder(p);
                emit dataChanged(i, i, {Qt::DisplayRole});
            }
            if (f.loaded) syncLines(p);
        }
    }
    remark();
}

// Compares by position: surplus rows go from the end, differing rows are rewritten, and new rows
// are added at the end. A line put before A, B, C thus shows as three changed rows and one added,
// if all the lines differ.
void ProgramTreeModel::syncLines(int p) {
    Folder& f = folders_[size_t(p)];
    const QStringList& listing = f.program->Listing;
    if (listing == f.source) return;
    const int old = int(f.lines.size());
    const int count = int(listing.size());
    const QModelIndex parent = folder(p);
    if (count < old) {
        beginRemoveRows(parent, count, old - 1);
        f.lines.resize(count);
        // Both lists are cut together, because the loop below reads them with the same index.
        f.source.resize(count);
        endRemoveRows();
    }
    const int kept = std::min(old, count);
    int first = -1;
    // The extra pass at j == kept never differs, so it closes a run that reaches the last row.
    // With five kept rows and changes in 3 and 4, the signal for 3 to 4 goes out at j = 5.
    for (int j = 0; j <= kept; ++j) {
        const bool differs = j < kept && listing.at(j) != f.source.at(j);
        if (differs) {
            f.lines[j] = lineText(listing.at(j), j);
            if (first < 0) first = j;
        } else if (first >= 0) {
            emit dataChanged(index(first, 0, parent), index(j - 1, 0, parent), {Qt::DisplayRole});
            first = -1;
        }
    }
    if (count > old) {
        beginInsertRows(parent, old, count - 1);
        for (int j = old; j < count; ++j)
            f.lines.append(lineText(listing.at(j), j));
        f.source = listing;
        endInsertRows();
    }
    // Covers the listings that did not grow.
    f.source = listing;
}

void ProgramTreeModel::remark() {
    int program = currentProgram();
    int line = -1;
    // Only loaded lines have rows. If the folder is not loaded, or the pointer's line lies outside
    // it, the line stays -1 and the folder itself carries the mark.
    if (program >= 0 && isLoaded(program)) {
        const int j = m_.calc.currLine;
        if (j >= 0 && j < loadedCount(program)) line = j;
    }
    // With nothing moved no signal is sent, so this can be called after any change.
    if (program == markProgram_ && line == markLine_) return;
    const int oldProgram = markProgram_;
    const int oldLine = markLine_;
    markProgram_ = program;
    markLine_ = line;
    if (program == oldProgram) {
        // Within the block only the two marked rows change.
        for (const QModelIndex& i : {oldLine < 0 ? folder(program) : this->line(program, oldLine),
                                     line < 0 ? folder(program) : this->line(program, line)})
            if (i.isValid()) emit dataChanged(i, i, {MarkRole, PointerRole});
        return;
    }
    // The new marks are already stored, so a view that reads data() during these signals gets the
    // new answer for both blocks.
    markChanged(oldProgram, oldLine);
    markChanged(program, line);
}

// Each row of the block changes its MarkRole, but only the row that had or gets the pointer
// changes PointerRole. That row is the folder when line is negative.
void ProgramTreeModel::markChanged(int p, int line) {
    if (p < 0 || p >= programCount()) return;
    const QModelIndex f = folder(p);
    emit dataChanged(f, f, line < 0 ? QList<int>{MarkRole, PointerRole} : QList<int>{MarkRole});
    const int lines = loadedCount(p);
    if (lines > 0) emit dataChanged(index(0, 0, f), index(lines - 1, 0, f), {MarkRole});
    if (const QModelIndex marked = this->line(p, line); marked.isValid())
        emit dataChanged(marked, marked, {PointerRole});
}

// Gives -1 while the tree still shows another module than the machine's current one, so no row is
// marked in the meantime.
int ProgramTreeModel::currentProgram() const {
    if (!module_ || module_ != currentModule()) return -1;
    const int p = m_.calc.currPrg;
    return p >= 0 && p < programCount() ? p : -1;
}

// Compares records instead of places, so the answer holds even when the module's order has changed
// and the tree has not yet been refreshed.
bool ProgramTreeModel::showsPointerProgram(int p) const {
    const ModulePtr module = currentModule();
    if (!module || module != module_ || p < 0 || p >= programCount()) return false;
    const int q = m_.calc.currPrg;
    return q >= 0 && q < int(module->Prg.size()) &&
           module->Prg[size_t(q)] == folders_[size_t(p)].program;
}

// Out of range gives an invalid index. Callers rely on this and pass -1 for no program.
QModelIndex ProgramTreeModel::folder(int program) const {
    if (program < 0 || program >= programCount()) return {};
    return createIndex(program, 0, kFolderId);
}

// The id holds the program plus one, because 0 is taken by the folders. A folder that is not
// loaded has no line indexes.
QModelIndex ProgramTreeModel::line(int program, int line) const {
    if (line < 0 || line >= loadedCount(program)) return {};
    return createIndex(line, 0, quintptr(program) + 1);
}

bool ProgramTreeModel::isLoaded(int program) const {
    return program >= 0 && program < programCount() && folders_[size_t(program)].loaded;
}

int ProgramTreeModel::loadedCount(int p) const {
    return isLoaded(p) ? int(folders_[size_t(p)].lines.size()) : 0;
}

std::vector<int> ProgramTreeModel::loadedFolders() const {
    std::vector<int> list;
    for (int p = 0; p < programCount(); ++p)
        if (folders_[size_t(p)].loaded) list.push_back(p);
    return list;
}

void ProgramTreeModel::unload(int program, bool mark) {
    if (!isLoaded(program)) return;
    Folder& f = folders_[size_t(program)];
    if (!f.lines.isEmpty()) {
        beginRemoveRows(folder(program), 0, int(f.lines.size()) - 1);
        f.lines.clear();
        f.source.clear();
        // Cleared before endRemoveRows(), so a view that reacts at once already finds the folder
        // ready to be fetched again.
        f.loaded = false;
        endRemoveRows();
    }
    f.loaded = false;
    // With mark false the marks keep their old values until the next remark().
    if (mark) remark();
}

bool ProgramTreeModel::canFetchMore(const QModelIndex& parent) const {
    return parent.isValid() && parent.internalId() == kFolderId && !isLoaded(parent.row());
}

void ProgramTreeModel::fetchMore(const QModelIndex& parent) {
    if (!canFetchMore(parent)) return;
    const int p = parent.row();
    Folder& f = folders_[size_t(p)];
    const QStringList& listing = f.program->Listing;
    if (listing.isEmpty()) {
        // Qt's row insertion needs at least one row, so an empty program is only noted as loaded.
        // canFetchMore() then stops offering it.
        f.loaded = true;
    } else {
        beginInsertRows(parent, 0, int(listing.size()) - 1);
        f.source = listing;
        f.lines.reserve(listing.size());
        for (int j = 0; j < listing.size(); ++j)
            f.lines.append(lineText(listing.at(j), j));
        f.loaded = true;
        endInsertRows();
    }
    // Loading can move the mark from the folder to the pointer's line.
    remark();
}

int ProgramTreeModel::visualRow(const QModelIndex& index) const {
    if (!index.isValid()) return -1;
    const bool isFolder = index.internalId() == kFolderId;
    const int p = isFolder ? index.row() : int(index.internalId()) - 1;
    int row = p;
    for (int q = 0; q < p; ++q)
        row += loadedCount(q);
    return isFolder ? row : row + 1 + index.row();
}

int ProgramTreeModel::visualCount() const {
    int count = programCount();
    for (int p = 0; p < programCount(); ++p)
        count += loadedCount(p);
    return count;
}

int ProgramTreeModel::rowStart() const {
    return visualRow(folder(markProgram_));
}

// This is the block's last row, inclusive; with no lines loaded it is the folder's own row.
int ProgramTreeModel::rowEnd() const {
    const int start = rowStart();
    return start < 0 ? -1 : start + loadedCount(markProgram_);
}

int ProgramTreeModel::rowSel() const {
    const int start = rowStart();
    if (start < 0) return -1;
    return markLine_ < 0 ? start : start + 1 + markLine_;
}

// Keeps one row in sight above the selection and two below. With top 10 and 20 visible, selection
// 8 scrolls to 7, and selection 30 to 30 - 20 + 3 = 13. If both tests hold in a very low view, the
// second decides.
int ProgramTreeModel::scrollFor(int top, int visible, int sel) {
    int first = top;
    if (sel < top + 1) first = std::max(0, sel - 1);
    if (top + visible - 3 < sel) first = sel - visible + 3;
    return std::max(0, first);
}

QString ProgramTreeModel::tagOf(int program, int line) {
    QString tag = QLatin1Char('P') + QString::number(program);
    if (line >= 0) tag += QLatin1Char('L') + QString::number(line);
    return tag;
}

namespace {

// The value of the digits at the start of text, -1 when there are none.
int leadingNumber(QStringView text) {
    // Nine digits always fit an int; further digits are ignored.
    qsizetype n = 0;
    while (n < text.size() && n < 9 && text.at(n).isDigit())
        ++n;
    return n == 0 ? -1 : text.left(n).toInt();
}

}  // namespace

int ProgramTreeModel::programOfTag(QStringView tag) {
    const qsizetype p = tag.indexOf(QLatin1Char('P'));
    return p < 0 ? -1 : leadingNumber(tag.mid(p + 1));
}

int ProgramTreeModel::lineOfTag(QStringView tag) {
    const qsizetype l = tag.indexOf(QLatin1Char('L'));
    return l < 0 ? -1 : leadingNumber(tag.mid(l + 1));
}

QString ProgramTreeModel::tag(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    if (index.internalId() == kFolderId) return tagOf(index.row());
    return tagOf(int(index.internalId()) - 1, index.row());
}

QString ProgramTreeModel::text(const QModelIndex& index) const {
    if (!index.isValid()) return {};
    if (index.internalId() == kFolderId) return folders_[size_t(index.row())].text;
    const Folder& f = folders_[size_t(index.internalId() - 1)];
    return f.lines.value(index.row());
}

void ProgramTreeModel::click(const QModelIndex& index) {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound1"));
    if (!index.isValid()) return;
    const QString t = tag(index);
    m_.calc.currPrg = programOfTag(t);
    m_.calc.currLine = std::max(0, lineOfTag(t));
    m_.changes().mark(Aspect::Pointer);
    remark();
}

QString ProgramTreeModel::blockText() const {
    return rowsText(markProgram_);
}

// Takes only loaded lines; a folder not yet loaded gives its name alone.
QString ProgramTreeModel::rowsText(int program) const {
    const QModelIndex f = folder(program);
    if (!f.isValid()) return {};
    QStringList rows{text(f)};
    rows += folders_[size_t(program)].lines;
    return rows.join(QLatin1Char('\n'));
}

void ProgramTreeModel::cut(int program) {
    const int before = cutProgram();
    if (program == before) return;
    // Keeps the record, not its place, so the cut stays on the program when the order changes. The
    // program remains in the module until it is pasted.
    cut_ = program >= 0 && program < programCount() ? folders_[size_t(program)].program : nullptr;
    for (const int p : {before, program}) {
        if (const QModelIndex f = folder(p); f.isValid()) emit dataChanged(f, f, {SelectedRole});
    }
}

void ProgramTreeModel::uncut() {
    cut(-1);
}

int ProgramTreeModel::cutProgram() const {
    if (!cut_) return -1;
    for (int p = 0; p < programCount(); ++p)
        if (folders_[size_t(p)].program == cut_) return p;
    return -1;
}

bool ProgramTreeModel::pasteOn(int target) {
    const int p = cutProgram();
    if (p < 0) return false;
    // The place was read above because uncut() forgets the record.
    uncut();
    return dropProgram(tagOf(p), target);
}

bool ProgramTreeModel::dropProgram(QStringView dragTag, int target) {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound3"));
    if (dragTag.isEmpty()) {
        m_.beep().beep();
        return false;
    }
    // The rows shown must still be the module at the pointer.
    const ModulePtr module = currentModule();
    // The tag counts the folders shown, so it means nothing in another module. The tree is brought
    // up to date and the drop refused.
    if (!module || module != module_) {
        refresh();
        return false;
    }
    auto& programs = module->Prg;
    const int last = int(programs.size()) - 1;
    const int s = programOfTag(dragTag);
    if (s < 0 || s > last) return true;
    // A target outside the list, such as the empty space below the rows, means the last place.
    const int t = target < 0 || target > last ? last : target;
    if (s != t) {
        ProgramPtr moved = programs[size_t(s)];
        // The copy above keeps the record alive through the erase. As the erase comes first, t is
        // the final place: moving 0 to 2 in A, B, C, D leaves B, C, D and then B, C, A, D.
        programs.erase(programs.begin() + s);
        programs.insert(programs.begin() + t, std::move(moved));
        if (m_.calc.currMod > 0) module->NeedSave = true;
    }
    // The pointer goes to the moved program, even if it was dropped on its own place; the line
    // number is left as it is.
    m_.calc.currPrg = t;
    m_.changes().mark(Aspect::Programs | Aspect::Pointer);
    // Finds the same records in a new order, so the views keep their rows instead of being reset.
    refresh();
    return true;
}

QModelIndex ProgramTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0) return {};
    if (!parent.isValid())
        return row < programCount() ? createIndex(row, 0, kFolderId) : QModelIndex();
    if (parent.internalId() != kFolderId) return {};
    return line(parent.row(), row);
}

// The parent is worked out from the id alone, so a line's id must be renewed whenever its program
// changes place, as reorder() does.
QModelIndex ProgramTreeModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kFolderId) return {};
    return folder(int(child.internalId()) - 1);
}

int ProgramTreeModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) return programCount();
    if (parent.internalId() != kFolderId) return 0;
    return loadedCount(parent.row());
}

int ProgramTreeModel::columnCount(const QModelIndex&) const {
    return 1;
}

// Must be true even while rowCount() is 0, or a view would offer no way to open the folder and its
// lines would never be fetched.
bool ProgramTreeModel::hasChildren(const QModelIndex& parent) const {
    if (!parent.isValid()) return programCount() > 0;
    // Every folder can be opened, an empty program's too.
    return parent.internalId() == kFolderId;
}

ProgramTreeModel::Mark ProgramTreeModel::markOf(int program, int line) const {
    if (program < 0 || program != markProgram_) return Mark::None;
    // A folder is passed as line -1, which equals the stored line when no line is marked, so the
    // folder then gets the mark.
    return line == markLine_ ? Mark::Marked : Mark::Block;
}

QVariant ProgramTreeModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const bool isFolder = index.internalId() == kFolderId;
    const int p = isFolder ? index.row() : int(index.internalId()) - 1;
    const int j = isFolder ? -1 : index.row();
    switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return text(index);
        case BoldRole:
            return isFolder;
        case MarkRole:
            return int(markOf(p, j));
        case PointerRole:
            return markOf(p, j) == Mark::Marked;
        case SelectedRole:
            return isFolder && cut_ && folders_[size_t(p)].program == cut_;
        case TagRole:
            return tag(index);
        default:
            return {};
    }
}

Qt::ItemFlags ProgramTreeModel::flags(const QModelIndex& index) const {
    // Allows a drop on the space outside the rows, which dropProgram() takes as the last place.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    Qt::ItemFlags f =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
    if (index.internalId() != kFolderId) f |= Qt::ItemNeverHasChildren;
    return f;
}
