#include "core/Preferences.h"

#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/CurrentOverlay.h"
#include "core/DamagedFile.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/NotAFile.h"
#include "core/RecordIO.h"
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

const QString kHeader = QStringLiteral("ZTK1.0");
// After the memory image: where the current overlay stands, its module's
// index in the module list (0 user memory, then the plugged modules in the
// order of their paths) and its index there. An older reader, which knows
// nothing of it, stops at the end of the image.
const QString kCurrentOverlay = QStringLiteral("ZTKCur");
// After the current overlay's place, while a plugged module has changes that
// its own file lacks: those modules, each as its index in the module list
// (as the paths number them) and its whole record, so that a start after a
// kill plugs each in as it was, its changes still to be saved. A file of no
// such module ends before it, as an older file does.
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

ModulePtr openOwnFile(Machine& m, const QString& path) {
    auto module = std::make_shared<ModuleClass>();
    module->FilePath = path;
    return module->ModuleFile(m, false, false) == FileResult::Done ? module : nullptr;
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
    out.writeShortString(kHeader);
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

bool writeModuleChanges(const Machine& m, QIODevice& device) {
    const auto& modules = m.calc.CModules;
    std::vector<size_t> changed;
    for (size_t i = 1; i < modules.size(); ++i)
        if (modules[i]->NeedSave) changed.push_back(i);
    if (changed.empty()) return true;
    BinaryCodec out(&device);
    out.writeShortString(kModuleChanges);
    out.writeCount(qsizetype(changed.size()), Bounds::kModules);
    for (const size_t i : changed) {
        out.writeInt(int(i));
        RecordIO::writeModule(out, *modules[i]);
    }
    return out.ok();
}

// The modules the last run kept with their changes: each in place of the one
// this run plugged from its file, or after the plugged ones when its file
// cannot be read or it had none; marked, its path kept. pluggedAs follows.
// False, and nothing changes, when the record is damaged.
bool plugModuleChanges(Machine& m, BinaryCodec& in, const QStringList& paths,
                       std::vector<int>& pluggedAs) {
    const int last = in.readCount(Bounds::kModules, 4);
    if (!in.ok()) return false;
    std::vector<bool> seen(pluggedAs.size());
    std::vector<std::pair<int, ModulePtr>> kept;
    for (int i = 0; i <= last; ++i) {
        const int stored = in.readInt();
        if (!in.ok() || stored < 1 || stored >= int(pluggedAs.size()) || seen[size_t(stored)])
            return false;
        seen[size_t(stored)] = true;
        auto module = std::make_shared<ModuleClass>();
        if (!RecordIO::readModule(in, *module).isEmpty()) return false;
        kept.emplace_back(stored, std::move(module));
    }
    std::vector<ModulePtr>& modules = m.calc.CModules;
    for (auto& [stored, module] : kept) {
        const int at = pluggedAs[size_t(stored)];
        const QString& path = paths[stored - 1];
        module->FilePath = at >= 1 ? modules[size_t(at)]->FilePath
                           : path.compare(kNoPath, Qt::CaseInsensitive) == 0 ? QString()
                                                                             : path;
        module->NeedSave = true;
        if (at >= 1) {
            modules[size_t(at)] = std::move(module);
        } else {
            modules.push_back(std::move(module));
            pluggedAs[size_t(stored)] = int(modules.size()) - 1;
        }
    }
    return true;
}

}  // namespace

bool PrefWrite(Machine& m, const WorkbenchSettings& w, QIODevice& device) {
    clearTransientStates(m);
    return writeSettings(m, m.calc, w, device) && MemFile(m, true, &device, true, true) &&
           writeCurrentOverlay(m, device) && writeModuleChanges(m, device);
}

QByteArray PrefImage(const Machine& m, const WorkbenchSettings& w) {
    return PrefImage(m, m.calc, w);
}

QByteArray PrefImage(const Machine& m, const VarsCalculator& calc, const WorkbenchSettings& w) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!writeSettings(m, calc, w, buffer) || !WriteMemImage(calc, &buffer) ||
        !writeCurrentOverlay(m, buffer) || !writeModuleChanges(m, buffer))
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
    QBuffer settings;
    QBuffer memory;
    QBuffer overlay;
    settings.open(QIODevice::WriteOnly);
    memory.open(QIODevice::WriteOnly);
    overlay.open(QIODevice::WriteOnly);
    if (!writeSettings(m, m.calc, w, settings) || !WriteMemImage(m, &memory) ||
        !writeCurrentOverlay(m, overlay))
        return PrefLoss::Memory;
    const qint64 placeOnly = overlay.size();
    if (!writeModuleChanges(m, overlay)) return PrefLoss::Memory;
    // The memory image starts where the settings end, as a read finds it,
    // and fills the rest of the file with the current overlay's place and
    // the modules' changes (an older file has neither): a file of another
    // length differs, and no more of it is read than the machine's own file,
    // however large it is. The modules' changes count as settings here: an
    // end that could not save them keeps each module in a file of its own.
    BinaryCodec in(&onDisk);
    const QString header = in.readShortString();
    Settings read;
    if (!in.ok() || header != kHeader || !readSettings(in, read)) return PrefLoss::Memory;
    const qint64 start = onDisk.pos();
    const qint64 rest = onDisk.size() - start;
    if ((rest != memory.size() && rest != memory.size() + placeOnly &&
         rest != memory.size() + overlay.size()) ||
        onDisk.read(memory.size()) != memory.data())
        return PrefLoss::Memory;
    // Where the current overlay stands is a setting, as the program pointer.
    const bool samePlace = onDisk.read(overlay.size()) == overlay.data();
    if (!onDisk.seek(0)) return PrefLoss::Memory;
    if (samePlace && onDisk.read(start) == settings.data()) return PrefLoss::None;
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

