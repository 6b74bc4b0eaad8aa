/*
 * Builds the notice that names the global labels a loaded program shares with other programs in
 * memory. labelsOf() gathers the program's distinct labels, then HeldLabels() looks each one up
 * through the modules and their programs in order, stopping at the first holder.
 */
#include "core/HeldLabels.h"

#include "core/NameMatch.h"
#include "core/ProgramLine.h"
#include "core/VarsCalculator.h"

#include <QStringList>

#include <algorithm>

namespace General {

namespace {

// How many labels are named with their holder; those beyond are only counted.
constexpr qsizetype kNamed = 10;

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The global labels a listing holds, each name once, in the listing's order.
QStringList labelsOf(const QStringList& listing) {
    QStringList labels;
    for (const QString& line : listing) {
        if (!ProgramLine::isGlobalLabel(line)) continue;
        const QStringView name = ProgramLine::quoted(ProgramLine::instruction(line));
        const bool seen = std::any_of(labels.cbegin(), labels.cend(), [name](const QString& l) {
            return NameMatch::same(l, name);
        });
        if (!seen) labels.append(name.toString());
    }
    return labels;
}

}  // namespace

QString HeldLabels(const VarsCalculator& c, const ProgramClass& loaded) {
    const QStringList labels = labelsOf(loaded.Listing);
    if (labels.isEmpty()) return {};
    QStringList held;
    qsizetype more = 0;
    for (const QString& label : labels) {
        // Built once for each label, then matched against every line of the other programs.
        const NameMatch::Searched searched(label);
        const ProgramClass* holder = nullptr;
        const ModuleClass* module = nullptr;
        for (const ModulePtr& mod : c.CModules) {
            for (const ProgramPtr& program : mod->Prg) {
                // The loaded program may already be in memory, and would then match all its own
                // labels. It is left out by address, not by name, so a second copy of the same
                // program still counts as a holder.
                if (program.get() == &loaded) continue;
                const bool holds = std::any_of(program->Listing.cbegin(), program->Listing.cend(),
                                               [&searched](const QString& line) {
                                                   return ProgramLine::isGlobalLabel(line) &&
                                                          searched.matches(ProgramLine::quoted(
                                                              ProgramLine::instruction(line)));
                                               });
                if (holds) {
                    holder = program.get();
                    module = mod.get();
                    break;
                }
            }
            // The break above leaves only the loop over one module's programs; this one ends the
            // search.
            if (holder) break;
        }
        if (!holder) continue;
        // With twelve labels held, ten get a line and the last two raise the count, which ends the
        // text with "and 2 more".
        if (held.size() == kNamed) {
            ++more;
            continue;
        }
        // The arguments are filled in together, so a "%2" inside a label is not taken for a
        // placeholder.
        held << QStringLiteral("%1, in the program %2 of %3")
                    .arg(quoted(label), quoted(holder->Name), module->Name);
    }
    if (held.isEmpty()) return {};
    if (more > 0) held << QStringLiteral("and %1 more").arg(more);
    const QString lead = held.size() == 1 && more == 0
                             ? QStringLiteral(
                                   "The program %1 holds a global label that memory "
                                   "holds already:")
                             : QStringLiteral(
                                   "The program %1 holds global labels that memory "
                                   "holds already:");
    // The name goes into the lead before the lines are joined on, which keeps any "%1" in a label
    // as it is.
    return lead.arg(quoted(loaded.Name)) + QLatin1Char('\n') + held.join(QLatin1Char('\n'));
}

}  // namespace General
