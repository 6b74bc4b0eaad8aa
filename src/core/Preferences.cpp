#include "core/Preferences.h"

#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/CurrentOverlay.h"
#include "core/DamagedFile.h"
#include "core/EndNotes.h"
#include "core/FolderNames.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/NotAFile.h"
#include "core/RecordIO.h"
#include "core/Unreadable.h"
#include "core/UnsavedItem.h"
#include "core/WorkbenchSettings.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <array>
#include <optional>

namespace General {

namespace {

constexpr int kKeys = 39;
constexpr int kCoords = 10;

// The format's header, which a reader takes in any case: in capitals a file
// that may end after its image or any whole record (an earlier one, another
// program's); in lower case one of this program's, which ends with the
// modules' changes.
const QString kHeader = QStringLiteral("ZTK1.0");
const QString kClosedHeader = QStringLiteral("ztk1.0");
// After the memory image: where the current overlay stands, its module's
// index in the module list (0 user memory, then the plugged modules in the
// order of their paths) and its index there. An older reader, which knows
// nothing of it, stops at the end of the image.
const QString kCurrentOverlay = QStringLiteral("ZTKCur");
// While the editor holds drafts: a Boolean and the program record, then a
// Boolean and the overlay record, each Boolean telling whether its record
// follows.
const QString kDrafts = QStringLiteral("ZTKDft");
// While the editor holds a module it made that is not stored, with edits:
// the module record. Right after the drafts' record when there is one.
const QString kModuleDraft = QStringLiteral("ZTKMDf");
// The plugged modules that have changes their own files lack: those modules,
// each as its index in the module list (as the paths number them) and its
// whole record, so that a start after a kill plugs each in as it was, its
// changes still to be saved. Written last, also when no module has any.
const QString kModuleChanges = QStringLiteral("ZTKChg");
const QString kNoPath = QStringLiteral("None");
const QString kCantLoad = QStringLiteral("Can't Load preferences !");

// Everything before the memory image, read whole before any of it is used.
struct Settings {
    int Scale = 0;
    bool bSound = false, bButHelp = false, bLayOut = false, bMemView = false, bOnMode = false;
    int FontSize = 0;
    QString FontType;
    int RegStat = 0, currMod = 0, currPrg = 0, currLine = 0, currOvl = 0;
    std::array<bool, Flags::kCount> Flag{};
    QStringList KeyEquiv;
    std::array<int, kCoords> WCoord{};
    QStringList UserAsn;
    QStringList modulePaths;
};

void clearTransientStates(Machine& m) {
    m.sim.bNedit = false;
    m.sim.bAedit = false;
    for (int f : Flags::kTransient)
        m.setFlag(f, false);
}

bool readSettings(BinaryCodec& in, Settings& s) {
    s.Scale = in.readInt();
    s.bSound = in.readBool();
    s.bButHelp = in.readBool();
    s.bLayOut = in.readBool();
    s.bMemView = in.readBool();
    s.bOnMode = in.readBool();
    s.FontSize = in.readInt();
    s.FontType = in.readShortString();
    s.RegStat = in.readInt();
    s.currMod = in.readInt();
    s.currPrg = in.readInt();
    s.currLine = in.readInt();
    s.currOvl = in.readInt();
    for (bool& f : s.Flag)
        f = in.readBool();
    for (int i = 0; i < kKeys; ++i)
        s.KeyEquiv.append(in.readShortString());
    for (int& c : s.WCoord)
        c = in.readInt();
    for (int i = 0; i < OverlayClass::kKeys; ++i)
        s.UserAsn.append(Bounds::assignment(in.readLongText()));
    // The count is the upper bound of the module list, whose element 0 is the
    // user memory: the number of plugged modules.
    const int paths = std::max(0, in.readCount(Bounds::kModules + 1, 4));
    for (int i = 0; i < paths && in.ok(); ++i)
        s.modulePaths.append(in.readLongText());
    return in.ok();
}

void apply(Machine& m, WorkbenchSettings& w, const Settings& s) {
    VarsSimulator& sim = m.sim;
    VarsCalculator& c = m.calc;
    // A face drawn at an absurd size or font could not be shown at all.
    sim.Scale = std::clamp(s.Scale, VarsSimulator::kMinScale, VarsSimulator::kMaxScale);
    sim.bSound = s.bSound;
    sim.bButHelp = s.bButHelp;
    sim.bLayOut = s.bLayOut;
    w.bMemView = s.bMemView;
    sim.bOnMode = s.bOnMode;
    w.FontSize = std::clamp(s.FontSize, 1, 200);
    w.FontType = s.FontType;
    c.RegStat = std::clamp(s.RegStat, 0, 998);
    c.currMod = s.currMod;
    c.currPrg = s.currPrg;
    c.currLine = s.currLine;
    c.Flag = s.Flag;
    clearTransientStates(m);
    sim.KeyEquiv = s.KeyEquiv;
    std::copy(s.WCoord.begin(), s.WCoord.end(), w.WCoord.begin());
    // The assignments are an overlay's, which the read makes current at its
    // end (StartOverlay): no overlay is written with them.
}

// Why it could not be read goes to fault, told with the module's path.
ModulePtr openOwnFile(Machine& m, const QString& path, QString* fault) {
    auto module = std::make_shared<ModuleClass>();
    module->FilePath = path;
    return module->ModuleFile(m, false, false, nullptr, {}, fault) == FileResult::Done ? module
                                                                                       : nullptr;
}

}  // namespace

QString PrefPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/TVK Software/ZTK/Preferences-ZTK.prf");
}

