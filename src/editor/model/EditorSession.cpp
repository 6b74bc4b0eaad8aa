#include "editor/model/EditorSession.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/UnsavedModule.h"
#include "editor/model/EditorPages.h"
#include "editor/model/ProgramLineCheck.h"
#include "engine/PastedLines.h"
#include "engine/Run.h"
#include "engine/ScriptFunction.h"
#include "engine/TypedLine.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ProgramPointer.h"

#include <QScopedValueRollback>

#include <algorithm>
#include <utility>

namespace {

const QString kScriptMark = QStringLiteral("ROM RB:");
// A long piece of work tells how far it has come every so many rows.
constexpr int kProgressRows = 1024;
const QString kChecking = QStringLiteral("Checking the lines");
// A module's name or composition: the Select submenus list a plugged
// module's programs and overlays under it.
constexpr Aspects kModuleAspects = Aspect::Modules | Aspect::Programs | Aspect::Overlays;
const QString kNoRoom =
    QStringLiteral("Probably the Disk is Full or you don't have enough permissions");

// The index of item in list by identity, trying hint first; -1 when absent.
template <typename Ptr>
int indexIn(const std::vector<Ptr>& list, const Ptr& item, int& hint, int from = 0) {
    if (!item) return -1;
    const int count = int(list.size());
    if (hint >= from && hint < count && list[size_t(hint)] == item) return hint;
    for (int i = from; i < count; ++i) {
        if (list[size_t(i)] == item) {
            hint = i;
            return i;
        }
    }
    return -1;
}

template <typename Ptr>
bool inList(const std::vector<Ptr>& list, int index) {
    return index >= 0 && index < int(list.size());
}

// Stores item in list: appended while it is not there, else left in place.
// Answers its index.
template <typename Ptr>
int store(std::vector<Ptr>& list, const Ptr& item, int index) {
    if (index >= 0) return index;
    list.push_back(item);
    return int(list.size()) - 1;
}

// A record of a module's own, made from another: it shares nothing with it,
// belongs to no file and has nothing unsaved; a program has no return link.
ProgramPtr ownCopy(const ProgramClass& from) {
    auto copy = std::make_shared<ProgramClass>(from);
    copy->FilePath.clear();
    copy->NeedSave = false;
    copy->BackModIndex = copy->BackPrgIndex = copy->BackLineIndex = -1;
    return copy;
}

OverlayPtr ownCopy(const OverlayClass& from) {
    auto copy = std::make_shared<OverlayClass>(from);
    copy->ASN = std::make_shared<QStringList>(from.ASN ? *from.ASN : QStringList());
    copy->FilePath.clear();
    copy->NeedSave = false;
    return copy;
}

QString numbered(const char* lead, size_t n) {
    return QString::fromLatin1(lead) + QString::number(n);
}

// A duplicate's name, cut to what a name keeps.
QString copyName(const QString& name) {
    return Bounds::name(QStringLiteral("Copy of ") + name);
}

// A program line as the editor stores it: code, the separator, comment; a
// line with no comment is its code alone, as a keyed one is, so that the
// two export and copy alike.
QString line(const QString& code, const QString& comment) {
    return comment.isEmpty() ? code : code + Cell::kLineSep + comment;
}

// The code of a row as the keys make it (Calculator::TypedLine), or the text
// as it was typed when they make none, for codeFault to name.
struct TypedCode {
    QString code;
    // A name longer than its prompt keeps: a program may hold such a line,
    // written as the keys write it, so the row itself must tell that this
    // one was typed (EditorSession::typedLongName).
    bool longName = false;
};
TypedCode typedCode(const Machine& m, const QString& text) {
    Calculator::TypedText typed = Calculator::TypedLine(m, text);
    const bool longName = typed.fault == Calculator::LineFault::LongName;
    return {typed.line ? std::move(*typed.line) : text, longName};
}

// A key entry from row r of the two key lists.
QString entry(const EditorRows& normal, const EditorRows& shifted, int r) {
    return QStringList{normal.cell(r, 1), normal.cell(r, 2), shifted.cell(r, 1), shifted.cell(r, 2)}
        .join(Cell::kLineSep);
}

}  // namespace

EditorSession::EditorSession(Machine& m) : m_(m) {
    // A code cell shows a number line with the calculator's marks of the
    // moment, as PRGM mode does, and the calculator's ∆ as the display draws
    // it: what Copy writes, which a paste reads back as the same line. The
    // rows keep the line as it was stored or typed.
    code_.setShown([&m](int column, const QString& kept) {
        return column == 1 ? Calculator::TypingText(m, kept) : kept;
    });
    followRows();
    for (EditorRows* rows : {&code_, &normal_, &shifted_}) {
        connect(rows, &QAbstractItemModel::dataChanged, this, &EditorSession::rowsChanged);
        connect(rows, &QAbstractItemModel::rowsInserted, this, &EditorSession::rowsChanged);
        connect(rows, &QAbstractItemModel::rowsRemoved, this, &EditorSession::rowsChanged);
        connect(rows, &QAbstractItemModel::modelReset, this, &EditorSession::rowsChanged);
    }
    m_.setDrafts(this);
}

void EditorSession::rowsChanged() {
    if (changing_ == 0) emit changed();
}

EditorSession::~EditorSession() {
    if (m_.drafts() == this) m_.setDrafts(nullptr);
}

void EditorSession::followRows() {
    // The bound row moves with the rows above it and goes with its own.
    QObject::connect(&code_, &QAbstractItemModel::rowsInserted, &code_,
                     [this](const QModelIndex&, int first, int last) {
                         if (boundRow_ >= first) boundRow_ += last - first + 1;
                     });
    QObject::connect(&code_, &QAbstractItemModel::rowsRemoved, &code_,
                     [this](const QModelIndex&, int first, int last) {
                         if (boundRow_ > last)
                             boundRow_ -= last - first + 1;
                         else if (boundRow_ >= first)
                             boundRow_ = -1;
                     });
    QObject::connect(&code_, &QAbstractItemModel::modelReset, &code_, [this] { boundRow_ = -1; });
}

