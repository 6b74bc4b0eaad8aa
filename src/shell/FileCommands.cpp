#include "shell/FileCommands.h"

#include "core/FileTypes.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/NotAFile.h"
#include "core/SaveChooser.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/TypedLine.h"
#include "printer/model/TextImport.h"

#include <utility>

namespace FileCommands {

namespace {

bool saveMemory(Machine& m, bool registers, bool programMemory, const QString& failure) {
    const QString path =
        SaveChooser::choose(m.dialogs(), FileTypes::Memory(), QStringLiteral("Save Memory File"),
                            QStringLiteral("Untitled.mzt"));
    if (path.isEmpty()) return true;
    // The entry ends first, as at any command, through the range test: the
    // file holds what ENTER would have entered, and a number refused there
    // is not saved but its OUT OF RANGE shown, which the reset would clear.
    const bool refused = Calculator::EndEntryFirst(m);
    if (!General::SaveMemFile(m, path, registers, programMemory)) {
        const QString overflow = General::ImageOverflow(m, registers, programMemory);
        m.dialogs().message(overflow.isEmpty() ? failure : failure + QLatin1Char('\n') + overflow);
    }
    if (!refused) General::ResetCalcState(m);
    return true;
}

// The window ends an entry before it prints or exports, as the command would;
// closed without doing either, it changed nothing and the entry stays open.
bool showPrinting(Machine& m, PrintingMode mode,
                  const std::function<PrintingDone(PrintingMode)>& open) {
    // A number refused there shows its OUT OF RANGE, which the reset would clear.
    if (open && open(mode) == PrintingDone::Done) General::ResetCalcState(m);
    return true;
}

}  // namespace

bool MFileSaveMem(Machine& m) {
    return saveMemory(m, true, false, QStringLiteral("Memory Registers could not be saved"));
}

bool MFileSavePrg(Machine& m) {
    return saveMemory(m, false, true, QStringLiteral("Program Memory could not be saved"));
}

bool MFileSaveAll(Machine& m) {
    return saveMemory(m, true, true, QStringLiteral("Memory could not be saved"));
}

bool MFileLoadMem(Machine& m) {
    // Opens where the memory of a run ended from outside was kept, the first
    // time after the notes that say so.
    const QString path =
        m.dialogs().openFile(QStringLiteral("Load Memory File"), FileTypes::Memory().filter(),
                             std::exchange(m.sim.KeptFolder, QString()));
    if (path.isEmpty()) return true;
    // Kept in the program it was keyed into, not in the memory loaded.
    Calculator::RecordOpenLine(m);
    // A memory kept at an end brings its flags back, the printer's among them.
    const bool printer = m.flag(Flags::Printer);
    const ModulePtr memory = m.calc.CModules[0];
    if (!General::LoadMemFile(m, path)) {
        // A pipe, a device or a socket is never opened: what stands there
        // says why.
        const QString why = NotAFile::sentence(path);
        m.dialogs().message(QStringLiteral("Memory File could not be Loaded") +
                            (why.isEmpty() ? QString() : QStringLiteral("\n\n") + why));
    } else if (m.calc.CModules[0] != memory) {
        // A file that held the program memory replaced it: its lines that
        // cannot run as written are named.
        Calculator::NameFaultyLines(m, m.calc.userMemory().Prg);
    }
    if (m.flag(Flags::Printer) != printer) m.changes().mark(Aspect::FaceShape);
    General::ResetCalcState(m);
    return true;
}

bool MFileImport(Machine& m) {
    const QString path =
        m.dialogs().openFile(QStringLiteral("Import From Text File"), FileTypes::Text().filter());
    if (path.isEmpty()) return true;
    General::ResetCalcState(m);
    QString refusal;
    Calculator::LineFaults faults(m);
    const auto applied = TextImport::importFile(
        m, path, &refusal, [&faults](QString& line) { return faults.read(line); });
    if (!applied) {
        m.dialogs().message(QStringLiteral("Text File could not be Imported\n\n") + refusal);
        return true;
    }
    if (applied->printerChanged) m.changes().mark(Aspect::FaceShape);
    General::ResetCalcState(m);
    if (const QString leftOut = TextImport::leftOutMessage(*applied); !leftOut.isEmpty())
        m.dialogs().message(leftOut);
    return false;
}

bool MFileExport(Machine& m, const std::function<PrintingDone(PrintingMode)>& openWindow) {
    return showPrinting(m, PrintingMode::Export, openWindow);
}

bool MFilePrint(Machine& m, const std::function<PrintingDone(PrintingMode)>& openWindow) {
    return showPrinting(m, PrintingMode::Print, openWindow);
}

}  // namespace FileCommands