namespace {

// Fields 1 to 20, the transient states stored cleared whatever they are in
// the machine.
bool writeSettings(const Machine& m, const VarsCalculator& c, const WorkbenchSettings& w,
                   QIODevice& device) {
    const VarsSimulator& sim = m.sim;
    BinaryCodec out(&device);
    out.writeShortString(kClosedHeader);
    out.writeInt(sim.Scale);
    out.writeBool(sim.bSound);
    out.writeBool(sim.bButHelp);
    out.writeBool(sim.bLayOut);
    out.writeBool(w.bMemView);
    out.writeBool(sim.bOnMode);
    out.writeInt(w.FontSize);
    out.writeShortString(w.FontType);
    out.writeInt(c.RegStat);
    out.writeInt(c.currMod);
    out.writeInt(c.currPrg);
    out.writeInt(c.currLine);
    out.writeInt(c.currOvl);
    std::array<bool, Flags::kCount> flags = c.Flag;
    for (int f : Flags::kTransient)
        flags[size_t(f)] = false;
    for (bool f : flags)
        out.writeBool(f);
    for (int i = 0; i < kKeys; ++i)
        out.writeShortString(sim.KeyEquiv.value(i));
    for (int coord : w.WCoord)
        out.writeInt(coord);
    for (int i = 0; i < OverlayClass::kKeys; ++i)
        out.writeLongText(sim.USERASN->value(i));
    // The upper bound of the module list: the number of plugged modules.
    out.writeCount(qsizetype(c.CModules.size()), Bounds::kModules + 1);
    for (size_t i = 1; i < c.CModules.size(); ++i) {
        const QString& path = c.CModules[i]->FilePath;
        out.writeLongText(path.isEmpty() ? kNoPath : path);
    }
    return out.ok();
}

bool writeCurrentOverlay(const Machine& m, QIODevice& device) {
    const OverlayAt at = CurrentOverlay(m);
    BinaryCodec out(&device);
    out.writeShortString(kCurrentOverlay);
    out.writeInt(at ? at.module : 0);
    out.writeInt(at ? at.index : 0);
    return out.ok();
}

// Of c, the modules as last committed (EditorDrafts).
bool writeModuleChanges(const VarsCalculator& c, QIODevice& device) {
    const auto& modules = c.CModules;
    std::vector<size_t> changed;
    for (size_t i = 1; i < modules.size(); ++i)
        if (modules[i]->NeedSave) changed.push_back(i);
    BinaryCodec out(&device);
    out.writeShortString(kModuleChanges);
    out.writeCount(qsizetype(changed.size()), Bounds::kModules);
    for (const size_t i : changed) {
        out.writeInt(int(i));
        RecordIO::writeModule(out, *modules[i]);
    }
    return out.ok();
}

// The two records of the drafts, one after the other: the program's and the
// overlay's, then the new module's.
bool writeDrafts(const EditorDrafts::Drafts& drafts, QIODevice& device) {
    BinaryCodec out(&device);
    if (drafts.program || drafts.overlay) {
        out.writeShortString(kDrafts);
        out.writeBool(bool(drafts.program));
        if (drafts.program) RecordIO::writeProgram(out, *drafts.program);
        out.writeBool(bool(drafts.overlay));
        if (drafts.overlay) RecordIO::writeOverlay(out, *drafts.overlay);
    }
    if (drafts.module) {
        out.writeShortString(kModuleDraft);
        RecordIO::writeModule(out, *drafts.module);
    }
    return out.ok();
}

// What follows the settings and the memory image: the records, each read
// whole before any of it is used.
struct Trailer {
    std::optional<std::pair<int, int>> place;
    // The modules kept with their changes, by their index in the list the
    // paths make.
    std::vector<std::pair<int, ModulePtr>> changed;
    PrefDrafts drafts;
    bool whole = true;
};

// The modules' changes; false when the record is damaged or names a module
// that is not listed, or one twice.
bool readModuleChanges(BinaryCodec& in, int listed,
                       std::vector<std::pair<int, ModulePtr>>& changed) {
    const int last = in.readCount(Bounds::kModules, 4);
    if (!in.ok()) return false;
    std::vector<bool> seen(size_t(listed) + 1);
    for (int i = 0; i <= last; ++i) {
        const int stored = in.readInt();
        if (!in.ok() || stored < 1 || stored > listed || seen[size_t(stored)]) return false;
        seen[size_t(stored)] = true;
        auto module = std::make_shared<ModuleClass>();
        if (!RecordIO::readModule(in, *module).isEmpty()) return false;
        changed.emplace_back(stored, std::move(module));
    }
    return true;
}

bool readDrafts(BinaryCodec& in, EditorDrafts::Drafts& drafts) {
    if (in.readBool()) {
        auto program = std::make_shared<ProgramClass>();
        if (!RecordIO::readProgram(in, *program).isEmpty()) return false;
        drafts.program = std::move(program);
    }
    if (in.readBool()) {
        auto overlay = std::make_shared<OverlayClass>();
        if (!RecordIO::readOverlay(in, *overlay).isEmpty()) return false;
        drafts.overlay = std::move(overlay);
    }
    return in.ok();
}

// The drafts' records take the bytes from to to: one span with those read
// before when they join them, as the writer puts them; none (nothing to
// drop) when they do not.
void spanDrafts(PrefDrafts& drafts, qint64 from, qint64 to) {
    if (drafts.from == -1)
        drafts.from = from;
    else if (drafts.to != from)
        drafts.from = -2;
    drafts.to = to;
}

// The records after the image up to the end of the file. What was read
// whole before a damage stands; a file of this program (closed) is whole
// only with the overlay's place and the modules' changes, the latter last.
Trailer readTrailer(QIODevice& device, int listed, bool closed) {
    Trailer t;
    QStringList seen;
    while (t.whole && !device.atEnd()) {
        const qint64 from = device.pos();
        BinaryCodec record(&device);
        const QString name = record.readShortString();
        // Nothing may follow the modules' changes in a file of ours, and no
        // record comes twice in any: a second could only be a damage.
        bool ok = record.ok() && !seen.contains(name) && !(closed && seen.contains(kModuleChanges));
        if (ok && name == kCurrentOverlay) {
            const int stored = record.readInt();
            const int at = record.readInt();
            if (record.ok()) t.place = {stored, at};
        } else if (ok && name == kDrafts) {
            EditorDrafts::Drafts drafts;
            ok = readDrafts(record, drafts);
            if (ok && record.ok()) {
                drafts.module = std::move(t.drafts.drafts.module);
                t.drafts.drafts = std::move(drafts);
                spanDrafts(t.drafts, from, device.pos());
            }
        } else if (ok && name == kModuleDraft) {
            auto module = std::make_shared<ModuleClass>();
            ok = RecordIO::readModule(record, *module).isEmpty();
            if (ok && record.ok()) {
                t.drafts.drafts.module = std::move(module);
                spanDrafts(t.drafts, from, device.pos());
            }
        } else if (ok && name == kModuleChanges) {
            std::vector<std::pair<int, ModulePtr>> changed;
            ok = readModuleChanges(record, listed, changed);
            if (ok && record.ok()) t.changed = std::move(changed);
        } else {
            ok = false;
        }
        t.whole = ok && record.ok();
        seen << name;
    }
    if (closed && !(seen.contains(kCurrentOverlay) && seen.contains(kModuleChanges)))
        t.whole = false;
    return t;
}

// The start's words for a preferences file, or its folder, it cannot read.
QString unreadMessage(const Unreadable& u, const QString& path) {
    return kCantLoad + QLatin1Char('\n') +
           u.sentence(QStringLiteral("The preferences file"), path) +
           QStringLiteral(
               "\nThe calculator starts without the memory it holds, which is "
               "left as it is: nothing is saved over it while the calculator runs.");
}

const QString kUnreadKept = QStringLiteral(
    "The preferences file could not be read when the calculator started: it is left as it is, "
    "and nothing is saved over it.\n");

// The words of a memory file's refusal that say why, without the line
// before them that says the file could not be opened.
QString whyNotLoaded(const QString& fault) {
    static const QString opened = QStringLiteral("Can´t open the File\n");
    const QString why = fault.startsWith(opened) ? fault.mid(opened.size()) : fault;
    return why.trimmed();
}

// The one message about a preferences file that could not be read whole, or
// held more than the calculator keeps: what of it was loaded and why the rest
// was not, and where it was kept, or that it is left as it is.
QString damagedMessage(PrefReadResult result, const QString& path, const QString& kept,
                       const PrefReadNotes& notes) {
    const QString what = QStringLiteral("The preferences file");
    switch (result) {
        case PrefReadResult::Refused:
            return kCantLoad + QLatin1Char('\n') + DamagedFile::keptMessage(what, path, kept) +
                   QStringLiteral("\nThe calculator starts without the memory it holds.");
        case PrefReadResult::SettingsOnly: {
            const QString why = whyNotLoaded(notes.imageFault);
            return QStringLiteral("Can't Load Continous Memory !\n") +
                   DamagedFile::keptMessage(what, path, kept) +
                   (why.isEmpty() ? QString() : QLatin1Char('\n') + why) +
                   QStringLiteral(
                       "\nIts settings were loaded; the calculator starts without the memory "
                       "it holds.");
        }
        case PrefReadResult::DamagedEnd:
        case PrefReadResult::Whole:
            break;
    }
    QStringList text;
    if (result == PrefReadResult::DamagedEnd)
        text << QStringLiteral(
            "The preferences file could not be read to its end. The memory it holds was "
            "loaded; what it keeps after the memory (application modules with changes not "
            "saved to their files among it) may be missing.");
    if (!notes.leftOut.isEmpty())
        text << QStringLiteral("The preferences file holds more than the calculator keeps.") +
                    QLatin1Char('\n') + notes.leftOut.join(QLatin1Char('\n')) +
                    QStringLiteral("\nThe rest of its memory was loaded.");
    return text.join(QLatin1Char('\n')) +
           (kept.isEmpty()
                ? QStringLiteral("\nThe file could not be kept aside:\n") +
                      FolderNames::shown(path) + QLatin1Char('\n') + DamagedFile::leftAsItIs()
                : QStringLiteral("\nIt was kept as:\n") + FolderNames::shown(kept));
}

// The drafts of the last run's editor, in files of their own beside the
// notes of an end, which the start shows; true when each was kept. The
// files and the note come before the file drops the drafts: a kill in
// between finds them in the file at the next start, which keeps them again
// in the files already kept and adds no second note.
bool keepDrafts(Machine& m, const EditorDrafts::Drafts& drafts) {
    if (drafts.isEmpty()) return false;
    const EndNotes notes = EndNotes::standard();
    const UnsavedItem::Kept kept = UnsavedItem::keepAll(
        UnsavedItem::drafts(drafts), [&notes](const QString& stem, const QString& extension,
                                              const std::function<bool(QIODevice&)>& write) {
            return notes.keepOnce(stem, extension, write);
        });
    QStringList text{QStringLiteral(
        "The last run ended before its quit while the editor held changes not saved to memory. "
        "The memory holds what was last saved to it.")};
    text << kept.notes;
    if (kept.any) text << UnsavedItem::howBack();
    const QString note = text.join(QStringLiteral("\n\n"));
    if (notes.pending().contains(note)) return kept.all;
    if (!notes.add(note)) m.dialogs().message(note);
    return kept.all;
}

// The file as it was, but for the bytes from to to.
void dropRecord(const Machine& m, QFile& file, qint64 from, qint64 to) {
    if (from < 0 || to < from || !file.seek(0)) return;
    QByteArray bytes = file.readAll();
    if (bytes.size() < to) return;
    bytes.remove(from, to - from);
    PrefStore(m, bytes);
}

}  // namespace

