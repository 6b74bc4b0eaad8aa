#include "core/OverlayClass.h"

#include "core/Machine.h"

OverlayClass::OverlayClass() : ASN(newAsn()) {}

void OverlayClass::Useit(Machine& m) const {
    m.sim.USERASN = ASN;
}

AsnArray OverlayClass::newAsn() {
    auto asn = std::make_shared<QStringList>();
    asn->resize(kKeys);
    return asn;
}
