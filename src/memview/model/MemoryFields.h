#pragma once

#include "memview/model/ViewerListModel.h"

#include <QString>
#include <QStringList>

class Machine;

// What the memory viewer shows besides the program tree, read from the
// machine: the ALPHA text, the stack, the user flags, the data registers and
// the loaded modules with the current one. The window puts these into its
// controls; the three lists are models its views show directly.
//
// refresh() is the viewer's fill. Its one effect on the machine: a current
// module index outside the module list (the editor may leave -1 there) is
// reset to 0, so that everything after it reads a module that exists.
// rowByRow: a new number format tells the views only of the rows whose text
// it changed, at the cost of remaking every row read so far (a scroll
// through the registers makes them all); for a reader, who hears each row
// told. Without one the rows in sight are made again as they repaint.
class MemoryFields {
  public:
    explicit MemoryFields(Machine& m);

    void refresh(bool rowByRow = true);

    const QString& alphaText() const { return alpha_; }
    ViewerListModel& stack() { return stack_; }
    ViewerListModel& flags() { return flags_; }
    ViewerListModel& registers() { return registers_; }
    // The module button: one row per module (its name), the current one
    // chosen and named on the button. Empty when there are no modules.
    const QStringList& moduleNames() const { return modules_; }
    int moduleValue() const { return moduleValue_; }
    QString moduleCaption() const { return modules_.value(moduleValue_); }

    // A module chosen on the module button (row -1 or out of range: the
    // first). Another module than the current one moves the program pointer
    // to its first program's first line, or before any program when it has
    // none. True when the pointer moved: the viewer then shows the module.
    // The Select submenus follow the pointer in either case.
    bool chooseModule(int row);

  private:
    Machine& m_;
    QString alpha_;
    ViewerListModel stack_;
    ViewerListModel flags_;
    ViewerListModel registers_;
    QStringList modules_;
    int moduleValue_ = 0;
    // The number format of the rows' texts (-1: none yet).
    int formatKey_ = -1;
};
