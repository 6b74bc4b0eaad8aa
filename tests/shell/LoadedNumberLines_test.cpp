#include "core/Cell.h"
#include "core/MemFile.h"
#include "editor/WEditors.h"
#include "editor/model/EditorSession.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/TypedLine.h"
#include "shell/StartedApp.h"
#include "support/FileSamples.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QTemporaryDir>

#include <functional>

namespace {

using LoadedNumberLinesTest = StartedApp;

// A program whose lines from the third on are none the keys make: numbers
// (a hand-made file, or one of another program's), a function without its
// operand and words that name no function.
const QStringList kListing = {"LBL\"U\"", "7",  "12 34,5", "16.12.2026",  "1.2.3", "1,23.45",
                              "5-",       "1E", "STO",     "hello there", "8"};

// Each line named with where it stands and what the editor says of it.
QString named(const QStringList& where) {
    static const char* const what[] = {
        "Not a number as the calculator's keys enter it",
        "Not a number as the calculator's keys enter it",
        "Not a number as the calculator's keys enter it",
        "Not a number as the calculator's keys enter it",
        "Not a number as the calculator's keys enter it",
        "Not a number as the calculator's keys enter it",
        nullptr,  // STO: the words of its operand, the reader's own
        "hello names no function; XEQ calls a program by its label",
    };
    QString text = QStringLiteral(
        "These program lines cannot run as they are written; they were kept as they stand:");
    for (qsizetype i = 0; i < where.size(); ++i)
        text += QStringLiteral("\n%1: \"%2\": %3")
                    .arg(where[i], kListing[i + 2],
                         what[i] ? QString::fromUtf8(what[i])
                                 : Calculator::FaultText(kListing[i + 2],
                                                         Calculator::LineFault::NoOperand));
    return text;
}

// Where the program named U stands once loaded, as the program pointer
// names it.
std::optional<std::pair<int, int>> findU(const Machine& m) {
    for (int mod = 0; mod < int(m.calc.CModules.size()); ++mod) {
        const auto& programs = m.calc.CModules[size_t(mod)]->Prg;
        for (int prg = 0; prg < int(programs.size()); ++prg)
            if (programs[size_t(prg)]->Name == QLatin1String("U")) return std::pair(mod, prg);
    }
    return std::nullopt;
}

// The program, in each file a user loads it from: the file's load names the
// lines that no key makes, with what the editor says of each, as the import
// names the values it cannot read, keeps them as written and changes nothing else; a run that
// reaches the first stops there with NONEXISTENT rather than enter 1, the X of the line before it
// standing.
TEST_F(LoadedNumberLinesTest, ALineNoKeyMakesIsNamedKeptAndStopsTheRun) {
    QTemporaryDir dir;
    auto program = std::make_shared<ProgramClass>();
    program->Name = QStringLiteral("U");
    program->Listing = kListing;
    const auto written = [&](const QString& name, const std::function<bool(Machine&)>& write) {
        TestMachine writer;
        writer.dialogs->files = {dir.filePath(name)};
        EXPECT_TRUE(write(*writer)) << name.toStdString();
        return dir.filePath(name);
    };
    const QString programFile = written("u.pzt", [&](Machine& w) {
        return ProgramPtr(std::make_shared<ProgramClass>(*program))->ProgramFile(w, true, false) ==
               FileResult::Done;
    });
    const QString moduleFile = written("u.azt", [&](Machine& w) {
        const ModulePtr module = FileSamples::module("PLUG");
        module->Prg = {std::make_shared<ProgramClass>(*program)};
        return module->ModuleFile(w, true, false) == FileResult::Done;
    });
    const QString memoryFile = written("u.mzt", [&](Machine& w) {
        w.calc.userMemory().Prg = {std::make_shared<ProgramClass>(*program)};
        return General::SaveMemFile(w, dir.filePath("u.mzt"), true, true);
    });
    QString records = QStringLiteral("QX-ZTK version 1.0 Export (x)\n\nName\tU\n");
    for (const QString& line : kListing)
        records += QStringLiteral("Prg.Line\t") + line + QLatin1Char('\n');
    const QString exportFile = dir.filePath("u.txt");
    ASSERT_TRUE(TestFiles::write(exportFile, records.toUtf8()));

    // Numbered as the program editor's list numbers the lines, by a load as
    // by an import.
    QStringList inProgram;
    for (int line = 3; line <= 10; ++line)
        inProgram << QStringLiteral("Line %1 of \"U\"").arg(line, 3, 10, QLatin1Char('0'));
    const QStringList& inExport = inProgram;
    const QString loadMessage = named(inProgram);
    const QString importMessage = QStringLiteral("Text File Imported\n") + named(inExport);
    const std::function<void(StartedApp&)> menu[] = {
        [](StartedApp& t) { t.choose(MenuId::MPrgLoad); },
        [](StartedApp& t) { t.choose(MenuId::MModLoad); },
        [](StartedApp& t) { t.choose(MenuId::MFileLoadMem); },
        [](StartedApp& t) { t.choose(MenuId::MFileImport); },
        [](StartedApp& t) { t.app->showEditor(0)->session().load(0); },
    };
    const struct {
        const char* name;
        const std::function<void(StartedApp&)>& load;
        QString file;
        QString message;
    } cases[] = {
        {"Programs > Load Program File", menu[0], programFile, loadMessage},
        {"Modules > Load Module File", menu[1], moduleFile, loadMessage},
        {"File > Load Memory File", menu[2], memoryFile, loadMessage},
        {"File > Import", menu[3], exportFile, importMessage},
        {"the editor's Load From File", menu[4], programFile, loadMessage},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        f = FakeServices();
        start(f);
        f.dialogs->files = {c.file};
        c.load(*this);
        EXPECT_EQ(f.dialogs->messages, QStringList{c.message});
        const auto at = findU(m());
        ASSERT_TRUE(at);
        EXPECT_EQ(m().calc.CModules[size_t(at->first)]->Prg[size_t(at->second)]->Listing, kListing);

        General::ResetCalcState(m());
        setPointer(m(), at->first, at->second, 0);
        press(m(), {Key::RunStop});
        f.clock->advance(1000);
        EXPECT_FALSE(m().sim.bRun);
        EXPECT_EQ(Calculator::DisplayText(m()), QStringLiteral("NONEXISTENT"));
        EXPECT_EQ(m().calc.Stack[VarsCalculator::X], QStringLiteral("r") + Cell::kSep + "7");
    }
}

}  // namespace
