/*
 * Fills the dispatch table with the control functions, keyed by mnemonic, each wrapped to take the
 * machine, the execute flag and a key number. Most go in through a helper that drops the key
 * number; ASN passes it on. The tests share one routine and the flag operations another, told
 * which to perform by the name stored in the entry.
 */
#include "functions/Builtins.h"

#include "functions/control/ControlFunctions.h"

namespace Builtins {

void addControl(Table& table) {
    using Routine = int (*)(Machine&, bool);
    // The stored lambda holds its own copy of the routine pointer, so it stays valid after this
    // helper is gone.
    const auto add = [&table](const QString& name, Routine routine) {
        table.insert(
            name, Entry{[routine](Machine& m, bool execute, int) { return routine(m, execute); }});
    };
    add(QStringLiteral("LBL"), BuildFns::LBL);
    add(QStringLiteral("GTO"), BuildFns::GTO);
    add(QStringLiteral("STOP"), BuildFns::STOP);
    add(QStringLiteral("RTN"), BuildFns::RTN);
    add(QStringLiteral("END"), BuildFns::ENDPRG);
    add(QStringLiteral("DEL"), BuildFns::DEL);
    add(QStringLiteral("CLP"), BuildFns::CLP);
    add(QStringLiteral("COPY"), BuildFns::COPY);
    add(QStringLiteral("BEEP"), BuildFns::BEEPSOUND);
    add(QStringLiteral("TONE"), BuildFns::TONESOUND);
    add(QStringLiteral("OFF"), BuildFns::COFF);
    // "GTO." is only ever performed, once its operand is complete.
    table.insert(QStringLiteral("GTO."), Entry{[](Machine& m, bool execute, int) {
                     return execute ? BuildFns::GTOL(m) : 0;
                 }});
    // The release of ASN's key hands its face key index.
    table.insert(QStringLiteral("ASN"), Entry{[](Machine& m, bool execute, int keyCodeOrIndex) {
                     return BuildFns::ASN(m, execute, keyCodeOrIndex);
                 }});
    // UTF-16 literals, because the not-equal sign lies outside Latin-1.
    for (const char16_t* test : {u"X=0?", u"X\u22600?", u"X<0?", u"X<=0?", u"X>0?", u"X=Y?",
                                 u"X\u2260Y?", u"X<Y?", u"X<=Y?", u"X>Y?"}) {
        const QString name = QString::fromUtf16(test);
        // Captured by value: the loop's name is gone when the entry runs.
        table.insert(name, Entry{[name](Machine& m, bool execute, int) {
                         return BuildFns::TEST(m, execute, name);
                     }});
    }
    for (const char* op : {"SF", "CF", "FS?", "FC?", "FS?C", "FC?C"}) {
        const QString name = QLatin1String(op);
        table.insert(name, Entry{[name](Machine& m, bool execute, int) {
                         return BuildFns::FFLAG(m, execute, name);
                     }});
    }
}

}  // namespace Builtins
