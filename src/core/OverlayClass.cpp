/*
 * Holds a set of key assignments, makes it the machine's active one by sharing its array, and
 * saves or reads it through one record format, whether embedded in a stream or in a file of its
 * own.
 */
#include "core/OverlayClass.h"

#include "core/BinaryCodec.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/RecordIO.h"

OverlayClass::OverlayClass() : ASN(newAsn()) {}

void OverlayClass::Useit(Machine& m) const {
    // Only the pointer is assigned: pointing ASN at another array later would leave the machine on
    // the old one until the next call.
    m.sim.USERASN = ASN;
}

AsnArray OverlayClass::newAsn() {
    auto asn = std::make_shared<QStringList>();
    // Indexes 0 to 33 exist from the start, each a null string, which counts as empty.
    asn->resize(kKeys);
    return asn;
}

FileResult OverlayClass::OverlayFile(Machine& m, bool save, bool embedded, QIODevice* stream,
                                     const QString&) {
    // The embedded record uses the caller's stream; FilePath plays no part.
    if (embedded)
        return RecordIO::embeddedFile(
            m, save, stream, [this](BinaryCodec& out) { RecordIO::writeOverlay(out, *this); },
            [this](BinaryCodec& in) { return RecordIO::readOverlay(in, *this); });

    // Built before any reading, so the file name comes from the Name held at the call.
    const RecordIO::OwnFile kind{FileTypes::FOverlay(), QStringLiteral("Overlay"),
                                 FileTypes::FOverlay().fileName(Name)};
    if (save)
        return RecordIO::writeOwnFile(
            m, FilePath, kind, [this](BinaryCodec& out) { RecordIO::writeOverlay(out, *this); });
    return RecordIO::readOwnFile(
        m, FilePath, kind, [this](BinaryCodec& in) { return RecordIO::readOverlay(in, *this); });
}