void EditorSession::open() {
    const Change change(*this);
    // The pointer is only read: the calculator's program, line, halted run
    // and return links stay as they are however the editor is used.
    const VarsCalculator& c = m_.calc;
    const int modules = int(c.CModules.size());
    const int mod = c.currMod >= 0 && c.currMod < modules ? c.currMod : 0;
    const ModulePtr& current = c.CModules[size_t(mod)];

    // The module decides where new programs and overlays go: into the
    // application module being edited, else into user memory.
    prgHolder_ = ovlHolder_ = current;
    if (c.currPrg >= 0 && c.currPrg <= current->lastPrg()) {
        P_ = current->Prg[size_t(c.currPrg)];
        prgHint_ = c.currPrg;
    } else {
        P_ = std::make_shared<ProgramClass>();
        P_->Name = numbered("New Program ", current->Prg.size());
        P_->Listing.append(QStringLiteral("LBL\"New\""));
    }

    // The overlay is the current one, the keys': wherever it stands.
    if (const General::OverlayAt at = General::CurrentOverlay(m_)) {
        ovlHolder_ = c.CModules[size_t(at.module)];
        O_ = ovlHolder_->Ovl[size_t(at.index)];
        ovlHint_ = at.index;
    } else {
        O_ = std::make_shared<OverlayClass>();
        O_->Name = numbered("New Overlay ", current->Ovl.size());
    }

    if (mod >= 1) {
        Mo_ = current;
        modHint_ = mod;
    } else {
        Mo_ = std::make_shared<ModuleClass>();
        Mo_->Name = numbered("New Module ", size_t(modules));
    }
    keepProgram();
    keepOverlay();
    keepModule();
}

int EditorSession::PrgModId() const {
    return std::max(0, indexIn(m_.calc.CModules, prgHolder_, prgHolderHint_));
}

int EditorSession::OvlModId() const {
    return std::max(0, indexIn(m_.calc.CModules, ovlHolder_, ovlHolderHint_));
}

ModuleClass& EditorSession::prgHolder() {
    return *m_.calc.CModules[size_t(PrgModId())];
}

ModuleClass& EditorSession::ovlHolder() {
    return *m_.calc.CModules[size_t(OvlModId())];
}

int EditorSession::prgIndex() const {
    return indexIn(m_.calc.CModules[size_t(PrgModId())]->Prg, P_, prgHint_);
}

int EditorSession::ovlIndex() const {
    return indexIn(m_.calc.CModules[size_t(OvlModId())]->Ovl, O_, ovlHint_);
}

bool EditorSession::userOverlay() const {
    return OvlModId() == 0 && ovlIndex() == 0;
}

QString EditorSession::fixedNameMessage() {
    return QStringLiteral(
        "The user's own overlay is always named \"Current USER Assignment\": the memory "
        "keeps it under that name.\n\"Duplicate Overlay\" makes a copy that takes a name of "
        "its own.");
}

int EditorSession::modIndex() const {
    return indexIn(m_.calc.CModules, Mo_, modHint_, 1);
}

bool EditorSession::fillPrograms() {
    const Change change(*this);
    if (P_->Name.isEmpty()) {
        P_->Name = numbered("Untitled ", m_.calc.userMemory().Prg.size());
        // The page's own name for an unnamed item is no edit to discard.
        if (prgKept_.name.isEmpty()) prgKept_.name = P_->Name;
    }
    // Another program's lines start on the description page.
    const bool another = P_ != filled_.lock();
    if (another) scriptDown_ = false;
    filled_ = P_;
    code_.setRows(EditorPages::codeRows(P_->Listing));
    return another;
}

bool EditorSession::fillOverlays() {
    const Change change(*this);
    const bool another = O_ != filledOverlay_.lock();
    filledOverlay_ = O_;
    const QStringList asn = O_->ASN ? *O_->ASN : QStringList();
    normal_.setRows(EditorPages::keyRows(asn, 0));
    shifted_.setRows(EditorPages::keyRows(asn, 1));
    return another;
}

void EditorSession::fillModule() {
    const Change change(*this);
    if (Mo_->Name.isEmpty()) {
        Mo_->Name = numbered("New Module ", m_.calc.CModules.size());
        if (modKept_.name.isEmpty()) modKept_.name = Mo_->Name;
    }
}

bool EditorSession::rowsUnsettled(int page) const {
    if (page == 0) return P_ == filled_.lock() && P_->NeedSave;
    if (page == 1) return O_ == filledOverlay_.lock() && O_->NeedSave;
    return false;
}

QString EditorSession::overlayNameShown() const {
    return O_->Name.isEmpty() ? numbered("Overlay ", m_.calc.userMemory().Ovl.size()) : O_->Name;
}

EditorSession::Answer EditorSession::ask(const QString& lead, const QString& name) {
    const int answer = m_.dialogs().ask(
        lead + QLatin1Char('\n') + name + QStringLiteral(" ?"),
        {QStringLiteral("Save"), QStringLiteral("Discard"), QStringLiteral("Cancel")},
        Dialogs::Icon::Caution);
    if (answer == 0) return Answer::Save;
    if (answer == 1) return Answer::Discard;
    return Answer::Cancel;
}

// Saved or discarded, the rows are settled until the next edit: both clear
// the item's mark.
EditorSession::Answer EditorSession::programPrompt() {
    if (!P_->NeedSave) return Answer::None;
    const Answer answer = ask(QStringLiteral("Do you want to save changes to Program"), P_->Name);
    switch (answer) {
        case Answer::Save: {
            const QScopedValueRollback<bool> answering(answeringSave_, true);
            const bool committed = commitProgram();
            return committed ? answer : Answer::Cancel;
        }
        case Answer::Discard:
            discardProgram();
            return answer;
        default:
            return Answer::Cancel;
    }
}

EditorSession::Answer EditorSession::overlayPrompt() {
    if (!O_->NeedSave) return Answer::None;
    const Answer answer = ask(QStringLiteral("Do you want to save changes to Overlay"), O_->Name);
    switch (answer) {
        case Answer::Save:
            commitOverlay();
            return answer;
        case Answer::Discard:
            discardOverlay();
            return answer;
        default:
            return Answer::Cancel;
    }
}

EditorSession::Answer EditorSession::modulePrompt() {
    if (!Mo_->NeedSave) return Answer::None;
    const Answer answer = ask(QStringLiteral("Save changes to Module"), Mo_->Name);
    switch (answer) {
        case Answer::Save:
            switch (Mo_->ModuleFile(m_, true, false)) {
                case FileResult::Done:
                    storeModule();
                    return Answer::Save;
                case FileResult::Cancelled:
                    return Answer::Cancel;
                case FileResult::Failed:
                    m_.dialogs().message(QStringLiteral("Can't save the Application Module\n") +
                                         kNoRoom);
                    return Answer::Cancel;
            }
            return Answer::Cancel;
        case Answer::Discard:
            discardModule();
            return answer;
        default:
            return Answer::Cancel;
    }
}

bool EditorSession::PrgSave() {
    const Change change(*this);
    return programPrompt() == Answer::Cancel;
}

