#include "core/MemFile.h"

#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/EditorDrafts.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/NamedTexts.h"
#include "core/NumberText.h"
#include "core/RecordIO.h"
#include "core/ValueInput.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

namespace General {

namespace {

const QString kMemoryHeader = QStringLiteral("ZTK");
const QString kNotOurs = QStringLiteral(" Not a qxztk Compatible Memory File");
// The most data registers an image that is to be kept within the bounds is
// read over: a file of so many is a gigabyte.
constexpr int kRegistersRead = 1 << 30;
// The calculator's state that the preferences file keeps beside the image,
// after the image of a memory kept at an end (WriteWholeMemory): the first
// statistics register, the 56 flags, the count and the entries of the active
// USER assignments.
const QString kStateHeader = QStringLiteral("ZTKSta");

// What a memory kept at an end holds after its image.
struct KeptState {
    int RegStat = 0;
    std::array<bool, Flags::kCount> Flag{};
    QStringList UserAsn;
};

// The state after the image, when the stream holds one; none when the image
// ends the stream or is followed by anything else (which is passed over, as
// it always was). *damaged: a state that begins but is not whole, or holds
// more than the calculator keeps (*fault then says what).
std::optional<KeptState> readState(BinaryCodec& in, QIODevice* stream, bool* damaged,
                                   QString* fault) {
    *damaged = false;
    if (stream->atEnd()) return std::nullopt;
    // Anything else is left where it is, for the stream's owner.
    const qint64 start = stream->pos();
    const QString header = in.readShortString();
    if (!in.ok() || header != kStateHeader) {
        if (!stream->isSequential()) stream->seek(start);
        return std::nullopt;
    }
    KeptState state;
    state.RegStat = in.readInt();
    for (bool& f : state.Flag)
        f = in.readBool();
    const int last = in.readCount(OverlayClass::kKeys, 4);
    for (int i = 0; i <= last && in.ok(); ++i) {
        bool cut = false;
        const QString entry = in.readLongText();
        state.UserAsn.append(Bounds::assignment(entry, &cut));
        if (cut) {
            *fault = RecordIO::keyBeyond(QStringLiteral("its USER assignments"), entry);
            *damaged = true;
            return std::nullopt;
        }
    }
    state.UserAsn.resize(OverlayClass::kKeys);
    *damaged = !in.ok();
    if (*damaged) return std::nullopt;
    return state;
}

// As the preferences load restores them: the transient states aside, which
// belong to the moment (and are stored cleared). The assignments the keys
// used come back as the overlay that holds them becoming current; no other
// overlay is written.
void applyState(Machine& m, const KeptState& state) {
    m.calc.RegStat = std::clamp(state.RegStat, 0, Bounds::kRegisters - 1);
    for (int f = 0; f < Flags::kCount; ++f)
        if (std::find(std::begin(Flags::kTransient), std::end(Flags::kTransient), f) ==
            std::end(Flags::kTransient))
            m.setFlag(f, state.Flag[size_t(f)]);
    const OverlayAt current = CurrentOverlay(m);
    if (!current || *current.overlay->ASN != state.UserAsn) UseOverlayHolding(m, state.UserAsn);
}

// The user memory always carries these names, and its overlay 0.
void nameUserMemory(ModuleClass& memory) {
    memory.Name = QStringLiteral("Program Memory");
    if (memory.Ovl.empty()) memory.Ovl.push_back(std::make_shared<OverlayClass>());
    memory.Ovl[0]->Name = QStringLiteral("Current USER Assignment");
}

// A register's text as the reader keeps it: only the calculator's
// characters, as every text that enters a register from outside, in a cell
// rebuilt as a register holds it. A damaged tag could otherwise carry the
// separator past the end of the field, so that the next save cut it off and
// the register changed again at the next load. A number cell is left to the
// number formatting, which shows only its number, unless it lies beyond the
// registers' range (an earlier version let an entry past the range test at
// the quit): it comes back as a result would be stored, the largest
// magnitude with its sign, or zero below the smallest.
//
// A number cell whose payload is not a number read whole (a byte of it
// damaged: "+1.234567890U+05") is no number: nothing is read from its
// leading digits, and the register keeps its text, for *unread to name.
QString keptCell(const QString& cell, bool* unread) {
    *unread = false;
    if (cell.isEmpty()) return cell;
    if (!Cell::isNumber(cell)) return Cell::storedText(ValueInput::cellText(Cell::payload(cell)));
    if (!Cell::isWholeNumber(cell)) {
        *unread = true;
        return Cell::storedText(ValueInput::cellText(Cell::payload(cell)));
    }
    const Decimal value = Cell::decimal(cell);
    switch (value.range()) {
        case Decimal::Range::Above:
            return Cell::number(Decimal::largest(value.isNegative()));
        case Decimal::Range::Below:
            return value.isZero() ? cell : Cell::zero();
        case Decimal::Range::Inside:
            break;
    }
    return cell;
}

// The user memory as the image stores it, under its fixed names: itself
// when it carries them, else a copy that does, so that the running machine
// is left as it is.
const ModuleClass& namedUserMemory(const ModuleClass& memory, ModuleClass& copy) {
    const bool named = memory.Name == QLatin1String("Program Memory") && !memory.Ovl.empty() &&
                       memory.Ovl[0]->Name == QLatin1String("Current USER Assignment");
    if (named) return memory;
    copy = memory;
    if (!copy.Ovl.empty()) copy.Ovl[0] = std::make_shared<OverlayClass>(*copy.Ovl[0]);
    nameUserMemory(copy);
    return copy;
}

}  // namespace

QString UnreadCellsText(const NamedTexts& cells) {
    if (cells.isEmpty()) return {};
    return QStringLiteral(
               "These registers hold no number the calculator can read whole; each keeps the "
               "text it holds:\n") +
           cells.lines();
}

bool ReadMemImage(Machine& m, QIODevice* stream, QString* fault, QString* unread,
                  QStringList* leftOut) {
    if (!stream) return false;
    const auto refuse = [fault](const QString& why) {
        if (fault) *fault = why;
        return false;
    };
    BinaryCodec in(stream);
    // The whole header: the program, overlay, module and preferences files
    // begin with "ZTK" too, and read as an image they would load as nothing.
    const QString header = in.readShortString();
    if (!in.ok() || header.compare(kMemoryHeader, Qt::CaseInsensitive) != 0)
        return refuse(kNotOurs);
    // From here on the file is ours: a fault is its damage.
    const bool registers = in.readBool();
    const bool programMemory = in.readBool();
    if (!in.ok()) return refuse(RecordIO::damagedMessage(in, QStringLiteral("its header")));

    QString alpha;
    QStringList mreg;
    std::array<QString, 5> stack;
    NamedTexts unreadCells;
    if (registers) {
        // As a program, overlay or module file, an image that holds more
        // than the calculator keeps is refused with the bound named, never
        // loaded cut; or, when the caller keeps what fits, loaded within the
        // bound and told.
        alpha = ValueInput::cellText(in.readShortString());
        if (!in.ok())
            return refuse(RecordIO::damagedMessage(in, QStringLiteral("its ALPHA register")));
        if (alpha.size() > Bounds::kAlpha) {
            if (!leftOut)
                return refuse(QStringLiteral("Can´t open the File\nIts ALPHA register has more "
                                             "than the %1 characters the ALPHA register keeps.")
                                  .arg(Bounds::kAlpha));
            // As the register itself keeps them, and the writer: the last.
            const QString kept = Bounds::last(alpha, Bounds::kAlpha);
            const qsizetype gone = alpha.size() - kept.size();
            *leftOut << QStringLiteral(
                            "Its ALPHA register held %1 characters, the register "
                            "keeps %2: %3 left out.")
                            .arg(alpha.size())
                            .arg(Bounds::kAlpha)
                            .arg(gone == 1 ? QStringLiteral("the first was")
                                           : QStringLiteral("the first %1 were").arg(gone));
            alpha = kept;
        }
        // Each register is at least its length byte, and the stack follows.
        qint64 beyond = 0;
        const int upper = in.readCount(leftOut ? kRegistersRead : Bounds::kRegisters, 1, &beyond);
        if (beyond > 0)
            return refuse(QStringLiteral("Can´t open the File\nIt has %1 data registers, the "
                                         "calculator keeps %2.")
                              .arg(beyond)
                              .arg(Bounds::kRegisters));
        mreg.reserve(std::min(upper + 1, Bounds::kRegisters));
        bool damaged = false;
        // Those past the bound are read over.
        for (int i = 0; i <= upper && in.ok(); ++i) {
            const QString cell = keptCell(in.readShortString(), &damaged);
            if (i >= Bounds::kRegisters) continue;
            mreg.append(cell);
            if (damaged)
                unreadCells.add(QStringLiteral("Reg(%1)").arg(NumberText::padded(i, 2)),
                                Cell::payload(mreg.back()));
        }
        if (!in.ok())
            return refuse(RecordIO::damagedMessage(in, QStringLiteral("its data registers")));
        if (upper >= Bounds::kRegisters)
            *leftOut << QStringLiteral(
                            "Its memory held %1 data registers, the calculator keeps "
                            "%2: registers %2 and up were left out.")
                            .arg(qint64(upper) + 1)
                            .arg(Bounds::kRegisters);
        // As the stack's cells are stored: LAST X, then X to T.
        static const char* const kStackNames[] = {"Last X", "X", "Y", "Z", "T"};
        for (size_t i = 0; i < stack.size(); ++i) {
            stack[i] = keptCell(in.readShortString(), &damaged);
            if (damaged && in.ok())
                unreadCells.add(QString::fromLatin1(kStackNames[i]), Cell::payload(stack[i]));
        }
        if (!in.ok()) return refuse(RecordIO::damagedMessage(in, QStringLiteral("its stack")));
    }

    ModulePtr memory;
    if (programMemory) {
        const QString part = QStringLiteral("its program memory");
        memory = std::make_shared<ModuleClass>();
        if (const QString why = RecordIO::readModuleWithin(in, *memory, part); !why.isEmpty())
            return refuse(why);
        // The user memory cannot be without its overlay 0.
        if (memory->Ovl.empty()) return refuse(RecordIO::damagedMessage(in, part));
    }

    bool damaged = false;
    QString stateFault;
    const std::optional<KeptState> state = readState(in, stream, &damaged, &stateFault);
    if (damaged)
        return refuse(stateFault.isEmpty()
                          ? RecordIO::damagedMessage(
                                in, QStringLiteral("the calculator's state after its memory"))
                          : stateFault);

    // The whole image is read: only now does the machine change.
    if (unread) *unread = UnreadCellsText(unreadCells);
    if (registers) {
        m.calc.AlphaReg = alpha;
        m.calc.MREG = std::move(mreg);
        m.calc.Stack = std::move(stack);
    }
    if (memory) {
        nameUserMemory(*memory);
        memory->FilePath.clear();
        memory->NeedSave = false;
        m.calc.CModules[0] = std::move(memory);
    }
    ClampProgramPointer(m);
    // An overlay of the user memory replaced gives its place to the new
    // memory's at its index.
    SettleOverlay(m);
    if (state) applyState(m, *state);
    return true;
}

bool WriteMemImage(const Machine& m, QIODevice* stream, bool registers, bool programMemory) {
    return WriteMemImage(m.calc, stream, registers, programMemory);
}

bool WriteMemImage(const VarsCalculator& c, QIODevice* stream, bool registers, bool programMemory) {
    if (!stream) return false;
    BinaryCodec out(stream);
    out.writeShortString(kMemoryHeader);
    out.writeBool(registers);
    out.writeBool(programMemory);
    if (registers) {
        out.writeShortString(Bounds::last(c.AlphaReg, Bounds::kAlpha));
        out.writeCount(c.MREG.size(), Bounds::kRegisters);
        for (const QString& cell : c.MREG)
            out.writeShortString(cell);
        for (const QString& cell : c.Stack)
            out.writeShortString(cell);
    }
    if (programMemory && out.ok()) {
        ModuleClass copy;
        RecordIO::writeModule(out, namedUserMemory(c.userMemory(), copy));
    }
    return out.ok();
}

void MarkMemoryStored(Machine& m) {
    ModuleClass& memory = m.calc.userMemory();
    nameUserMemory(memory);
    memory.FilePath.clear();
    memory.NeedSave = false;
}

bool WriteWholeMemory(const Machine& m, QIODevice* stream) {
    if (!WriteMemImage(CommittedState(m, m.calc), stream, true, true)) return false;
    BinaryCodec out(stream);
    out.writeShortString(kStateHeader);
    out.writeInt(m.calc.RegStat);
    std::array<bool, Flags::kCount> flags = m.calc.Flag;
    for (int f : Flags::kTransient)
        flags[size_t(f)] = false;
    for (bool f : flags)
        out.writeBool(f);
    out.writeCount(OverlayClass::kKeys, OverlayClass::kKeys);
    for (int i = 0; i < OverlayClass::kKeys; ++i)
        out.writeLongText(m.sim.USERASN ? m.sim.USERASN->value(i) : QString());
    return out.ok();
}

QString ImageOverflow(const Machine& m, bool registers, bool programMemory) {
    QStringList faults;
    const auto over = [&faults](qsizetype count, int bound, const QString& holder,
                                const QString& things) {
        if (count <= bound) return;
        // One pass of arg(): a "%1" in a program's name stays as it is.
        faults << QStringLiteral("%1 %2 %3, a file keeps %4.")
                      .arg(holder, QString::number(count), things, QString::number(bound));
    };
    const QString memory = QStringLiteral("The memory holds");
    if (registers)
        over(m.calc.MREG.size(), Bounds::kRegisters, memory, QStringLiteral("data registers"));
    if (programMemory) {
        const ModuleClass& user = m.calc.userMemory();
        over(qsizetype(user.Prg.size()), Bounds::kPrograms, memory, QStringLiteral("programs"));
        over(qsizetype(user.Ovl.size()), Bounds::kOverlays, memory, QStringLiteral("overlays"));
        for (const ProgramPtr& p : user.Prg)
            over(p->Listing.size(), Bounds::kLines,
                 QStringLiteral("The program ") + p->Name + QStringLiteral(" has"),
                 QStringLiteral("lines"));
    }
    return faults.join(QLatin1Char('\n'));
}

bool MemFile(Machine& m, bool save, QIODevice* stream, bool registers, bool programMemory) {
    if (!stream) return false;
    if (!save) {
        QString fault;
        QString unread;
        if (ReadMemImage(m, stream, &fault, &unread)) {
            if (!unread.isEmpty()) m.dialogs().message(unread);
            return true;
        }
        m.dialogs().message(fault);
        return false;
    }
    // Stored, the user memory takes its fixed names, belongs to no file and
    // has nothing left unsaved.
    if (programMemory) nameUserMemory(m.calc.userMemory());
    if (!WriteMemImage(m, stream, registers, programMemory)) return false;
    if (programMemory) MarkMemoryStored(m);
    return true;
}

bool SaveMemFile(Machine& m, const QString& path, bool registers, bool programMemory) {
    return AtomicSave::write(path, [&](QIODevice& device) {
               return MemFile(m, true, &device, registers, programMemory);
           }) == AtomicSave::Outcome::Written;
}

bool LoadMemFile(Machine& m, const QString& path) {
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return false;
    return MemFile(m, false, &file);
}

void ClampProgramPointer(Machine& m) {
    VarsCalculator& c = m.calc;
    const int modules = int(c.CModules.size());
    const ModuleClass* module =
        c.currMod >= 0 && c.currMod < modules ? c.CModules[size_t(c.currMod)].get() : nullptr;
    if (!module || c.currPrg < -1 || c.currPrg > module->lastPrg()) {
        c.currMod = 0;
        c.currPrg = -1;
        c.currLine = -1;
    } else if (c.currPrg == -1 || c.currLine < -1 ||
               c.currLine > module->Prg[size_t(c.currPrg)]->lastLine()) {
        c.currLine = -1;
    }
}

}  // namespace General
