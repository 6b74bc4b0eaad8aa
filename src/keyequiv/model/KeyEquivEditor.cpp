/*
 * Edits a private copy of the calculator's key lists, each a comma-separated string of key codes.
 * The constructor copies the live table, select() chooses the list that typed() and clear() work
 * on, and the live table changes only in save(). The label and binding queries read the copy, so
 * they show edits not yet saved.
 */
#include "keyequiv/model/KeyEquivEditor.h"

#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "core/Machine.h"

#include <array>

namespace {

// Indexed by calculator key, so the order must match the key numbering used for the lists.
constexpr std::array<const char*, KeyTable::kCount> kKeyNames = {
    "∑+",         "1/X",      "SQRT", "LOG",  "LN",   "X<>Y",   "RDN",   "SIN",
    "COS",        "TAN",      "XEQ",  "STO",  "RCL",  "SST",    "CHS",   "EEX",
    "Back arrow", "Minus",    "7",    "8",    "9",    "Plus",   "4",     "5",
    "6",          "Multiply", "1",    "2",    "3",    "Divide", "0",     "Decimal point",
    "R/S",        "ENTER",    "ON",   "USER", "PRGM", "ALPHA",  "SHIFT",
};

const QString kDagger = QStringLiteral(" \u2020 ");

// Codes are one more than commas: "65,66" gives 2. Empty text needs its own case, or it would
// count as 1.
int codeCount(const QString& list) {
    return list.isEmpty() ? 0 : int(list.count(QLatin1Char(','))) + 1;
}

}  // namespace

// value(i) yields an empty string past the end of a short live table, so the copy gets kCount
// entries and a selected index can be used on it directly.
KeyEquivEditor::KeyEquivEditor(Machine& m) : m_(m) {
    for (int i = 0; i < KeyTable::kCount; ++i)
        Equiv_.append(m_.sim.KeyEquiv.value(i));
}

bool KeyEquivEditor::hasSelection() const {
    return kid_ >= 0 && kid_ < KeyTable::kCount;
}

void KeyEquivEditor::select(int index) {
    kid_ = index;
}

bool KeyEquivEditor::typed(const QString& text) {
    if (text.isEmpty()) return false;
    const bool sound = m_.sim.bSound;
    if (sound) m_.sound().play(QStringLiteral("Sound1"));
    // The code the calculator's own key handler looks up for the same key.
    const int code = General::KeyCode(text);
    // Without a selection the key binds to nothing, yet the sounds play and the result is still
    // true.
    if (hasSelection()) {
        QString& list = Equiv_[kid_];
        if (canAdd(list, code))
            list = General::KeyEquivAdd(list, code);
        else
            m_.beep().beep();
    }
    if (sound) m_.sound().play(QStringLiteral("Sound3"));
    return true;
}

bool KeyEquivEditor::canAdd(const QString& list, int code) const {
    // The preferences file keeps a list in a field of 255 bytes: 64 codes of
    // three digits with their commas. A longer list would lose its end there.
    if (codeCount(list) >= kMaxCodes) return false;
    // Measures the list as it would become. Longer codes meet this limit before the count: 43
    // codes of five digits with 42 commas take 257 characters.
    return General::KeyEquivAdd(list, code).size() <= kMaxLength;
}

void KeyEquivEditor::clear() {
    if (hasSelection()) Equiv_[kid_].clear();
}

void KeyEquivEditor::restoreDefaults() {
    // The copy only: Cancel must keep the user's own table.
    for (int i = 0; i < KeyTable::kCount; ++i)
        Equiv_[i] = General::DefaultKeyEquiv(i);
}

void KeyEquivEditor::save() {
    m_.sim.KeyEquiv = Equiv_;
}

QString KeyEquivEditor::list(int index) const {
    return Equiv_.value(index);
}

QString KeyEquivEditor::label(int index) const {
    return General::KeyEquivNames(list(index)).join(kDagger);
}

bool KeyEquivEditor::isUnbound(int index) const {
    return General::KeyEquivFirstCode(list(index)) == 0;
}

QString KeyEquivEditor::keyName(int index) {
    if (index < 0 || index >= KeyTable::kCount) return {};
    return QString::fromUtf8(kKeyNames[size_t(index)]);
}