bool EditorSession::OvlSave() {
    const Change change(*this);
    return overlayPrompt() == Answer::Cancel;
}

bool EditorSession::ModSave() {
    const Change change(*this);
    return modulePrompt() == Answer::Cancel;
}

EditorSession::Answer EditorSession::pagePrompt(int page) {
    switch (page) {
        case 0:
            return programPrompt();
        case 1:
            return overlayPrompt();
        case 2:
            return modulePrompt();
        default:
            return Answer::None;
    }
}

bool EditorSession::prompt(int page) {
    const Change change(*this);
    return pagePrompt(page) == Answer::Cancel;
}

QStringList EditorSession::rowsListing() const {
    QStringList listing;
    listing.reserve(code_.count());
    for (int r = 0; r < code_.count(); ++r)
        listing << line(code_.cell(r, 1), code_.cell(r, 2));
    return listing;
}

void EditorSession::takeCodeRows() {
    const ProgramPointer::Anchor anchor(m_);
    P_->Listing = rowsListing();
}

void EditorSession::keyRowsInto(QStringList& asn) const {
    const int rows = std::min({normal_.count(), shifted_.count(), int(asn.size())});
    for (int r = 0; r < rows; ++r)
        asn[r] = entry(normal_, shifted_, r);
}

void EditorSession::takeKeyRows() {
    if (!O_->ASN) O_->ASN = OverlayClass::newAsn();
    // In place: the active USER assignments may be this very array.
    keyRowsInto(*O_->ASN);
}

EditorSession::Uncommitted EditorSession::uncommitted() const {
    Uncommitted u;
    if (P_->NeedSave) {
        u.program = std::make_shared<ProgramClass>(*P_);
        u.program->Listing = rowsListing();
    }
    if (O_->NeedSave) {
        u.overlay = std::make_shared<OverlayClass>(*O_);
        // A copy of the entries: the overlay's own array stays as it is.
        u.overlay->ASN = O_->ASN ? std::make_shared<QStringList>(*O_->ASN) : OverlayClass::newAsn();
        if (u.overlay->Name.isEmpty()) u.overlay->Name = overlayNameShown();
        keyRowsInto(*u.overlay->ASN);
    }
    if (Mo_->NeedSave) u.module = Mo_;
    return u;
}

void EditorSession::committed(VarsCalculator& c) const {
    if (!P_ || !O_) return;
    // By index: c may hold records of its own in the machine's places (an
    // open line placed into a program). A module whose records change here
    // is copied first, once, so that neither c's records nor the machine's
    // change.
    std::vector<int> copied;
    const auto own = [&c, &copied](int module) -> ModuleClass* {
        if (!inList(c.CModules, module)) return nullptr;
        ModulePtr& slot = c.CModules[size_t(module)];
        if (std::find(copied.begin(), copied.end(), module) == copied.end()) {
            slot = std::make_shared<ModuleClass>(*slot);
            copied.push_back(module);
        }
        return slot.get();
    };
    if (const int module = PrgModId(), program = prgIndex();
        P_->NeedSave && program >= 0 && inList(c.CModules, module) &&
        program <= c.CModules[size_t(module)]->lastPrg()) {
        ProgramPtr& p = own(module)->Prg[size_t(program)];
        p = std::make_shared<ProgramClass>(*p);
        p->Name = prgKept_.name;
        p->Description = prgKept_.description;
        p->Instructions = prgKept_.instructions;
        // The rows a failed Save To File took into the record go back, as
        // at a Discard.
        if (P_->Listing != prgKept_.listing) p->Listing = prgKept_.listing;
    }
    if (const int module = OvlModId(), overlay = ovlIndex();
        O_->NeedSave && overlay >= 0 && inList(c.CModules, module) &&
        inList(c.CModules[size_t(module)]->Ovl, overlay)) {
        OverlayPtr& o = own(module)->Ovl[size_t(overlay)];
        o = std::make_shared<OverlayClass>(*o);
        o->Name = ovlKept_.name;
        if (o->ASN && *o->ASN != ovlKept_.asn) o->ASN = std::make_shared<QStringList>(ovlKept_.asn);
    }
    // A plugged module that only these edits marked has no change of its
    // own: their Discards would take its mark back. The module page's own
    // edits are the module's, and keep it marked.
    const auto draftsAlone = [this](const ModulePtr& module) {
        const std::pair<const ModulePtr*, bool> marks[] = {{&prgMarkedByEdit_, P_->NeedSave},
                                                           {&ovlMarkedByEdit_, O_->NeedSave},
                                                           {&modMarkedByEdit_, false}};
        bool held = false;
        for (const auto& [slot, draft] : marks) {
            if (*slot != module) continue;
            if (!draft) return false;
            held = true;
        }
        return held;
    };
    for (const ModulePtr* slot : {&prgMarkedByEdit_, &ovlMarkedByEdit_}) {
        if (!*slot || !draftsAlone(*slot)) continue;
        int hint = -1;
        if (ModuleClass* module = own(indexIn(m_.calc.CModules, *slot, hint, 1)))
            module->NeedSave = false;
    }
}

EditorDrafts::Drafts EditorSession::drafts() const {
    if (!P_ || !O_ || !Mo_) return {};
    const Uncommitted u = uncommitted();
    // A module stored goes with its changes, marked; one never stored is
    // all draft.
    return {u.program, u.overlay, u.module && modIndex() < 0 ? u.module : nullptr};
}

void EditorSession::storeProgram() {
    ModuleClass& holder = prgHolder();
    prgHint_ = store(holder.Prg, P_, prgIndex());
    if (PrgModId() > 0) markChanged(holder);
    // Committed into the module page's module: its Discard keeps it there.
    if (&holder == Mo_.get() &&
        std::find(modKept_.prg.begin(), modKept_.prg.end(), P_) == modKept_.prg.end())
        modKept_.prg.push_back(P_);
    m_.changes().mark(Aspect::Programs);
}

void EditorSession::storeOverlay() {
    ModuleClass& holder = ovlHolder();
    ovlHint_ = store(holder.Ovl, O_, ovlIndex());
    if (OvlModId() > 0) markChanged(holder);
    if (&holder == Mo_.get() &&
        std::find(modKept_.ovl.begin(), modKept_.ovl.end(), O_) == modKept_.ovl.end())
        modKept_.ovl.push_back(O_);
    m_.changes().mark(Aspect::Overlays);
}

void EditorSession::storeModule() {
    modHint_ = store(m_.calc.CModules, Mo_, modIndex());
    // What Save To Memory stored is no edit to discard, and a module that no
    // file holds is gone at the next start unless the quit asks about it.
    if (Mo_->NeedSave || Mo_->FilePath.isEmpty()) markChanged(*Mo_);
    keepModule();
    m_.changes().mark(kModuleAspects);
}

