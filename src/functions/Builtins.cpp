/*
 * Merges the entries of the four function areas into one hash on first use, then answers lookups
 * with pointers into it.
 */
#include "functions/Builtins.h"

namespace Builtins {

const Table& table() {
    static const Table all = [] {
        Table t;
        addMath(t);
        addStackRegs(t);
        addControl(t);
        addPrinter(t);
        return t;
    }();
    return all;
}

const Entry* find(const QString& name) {
    const Table& t = table();
    auto it = t.constFind(name);
    return it == t.constEnd() ? nullptr : &it.value();
}

}  // namespace Builtins
