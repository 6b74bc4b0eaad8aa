#include "shell/SelectMenus.h"

#include "core/Flags.h"
#include "core/Machine.h"

namespace SelectMenus {

namespace {

const QString kIndent = QStringLiteral("    ");

// The numeric value of field i of a tag; an empty or unreadable field is 0.
int field(QStringView tag, int i) {
    return tag.split(QLatin1Char('@')).value(i).toInt();
}

const ModuleClass* moduleAt(const Machine& m, int index) {
    const auto& modules = m.calc.CModules;
    if (index < 0 || index >= int(modules.size())) return nullptr;
    return modules[size_t(index)].get();
}

void toModule(Machine& m, int index) {
    VarsCalculator& c = m.calc;
    if (index == c.currMod) return;
    c.currMod = index;
    c.currPrg = 0;
    c.currLine = 0;
}

}  // namespace

std::vector<Entry> programs(const Machine& m) {
    const VarsCalculator& c = m.calc;
    std::vector<Entry> entries;
    for (int mi = 0; mi < int(c.CModules.size()); ++mi) {
        const ModuleClass& module = *c.CModules[size_t(mi)];
        if (module.Prg.empty()) continue;
        entries.push_back({module.Name, {}, false});
        for (int p = 0; p <= module.lastPrg(); ++p)
            entries.push_back({kIndent + module.Prg[size_t(p)]->Name,
                               QString::number(mi) + QLatin1Char('@') + QString::number(p),
                               mi == c.currMod && p == c.currPrg});
    }
    return entries;
}

std::vector<Entry> overlays(const Machine& m) {
    const VarsCalculator& c = m.calc;
    std::vector<Entry> entries;
    for (int mi = 0; mi < int(c.CModules.size()); ++mi) {
        const ModuleClass& module = *c.CModules[size_t(mi)];
        if (module.Ovl.empty()) continue;
        entries.push_back({module.Name, {}, false});
        for (int o = 0; o <= module.lastOvl(); ++o) {
            const QString name =
                mi == 0 && o == 0 ? QStringLiteral("USER Assign") : module.Ovl[size_t(o)]->Name;
            entries.push_back({kIndent + name,
                               QString::number(mi) + QLatin1Char('@') + QString::number(o),
                               mi == c.currMod && o == c.currOvl});
        }
    }
    return entries;
}

std::vector<Entry> modules(const Machine& m) {
    const VarsCalculator& c = m.calc;
    std::vector<Entry> entries;
    for (int mi = 0; mi < int(c.CModules.size()); ++mi)
        entries.push_back({c.CModules[size_t(mi)]->Name, QString::number(mi), mi == c.currMod});
    return entries;
}

void chooseProgram(Machine& m, QStringView tag) {
    if (tag.isEmpty()) return;
    const int mi = field(tag, 0);
    const int p = field(tag, 1);
    const ModuleClass* module = moduleAt(m, mi);
    if (!module || p < 0 || p > module->lastPrg()) return;
    m.calc.currMod = mi;
    m.calc.currPrg = p;
    m.calc.currLine = 0;
}

void chooseOverlay(Machine& m, QStringView tag) {
    if (tag.isEmpty()) return;
    const int mi = field(tag, 0);
    const int o = field(tag, 1);
    const ModuleClass* module = moduleAt(m, mi);
    if (!module || o < 0 || o > module->lastOvl()) return;
    toModule(m, mi);
    m.calc.currOvl = o;
    module->Ovl[size_t(o)]->Useit(m);
    m.setFlag(Flags::User, true);
}

void chooseModule(Machine& m, QStringView tag) {
    const int mi = field(tag, 0);
    if (moduleAt(m, mi)) toModule(m, mi);
}

}  // namespace SelectMenus