bool EditorSession::commitProgram() {
    const Change change(*this);
    if (endCellEdit) endCellEdit();
    if (refusesSave()) return false;
    takeCodeRows();
    storeProgram();
    P_->NeedSave = false;
    keepProgram();
    return true;
}

void EditorSession::commitOverlay() {
    const Change change(*this);
    takeKeyRows();
    storeOverlay();
    O_->NeedSave = false;
    keepOverlay();
}

bool EditorSession::saveToMemory(int page) {
    const Change change(*this);
    switch (page) {
        case 0:
            return commitProgram();
        case 1:
            commitOverlay();
            return true;
        case 2:
            storeModule();
            return true;
        default:
            return true;
    }
}

std::optional<Calculator::LineFault> EditorSession::rowFault(int row) const {
    const QString code = code_.cell(row, 1);
    if (typedLongName(row)) return Calculator::LineFault::LongName;
    const std::optional<Calculator::LineFault> fault = Calculator::FaultOf(m_, code);
    // A script row waits for its script (Add Line's Basic Function, then
    // Edit Basic Script): only a save, which would make it a line that runs,
    // names it.
    if (fault == Calculator::LineFault::NoScript && !refusingSave_) return std::nullopt;
    return fault;
}

bool EditorSession::typedLongName(int row) const {
    const QString code = code_.cell(row, 1);
    return !code.isEmpty() && code_.note(row) == code;
}

std::optional<QString> EditorSession::codeFault(int row) const {
    if (!code_.hasRow(row)) return std::nullopt;
    const std::optional<ProgramLineCheck::Fault> fault = rowFault(row);
    if (!fault) return std::nullopt;
    return ProgramLineCheck::message(m_, code_.cell(row, 0), code_.cell(row, 1), *fault);
}

bool EditorSession::refusesSave() {
    const QScopedValueRollback<bool> saving(refusingSave_, true);
    return nameFaults(0, code_.count() - 1);
}

bool EditorSession::nameFault(int row) {
    return nameFaults(row, row);
}

bool EditorSession::nameFaults(int first, int last) {
    std::vector<ProgramLineCheck::Named> faults;
    int firstFaulty = -1;
    for (int r = std::max(first, 0); r <= last && r < code_.count(); ++r) {
        if (progress && (r - first) % kProgressRows == 0)
            progress(kChecking, r - first, last - first + 1);
        if (const auto fault = rowFault(r)) {
            faults.push_back({code_.cell(r, 0), code_.cell(r, 1), *fault});
            if (firstFaulty < 0) firstFaulty = r;
        }
    }
    // Done before a message names what is faulty.
    if (progress) progress(kChecking, 1, 1);
    if (faults.empty()) return false;
    m_.dialogs().message((refusingSave()
                              ? QStringLiteral("Can't save the Program \"%1\"\n").arg(P_->Name)
                              : QString()) +
                         ProgramLineCheck::message(m_, faults));
    if (showFaultyRow) showFaultyRow(firstFaulty);
    return true;
}

int EditorSession::takeDiscarded() {
    return std::exchange(discarded_, 0);
}

EditorSession::ProgramShape EditorSession::shapeOf(const ProgramClass& p) {
    return {p.Name, p.Description, p.Instructions, p.Listing};
}

EditorSession::OverlayShape EditorSession::shapeOf(const OverlayClass& o) {
    return {o.Name, o.ASN ? *o.ASN : QStringList()};
}

EditorSession::ModuleShape EditorSession::shapeOf(const ModuleClass& mo) const {
    ModuleShape shape{mo.Name, mo.Description, mo.Prg, mo.Ovl, {}};
    if (const General::OverlayAt at = General::CurrentOverlay(m_))
        for (const OverlayPtr& o : mo.Ovl)
            if (o.get() == at.overlay) shape.current = o;
    return shape;
}

void EditorSession::apply(ProgramClass& p, const ProgramShape& shape) {
    const ProgramPointer::Anchor anchor(m_);
    p.Name = shape.name;
    p.Description = shape.description;
    p.Instructions = shape.instructions;
    // A listing a failed save took the rows into goes back; one left alone
    // is not written again.
    if (p.Listing != shape.listing) p.Listing = shape.listing;
    m_.changes().mark(Aspect::Programs);
}

void EditorSession::apply(OverlayClass& o, const OverlayShape& shape) {
    o.Name = shape.name;
    // In place: the active USER assignments may be this very array.
    if (o.ASN && *o.ASN != shape.asn) *o.ASN = shape.asn;
    m_.changes().mark(Aspect::Overlays);
}

void EditorSession::apply(ModuleClass& mo, const ModuleShape& shape) {
    const ProgramPointer::Anchor anchor(m_);
    mo.Name = shape.name;
    mo.Description = shape.description;
    mo.Prg = shape.prg;
    mo.Ovl = shape.ovl;
    // An overlay that leaves the module may be the current one; one that
    // was current and comes back is current again.
    General::SettleOverlay(m_);
    const int module = &mo == Mo_.get() ? modIndex() : -1;
    if (shape.current && module >= 1) {
        const auto at = std::find(mo.Ovl.begin(), mo.Ovl.end(), shape.current);
        if (at != mo.Ovl.end()) General::UseOverlay(m_, module, int(at - mo.Ovl.begin()));
    }
    m_.changes().mark(kModuleAspects);
}

void EditorSession::keepProgram() {
    prgKept_ = shapeOf(*P_);
    prgMarkedByEdit_.reset();
}

void EditorSession::keepOverlay() {
    ovlKept_ = shapeOf(*O_);
    ovlMarkedByEdit_.reset();
}

void EditorSession::keepModule() {
    modKept_ = shapeOf(*Mo_);
    modMarkedByEdit_.reset();
}

void EditorSession::discardProgram() {
    apply(*P_, prgKept_);
    P_->NeedSave = false;
    takeBackMark(prgMarkedByEdit_);
    discarded_ |= 1 << 0;
}

void EditorSession::discardOverlay() {
    apply(*O_, ovlKept_);
    O_->NeedSave = false;
    takeBackMark(ovlMarkedByEdit_);
    discarded_ |= 1 << 1;
}

void EditorSession::discardModule() {
    apply(*Mo_, modKept_);
    takeBackMark(modMarkedByEdit_);
    discarded_ |= 1 << 2;
}

void EditorSession::markChanged(ModuleClass& module) {
    module.NeedSave = true;
    for (ModulePtr* slot : {&prgMarkedByEdit_, &ovlMarkedByEdit_, &modMarkedByEdit_})
        if (slot->get() == &module) slot->reset();
}

