/*
 * Turns the modules in memory into menu entries, and a chosen entry's tag back into a position.
 * programs() and overlays() share perModule() and hand it what differs: the records, their names
 * and the test for the current one. Choosing a program or a module checks the position against the
 * modules of that moment, then moves through movePointer(); choosing an overlay leaves the
 * decision to UseOverlay().
 */
#include "shell/SelectMenus.h"

#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "functions/control/ProgramPointer.h"

namespace SelectMenus {

namespace {

const QString kIndent = QStringLiteral("    ");

// The numeric value of field i of a tag; an empty or unreadable field is 0.
int field(QStringView tag, int i) {
    // "2@5" gives 2 for field 0 and 5 for field 1. An empty tag gives 0 too, the number of a real
    // module, so a header's tag must be refused before it is read.
    return tag.split(QLatin1Char('@')).value(i).toInt();
}

const ModuleClass* moduleAt(const Machine& m, int index) {
    const auto& modules = m.calc.CModules;
    if (index < 0 || index >= int(modules.size())) return nullptr;
    return modules[size_t(index)].get();
}

// A header per module that has records, then its records indented, the
// records that isCurrent(module, index, record) names checked.
template <typename Records, typename NameOf, typename IsCurrent>
std::vector<Entry> perModule(const Machine& m, Records records, NameOf nameOf,
                             IsCurrent isCurrent) {
    const VarsCalculator& c = m.calc;
    std::vector<Entry> entries;
    for (int mi = 0; mi < int(c.CModules.size()); ++mi) {
        const ModuleClass& module = *c.CModules[size_t(mi)];
        const auto& list = records(module);
        // A module skipped here still counts in mi: with nothing in module 0, the first record of
        // module 1 is tagged "1@0".
        if (list.empty()) continue;
        entries.push_back({module.Name, {}, false});
        for (int i = 0; i < int(list.size()); ++i)
            entries.push_back({kIndent + nameOf(mi, i, *list[size_t(i)]),
                               QString::number(mi) + QLatin1Char('@') + QString::number(i),
                               isCurrent(mi, i, *list[size_t(i)])});
    }
    return entries;
}

// A pointer the user moves leaves the calls a stopped run or an abandoned
// single step made, as a GTO keyed does: a run started from there must not
// return into them.
void movePointer(Machine& m, int module, int program) {
    if (ProgramPointer::keyed(m)) ProgramPointer::clearReturnLinks(m);
    VarsCalculator& c = m.calc;
    c.currMod = module;
    c.currPrg = program;
    c.currLine = 0;
}

void toModule(Machine& m, int index) {
    // Choosing the current module again keeps its program and line; without this test the pointer
    // would jump to program 0.
    if (index == m.calc.currMod) return;
    movePointer(m, index, 0);
}

}  // namespace

std::vector<Entry> programs(const Machine& m) {
    const VarsCalculator& c = m.calc;
    return perModule(
        m, [](const ModuleClass& module) -> const auto& { return module.Prg; },
        [](int, int, const ProgramClass& p) { return p.Name; },
        [&c](int mi, int p, const ProgramClass&) { return mi == c.currMod && p == c.currPrg; });
}

std::vector<Entry> overlays(const Machine& m) {
    const General::OverlayAt current = General::CurrentOverlay(m);
    return perModule(
        m, [](const ModuleClass& module) -> const auto& { return module.Ovl; },
        [](int mi, int o, const OverlayClass& ovl) {
            return mi == 0 && o == 0 ? QStringLiteral("USER Assign") : ovl.Name;
        },
        [&current](int mi, int o, const OverlayClass&) {
            return mi == current.module && o == current.index;
        });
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
    // lastPrg() is itself a valid index: when it is 3, program 3 passes and 4 is refused.
    if (!module || p < 0 || p > module->lastPrg()) return;
    movePointer(m, mi, p);
}

void chooseOverlay(Machine& m, QStringView tag) {
    if (tag.isEmpty()) return;
    const int mi = field(tag, 0);
    const int o = field(tag, 1);
    // USER mode goes on only when UseOverlay() returns true; otherwise the flag stays as it was.
    if (General::UseOverlay(m, mi, o)) m.setFlag(Flags::User, true);
}

void chooseModule(Machine& m, QStringView tag) {
    const int mi = field(tag, 0);
    if (moduleAt(m, mi)) toModule(m, mi);
}

}  // namespace SelectMenus
