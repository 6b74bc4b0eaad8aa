// ASN: a global label or a built-in function on one half of a key, written
// into the user's own overlay, which then becomes the active assignment set.
#include "core/Catalogs.h"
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
#include "functions/control/ProgramPointer.h"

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

// The user's overlay's entries, always 34 of them.
QStringList& userAsn(Machine& m) {
    ModuleClass& memory = m.calc.userMemory();
    if (memory.Ovl.empty()) {
        auto overlay = std::make_shared<OverlayClass>();
        overlay->Name = QStringLiteral("Current USER Assignment");
        memory.Ovl.push_back(std::move(overlay));
    }
    QStringList& asn = *memory.Ovl[0]->ASN;
    if (asn.size() < OverlayClass::kKeys) asn.resize(OverlayClass::kKeys);
    return asn;
}

// USER mode reads the user's overlay from now on (its very array).
void useUserOverlay(Machine& m) {
    m.calc.userMemory().Ovl[0]->Useit(m);
}

// The user's overlay becomes the current one; as the overlay and the program
// pointer share the module index, the pointer moves into user memory.
void selectUserOverlay(Machine& m) {
    ProgramPointer::toUserMemory(m);
    m.calc.currOvl = 0;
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
    QStringList& asn = userAsn(m);

    if (name.isEmpty()) {
        if (!keyOk) return Frame::end(m, ErrorCode::Nonexistent);
        // Only the user's own overlay changes, even when another is active.
        AsnEntry e = AsnEntry::read(asn[keyIndex]);
        const int half = shifted ? 2 : 0;
        e.f[half].clear();
        e.f[half + 1].clear();
        asn[keyIndex] = e.text();
        useUserOverlay(m);
        selectUserOverlay(m);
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
        selectUserOverlay(m);
        result = 0;
    }
    useUserOverlay(m);
    Frame::tape(m, QStringLiteral("ASN \"") + name + QStringLiteral("\" ") + keyField);
    return Frame::end(m, result);
}

}  // namespace BuildFns