void EditorSession::markByEdit(ModulePtr& slot, const ModulePtr& module) {
    if (!module->NeedSave) {
        module->NeedSave = true;
        slot = module;
        return;
    }
    // Marked by another page's edit alone: the mark goes with the last of
    // the two Discards.
    for (const ModulePtr* other : {&prgMarkedByEdit_, &ovlMarkedByEdit_, &modMarkedByEdit_})
        if (*other == module) slot = module;
}

void EditorSession::takeBackMark(ModulePtr& slot) {
    const ModulePtr module = std::exchange(slot, {});
    if (!module) return;
    for (const ModulePtr* other : {&prgMarkedByEdit_, &ovlMarkedByEdit_, &modMarkedByEdit_})
        if (*other == module) return;
    module->NeedSave = false;
}

bool EditorSession::leavePage(int page) {
    const Change change(*this);
    if (CurrPage < 0 || CurrPage > 2 || CurrPage == page) return true;
    if (prompt(CurrPage)) return false;
    CurrPage = page;
    return true;
}

bool EditorSession::pagePrompts(ModulePtr* asked) {
    const Change change(*this);
    if (PrgSave() || OvlSave()) return false;
    const ModulePtr module = Mo_;
    const Answer answer = modulePrompt();
    if (asked) *asked = answer == Answer::None ? nullptr : module;
    return answer != Answer::Cancel;
}

bool EditorSession::closePrompts() {
    const Change change(*this);
    ModulePtr asked;
    if (!pagePrompts(&asked)) return false;
    // Index-based: a module save may run dialogs, but never unplugs a module.
    for (size_t i = 1; i < m_.calc.CModules.size(); ++i) {
        // Its own prompt has just asked; a Discard there leaves the mark for
        // the next occasion, not for a second question now.
        if (m_.calc.CModules[i] == asked) continue;
        switch (UnsavedModule::settle(m_, *m_.calc.CModules[i])) {
            case UnsavedModule::Answer::Cancelled:
                return false;
            case UnsavedModule::Answer::SaveFailed:
                // The module stays marked; the quit asks about it again.
                m_.dialogs().message(QStringLiteral("Can't save the Application Module\n") +
                                     kNoRoom);
                break;
            default:
                break;
        }
    }
    return true;
}

void EditorSession::newProgram() {
    P_ = std::make_shared<ProgramClass>();
    prgHolder_ = m_.calc.CModules[0];
    P_->Name = numbered("New Program ", m_.calc.userMemory().Prg.size());
    P_->Listing.append(QStringLiteral("LBL\"New\""));
    keepProgram();
}

void EditorSession::newOverlay() {
    O_ = std::make_shared<OverlayClass>();
    ovlHolder_ = m_.calc.CModules[0];
    O_->Name = numbered("New Overlay ", m_.calc.userMemory().Ovl.size());
    keepOverlay();
}

void EditorSession::newModule() {
    Mo_ = std::make_shared<ModuleClass>();
    Mo_->Name = numbered("New Module ", m_.calc.CModules.size());
    keepModule();
}

bool EditorSession::newItem(int page) {
    const Change change(*this);
    if (prompt(page)) return false;
    switch (page) {
        case 0:
            newProgram();
            return true;
        case 1:
            newOverlay();
            return true;
        case 2:
            newModule();
            return true;
        default:
            return false;
    }
}

void EditorSession::clearAll(int page) {
    const Change change(*this);
    switch (page) {
        case 0:
            code_.setRows(
                EditorPages::codeRows({QStringLiteral("LBL\"Untitled\""), QStringLiteral("END")}));
            markProgram();
            break;
        case 1: {
            const QStringList empty(OverlayClass::kKeys);
            normal_.setRows(EditorPages::keyRows(empty, 0));
            shifted_.setRows(EditorPages::keyRows(empty, 1));
            O_->NeedSave = true;
            break;
        }
        case 2: {
            const ProgramPointer::Anchor anchor(m_);
            Mo_->Prg.clear();
            Mo_->Ovl.clear();
            if (modIndex() >= 1) markModule();
            General::SettleOverlay(m_);
            m_.changes().mark(kModuleAspects);
            break;
        }
        default:
            break;
    }
}

EditorSession::Deleted EditorSession::deleteItem(int page) {
    const Change change(*this);
    // The user's own key assignment is not for deleting: no warning that
    // would end in nothing.
    if (page == 1 && userOverlay()) return Deleted::Kept;
    const int answer = m_.dialogs().ask(
        QStringLiteral("This action will permanently delete the selected data\n"
                       "Do you want to continue?"),
        {QStringLiteral("Delete"), QStringLiteral("Cancel")}, Dialogs::Icon::Caution);
    if (answer != 0) return Deleted::Cancelled;
    switch (page) {
        case 0:
            if (const int at = prgIndex(); at >= 0) {
                const ProgramPointer::Anchor anchor(m_);
                ModuleClass& holder = prgHolder();
                holder.Prg.erase(holder.Prg.begin() + at);
                markChanged(holder);
                // Gone for good: a Discard of the module page keeps it out.
                if (&holder == Mo_.get()) std::erase(modKept_.prg, P_);
                m_.changes().mark(Aspect::Programs);
            }
            newProgram();
            return Deleted::Removed;
        case 1: {
            const int at = ovlIndex();
            if (at >= 0) {
                ModuleClass& holder = ovlHolder();
                holder.Ovl.erase(holder.Ovl.begin() + at);
                markChanged(holder);
                if (&holder == Mo_.get()) std::erase(modKept_.ovl, O_);
                General::SettleOverlay(m_);
                m_.changes().mark(Aspect::Overlays);
            }
            newOverlay();
            return Deleted::Removed;
        }
        case 2: {
            auto& modules = m_.calc.CModules;
            const int at = modIndex();
            if (at < 1) {
                newModule();
                return Deleted::Refused;
            }
            // Unplugged as it is: its file is neither written nor deleted.
            {
                const ProgramPointer::Anchor anchor(m_);
                modules.erase(modules.begin() + at);
            }
            General::SettleOverlay(m_);
            m_.changes().mark(kModuleAspects);
            if (modules.size() > 1) {
                modHint_ = std::min(at, int(modules.size()) - 1);
                Mo_ = modules[size_t(modHint_)];
                keepModule();
            } else {
                // Never user memory: the page goes on with a new module.
                newModule();
            }
            return Deleted::Removed;
        }
        default:
            return Deleted::Cancelled;
    }
}

