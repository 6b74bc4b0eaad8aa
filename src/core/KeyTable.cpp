/*
 * Keeps the fixed table of key codes and key texts and looks entries up by position or by key
 * code. Both lookups read the one table, built on the first call and shared for the rest of the
 * run. An entry's position is its face key index, so the order of the rows is data too.
 */
#include "core/KeyTable.h"

namespace KeyTable {

const std::array<Key, kCount>& keys() {
    // The rows do not simply follow the key codes: ENTER^ (41) stands at 33, after 84, and SHIFT
    // (31) last at 38. kAssignable and kPower to kShift count on these positions.
    static const std::array<Key, kCount> table = {{
        {11, "∑+", "∑-", "a@65", "a@97"},
        {12, "1/X", "Y^X", "a@66", "a@98"},
        {13, "SQRT", "X^2", "a@67", "a@99"},
        {14, "LOG", "10^X", "a@68", "a@100"},
        {15, "LN", "E^X", "a@69", "a@101"},
        {21, "X<>Y", "CL∑", "a@70", "a@126"},
        {22, "RDN", "%", "a@71", "a@37"},
        {23, "SIN", "ASIN", "a@72", "a@29"},
        {24, "COS", "ACOS", "a@73", "a@60"},
        {25, "TAN", "ATAN", "a@74", "a@62"},
        {32, "XEQ", "ASN", "a@75", "APPEND"},
        {33, "STO", "LBL", "a@76", "ASTO"},
        {34, "RCL", "GTO", "a@77", "ARCL"},
        {35, "SST", "BST", "SST", "BST"},
        {42, "n@C", "ISG", "a@79", "a@13"},
        {43, "n@E", "RTN", "a@80", "a@36"},
        {44, "n@D", "CLX", "a@D", "CLA"},
        {51, "-", "X=Y?", "a@81", "a@45"},
        {52, "n@7", "SF", "a@82", "a@55"},
        {53, "n@8", "CF", "a@83", "a@56"},
        {54, "n@9", "FS?", "a@84", "a@57"},
        {61, "+", "X<=Y?", "a@85", "a@43"},
        {62, "n@4", "BEEP", "a@86", "a@52"},
        {63, "n@5", "P-R", "a@87", "a@53"},
        {64, "n@6", "R-P", "a@88", "a@54"},
        {71, "*", "X>Y?", "a@89", "a@42"},
        {72, "n@1", "FIX", "a@90", "a@49"},
        {73, "n@2", "SCI", "a@61", "a@50"},
        {74, "n@3", "ENG", "a@63", "a@51"},
        {81, "/", "X=0?", "a@58", "a@47"},
        {82, "n@0", "PI", "a@32", "a@48"},
        {83, "n@.", "LASTX", "a@44", "a@46"},
        {84, "R/S", "VIEW", "R/S", "AVIEW"},
        {41, "ENTER^", "CAT", "a@78", "a@94"},
        {1, "s@POWER", "s@POWER", "s@POWER", "s@POWER"},
        {2, "s@USER", "s@USER", "s@USER", "s@USER"},
        {3, "s@PRGM", "s@PRGM", "s@PRGM", "s@PRGM"},
        {4, "s@ALPHA", "s@ALPHA", "s@ALPHA", "s@ALPHA"},
        {31, "s@SHIFT", "s@SHIFT", "s@SHIFT", "s@SHIFT"},
    }};
    return table;
}

const Key& key(int index) {
    // at() throws std::out_of_range outside 0..38. A -1 from indexOfCode() becomes a huge size_t
    // and throws too.
    return keys().at(size_t(index));
}

// Searches from the front: code 41 gives 33, code 45 gives -1.
int indexOfCode(int keyCode) {
    const auto& table = keys();
    for (int i = 0; i < kCount; ++i)
        if (table[size_t(i)].KeyCode == keyCode) return i;
    return -1;
}

}  // namespace KeyTable
