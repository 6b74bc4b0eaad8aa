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

QString quotedName(QStringView name) {
    QString text(QLatin1Char('"'));
    text += name;
    text += QLatin1Char('"');
    return text;
}

}  // namespace

void GblLBLUpd(Machine& m) {
    QStringList& table = m.calc.GblLbLTable;
    table.clear();
    const auto& modules = m.calc.CModules;
    for (int mod = 0; mod < int(modules.size()); ++mod) {
        const auto& programs = modules[size_t(mod)]->Prg;
        for (int prg = 0; prg < int(programs.size()); ++prg) {
            const QStringList& listing = programs[size_t(prg)]->Listing;
            for (int line = 0; line < int(listing.size()); ++line) {
                const QString& text = listing[line];
                if (ProgramLine::isGlobalLabel(text))
                    table.append(located(ProgramLine::quoted(ProgramLine::instruction(text)), mod,
                                         prg, line));
            }
        }
    }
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
