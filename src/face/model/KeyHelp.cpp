/*
 * Builds the multi-line help tag of a key from the key table, the USER assignments and the list of
 * computer keys. text returns nothing when help is off or the index is out of range; otherwise it
 * passes the table's texts through displayForm and adds the assigned functions as they are.
 */
#include "face/model/KeyHelp.h"

#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "face/model/KeyFaces.h"

namespace KeyHelp {

QString displayForm(const QString& keyText) {
    if (!keyText.contains(QLatin1Char('@'))) return keyText;
    return keyText.section(QLatin1Char('@'), 1, 1);
}

QString text(const Machine& m, int index) {
    if (!m.sim.bButHelp || index < 0 || index >= KeyTable::kCount) return QString();
    const KeyTable::Key& key = KeyTable::key(index);
    const QString none = QStringLiteral("None");
    QString shifted, alpha, alphaShifted, user = none, userShifted = none;
    // Keys from kAssignable on skip this block, so their shift and ALPHA lines end after the arrow
    // and both USER lines read None.
    if (index < KeyTable::kAssignable) {
        shifted = key.FF;
        alpha = key.AK;
        alphaShifted = key.AF;
        // Fields 0 and 2 hold the functions; the faces show the labels in fields 1 and 3.
        const QString f1 = KeyFaces::asnField(m.sim.USERASN, index, 0);
        const QString f3 = KeyFaces::asnField(m.sim.USERASN, index, 2);
        if (!f1.isEmpty()) user = f1;
        if (!f3.isEmpty()) userShifted = f3;
    }

    QStringList lines = {
        QStringLiteral("Functions Assigned :"),
        QStringLiteral("Normal Key=> ") + displayForm(key.FK),
        QStringLiteral("Shift Key    => ") + displayForm(shifted),
        QStringLiteral("Alpha Key  => ") + displayForm(alpha),
        QStringLiteral("Alpha Shift => ") + displayForm(alphaShifted),
        QStringLiteral("User Key    => ") + user,
        QStringLiteral("User Shift   => ") + userShifted,
        QString(),
        QStringLiteral("Keyboard equivalences:"),
    };
    // The list may be shorter than the key table; a key beyond its end is treated as having no
    // equivalences.
    const QString list = index < m.sim.KeyEquiv.size() ? m.sim.KeyEquiv.at(index) : QString();
    lines << General::KeyEquivNames(list);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace KeyHelp
