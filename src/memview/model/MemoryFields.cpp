/*
 * Gathers what the viewer displays beside the program tree. Each list model gets a row maker at
 * construction, which turns an index and a source string into the row's text and a yes-or-no mark.
 * A refresh then hands each model a row count and a getter for the source strings. Choosing a
 * module works the other way: it writes the program pointer into the machine and marks the change,
 * leaving the fields here for the next refresh.
 */
#include "memview/model/MemoryFields.h"

#include "core/Machine.h"
#include "core/ScreenText.h"
#include "memview/model/MemoryRows.h"

namespace {

// The flag getter returns a const QString&, so the strings it picks from must outlive the call.
const QString kSet = QStringLiteral("1");
const QString kClear = QStringLiteral("0");

}  // namespace

MemoryFields::MemoryFields(Machine& m)
    : m_(m),
      stack_([&m](int r, const QString& cell) {
          return ViewerListModel::Row{MemoryRows::stackRow(m, r, cell),
                                      r == MemoryRows::kStackXRow};
      }),
      flags_([](int j, const QString& source) {
          const bool set = source == kSet;
          return ViewerListModel::Row{MemoryRows::flagRow(j, set), set};
      }),
      registers_([&m](int j, const QString& cell) {
          return ViewerListModel::Row{MemoryRows::registerRow(m, j, cell),
                                      MemoryRows::registerBold(cell)};
      }) {}

void MemoryFields::refresh(bool rowByRow) {
    VarsCalculator& c = m_.calc;
    alpha_ = ScreenText::substituted(c.AlphaReg);

    const int format = MemoryRows::formatKey(m_);
    // The key starts at -1 and formatKey never gives a negative number, so the first refresh
    // always counts as a new format.
    const bool newFormat = format != formatKey_;
    formatKey_ = format;

    stack_.sync(
        MemoryRows::kStackRows,
        [&](int r) -> const QString& { return c.Stack[size_t(MemoryRows::stackIndexOfRow(r))]; },
        newFormat, rowByRow);
    // A flag's text does not depend on the number format, hence the constant false.
    flags_.sync(
        MemoryRows::kFlagRows, [&](int j) -> const QString& { return m_.flag(j) ? kSet : kClear; },
        false);
    registers_.sync(
        int(c.MREG.size()), [&](int j) -> const QString& { return c.MREG.at(j); }, newFormat,
        rowByRow);

    const int count = int(c.CModules.size());
    if (count == 0) {
        modules_.clear();
        // With -1, moduleCaption finds no entry and gives an empty string.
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
    // Without modules this still gives row 0. The row < count test below then keeps the empty list
    // from being indexed.
    if (row < 0 || row >= count) row = 0;
    bool moved = false;
    if (row != c.currMod && row < count) {
        c.currMod = row;
        const bool hasPrograms = !c.CModules[size_t(row)]->Prg.empty();
        c.currPrg = hasPrograms ? 0 : -1;
        c.currLine = hasPrograms ? 0 : -1;
        moved = true;
    }
    m_.changes().mark(Aspect::Pointer);
    return moved;
}
