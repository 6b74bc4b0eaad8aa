// ASN: a global label or a built-in function on one half of a key, written
// into the current overlay, the one the keys use: the user's own, another of
// the user memory's or a plugged module's, which then has changes to save.
// The current overlay stays the current one.
#include "core/Catalogs.h"
#include "core/CurrentOverlay.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NameMatch.h"
#include "core/NumberText.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "core/ScreenText.h"
#include "functions/Frame.h"
#include "functions/control/ControlFunctions.h"
#include "functions/control/ControlOperand.h"

#include <QStringList>

namespace BuildFns {

namespace {

// The four fields of an entry: function, label, shifted function, shifted
// label. Missing fields read as "".
struct AsnEntry {
    QString f[4];

    static AsnEntry read(const QString& text) {
        AsnEntry e;
        const QStringList parts = text.split(QChar(0));
        for (int i = 0; i < 4 && i < parts.size(); ++i)
            e.f[i] = parts[i];
        return e;
    }
    QString text() const { return f[0] + QChar(0) + f[1] + QChar(0) + f[2] + QChar(0) + f[3]; }
};

bool isKnownName(Machine& m, const QString& name) {
    General::GblLBLUpd(m);
    for (const QString& entry : std::as_const(m.calc.GblLbLTable))
        if (NameMatch::same(QStringView(entry).left(entry.indexOf(QChar(0))), name)) return true;
    for (const QString& builtin : std::as_const(m.sim.BuildInCatalog))
        if (NameMatch::same(builtin, name)) return true;
    return false;
}

// The current overlay's entries, the ones the keys use, always 34 of them.
QStringList& currentAsn(Machine& m) {
    if (!m.sim.USERASN) m.sim.USERASN = OverlayClass::newAsn();
    QStringList& asn = *m.sim.USERASN;
    if (asn.size() < OverlayClass::kKeys) asn.resize(OverlayClass::kKeys);
    return asn;
}

}  // namespace

int ASN(Machine& m, bool execute, int keyIndex) {
    if (!execute) {
        return Frame::preview(m, {.mnemonic = QStringLiteral("ASN"),
                                  .speech = QStringLiteral("Assign"),
                                  .operandDigits = 1,
                                  .keyState = PromptKeys::Normal,
                                  .promptState = PromptStep::AsnOpening,
                                  .programDisplay = false});
    }
    Frame::resetState(m);
    VarsCalculator& c = m.calc;
    // The name as typed, its calculator codes written as the signs they show
    // (code 126 as ∑): the key's label is drawn as text, and the name still
    // finds its function or label.
    const QString name = ScreenText::substituted(ProgramLine::quoted(c.Sequence).toString());
    const QString keyField = ControlOperand::afterQuoted(c.Sequence);
    const bool shifted = NumberText::read(keyField) < 0;
    const bool keyOk = keyIndex >= 0 && keyIndex < OverlayClass::kKeys;
    QStringList& asn = currentAsn(m);

    if (name.isEmpty()) {
        if (!keyOk) return Frame::end(m, ErrorCode::Nonexistent);
        AsnEntry e = AsnEntry::read(asn[keyIndex]);
        const int half = shifted ? 2 : 0;
        e.f[half].clear();
        e.f[half + 1].clear();
        asn[keyIndex] = e.text();
        General::MarkOverlayChanged(m);
        Frame::tape(m, QStringLiteral("Clear Assing key =") + keyField);
        return Frame::end(m, 0);
    }

    int result = ErrorCode::Nonexistent;
    if (keyOk && isKnownName(m, name)) {
        // A name lives on one key half only.
        for (int i = 0; i < OverlayClass::kKeys; ++i) {
            AsnEntry e = AsnEntry::read(asn[i]);
            bool changed = false;
            for (int half : {0, 2}) {
                if (NameMatch::same(e.f[half], name)) {
                    e.f[half].clear();
                    e.f[half + 1].clear();
                    changed = true;
                }
            }
            if (changed) asn[i] = e.text();
        }
        AsnEntry e = AsnEntry::read(asn[keyIndex]);
        const int half = shifted ? 2 : 0;
        e.f[half] = name;
        e.f[half + 1] = name;
        asn[keyIndex] = e.text();
        General::MarkOverlayChanged(m);
        result = 0;
    }
    Frame::tape(m, QStringLiteral("ASN \"") + name + QStringLiteral("\" ") + keyField);
    return Frame::end(m, result);
}

}  // namespace BuildFns