bool EditorSession::duplicate(int page) {
    const Change change(*this);
    if (prompt(page)) return false;
    switch (page) {
        case 0: {
            if (prgIndex() < 0) return false;
            auto copy = std::make_shared<ProgramClass>(*P_);
            copy->Name = copyName(P_->Name);
            copy->NeedSave = true;
            copy->FilePath.clear();
            P_ = std::move(copy);
            prgHolder_ = m_.calc.CModules[0];
            keepProgram();
            return true;
        }
        case 1: {
            if (ovlIndex() < 0) return false;
            // Entries of its own: the stored overlay keeps its array.
            OverlayPtr copy = ownCopy(*O_);
            copy->Name = copyName(O_->Name);
            copy->NeedSave = true;
            O_ = std::move(copy);
            ovlHolder_ = m_.calc.CModules[0];
            keepOverlay();
            return true;
        }
        case 2: {
            if (modIndex() < 0) return false;
            // Records of its own: a change in one module never shows in the
            // other.
            auto copy = std::make_shared<ModuleClass>(*Mo_);
            for (ProgramPtr& p : copy->Prg)
                p = ownCopy(*p);
            for (OverlayPtr& o : copy->Ovl)
                o = ownCopy(*o);
            copy->Name = copyName(Mo_->Name);
            copy->NeedSave = false;
            copy->FilePath.clear();
            Mo_ = std::move(copy);
            keepModule();
            return true;
        }
        default:
            return false;
    }
}

bool EditorSession::load(int page) {
    const Change change(*this);
    // What the item holds now, for a read that brings nothing in its place.
    const ProgramShape program = shapeOf(*P_);
    const OverlayShape overlay = shapeOf(*O_);
    const ModuleShape module = shapeOf(*Mo_);
    ModulePtr* const marks[] = {&prgMarkedByEdit_, &ovlMarkedByEdit_, &modMarkedByEdit_};
    ModulePtr* const slot = page >= 0 && page <= 2 ? marks[page] : nullptr;
    const ModulePtr markedByEdit = slot ? *slot : nullptr;
    const Answer answer = pagePrompt(page);
    if (answer == Answer::Cancel) return false;
    if (readItem(page)) return true;
    // Nothing was read: the item stays, and so does what Discard would have
    // let go with it, the mark its edits gave a module included.
    if (answer == Answer::Discard) {
        discarded_ &= ~(1 << page);
        if (markedByEdit) {
            markedByEdit->NeedSave = true;
            *slot = markedByEdit;
        }
        if (page == 0) {
            apply(*P_, program);
            markProgram();
        }
        if (page == 1) {
            apply(*O_, overlay);
            O_->NeedSave = true;
        }
        if (page == 2) apply(*Mo_, module);
    }
    return false;
}

bool EditorSession::readItem(int page) {
    ModuleClass& memory = m_.calc.userMemory();
    switch (page) {
        case 0: {
            auto program = std::make_shared<ProgramClass>();
            if (program->ProgramFile(m_, false, false) != FileResult::Done) return false;
            // Kept as written; the cell check names each again at a save.
            Calculator::NameFaultyLines(m_, {program});
            P_ = std::move(program);
            prgHolder_ = m_.calc.CModules[0];
            prgHint_ = store(memory.Prg, P_, -1);
            keepProgram();
            m_.changes().mark(Aspect::Programs);
            return true;
        }
        case 1: {
            auto overlay = std::make_shared<OverlayClass>();
            if (overlay->OverlayFile(m_, false, false) != FileResult::Done) return false;
            O_ = std::move(overlay);
            ovlHolder_ = m_.calc.CModules[0];
            ovlHint_ = store(memory.Ovl, O_, -1);
            keepOverlay();
            m_.changes().mark(Aspect::Overlays);
            return true;
        }
        case 2: {
            auto module = std::make_shared<ModuleClass>();
            if (module->ModuleFile(m_, false, false) != FileResult::Done) return false;
            Calculator::NameFaultyLines(m_, module->Prg);
            Mo_ = std::move(module);
            modHint_ = store(m_.calc.CModules, Mo_, -1);
            keepModule();
            m_.changes().mark(kModuleAspects);
            return true;
        }
        default:
            return false;
    }
}

FileResult EditorSession::save(int page) {
    const Change change(*this);
    FileResult result = FileResult::Failed;
    QString what;
    QString name;
    switch (page) {
        case 0:
            if (endCellEdit) endCellEdit();
            if (refusesSave()) return FileResult::Cancelled;
            takeCodeRows();
            result = P_->ProgramFile(m_, true, false);
            if (result == FileResult::Done) {
                P_->NeedSave = false;
                storeProgram();
                keepProgram();
            }
            what = QStringLiteral("Program");
            name = P_->Name;
            break;
        case 1:
            takeKeyRows();
            result = O_->OverlayFile(m_, true, false);
            if (result == FileResult::Done) {
                O_->NeedSave = false;
                storeOverlay();
                keepOverlay();
            }
            what = QStringLiteral("Overlay");
            name = O_->Name;
            break;
        case 2:
            result = Mo_->ModuleFile(m_, true, false);
            if (result == FileResult::Done) {
                Mo_->NeedSave = false;
                storeModule();
            }
            what = QStringLiteral("Module");
            name = Mo_->Name;
            break;
        default:
            return FileResult::Cancelled;
    }
    if (result == FileResult::Failed)
        m_.dialogs().message(QStringLiteral("Can't save the %1 \"%2\"\n").arg(what, name) +
                             kNoRoom);
    return result;
}

bool EditorSession::choose(int page, const QString& tag) {
    const Change change(*this);
    const std::optional<EditorPages::ItemAt> at = EditorPages::tagItem(tag);
    if (!at || page < 0 || page > 2 || prompt(page)) return false;
    // The row may be stale: memory may have changed since the pop-up filled.
    const auto& modules = m_.calc.CModules;
    if (!inList(modules, at->module)) return false;
    const ModulePtr& module = modules[size_t(at->module)];
    switch (page) {
        case 0:
            if (!inList(module->Prg, at->item)) return false;
            P_ = module->Prg[size_t(at->item)];
            P_->NeedSave = false;
            prgHolder_ = module;
            prgHint_ = at->item;
            keepProgram();
            return true;
        case 1:
            if (!inList(module->Ovl, at->item)) return false;
            O_ = module->Ovl[size_t(at->item)];
            O_->NeedSave = false;
            ovlHolder_ = module;
            ovlHint_ = at->item;
            keepOverlay();
            return true;
        default:
            if (at->module < 1 || at->item >= 0) return false;
            // The module's mark stays: its file may still lack what was
            // committed into it.
            Mo_ = module;
            modHint_ = at->module;
            keepModule();
            return true;
    }
}