bool PrefWrite(Machine& m, const WorkbenchSettings& w, QIODevice& device) {
    clearTransientStates(m);
    // The user memory as last committed: an end that writes this keeps the
    // editor's drafts itself.
    const VarsCalculator c = CommittedState(m, m.calc);
    if (!writeSettings(m, c, w, device) || !WriteMemImage(c, &device)) return false;
    MarkMemoryStored(m);
    return writeCurrentOverlay(m, device) && writeModuleChanges(c, device);
}

QByteArray PrefImage(const Machine& m, const WorkbenchSettings& w) {
    return PrefImage(m, m.calc, w);
}

QByteArray PrefImage(const Machine& m, const VarsCalculator& calc, const WorkbenchSettings& w) {
    const VarsCalculator c = CommittedState(m, calc);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeSettings(m, c, w, buffer) || !WriteMemImage(c, &buffer) ||
        !writeCurrentOverlay(m, buffer) || !writeDrafts(Drafts(m), buffer) ||
        !writeModuleChanges(c, buffer))
        return {};
    return buffer.data();
}

PrefLoss PrefLost(const Machine& m, const WorkbenchSettings& w) {
    const QString path = PrefPath();
    QFile file(path);
    // Only a plain file: a device or a pipe could block or never end.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) return PrefLoss::Memory;
    return PrefLostIn(m, w, file);
}