bool PrefStore(const QByteArray& image) {
    const QString path = PrefPath();
    return QDir().mkpath(QFileInfo(path).absolutePath()) &&
           AtomicSave::write(path, [&image](QIODevice& device) {
               return device.write(image) == image.size();
           }) == AtomicSave::Outcome::Written;
}

PrefReadResult PrefRead(Machine& m, WorkbenchSettings& w, QIODevice& device,
                        const ModuleOpener& openModule) {
    BinaryCodec in(&device);
    const QString header = in.readShortString();
    Settings s;
    // A file of someone else's is as unreadable as a damaged one of ours.
    if (!in.ok() || header.compare(kHeader, Qt::CaseInsensitive) != 0 || !readSettings(in, s)) {
        m.dialogs().message(kCantLoad);
        return PrefReadResult::Refused;
    }
    apply(m, w, s);

    std::vector<ModulePtr>& modules = m.calc.CModules;
    modules.resize(1);
    // Where each module of the last run is in this one (-1: left out).
    std::vector<int> pluggedAs{0};
    // The modules whose file could not be read, told once the last run's
    // changes did not bring them back.
    std::vector<int> missing;
    for (const QString& path : s.modulePaths) {
        pluggedAs.push_back(-1);
        if (path.compare(kNoPath, Qt::CaseInsensitive) == 0) continue;
        if (ModulePtr module = openModule ? openModule(m, path) : openOwnFile(m, path)) {
            modules.push_back(std::move(module));
            pluggedAs.back() = int(modules.size()) - 1;
        } else {
            missing.push_back(int(pluggedAs.size()) - 1);
        }
    }

    const bool memory = MemFile(m, false, &device);
    if (!memory)
        m.dialogs().message(QStringLiteral("Can't Load Continous Memory !\nUnknown reason"));
    ClampProgramPointer(m);
    // The overlay the last run used; a file without its place is of a run
    // that kept only the pointer's index and the assignments the keys showed.
    int module = s.currMod;
    int index = s.currOvl;
    bool known = false;
    // After the image, whole records each known by its name, up to the end
    // of the file: one cut short, or any other bytes, make the file damaged,
    // though what came before them stands. The overlay's place is looked up
    // once all are read: a module's kept changes may plug in a module that
    // its own file could not.
    bool trailingWhole = true;
    std::optional<std::pair<int, int>> place;
    while (memory && trailingWhole && !device.atEnd()) {
        BinaryCodec record(&device);
        const QString name = record.readShortString();
        if (record.ok() && name == kCurrentOverlay) {
            const int stored = record.readInt();
            const int at = record.readInt();
            if (record.ok()) place = {stored, at};
        } else if (record.ok() && name == kModuleChanges) {
            trailingWhole = plugModuleChanges(m, record, s.modulePaths, pluggedAs);
        } else {
            trailingWhole = false;
        }
        trailingWhole = trailingWhole && record.ok();
    }
    if (place && place->first >= 0 && place->first < int(pluggedAs.size())) {
        known = true;
        module = pluggedAs[size_t(place->first)];
        index = place->second;
    }
    for (const int stored : missing)
        if (pluggedAs[size_t(stored)] < 0)
            m.dialogs().message(
                QStringLiteral("Can't Find Application Module Previously Connected at\n") +
                s.modulePaths[stored - 1]);
    StartOverlay(m, module, index, known, s.UserAsn);
    if (!memory) return PrefReadResult::SettingsOnly;
    return trailingWhole ? PrefReadResult::Whole : PrefReadResult::DamagedEnd;
}

bool PrefSave(Machine& m, const WorkbenchSettings& w) {
    const QString path = PrefPath();
    const QString cantSave = QStringLiteral("Can't save preferences !\n");
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        m.dialogs().message(cantSave);
        return false;
    }
    switch (AtomicSave::write(path, [&](QIODevice& device) { return PrefWrite(m, w, device); })) {
        case AtomicSave::Outcome::Written:
            return true;
        case AtomicSave::Outcome::CannotCreate:
            m.dialogs().message(cantSave);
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
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return;
    // Only a plain file is opened: a device or a pipe could block or never
    // end. It is no file of ours either, so it is left where it is, and the
    // user is told what stands there instead.
    if (!info.isFile()) {
        m.dialogs().message(kCantLoad + QLatin1Char('\n') + NotAFile::sentence(path));
        return;
    }
    PrefReadResult result = PrefReadResult::Refused;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            result = PrefRead(m, w, file);
        else
            m.dialogs().message(kCantLoad);
    }
    if (result == PrefReadResult::Whole) return;
    const QString kept = m.kept.keepAside(path);
    m.dialogs().message(
        DamagedFile::keptMessage(QStringLiteral("The preferences file"), path, kept));
}

}  // namespace General