void EditorSession::setName(int page, const QString& name) {
    const Change change(*this);
    switch (page) {
        case 0:
            P_->Name = name;
            markProgram();
            if (PrgModId() > 0) markByEdit(prgMarkedByEdit_, m_.calc.CModules[size_t(PrgModId())]);
            m_.changes().mark(Aspect::Programs);
            break;
        case 1:
            if (userOverlay()) break;
            O_->Name = name;
            O_->NeedSave = true;
            if (OvlModId() > 0) markByEdit(ovlMarkedByEdit_, m_.calc.CModules[size_t(OvlModId())]);
            m_.changes().mark(Aspect::Overlays);
            break;
        case 2:
            Mo_->Name = name;
            markModule();
            m_.changes().mark(Aspect::Modules);
            break;
        default:
            break;
    }
}

void EditorSession::setDescription(const QString& text) {
    const Change change(*this);
    P_->Description = text;
}

void EditorSession::setInstructions(const QString& text) {
    const Change change(*this);
    P_->Instructions = text;
}

void EditorSession::setModuleDescription(const QString& text) {
    const Change change(*this);
    Mo_->Description = text;
}

void EditorSession::markProgram() {
    const Change change(*this);
    P_->NeedSave = true;
}

void EditorSession::markOverlay() {
    const Change change(*this);
    O_->NeedSave = true;
}

void EditorSession::markModule() {
    const Change change(*this);
    markByEdit(modMarkedByEdit_, Mo_);
}

int EditorSession::addLine(int rowSel, const QString& code) {
    const Change change(*this);
    if (refusesRows(1, QStringLiteral("The line was not added."))) return -1;
    const int last = code_.count() - 1;
    const int at = rowSel >= 0 && rowSel < last ? rowSel + 1 : code_.count();
    code_.insertEmptyRow(at);
    code_.setCell(at, 1, code);
    markProgram();
    renumber();
    bindRow(at);
    return at;
}

std::optional<int> EditorSession::operandEntry(const QString& code) {
    if (!code.endsWith(QLatin1Char(' '))) return std::nullopt;
    return int(code.size());
}

namespace {

// The rows of a pasted text (Calculator::PastedLines), each as the cell
// editor would take it typed (a Tab becomes a blank, the separators go).
std::vector<TypedCode> listingRows(const Machine& m, const QString& text,
                                   const EditorSession::Progress& progress = {}) {
    std::vector<Calculator::PastedLine> lines = Calculator::PastedLines(m, text);
    std::vector<TypedCode> rows;
    rows.reserve(lines.size());
    for (Calculator::PastedLine& line : lines) {
        if (progress && rows.size() % kProgressRows == 0)
            progress(QStringLiteral("Reading the pasted lines"), qint64(rows.size()),
                     qint64(lines.size()));
        rows.push_back(typedCode(
            m, Cell::withoutSeparators(line.text.replace(QLatin1Char('\t'), QLatin1Char(' ')))));
    }
    return rows;
}

// The rows put in from typed texts that name more than a prompt keeps
// (EditorSession::typedLongName).
void noteLongNames(EditorRows& rows, const EditorSession::RowSpan& span,
                   const std::vector<TypedCode>& typed) {
    if (span.isEmpty()) return;
    for (size_t i = 0; i < typed.size(); ++i) {
        const int row = span.first + int(i);
        if (typed[i].longName) rows.setNote(row, rows.cell(row, 1));
    }
}

}  // namespace

bool EditorSession::isListing(const QString& text) const {
    const std::vector<TypedCode> rows = listingRows(m_, text);
    return rows.size() > 1 || (rows.size() == 1 && rows[0].code.contains(QLatin1Char('\r')));
}

void EditorSession::takeTypedCode(int row) {
    const Change change(*this);
    if (!code_.hasRow(row)) return;
    const QString typed = code_.cell(row, 1);
    const TypedCode line = typedCode(m_, typed);
    if (line.code != typed) {
        code_.setCell(row, 1, line.code);
        markProgram();
    }
    code_.setNote(row, line.longName ? line.code : QString());
    // A label typed there starts the count again.
    renumber();
}

EditorSession::RowSpan EditorSession::pasteLines(int rowSel, const QString& text) {
    const Change change(*this);
    const std::vector<TypedCode> typed = listingRows(m_, text, progress);
    QStringList codes;
    codes.reserve(qsizetype(typed.size()));
    for (const TypedCode& t : typed)
        codes << t.code;
    const RowSpan span = insertRows(rowSel, codes, QStringList(codes.size(), QString()));
    noteLongNames(code_, span, typed);
    return span;
}

EditorSession::RowSpan EditorSession::pasteProgramLines(int rowSel, const QStringList& lines) {
    const Change change(*this);
    QStringList codes, comments;
    QList<int> cut;
    std::vector<TypedCode> typed;
    for (const QString& copied : lines) {
        bool shortened = false;
        const QString kept = ProgramLine::copied(copied, &shortened);
        if (shortened) cut << int(codes.size());
        const qsizetype at = kept.indexOf(Cell::kLineSep);
        // A row that is not the line the keys make of its text (one kept to
        // be corrected, a file's line) is read as its text is typed.
        TypedCode code{kept.left(at)};
        if (Calculator::FaultOf(m_, code.code))
            code = typedCode(m_, Calculator::TypingText(m_, code.code));
        codes << code.code;
        comments << (at < 0 ? QString() : kept.mid(at + 1));
        typed.push_back(std::move(code));
    }
    const RowSpan span = insertRows(rowSel, codes, comments, cut);
    noteLongNames(code_, span, typed);
    return span;
}

bool EditorSession::refusesRows(qsizetype added, const QString& outcome) {
    const qsizetype lines = code_.count() + added;
    if (lines <= Bounds::kLines) return false;
    m_.dialogs().message(ProgramEditing::TooManyLines(P_->Name, lines) + QLatin1Char('\n') +
                         outcome);
    return true;
}