PrefLoss PrefLostIn(const Machine& m, const WorkbenchSettings& w, QIODevice& onDisk) {
    const VarsCalculator c = CommittedState(m, m.calc);
    QBuffer settings;
    QBuffer memory;
    QBuffer place;
    QBuffer drafts;
    QBuffer changes;
    for (QBuffer* b : {&settings, &memory, &place, &drafts, &changes})
        b->open(QIODevice::WriteOnly);
    if (!writeSettings(m, c, w, settings) || !WriteMemImage(c, &memory) ||
        !writeCurrentOverlay(m, place) || !writeDrafts(Drafts(m), drafts) ||
        !writeModuleChanges(c, changes))
        return PrefLoss::Memory;
    // The records after the image as the machine would write them: with the
    // editor's drafts, as the continuous save does, or without, as an end
    // does.
    const QByteArray withDrafts = place.data() + drafts.data() + changes.data();
    const QByteArray withoutDrafts = place.data() + changes.data();
    // The memory image starts where the settings end, as a read finds it,
    // and the records fill the rest of the file (an older file has fewer): a
    // longer file differs, and no more of it is read than the machine's own
    // file, however large it is. The records count as settings here: an end
    // that could not save them keeps the drafts and each module in a file
    // of its own.
    BinaryCodec in(&onDisk);
    const QString header = in.readShortString();
    Settings read;
    if (!in.ok() || header.compare(kHeader, Qt::CaseInsensitive) != 0 || !readSettings(in, read))
        return PrefLoss::Memory;
    const qint64 start = onDisk.pos();
    const qint64 rest = onDisk.size() - start;
    if (rest < memory.size() || rest > memory.size() + withDrafts.size() ||
        onDisk.read(memory.size()) != memory.data())
        return PrefLoss::Memory;
    // Where the current overlay stands is a setting, as the program pointer.
    const QByteArray records = onDisk.read(rest - memory.size());
    const bool sameRecords = records == withDrafts || records == withoutDrafts;
    if (!onDisk.seek(0)) return PrefLoss::Memory;
    if (sameRecords && onDisk.read(start) == settings.data()) return PrefLoss::None;
    // The calculator's own state among the settings belongs to the memory:
    // the flags, the statistics registers and the USER assignments.
    // Read as a file holds them, the memory image after them.
    QByteArray ours = settings.data() + memory.data();
    QBuffer asWritten(&ours);
    asWritten.open(QIODevice::ReadOnly);
    BinaryCodec mine(&asWritten);
    mine.readShortString();
    Settings now;
    if (!readSettings(mine, now) || now.Flag != read.Flag || now.RegStat != read.RegStat ||
        now.UserAsn != read.UserAsn)
        return PrefLoss::Memory;
    return PrefLoss::Settings;
}

