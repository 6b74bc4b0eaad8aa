#include "core/RecordIO.h"

#include "core/AtomicSave.h"
#include "core/BinaryCodec.h"
#include "core/Bounds.h"
#include "core/FileTypes.h"
#include "core/ListNumbers.h"
#include "core/Machine.h"
#include "core/ProgramLine.h"
#include "core/SaveChooser.h"
#include "core/ValueInput.h"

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

// The bounds count a text's UTF-16 units, as the fields and cells that take
// the text do: a character beyond Unicode's basic plane (an emoji) is two. A
// text that holds such characters says so with its count, so that the words
// count what was counted.
QString unitsOf(QStringView text) {
    const qsizetype characters = text.toString().toUcs4().size();
    if (characters == text.size()) return {};
    return QStringLiteral(
               " Its %1 characters count as %2: an emoji, as any character beyond "
               "Unicode's basic plane, counts as two.")
        .arg(QString::number(characters), QString::number(text.size()));
}

QString nameBeyond(const char* record, const QString& name) {
    return beyondBound(QStringLiteral("The name of its %1 has more than the %2 characters a name "
                                      "keeps.")
                           .arg(QLatin1String(record), QString::number(Bounds::kName)) +
                       unitsOf(ValueInput::cellText(name)));
}

// How a damage names the record it is found in: its program "AREA", or its
// program where the name could not be read.
QString recordPart(const char* record, const QString& name) {
    return name.isEmpty() ? QStringLiteral("its %1").arg(QLatin1String(record))
                          : QStringLiteral("its %1 \"%2\"").arg(QLatin1String(record), name);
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

QString keyBeyond(const QString& holder, QStringView entry) {
    QString twice;
    if (entry.toString().toUcs4().size() != entry.size())
        twice = QStringLiteral(
            " An emoji, as any character beyond Unicode's basic plane, counts as two.");
    return beyondBound(QStringLiteral("A key of %1 has more than the %2 characters a key keeps of "
                                      "its function or of its text.")
                           .arg(holder, QString::number(Bounds::kName)) +
                       twice);
}

QString damagedMessage(const BinaryCodec& in, const QString& part) {
    return QStringLiteral("Can´t open the File\n") +
           (in.endedEarly()
                ? QStringLiteral("It is cut short or damaged: it ends inside %1.").arg(part)
                : QStringLiteral("It is damaged: %1 cannot be read.").arg(part));
}

namespace {

// The readers of a program and an overlay record. within: "" for a record
// that is a file of its own, whose header, when it is not the record's, tells
// that the file is another's; else the part of a file of ours that holds it
// (its module "A"), which a wrong header inside shows damaged.
QString programIn(BinaryCodec& in, ProgramClass& into, const QString& within) {
    if (!headerIs(in, kProgramHeader))
        return within.isEmpty() ? wrongFileMessage(false) : damagedMessage(in, within);
    bool cut = false;
    const QString rawName = in.readLongText();
    const QString name = Bounds::name(rawName, &cut);
    if (cut) return nameBeyond("program", rawName);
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
        const QString raw = in.readLongText();
        listing.append(ProgramLine::kept(raw, &cut));
        if (!cut) continue;
        // Numbered as the program editor's list numbers them, counted only
        // for the line named.
        ListNumbers numbers;
        for (const QString& line : std::as_const(listing))
            numbers.next(ProgramLine::instruction(line));
        return beyondBound(numbers.where(name) +
                           QStringLiteral(" has more than the %1 characters a program line "
                                          "keeps.")
                               .arg(Bounds::kLine) +
                           unitsOf(raw));
    }
    if (!in.ok()) return damagedMessage(in, recordPart("program", name));

    into.Name = name;
    into.Description = description;
    into.Instructions = instructions;
    into.Listing = std::move(listing);
    return {};
}

QString overlayIn(BinaryCodec& in, OverlayClass& into, const QString& within) {
    if (!headerIs(in, kOverlayHeader))
        return within.isEmpty() ? wrongFileMessage(false) : damagedMessage(in, within);
    bool cut = false;
    const QString rawName = in.readLongText();
    const QString name = Bounds::name(rawName, &cut);
    if (cut) return nameBeyond("overlay", rawName);
    const int upper = in.readCount(kMaxEntries, kMinLongText);
    QStringList entries;
    entries.reserve(OverlayClass::kKeys);
    for (int i = 0; i <= upper && in.ok(); ++i) {
        const QString entry = in.readLongText();
        if (i >= OverlayClass::kKeys) continue;
        entries.append(Bounds::assignment(entry, &cut));
        if (cut) return keyBeyond(QStringLiteral("its overlay \"%1\"").arg(name), entry);
    }
    if (!in.ok()) return damagedMessage(in, recordPart("overlay", name));

    // Every overlay has one entry per assignable key, whatever the file held.
    entries.resize(OverlayClass::kKeys);
    into.Name = name;
    *into.ASN = std::move(entries);  // the same array: an active overlay stays active
    return {};
}

}  // namespace

