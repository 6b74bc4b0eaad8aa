#include "core/Catalogs.h"

#include "core/Machine.h"
#include "core/ProgramLine.h"

namespace General {

namespace {

constexpr int kProgramLines = 999;

// The printer functions that catalog 2 lists while the printer is attached.
constexpr const char16_t* kPrinterFunctions[] = {
    u"ADV", u"AVIEW",  u"CAT",   u"LIST",   u"MAN", u"NORM",  u"PRA", u"PRFLAGS", u"PRKEYS",
    u"PRP", u"PROMPT", u"PRREG", u"PRREGX", u"PR∑", u"PRSTK", u"PRX", u"VIEW"};

// Text, then the module, program and line that showing the entry moves to.
QString located(QStringView text, int module, int program, int line) {
    const QChar sep(0);
    QString entry = text.toString();
    entry += sep;
    entry += QString::number(module);
    entry += sep;
    entry += QString::number(program);
    entry += sep;
    entry += QString::number(line);
    return entry;
}

// Whether an entry reads as located() would write it for these.
bool locatedAs(QStringView entry, QStringView text, int module, int program, int line) {
    if (!entry.startsWith(text)) return false;
    qsizetype at = text.size();
    for (int number : {module, program, line}) {
        if (at >= entry.size() || entry[at] != QChar(0)) return false;
        ++at;
        // The digits of the number, most significant first.
        if (number < 0) return false;
        char digits[12];
        int count = 0;
        unsigned n = unsigned(number);
        do {
            digits[count++] = char('0' + n % 10);
            n /= 10;
        } while (n != 0);
        while (count > 0) {
            if (at >= entry.size() || entry[at] != QLatin1Char(digits[--count])) return false;
            ++at;
        }
    }
    return at == entry.size();
}

QString quotedName(QStringView name) {
    QString text(QLatin1Char('"'));
    text += name;
    text += QLatin1Char('"');
    return text;
}

}  // namespace

void GblLBLUpd(Machine& m) {
    // Every search rebuilds the table, also the one a running program makes
    // for each instruction it executes (a global label of that name would
    // win over the built-in). Memory rarely changes between two searches, so
    // an entry that already reads what it would be rebuilt to is kept rather
    // than formatted again: the table ends the same, at a fraction of the cost.
    QStringList& table = m.calc.GblLbLTable;
    qsizetype count = 0;
    const auto& modules = m.calc.CModules;
    for (int mod = 0; mod < int(modules.size()); ++mod) {
        const auto& programs = modules[size_t(mod)]->Prg;
        for (int prg = 0; prg < int(programs.size()); ++prg) {
            const QStringList& listing = programs[size_t(prg)]->Listing;
            for (int line = 0; line < int(listing.size()); ++line) {
                const QString& text = listing[line];
                if (!ProgramLine::isGlobalLabel(text)) continue;
                const QStringView name = ProgramLine::quoted(ProgramLine::instruction(text));
                if (count < table.size()) {
                    if (!locatedAs(table[count], name, mod, prg, line))
                        table[count] = located(name, mod, prg, line);
                } else {
                    table.append(located(name, mod, prg, line));
                }
                ++count;
            }
        }
    }
    table.resize(count);
}

void CatalogBuild(Machine& m, int kind) {
    QStringList& catalog = m.sim.CurrCatalog;
    catalog.clear();
    const auto& modules = m.calc.CModules;
    switch (kind) {
        case 1: {
            const auto& programs = m.calc.userMemory().Prg;
            for (int prg = 0; prg < int(programs.size()); ++prg) {
                const QStringList& listing = programs[size_t(prg)]->Listing;
                for (int line = 0; line < int(listing.size()); ++line) {
                    const QStringView instruction = ProgramLine::instruction(listing[line]);
                    if (ProgramLine::isGlobalLabel(instruction)) {
                        catalog.append(located(
                            QStringLiteral("LBL") + quotedName(ProgramLine::quoted(instruction)), 0,
                            prg, line));
                    } else if (instruction.compare(u"END", Qt::CaseInsensitive) == 0) {
                        catalog.append(QStringLiteral("END"));
                    }
                }
            }
            catalog.append(QStringLiteral(".END.REG.") + QString::number(AvailablePrgMem(m)));
            break;
        }
        case 2:
            if (m.flag(Flags::Printer)) {
                catalog.append(QStringLiteral("-PAPER TAPE"));
                for (const char16_t* name : kPrinterFunctions)
                    catalog.append(quotedName(QStringView(name)));
            }
            // A module's catalog also finds labels written in a line's comment.
            for (int mod = 1; mod < int(modules.size()); ++mod) {
                catalog.append(QLatin1Char('-') + modules[size_t(mod)]->Name);
                const auto& programs = modules[size_t(mod)]->Prg;
                for (int prg = 0; prg < int(programs.size()); ++prg) {
                    const QStringList& listing = programs[size_t(prg)]->Listing;
                    for (int line = 0; line < int(listing.size()); ++line) {
                        const QString& text = listing[line];
                        if (text.contains(u"LBL\"", Qt::CaseInsensitive))
                            catalog.append(
                                located(quotedName(ProgramLine::quoted(text)), mod, prg, line));
                    }
                }
            }
            break;
        case 3:
            catalog = m.sim.BuildInCatalog;
            break;
        default:
            break;
    }
}

int AvailablePrgMem(const Machine& m) {
    int free = kProgramLines;
    for (const ProgramPtr& program : m.calc.userMemory().Prg) {
        const int last = program->lastLine();
        if (last > 0) free -= last;
    }
    return free;
}

}  // namespace General