bool PrefWouldLoseUnread(const Machine& m) {
    const QString path = PrefPath();
    return m.kept.leftUnread(path) || Unreadable::at(path);
}

bool PrefStore(const Machine& m, const QByteArray& image) {
    const QString path = PrefPath();
    return !PrefWouldLoseUnread(m) && QDir().mkpath(QFileInfo(path).absolutePath()) &&
           AtomicSave::write(path, [&image](QIODevice& device) {
               return device.write(image) == image.size();
           }) == AtomicSave::Outcome::Written;
}

PrefReadResult PrefRead(Machine& m, WorkbenchSettings& w, QIODevice& device,
                        const ModuleOpener& openModule, PrefDrafts* drafts, QString* unread,
                        PrefReadNotes* notes) {
    BinaryCodec in(&device);
    const QString header = in.readShortString();
    Settings s;
    // A file of someone else's is as unreadable as a damaged one of ours.
    if (!in.ok() || header.compare(kHeader, Qt::CaseInsensitive) != 0 || !readSettings(in, s))
        return PrefReadResult::Refused;
    apply(m, w, s);

    // The modules as the last run had them plugged, each in its place in the
    // list: read from its own file, then replaced by the one kept with its
    // changes. A place left empty (a file that cannot be read, a module
    // that had none) closes up once both are known, so that the order, the
    // program pointer and the overlay's place follow the modules.
    const int listed = int(s.modulePaths.size());
    std::vector<ModulePtr> places(size_t(listed) + 1);
    // The modules whose file could not be read, told once the last run's
    // changes did not bring them back, each with why in one message.
    std::vector<std::pair<int, QString>> missing;
    for (int i = 1; i <= listed; ++i) {
        const QString& path = s.modulePaths[i - 1];
        if (path.compare(kNoPath, Qt::CaseInsensitive) == 0) continue;
        QString why;
        places[size_t(i)] = openModule ? openModule(m, path) : openOwnFile(m, path, &why);
        if (!places[size_t(i)]) missing.emplace_back(i, why);
    }
    m.calc.CModules.resize(1);

    // A memory image that cannot be read is this file's damage, no other
    // file's: the result tells it. One that holds more than the calculator
    // keeps loses only what is beyond the bounds, never the user's programs
    // for a register count: the file itself is kept aside as it was.
    PrefReadNotes read;
    const bool memory = ReadMemImage(m, &device, &read.imageFault, unread, &read.leftOut);
    if (notes) *notes = read;
    // After the image, whole records each known by its name, up to the end
    // of the file; a damage stops there, though what came before it stands.
    const Trailer trailer =
        memory ? readTrailer(device, listed, header == kClosedHeader) : Trailer{};
    for (const auto& [stored, module] : trailer.changed) {
        ModulePtr& place = places[size_t(stored)];
        const QString& path = s.modulePaths[stored - 1];
        module->FilePath = place                                             ? place->FilePath
                           : path.compare(kNoPath, Qt::CaseInsensitive) == 0 ? QString()
                                                                             : path;
        module->NeedSave = true;
        place = module;
    }
    if (drafts) *drafts = trailer.drafts;

    // Where each module of the last run is in this one (-1: left out).
    std::vector<int> pluggedAs{0};
    std::vector<ModulePtr>& modules = m.calc.CModules;
    for (int i = 1; i <= listed; ++i) {
        if (!places[size_t(i)]) {
            pluggedAs.push_back(-1);
            continue;
        }
        modules.push_back(places[size_t(i)]);
        pluggedAs.push_back(int(modules.size()) - 1);
    }
    const auto pluggedAt = [&pluggedAs](int stored) {
        return stored >= 0 && stored < int(pluggedAs.size()) ? pluggedAs[size_t(stored)] : -1;
    };
    // The pointer where the last run left it, on a module left out the top
    // of user memory.
    m.calc.currMod = pluggedAt(s.currMod);
    m.calc.currPrg = s.currPrg;
    m.calc.currLine = s.currLine;
    ClampProgramPointer(m);
    for (const auto& [stored, why] : missing) {
        if (pluggedAs[size_t(stored)] >= 0) continue;
        const QString reason = whyNotLoaded(why);
        m.dialogs().message(
            QStringLiteral("Can't Find Application Module Previously Connected at\n") +
            s.modulePaths[stored - 1] +
            (reason.isEmpty() ? QString() : QLatin1Char('\n') + reason));
    }
    // The overlay the last run used; a file without its place is of a run
    // that kept only the pointer's index and the assignments the keys showed.
    if (trailer.place && trailer.place->first >= 0 && trailer.place->first <= listed)
        StartOverlay(m, pluggedAt(trailer.place->first), trailer.place->second, true, s.UserAsn);
    else
        StartOverlay(m, std::max(0, pluggedAt(s.currMod)), s.currOvl, false, s.UserAsn);
    if (!memory) return PrefReadResult::SettingsOnly;
    return trailer.whole ? PrefReadResult::Whole : PrefReadResult::DamagedEnd;
}