QString readProgram(BinaryCodec& in, ProgramClass& into) {
    return programIn(in, into, {});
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
    return overlayIn(in, into, {});
}

void writeOverlay(BinaryCodec& out, const OverlayClass& overlay) {
    out.writeShortString(kOverlayHeader);
    out.writeLongText(overlay.Name);
    out.writeCount(overlay.ASN->size(), kMaxEntries);
    for (const QString& entry : *overlay.ASN)
        out.writeLongText(entry);
}

QString readModule(BinaryCodec& in, ModuleClass& into) {
    return readModuleWithin(in, into, {});
}

QString readModuleWithin(BinaryCodec& in, ModuleClass& into, const QString& within) {
    if (!headerIs(in, kModuleHeader))
        return within.isEmpty() ? wrongFileMessage(true) : damagedMessage(in, within);
    bool cut = false;
    const QString rawName = in.readLongText();
    const QString name = Bounds::name(rawName, &cut);
    if (cut) return nameBeyond("module", rawName);
    const QString description = in.readLongText();
    const int indexPrg = in.readInt();
    const int indexOvl = in.readInt();
    const QString part = recordPart("module", name);

    qint64 beyond = 0;
    std::vector<ProgramPtr> programs;
    const int lastPrg = in.readCount(Bounds::kPrograms, kMinProgram, &beyond);
    if (beyond > 0) return countBeyond(name, beyond, "programs", Bounds::kPrograms);
    for (int i = 0; i <= lastPrg && in.ok(); ++i) {
        auto p = std::make_shared<ProgramClass>();
        if (QString f = programIn(in, *p, part); !f.isEmpty()) return f;
        programs.push_back(std::move(p));
    }
    std::vector<OverlayPtr> overlays;
    const int lastOvl = in.readCount(Bounds::kOverlays, kMinOverlay, &beyond);
    if (beyond > 0) return countBeyond(name, beyond, "overlays", Bounds::kOverlays);
    for (int i = 0; i <= lastOvl && in.ok(); ++i) {
        auto o = std::make_shared<OverlayClass>();
        if (QString f = overlayIn(in, *o, part); !f.isEmpty()) return f;
        overlays.push_back(std::move(o));
    }
    if (!in.ok()) return damagedMessage(in, part);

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
                       const std::function<QString(BinaryCodec&)>& read, QString* fault) {
    const auto refuse = [&m, fault](const QString& why) {
        if (fault)
            *fault = why;
        else
            m.dialogs().message(why);
        return FileResult::Failed;
    };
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
    if (!QFileInfo(filePath).isFile() || !file.open(QIODevice::ReadOnly))
        return refuse(cantOperateMessage(filePath));
    BinaryCodec in(&file);
    if (const QString why = read(in); !why.isEmpty()) return refuse(why);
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
