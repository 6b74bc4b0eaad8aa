/*
 * Writes a machine's state as labelled text, from flags and registers through modules with their
 * programs and overlays to the simulator settings. The longer form calls the shorter and appends
 * the workbench's settings. Shared records carry their addresses, so a record replaced by an equal
 * copy can show as a difference, and dumps compare only within one run of the process.
 */
#include "support/MachineDump.h"

#include "core/Machine.h"
#include "core/WorkbenchSettings.h"

#include <QTextStream>

namespace {

// Works on a copy, so the machine's own text stays as it is. SIN, NUL, SIN comes out as SIN^SIN.
QString visible(QString s) {
    return s.replace(QChar(0x80), u'|').replace(QChar(0), u'^');
}

}  // namespace

QString dumpMachine(const Machine& m) {
    QString out;
    QTextStream t(&out);
    const VarsCalculator& c = m.calc;
    const VarsSimulator& s = m.sim;
    t << "flags ";
    for (bool f : c.Flag)
        t << (f ? '1' : '0');
    t << "\nalpha " << visible(c.AlphaReg) << "\nstack";
    for (const QString& cell : c.Stack)
        t << ' ' << visible(cell);
    // The count comes first, so a changed number of registers shows before any cell.
    t << "\nregisters " << c.MREG.size();
    for (const QString& cell : c.MREG)
        t << ' ' << visible(cell);
    t << "\npointer " << c.currMod << ' ' << c.currPrg << ' ' << c.currLine << " ovl " << c.currOvl
      << " regstat " << c.RegStat;
    for (const ModulePtr& mod : c.CModules) {
        t << "\nmodule @" << quintptr(mod.get()) << ' ' << visible(mod->Name) << " / "
          << visible(mod->Description) << " path " << mod->FilePath << " save " << mod->NeedSave
          << " idx " << mod->indexPrg << ',' << mod->indexOvl;
        for (const ProgramPtr& p : mod->Prg) {
            t << "\n  program @" << quintptr(p.get()) << ' ' << visible(p->Name) << " / "
              << visible(p->Description) << " / " << visible(p->Instructions) << " path "
              << p->FilePath;
            for (const QString& line : p->Listing)
                t << "\n    " << visible(line);
        }
        for (const OverlayPtr& o : mod->Ovl) {
            // The table has an address of its own, as it can be swapped while its overlay stays.
            t << "\n  overlay @" << quintptr(o.get()) << " asn @" << quintptr(o->ASN.get()) << ' '
              << visible(o->Name) << ' ' << visible(o->ASN->join(u'~'));
        }
    }
    t << "\nscale " << s.Scale << " sound " << s.bSound << " help " << s.bButHelp << " layout "
      << s.bLayOut << " onmode " << s.bOnMode << " nedit " << s.bNedit << " aedit " << s.bAedit;
    t << "\nkeys " << visible(s.KeyEquiv.join(u'~'));
    t << "\nuserasn @" << quintptr(s.USERASN.get()) << ' ' << visible(s.USERASN->join(u'~'));
    return out;
}

QString dumpMachine(const Machine& m, const WorkbenchSettings& w) {
    QString out = dumpMachine(m);
    // A stream on a string that already holds text appends to it.
    QTextStream t(&out);
    t << "\nmemview " << w.bMemView << "\nfont " << w.FontType << ' ' << w.FontSize << "\ncoords";
    for (int c : w.WCoord)
        t << ' ' << c;
    return out;
}