EditorSession::RowSpan EditorSession::insertRows(int rowSel, const QStringList& codes,
                                                 const QStringList& comments,
                                                 QList<int> cutBefore) {
    if (codes.isEmpty()) return {};
    if (refusesRows(codes.size(), QStringLiteral("Nothing was pasted."))) return {.refused = true};
    const int first = code_.hasRow(rowSel) ? rowSel : code_.count();
    std::vector<QStringList> rows;
    rows.reserve(size_t(codes.size()));
    QStringList cut;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        QString code = codes[i];
        QString comment = comments.value(i);
        // Cut here, as the program will keep it, rather than at the next load.
        bool shortened = cutBefore.contains(int(i));
        if (code.size() + (comment.isEmpty() ? 0 : comment.size() + 1) > Bounds::kLine) {
            const QString kept = Bounds::line(line(code, comment));
            const qsizetype at = kept.indexOf(Cell::kLineSep);
            code = kept.left(at);
            comment = at < 0 ? QString() : kept.mid(at + 1);
            shortened = true;
        }
        if (shortened) cut << QString::number(i + 1);
        rows.push_back({QString(), code, comment});
    }
    code_.insertRows(first, std::move(rows));
    markProgram();
    renumber();
    if (!cut.isEmpty())
        m_.dialogs().message(
            QStringLiteral("A program line keeps %1 characters, its comment included: ")
                .arg(Bounds::kLine) +
            (cut.size() == 1 ? QStringLiteral("the pasted line %1 was cut to fit.")
                             : QStringLiteral("the pasted lines %1 were cut to fit."))
                .arg(cut.join(QStringLiteral(", "))));
    return {first, first + int(codes.size()) - 1};
}

std::optional<QStringList> EditorSession::copiedLines(int first, int last) const {
    QStringList lines;
    for (int r = std::max(first, 0); r <= last && r < code_.count(); ++r) {
        // A typed name the keys would cut is no program's line: the block
        // goes as its text, which a paste reads as typed.
        if (typedLongName(r)) return std::nullopt;
        lines << line(code_.cell(r, 1), code_.cell(r, 2));
    }
    return lines;
}

EditorSession::LineRemoval EditorSession::deleteLine(int rowSel) {
    const Change change(*this);
    LineRemoval result{false, rowSel};
    if (code_.hasRow(rowSel)) {
        code_.removeRow(rowSel);
        result = {true, std::min(rowSel, code_.count() - 1)};
        bindRow(result.rowSel);
    }
    markProgram();
    renumber();
    return result;
}

void EditorSession::renumber() {
    const Change change(*this);
    QStringList numbers;
    numbers.reserve(code_.count());
    int number = 0;
    for (int r = 0; r < code_.count(); ++r) {
        number = EditorPages::numberAfter(number, code_.cell(r, 1));
        numbers << EditorPages::lineNumber(number);
    }
    code_.setColumn(0, numbers);
}

bool EditorSession::bindRow(int row) {
    const int before = boundRow_;
    boundRow_ = code_.hasRow(row) ? row : -1;
    if (boundRow_ == before) return false;
    if (!isScriptRow(boundRow_)) scriptDown_ = false;
    return true;
}

bool EditorSession::isScriptRow(int row) const {
    return code_.hasRow(row) && code_.cell(row, 1).contains(kScriptMark);
}

EditorSession::ScriptPage EditorSession::scriptPage() {
    // A line whose code was changed into another instruction releases it.
    if (code_.hasRow(boundRow_) && !isScriptRow(boundRow_)) scriptDown_ = false;
    const bool enabled = isScriptRow(boundRow_);
    return {enabled, enabled && scriptDown_};
}

void EditorSession::pressScript(bool down) {
    scriptDown_ = down && isScriptRow(boundRow_);
}

QString EditorSession::scriptOf(int row) const {
    return ScriptFunction::Body(code_.cell(row, 1));
}

int EditorSession::codeRoom(int row, int column) const {
    const QString other = code_.cell(row, column == 1 ? 2 : 1);
    // A line of an empty comment is kept without its separator.
    const int beside = column == 1 && other.isEmpty() ? 0 : int(other.size()) + 1;
    return std::max(Bounds::kLine - beside, 0);
}

int EditorSession::scriptRoom(int row) const {
    return std::max(codeRoom(row, 1) - int(kScriptMark.size()), 0);
}

bool EditorSession::storeScript(const QString& script) {
    const Change change(*this);
    if (!code_.hasRow(boundRow_)) return false;
    code_.setCell(boundRow_, 1, kScriptMark + Cell::withoutSeparators(script));
    markProgram();
    return true;
}

bool EditorSession::storeComment(const QString& comment) {
    const Change change(*this);
    if (!code_.hasRow(boundRow_)) return false;
    code_.setCell(boundRow_, 2, Cell::withoutSeparators(comment));
    markProgram();
    return true;
}

void EditorSession::setKey(int list, int row, const QString& function, const QString& text) {
    const Change change(*this);
    EditorRows& rows = keyRows(list);
    rows.setCell(row, 1, function);
    rows.setCell(row, 2, text);
    O_->NeedSave = true;
}

bool EditorSession::addToModule(bool overlays, const QString& menuRow) {
    const Change change(*this);
    const auto at = EditorPages::addRowItem(menuRow, QLatin1Char(overlays ? 'O' : 'P'));
    const auto& modules = m_.calc.CModules;
    // A row of a menu built before memory changed may name nothing now.
    if (!at || !inList(modules, at->module)) return false;
    const ModuleClass& from = *modules[size_t(at->module)];
    // The module's own copy: the user's program or keys never change with it.
    if (overlays) {
        if (!inList(from.Ovl, at->item)) return false;
        Mo_->Ovl.push_back(ownCopy(*from.Ovl[size_t(at->item)]));
    } else {
        if (!inList(from.Prg, at->item)) return false;
        Mo_->Prg.push_back(ownCopy(*from.Prg[size_t(at->item)]));
    }
    markModule();
    m_.changes().mark(kModuleAspects);
    return true;
}

void EditorSession::removeFromModule(bool overlays, const std::vector<int>& rows) {
    const Change change(*this);
    const ProgramPointer::Anchor anchor(m_);
    std::vector<int> sorted = rows;
    std::sort(sorted.rbegin(), sorted.rend());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    for (const int r : sorted) {
        if (overlays && inList(Mo_->Ovl, r)) {
            Mo_->Ovl.erase(Mo_->Ovl.begin() + r);
            markModule();
        } else if (!overlays && inList(Mo_->Prg, r)) {
            Mo_->Prg.erase(Mo_->Prg.begin() + r);
            markModule();
        }
    }
    if (overlays) General::SettleOverlay(m_);
    m_.changes().mark(kModuleAspects);
}

void EditorSession::clearModule(bool overlays) {
    const Change change(*this);
    const ProgramPointer::Anchor anchor(m_);
    if (overlays) {
        Mo_->Ovl.clear();
        General::SettleOverlay(m_);
    } else {
        Mo_->Prg.clear();
    }
    // As Clear All: the emptied list is no change to keep without a question.
    if (modIndex() >= 1) markModule();
    m_.changes().mark(kModuleAspects);
}
