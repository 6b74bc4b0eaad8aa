#include "core/RecordIO.h"

#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/FileTypes.h"
#include "core/ListNumbers.h"
#include "core/Machine.h"
#include "core/ProgramLine.h"
#include "core/SaveChooser.h"

#include <QFile>
#include <QFileInfo>

#include <utility>

namespace RecordIO {

namespace {

const QString kProgramHeader = QStringLiteral("ZTKPrg");
const QString kOverlayHeader = QStringLiteral("ZTKOvl");
const QString kModuleHeader = QStringLiteral("ZTKMod");

// The smallest well-formed records: header, their texts and counts, no
// elements. A count is never believed beyond what the bytes left could hold.
constexpr int kMinProgram = 1 + 6 + 4 + 4 + 4 + 4;
constexpr int kMinOverlay = 1 + 6 + 4 + 4;
constexpr int kMinLongText = 4;
// An overlay keeps one entry per assignable key; a file may hold more, which
// are read past.
constexpr int kMaxEntries = 65535;

bool headerIs(BinaryCodec& in, const QString& header) {
    const QString read = in.readShortString();
    return in.ok() && read.compare(header, Qt::CaseInsensitive) == 0;
}

// A file that holds more than the calculator keeps is refused with the bound
// it passed, never loaded cut: the next save would keep only what was left.
// No writer of ours goes past a bound, so such a file was made elsewhere.
QString beyondBound(const QString& what) {
    return QStringLiteral("Can´t open the File\n") + what;
}

QString nameBeyond(const char* record) {
    return beyondBound(QStringLiteral("The name of its %1 has more than the %2 characters a name "
                                      "keeps.")
                           .arg(QLatin1String(record), QString::number(Bounds::kName)));
}

QString countBeyond(const QString& module, qint64 count, const char* things, int bound) {
    return beyondBound(
        QStringLiteral("Its module \"%1\" has %2 %3, a module keeps %4.")
            .arg(module, QString::number(count), QLatin1String(things), QString::number(bound)));
}

}  // namespace

QString wrongFileMessage(bool module) {
    return module ? QStringLiteral("Can´t open the File\nIs not an qx-ztk file")
                  : QStringLiteral("Can´t open the File\nIs not an qx-ztk File");
}

QString cantOperateMessage(const QString& path) {
    return QStringLiteral("Error: Can´t operate with the file :\n") + path;
}

QString keyBeyond(const QString& holder) {
    return beyondBound(QStringLiteral("A key of %1 has more than the %2 characters a key keeps of "
                                      "its function or of its text.")
                           .arg(holder, QString::number(Bounds::kName)));
}

QString readProgram(BinaryCodec& in, ProgramClass& into) {
    const QString fault = wrongFileMessage(false);
    if (!headerIs(in, kProgramHeader)) return fault;
    bool cut = false;
    const QString name = Bounds::name(in.readLongText(), &cut);
    if (cut) return nameBeyond("program");
    const QString description = in.readLongText();
    const QString instructions = in.readLongText();
    qint64 beyond = 0;
    const int upper = in.readCount(Bounds::kLines, kMinLongText, &beyond);
    if (beyond > 0)
        return beyondBound(
            QStringLiteral("Its program \"%1\" has %2 lines, a program keeps %3.")
                .arg(name, QString::number(beyond), QString::number(Bounds::kLines)));
    QStringList listing;
    listing.reserve(upper + 1);
    for (int i = 0; i <= upper && in.ok(); ++i) {
        listing.append(ProgramLine::kept(in.readLongText(), &cut));
        if (!cut) continue;
        // Numbered as the program editor's list numbers them, counted only
        // for the line named.
        ListNumbers numbers;
        for (const QString& line : std::as_const(listing))
            numbers.next(ProgramLine::instruction(line));
        return beyondBound(numbers.where(name) +
                           QStringLiteral(" has more than the %1 characters a program line "
                                          "keeps.")
                               .arg(Bounds::kLine));
    }
    if (!in.ok()) return fault;

    into.Name = name;
    into.Description = description;
    into.Instructions = instructions;
    into.Listing = std::move(listing);
    return {};
}

void writeProgram(BinaryCodec& out, const ProgramClass& program) {
    out.writeShortString(kProgramHeader);
    out.writeLongText(program.Name);
    out.writeLongText(program.Description);
    out.writeLongText(program.Instructions);
    out.writeCount(program.Listing.size(), Bounds::kLines);
    for (const QString& line : program.Listing)
        out.writeLongText(line);
}

QString readOverlay(BinaryCodec& in, OverlayClass& into) {
    const QString fault = wrongFileMessage(false);
    if (!headerIs(in, kOverlayHeader)) return fault;
    bool cut = false;
    const QString name = Bounds::name(in.readLongText(), &cut);
    if (cut) return nameBeyond("overlay");
    const int upper = in.readCount(kMaxEntries, kMinLongText);
    QStringList entries;
    entries.reserve(OverlayClass::kKeys);
    for (int i = 0; i <= upper && in.ok(); ++i) {
        const QString entry = in.readLongText();
        if (i >= OverlayClass::kKeys) continue;
        entries.append(Bounds::assignment(entry, &cut));
        if (cut) return keyBeyond(QStringLiteral("its overlay \"%1\"").arg(name));
    }
    if (!in.ok()) return fault;

    // Every overlay has one entry per assignable key, whatever the file held.
    entries.resize(OverlayClass::kKeys);
    into.Name = name;
    *into.ASN = std::move(entries);  // the same array: an active overlay stays active
    return {};
}

void writeOverlay(BinaryCodec& out, const OverlayClass& overlay) {
    out.writeShortString(kOverlayHeader);
    out.writeLongText(overlay.Name);
    out.writeCount(overlay.ASN->size(), kMaxEntries);
    for (const QString& entry : *overlay.ASN)
        out.writeLongText(entry);
}

QString readModule(BinaryCodec& in, ModuleClass& into) {
    const QString fault = wrongFileMessage(true);
    if (!headerIs(in, kModuleHeader)) return fault;
    bool cut = false;
    const QString name = Bounds::name(in.readLongText(), &cut);
    if (cut) return nameBeyond("module");
    const QString description = in.readLongText();
    const int indexPrg = in.readInt();
    const int indexOvl = in.readInt();

    qint64 beyond = 0;
    std::vector<ProgramPtr> programs;
    const int lastPrg = in.readCount(Bounds::kPrograms, kMinProgram, &beyond);
    if (beyond > 0) return countBeyond(name, beyond, "programs", Bounds::kPrograms);
    for (int i = 0; i <= lastPrg && in.ok(); ++i) {
        auto p = std::make_shared<ProgramClass>();
        if (QString f = readProgram(in, *p); !f.isEmpty()) return f;
        programs.push_back(std::move(p));
    }
    std::vector<OverlayPtr> overlays;
    const int lastOvl = in.readCount(Bounds::kOverlays, kMinOverlay, &beyond);
    if (beyond > 0) return countBeyond(name, beyond, "overlays", Bounds::kOverlays);
    for (int i = 0; i <= lastOvl && in.ok(); ++i) {
        auto o = std::make_shared<OverlayClass>();
        if (QString f = readOverlay(in, *o); !f.isEmpty()) return f;
        overlays.push_back(std::move(o));
    }
    if (!in.ok()) return fault;

    into.Name = name;
    into.Description = description;
    into.indexPrg = indexPrg;
    into.indexOvl = indexOvl;
    into.Prg = std::move(programs);
    into.Ovl = std::move(overlays);
    return {};
}

void writeModule(BinaryCodec& out, const ModuleClass& module) {
    out.writeShortString(kModuleHeader);
    out.writeLongText(module.Name);
    out.writeLongText(module.Description);
    out.writeInt(module.indexPrg);
    out.writeInt(module.indexOvl);
    out.writeCount(qsizetype(module.Prg.size()), Bounds::kPrograms);
    for (const ProgramPtr& p : module.Prg)
        writeProgram(out, *p);
    out.writeCount(qsizetype(module.Ovl.size()), Bounds::kOverlays);
    for (const OverlayPtr& o : module.Ovl)
        writeOverlay(out, *o);
}

FileResult embeddedFile(Machine& m, bool save, QIODevice* stream,
                        const std::function<void(BinaryCodec&)>& write,
                        const std::function<QString(BinaryCodec&)>& read) {
    if (!stream) return FileResult::Failed;
    BinaryCodec io(stream);
    if (save) {
        write(io);
        return io.ok() ? FileResult::Done : FileResult::Failed;
    }
    if (const QString fault = read(io); !fault.isEmpty()) {
        m.dialogs().message(fault);
        return FileResult::Failed;
    }
    return FileResult::Done;
}

FileResult readOwnFile(Machine& m, QString& filePath, const OwnFile& kind,
                       const std::function<QString(BinaryCodec&)>& read) {
    QString path = filePath;
    if (path.isEmpty()) {
        path = m.dialogs().openFile(QStringLiteral("Open ") + kind.what, kind.type.filter(),
                                    std::exchange(m.sim.KeptFolder, QString()));
        if (path.isEmpty()) return FileResult::Cancelled;
    } else if (!QFileInfo(path).isFile()) {
        // Moved away, or not a plain file: forget it, and let the caller say so.
        filePath.clear();
        return FileResult::Failed;
    }
    filePath = QFileInfo(path).absoluteFilePath();

    QFile file(filePath);
    // Only plain files: a device or a pipe could block or never end.
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly)) {
        m.dialogs().message(cantOperateMessage(filePath));
        return FileResult::Failed;
    }
    BinaryCodec in(&file);
    if (const QString fault = read(in); !fault.isEmpty()) {
        m.dialogs().message(fault);
        return FileResult::Failed;
    }
    return FileResult::Done;
}

FileResult writeOwnFile(Machine& m, QString& filePath, const OwnFile& kind,
                        const std::function<void(BinaryCodec&)>& write) {
    QString path = filePath;
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path = SaveChooser::choose(m.dialogs(), kind.type, QStringLiteral("Save ") + kind.what,
                                   kind.defaultName);
        if (path.isEmpty()) return FileResult::Cancelled;
    }
    filePath = QFileInfo(path).absoluteFilePath();

    const auto outcome = AtomicSave::write(filePath, [&](QIODevice& device) {
        BinaryCodec out(&device);
        write(out);
        return out.ok();
    });
    if (outcome != AtomicSave::Outcome::Written) {
        m.dialogs().message(cantOperateMessage(filePath));
        return FileResult::Failed;
    }
    return FileResult::Done;
}

}  // namespace RecordIO