bool PrefSave(Machine& m, const WorkbenchSettings& w) {
    const QString path = PrefPath();
    const QString cantSave = QStringLiteral("Can't save preferences !\n");
    if (PrefWouldLoseUnread(m)) {
        m.dialogs().message(cantSave + kUnreadKept + FolderNames::shown(path));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m.dialogs().message(cantSave + AtomicSave::whyNot(path));
        return false;
    }
    switch (AtomicSave::write(path, [&](QIODevice& device) { return PrefWrite(m, w, device); })) {
        case AtomicSave::Outcome::Written:
            return true;
        case AtomicSave::Outcome::CannotCreate:
            m.dialogs().message(cantSave + AtomicSave::whyNot(path));
            return false;
        case AtomicSave::Outcome::WriteFailed:
            break;
    }
    // A memory beyond what the file keeps is told as such: neither the disk
    // nor the permissions are to blame then.
    QString overflow = ImageOverflow(m, true, true);
    if (const qsizetype plugged = qsizetype(m.calc.CModules.size()) - 1; plugged > Bounds::kModules)
        overflow += (overflow.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QStringLiteral("%1 application modules are plugged in, the file keeps %2.")
                        .arg(plugged)
                        .arg(Bounds::kModules);
    m.dialogs().message(
        QStringLiteral("Can't save Continous Memory !\n") +
        (overflow.isEmpty() ? QStringLiteral("The dik is full or you don't have enough premissions")
                            : overflow));
    return false;
}

void PrefLoad(Machine& m, WorkbenchSettings& w) {
    const QString path = PrefPath();
    // What this run cannot read it knows nothing of: it is left where it is,
    // and the saves of this run never replace it.
    if (const Unreadable u = Unreadable::at(path)) {
        m.kept.leaveUnread(path);
        m.dialogs().message(unreadMessage(u, path));
        return;
    }
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return;
    // Only a plain file is opened: a device or a pipe could block or never
    // end. It is no file of ours either, so it is left where it is, and the
    // user is told what stands there instead.
    if (!info.isFile()) {
        m.dialogs().message(kCantLoad + QLatin1Char('\n') + NotAFile::sentence(path));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m.kept.leaveUnread(path);
        m.dialogs().message(unreadMessage(Unreadable{file.errorString(), false}, path));
        return;
    }
    PrefDrafts drafts;
    PrefReadNotes notes;
    QString unread;
    const PrefReadResult result = PrefRead(m, w, file, {}, &drafts, &unread, &notes);
    // A register whose number a damaged byte broke keeps its text, named.
    if (!unread.isEmpty()) m.dialogs().message(unread);
    const bool draftsKept = keepDrafts(m, drafts.drafts);
    // Read whole, but holding more than was kept of it: kept aside as a file
    // longer than what was read, for the first save writes what was kept.
    const bool beyondBounds = result == PrefReadResult::Whole && !notes.leftOut.isEmpty();
    if (result == PrefReadResult::Whole && !beyondBounds) {
        // Kept in files of their own, the drafts leave the file, which is
        // otherwise as it was: the next start does not keep them again.
        if (draftsKept) dropRecord(m, file, drafts.from, drafts.to);
        return;
    }
    file.close();
    // Kept aside before the user is told, the file itself staying in its
    // place until the run's first save: the next start finds it, or the copy
    // the message names, whenever this run ends.
    const QString kept = m.kept.keepAside(
        path, beyondBounds ? DamagedFile::Reason::TooLong : DamagedFile::Reason::Damaged);
    // Not kept, the file is the only one that holds all it keeps: no save of
    // this run replaces it, and the quit keeps the memory elsewhere.
    if (kept.isEmpty()) m.kept.leaveUnread(path);
    m.dialogs().message(damagedMessage(result, path, kept, notes));
}

}  // namespace General
