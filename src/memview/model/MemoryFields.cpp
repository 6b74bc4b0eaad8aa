#include "memview/model/MemoryFields.h"

#include "core/Machine.h"
#include "core/ShellHooks.h"
#include "memview/model/MemoryRows.h"

MemoryFields::MemoryFields(Machine& m) : m_(m) {}

void MemoryFields::refresh() {
    VarsCalculator& c = m_.calc;
    alpha_ = MemoryRows::screenText(c.AlphaReg);

    const int format = MemoryRows::formatKey(m_);
    const bool newFormat = format != formatKey_;
    formatKey_ = format;

    stack_.sync(
        MemoryRows::kStackRows,
        [&](int r) { return c.Stack[size_t(MemoryRows::stackIndexOfRow(r))]; },
        [&](int r) {
            return ViewerListModel::Row{MemoryRows::stackRow(m_, r), r == MemoryRows::kStackXRow};
        },
        newFormat);

    flags_.sync(
        MemoryRows::kFlagRows,
        [&](int j) { return m_.flag(j) ? QStringLiteral("1") : QStringLiteral("0"); },
        [&](int j) {
            return ViewerListModel::Row{MemoryRows::flagRow(j, m_.flag(j)), m_.flag(j)};
        },
        false);

    registers_.sync(
        int(c.MREG.size()), [&](int j) { return c.MREG.at(j); },
        [&](int j) {
            return ViewerListModel::Row{MemoryRows::registerRow(m_, j),
                                        MemoryRows::registerBold(c.MREG.at(j))};
        },
        newFormat);

    const int count = int(c.CModules.size());
    if (count == 0) {
        modules_.clear();
        moduleValue_ = -1;
        return;
    }
    if (c.currMod < 0 || c.currMod >= count) c.currMod = 0;
    if (modules_.size() != count) modules_.resize(count);
    for (int i = 0; i < count; ++i) {
        const QString& name = c.CModules[size_t(i)]->Name;
        if (modules_[i] != name) modules_[i] = name;
    }
    moduleValue_ = c.currMod;
}

bool MemoryFields::chooseModule(int row) {
    VarsCalculator& c = m_.calc;
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound3"));
    const int count = int(c.CModules.size());
    if (row < 0 || row >= count) row = 0;
    bool moved = false;
    if (row != c.currMod && row < count) {
        c.currMod = row;
        const bool hasPrograms = !c.CModules[size_t(row)]->Prg.empty();
        c.currPrg = hasPrograms ? 0 : -1;
        c.currLine = hasPrograms ? 0 : -1;
        moved = true;
    }
    m_.shell().updMenuBar();
    return moved;
}
