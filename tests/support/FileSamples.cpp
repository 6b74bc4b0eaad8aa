/*
 * Builds sample records and machine states, and turns what a writer produces into bytes a test can
 * compare. Programs and overlays are made first and nested into a module or the machine's user
 * memory; each call makes new objects, so two samples never share a record. fillMachine expects a
 * machine whose user memory already has an overlay, and the two byte helpers write into a buffer
 * in memory.
 */
#include "support/FileSamples.h"

#include "core/BinaryCodec.h"
#include "core/Cell.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/WorkbenchSettings.h"

#include <QBuffer>

namespace FileSamples {

ProgramPtr program(const QString& name) {
    auto p = std::make_shared<ProgramClass>();
    p->Name = name;
    p->Description = QStringLiteral("Area of a circle\rand of a square");
    p->Instructions = QStringLiteral("Key the radius, XEQ \"%1\"").arg(name);
    // The name goes into the label: AREA gives LBL "AREA". The third entry carries further text
    // after a NUL, and the last has a carriage return inside it but is still one entry, so the
    // listing counts six.
    p->Listing = {QStringLiteral("LBL \"%1\"").arg(name),
                  QStringLiteral("X^2"),
                  QStringLiteral("PI") + QChar(0) + QStringLiteral("π, of course"),
                  QStringLiteral("*"),
                  QStringLiteral("∑+"),
                  QStringLiteral("ROM RB:SR(1) = SR(1) * 2\rReturn")};
    p->FilePath = QStringLiteral("/not/stored");
    p->BackModIndex = 3;
    return p;
}

OverlayPtr overlay(const QString& name) {
    auto o = std::make_shared<OverlayClass>();
    o->Name = name;
    // NUL parts the fields of one assignment; the two that end entry 33 leave its last two fields
    // empty.
    const QChar z(0);
    (*o->ASN)[0] = QStringLiteral("SIN") + z + QStringLiteral("SIN") + z + QStringLiteral("ASIN") +
                   z + QStringLiteral("ASIN");
    (*o->ASN)[33] = QStringLiteral("X≠Y?") + z + QStringLiteral("≠") + z + z;
    return o;
}

ModulePtr module(const QString& name) {
    auto mod = std::make_shared<ModuleClass>();
    mod->Name = name;
    mod->Description = QStringLiteral("Field work");
    mod->indexPrg = 1;
    mod->indexOvl = 2;
    mod->Prg = {program(QStringLiteral("AREA")), program(QStringLiteral("TRAV"))};
    mod->Ovl = {overlay(QStringLiteral("Survey keys")), overlay(QStringLiteral("Spare"))};
    return mod;
}

void fillMachine(Machine& m) {
    VarsCalculator& c = m.calc;
    // Ten cells make indexes 0 to 9 valid, so MREG[9] below is the last.
    c.MREG = QStringList(10, Cell::zero());
    c.MREG[1] = Cell::number(1.5);
    c.MREG[2] = Cell::text(QStringLiteral("HELLO"));
    c.MREG[9] = Cell::number(-2.5e-17);
    c.Stack = {Cell::number(4), Cell::number(3), Cell::text(QStringLiteral("ABC")),
               Cell::number(1e99), Cell::zero()};
    c.AlphaReg = QStringLiteral("ALPHA ∑ TEXT");
    ModuleClass& user = c.userMemory();
    // The program list is replaced whole, but the first overlay is edited in place, so it must
    // exist already.
    user.Prg = {program(QStringLiteral("ONE")), program(QStringLiteral("TWO"))};
    (*user.Ovl[0]->ASN)[4] = QStringLiteral("LOG") + QChar(0) + QStringLiteral("LOG");
    c.currMod = 0;
    c.currPrg = 1;
    c.currLine = 2;
    c.RegStat = 3;
    m.setFlag(5, true);
    m.setFlag(Flags::Rad, true);
    m.sim.Scale = 120;
    m.sim.KeyEquiv[0] = QStringLiteral("a");
    m.sim.KeyEquiv[38] = QStringLiteral("\r");
    (*m.sim.USERASN)[7] = QStringLiteral("COS") + QChar(0) + QStringLiteral("COS");
}

void fillSettings(WorkbenchSettings& w) {
    w.FontType = QStringLiteral("DejaVu Sans");
    w.FontSize = 14;
    w.WCoord = {20, 50, 300, 40, 500, 600, 0, 0, 0, 7};
    w.bMemView = true;
}

QByteArray bytesOf(const std::function<void(BinaryCodec&)>& write) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    BinaryCodec out(&buffer);
    write(out);
    return buffer.data();
}

QByteArray memoryImage(Machine& m, bool registers, bool programMemory) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    General::MemFile(m, true, &buffer, registers, programMemory);
    return buffer.data();
}

}  // namespace FileSamples
