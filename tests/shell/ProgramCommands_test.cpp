/*
 * Drives the commands that load, save, remove and clear programs, overlays and modules, and checks
 * what each leaves behind. The fixture fills a test machine with known contents and a known
 * pointer, and writes sample files on a second machine, so that loading starts from a real file.
 * Tests queue chooser paths and answers in the fake dialogs, call a command, then compare pointer,
 * memory, messages and beeps. One table covers where the pointer lands; the later tests cover
 * return values, module identity, refused files, notices, saving and the question about unsaved
 * changes.
 */
#include "shell/ProgramCommands.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "support/EngineFakes.h"
#include "support/FileSamples.h"
#include "support/MachineDump.h"
#include "support/ProgramMemory.h"
#include "support/QtPrint.h"
#include "support/TestMachine.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The program pointer, and the index of the current overlay in its module.
struct Pointer {
    // A prg or line of -1 means none is current. ovl counts within the overlay's own module, which
    // need not be mod: user memory's overlay can be in use while the pointer stands in a module.
    int mod, prg, line, ovl;
    bool operator==(const Pointer&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Pointer's namespace; a
// failed comparison then shows the four numbers instead of raw bytes.
void PrintTo(const Pointer& p, std::ostream* os) {
    *os << '(' << p.mod << ", " << p.prg << ", " << p.line << ", ovl " << p.ovl << ')';
}

// User memory with three programs and three overlays, three plugged modules.
struct ProgramCommandsTest : ::testing::Test {
    // Declared before changes, which is constructed from the machine inside it.
    TestMachine t;
    RecordingChanges changes{*t};
    // Lives as long as the fixture, so files written here outlast the machines that PointerTable
    // swaps, and are deleted at the end of the test.
    QTemporaryDir dir;

    // Appends to what a new machine already holds, so it must run once per machine: a second run
    // on the same one would double the programs, overlays and modules. PointerTable calls it by
    // hand for that reason, after replacing t.
    void SetUp() override {
        ModuleClass& memory = t->calc.userMemory();
        for (const char* name : {"P0", "P1", "P2"})
            memory.Prg.push_back(FileSamples::program(name));
        // A new machine already has overlay 0, so O1 gets index 1 and O2 index 2, which makes
        // three in all.
        memory.Ovl.push_back(FileSamples::overlay("O1"));
        memory.Ovl.push_back(FileSamples::overlay("O2"));
        // User memory is itself entry 0 of CModules, so M1 to M3 take indexes 1 to 3 and the size
        // becomes 4.
        for (const char* name : {"M1", "M2", "M3"}) {
            t->calc.CModules.push_back(FileSamples::module(name));
            // Only the path is set; no file is written there. A test that saves such a module
            // therefore has to queue a name for the chooser.
            t->calc.CModules.back()->FilePath = dir.filePath(QString(name) + ".azt");
        }
        set({0, 1, 2, 1});
    }
    Machine& m() { return *t; }
    ModuleClass& memory() { return t->calc.userMemory(); }
    Pointer pointer() const {
        const VarsCalculator& c = t.machine->calc;
        return {c.currMod, c.currPrg, c.currLine, c.currOvl};
    }
    // The pointer, and overlay ovl of user memory current.
    void set(Pointer p) {
        // The overlay is always taken from module 0, whatever p.mod says. A case that needs a
        // module's overlay calls General::UseOverlay again after set, or this line's choice would
        // win.
        setPointer(m(), p.mod, p.prg, p.line);
        General::UseOverlay(m(), 0, p.ovl);
    }
    // A record file written by its own writer, as a user would have saved it.
    QString saved(const std::function<FileResult(Machine&)>& write, const QString& name) {
        // A separate machine does the writing, so its dialogs use up the queued name and the
        // machine under test keeps its memory, messages and pointer untouched.
        TestMachine writer;
        writer.dialogs->files = {dir.filePath(name)};
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(write(*writer), FileResult::Done);
        return dir.filePath(name);
    }
    QString programFile() {
        return saved(
            [](Machine& w) { return FileSamples::program("LOADED")->ProgramFile(w, true, false); },
            "loaded.pzt");
    }
    QString overlayFile() {
        return saved(
            [](Machine& w) { return FileSamples::overlay("LOADED")->OverlayFile(w, true, false); },
            "loaded.ozt");
    }
    QString moduleFile(const QString& name = "plug.azt") {
        return saved(
            [](Machine& w) { return FileSamples::module("PLUG")->ModuleFile(w, true, false); },
            name);
    }
};

// The pointer each command leaves, row by row, with what else it must do.
TEST_F(ProgramCommandsTest, PointerTable) {
    // Each row starts from the pointer {0, 1, 2, 1} unless its setup moves it. An empty setup
    // means just that start, and since no file is queued then, a load command finds its chooser
    // cancelled.
    const struct {
        const char* name;
        std::function<void(ProgramCommandsTest&)> setup;
        bool (*command)(Machine&);
        Pointer after;
        std::function<void(ProgramCommandsTest&)> check;
        bool cancelled = false;  // changes nothing: a message stays
    } cases[] = {
        {"load program",
         [](auto& f) { f.t.dialogs->files = {f.programFile()}; },
         &ProgramCommands::MPrgLoad,
         {0, 3, 0, 1},
         [](auto& f) { EXPECT_EQ(f.memory().Prg.back()->Name, "LOADED"); }},
        {"load program cancelled",
         {},
         &ProgramCommands::MPrgLoad,
         {0, 1, 2, 1},
         [](auto& f) { EXPECT_EQ(f.memory().Prg.size(), 3u); },
         true},
        // Loaded, an overlay waits to be chosen: the keys keep theirs.
        {"load overlay",
         [](auto& f) {
             // The pointer stands in module 2, yet the overlay is to land in user memory and leave
             // the pointer there.
             f.set({2, 0, 0, 1}), f.t.dialogs->files = {f.overlayFile()};
         },
         &ProgramCommands::MOvlLoad,
         {2, 0, 0, 1},
         [](auto& f) {
             EXPECT_EQ(f.memory().Ovl.back()->Name, "LOADED");
             // Compares the pointers, not the texts: the keys must work on the very list that
             // overlay 1 owns.
             EXPECT_EQ(f.m().sim.USERASN, f.memory().Ovl[1]->ASN);
             EXPECT_TRUE(f.m().flag(Flags::User));
         }},
        {"load overlay cancelled turns USER on",
         {},
         &ProgramCommands::MOvlLoad,
         {0, 1, 2, 1},
         [](auto& f) {
             // Three overlays means none was added, yet USER still goes on.
             EXPECT_EQ(f.memory().Ovl.size(), 3u);
             EXPECT_TRUE(f.m().flag(Flags::User));
         },
         true},
        {"plug a module",
         [](auto& f) { f.t.dialogs->files = {f.moduleFile()}; },
         &ProgramCommands::MModLoad,
         {4, 0, 0, 1},
         [](auto& f) {
             // The new module goes to the end: after entries 0 to 3 it is number 4, and the
             // pointer moves to its first program.
             EXPECT_EQ(f.m().calc.CModules.back()->Name, "PLUG");
             // The menus and the viewer hear of it once the command's event is done.
             EXPECT_TRUE(f.m().changes().pending() & Aspect::Modules);
         }},
        {"remove a program",
         {},
         &ProgramCommands::MPrgDelSel,
         {0, 1, 0, 1},
         [](auto& f) { EXPECT_EQ(f.memory().Prg[1]->Name, "P2"); }},
        {"remove the last program",
         [](auto& f) {
             f.set({0, 2, 5, 1});
         },
         &ProgramCommands::MPrgDelSel,
         {0, 1, 0, 1},
         [](auto& f) { EXPECT_EQ(f.memory().Prg.size(), 2u); }},
        {"remove the only program",
         [](auto& f) {
             // Shrinks the list to P0 before pointing at it, so that its removal leaves no program
             // and prg becomes -1, while line becomes 0.
             f.memory().Prg.resize(1), f.set({0, 0, 0, 1});
         },
         &ProgramCommands::MPrgDelSel,
         {0, -1, 0, 1},
         [](auto& f) { EXPECT_TRUE(f.memory().Prg.empty()); }},
        {"remove no program beeps",
         [](auto& f) {
             // Nothing is removed here, but the row is not marked cancelled: the message flag must
             // still be cleared.
             f.set({0, -1, -1, 1});
         },
         &ProgramCommands::MPrgDelSel,
         {0, -1, -1, 1},
         [](auto& f) {
             EXPECT_EQ(f.memory().Prg.size(), 3u);
             EXPECT_EQ(f.t.beep->count, 1);
         }},
        {"remove a program of a module",
         [](auto& f) {
             f.set({1, 0, 0, 1});
         },
         &ProgramCommands::MPrgDelSel,
         {1, 0, 0, 1},
         [](auto& f) {
             EXPECT_EQ(f.t.dialogs->messages,
                       QStringList{"Select a Program in the Program Memory  !!!"});
             // The module still has both its programs, so the refusal came before any removal.
             EXPECT_EQ(f.m().calc.CModules[1]->Prg.size(), 2u);
         }},
        {"remove the last overlay",
         [](auto& f) {
             // O2 at index 2 is the last overlay; once it is gone, overlay 1 becomes the current
             // one.
             f.set({0, 1, 2, 2});
         },
         &ProgramCommands::MOvlDelSel,
         {0, 1, 2, 1},
         [](auto& f) { EXPECT_EQ(f.memory().Ovl.size(), 2u); }},
        {"overlay 0 stays",
         [](auto& f) {
             f.set({0, 1, 2, 0});
         },
         &ProgramCommands::MOvlDelSel,
         {0, 1, 2, 0},
         [](auto& f) {
             EXPECT_EQ(f.memory().Ovl.size(), 3u);
             EXPECT_EQ(f.t.beep->count, 1);
         }},
        {"remove an overlay of a module",
         [](auto& f) {
             f.set({2, 0, 0, 1});
             // Has to follow set, which has just made an overlay of user memory current. The
             // refusal depends on the overlay's module.
             General::UseOverlay(f.m(), 2, 1);
         },
         &ProgramCommands::MOvlDelSel,
         {2, 0, 0, 1},
         [](auto& f) {
             EXPECT_EQ(f.t.dialogs->messages,
                       QStringList{"Select an Overlay in the Program Memory  !!!"});
         }},
        {"clear all programs",
         [](auto& f) {
             // The pointer is in module 2 while user memory is emptied: mod stays 2, but program
             // and line still go to -1.
             f.set({2, 1, 2, 1});
         },
         &ProgramCommands::MPrgClearAll,
         {2, -1, -1, 1},
         [](auto& f) { EXPECT_TRUE(f.memory().Prg.empty()); }},
        {"remove all overlays",
         {},
         &ProgramCommands::MOvlClearAll,
         {0, 1, 2, 0},
         [](auto& f) {
             // Fatal on a wrong size, since the next line reads entry 0.
             ASSERT_EQ(f.memory().Ovl.size(), 1u);
             EXPECT_EQ(f.memory().Ovl[0]->Name, "Current USER Assignment");
         }},
        // The current overlay's assignments only; its module has changes.
        {"clear the assignments of a module's overlay",
         [](auto& f) { General::UseOverlay(f.m(), 2, 0); },
         &ProgramCommands::MOvlClrASN,
         {0, 1, 2, 0},
         [](auto& f) {
             // The pointer stays in module 0 throughout, so this shows that the command follows
             // the overlay in use and not the pointer's module. User memory's overlay 1 must keep
             // its assignments.
             EXPECT_EQ(*f.m().calc.CModules[2]->Ovl[0]->ASN, QStringList(34));
             EXPECT_NE(*f.memory().Ovl[1]->ASN, QStringList(34));
             EXPECT_EQ(f.m().sim.USERASN, f.m().calc.CModules[2]->Ovl[0]->ASN);
             EXPECT_TRUE(f.m().calc.CModules[2]->NeedSave);
         }},
        {"clear the assignments of a user's overlay",
         {},
         &ProgramCommands::MOvlClrASN,
         {0, 1, 2, 1},
         [](auto& f) {
             EXPECT_EQ(*f.memory().Ovl[1]->ASN, QStringList(34));
             EXPECT_NE(*f.memory().Ovl[2]->ASN, QStringList(34));
             // The list is emptied in place: the keys still refer to the same list as the overlay,
             // not to a replacement.
             EXPECT_EQ(f.m().sim.USERASN, f.memory().Ovl[1]->ASN);
         }},
        {"unplug the last module",
         [](auto& f) {
             // Module 3 is the last, so the pointer falls back to module 2 with no program or
             // line. Overlay 1 belongs to user memory and stays in use.
             f.set({3, 1, 1, 1});
         },
         &ProgramCommands::MModDelSel,
         {2, -1, -1, 1},
         [](auto& f) { EXPECT_EQ(f.m().calc.CModules.size(), 3u); }},
        // Its overlay in use gives way to the user's own: the keys never use
        // an overlay unplugged.
        {"unplug the module whose overlay is in use",
         [](auto& f) {
             f.set({3, 1, 1, 1});
             General::UseOverlay(f.m(), 3, 1);
         },
         &ProgramCommands::MModDelSel,
         {2, -1, -1, 0},
         [](auto& f) { EXPECT_EQ(f.m().sim.USERASN, f.memory().Ovl[0]->ASN); }},
        {"unplug a middle module",
         [](auto& f) {
             // M3 slides from index 3 to 2, so mod keeps its number and now means another module;
             // program and line are dropped because they belonged to M2.
             f.set({2, 1, 1, 1});
         },
         &ProgramCommands::MModDelSel,
         {2, -1, -1, 1},
         [](auto& f) { EXPECT_EQ(f.m().calc.CModules[2]->Name, "M3"); }},
        {"unplug with user memory current",
         {},
         &ProgramCommands::MModDelSel,
         {0, 1, 2, 1},
         [](auto& f) { EXPECT_EQ(f.m().calc.CModules.size(), 4u); }},
        {"unplug all",
         [](auto& f) {
             // Only user memory is left, so mod must become 0, while its overlay 2 stays in use.
             f.set({2, 1, 1, 2});
         },
         &ProgramCommands::MModClearAll,
         {0, -1, -1, 2},
         [](auto& f) { EXPECT_EQ(f.m().calc.CModules.size(), 1u); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each row a new machine with the fixture's contents; otherwise one row's removals
        // would shift the indexes the next one expects.
        TearDown();
        t = TestMachine();
        SetUp();
        if (c.setup) c.setup(*this);
        // Raised before the command, so that the check below can tell a command that cleared it
        // from one that left it alone.
        m().setFlag(Flags::Message, true);
        c.command(m());
        EXPECT_EQ(pointer(), c.after);
        EXPECT_EQ(m().flag(Flags::Message), c.cancelled);  // every other command redraws
        // Holds after all rows: user memory stays as entry 0 and has at least one overlay, even
        // after the rows that clear everything.
        ASSERT_GE(m().calc.CModules.size(), 1u);
        EXPECT_EQ(memory().Name, "Program Memory");
        EXPECT_FALSE(memory().Ovl.empty());
        if (c.check) c.check(*this);
    }
}

TEST_F(ProgramCommandsTest, HandledResults) {
    // The commands run one after another on the same machine, so later ones meet what earlier ones
    // left. With no files queued, the load commands return false when cancelled; MModLoad is not
    // in the list because it returns true then.
    for (bool (*command)(Machine&) :
         {&ProgramCommands::MPrgLoad, &ProgramCommands::MOvlLoad, &ProgramCommands::MPrgSave,
          &ProgramCommands::MOvlSave, &ProgramCommands::MPrgDelSel, &ProgramCommands::MOvlDelSel,
          &ProgramCommands::MPrgClearAll, &ProgramCommands::MOvlClearAll,
          &ProgramCommands::MOvlClrASN, &ProgramCommands::MModDelSel,
          &ProgramCommands::MModClearAll})
        EXPECT_FALSE(command(m()));
}

TEST_F(ProgramCommandsTest, PluggingTheSameModuleFileTwice) {
    const QString file = moduleFile();
    // One path for each of the two loads. The second is refused with a message, and the count
    // stays at 5, but the command still returns false.
    t.dialogs->files = {file, file};
    EXPECT_FALSE(ProgramCommands::MModLoad(m()));
    EXPECT_EQ(m().calc.CModules.size(), 5u);
    EXPECT_FALSE(ProgramCommands::MModLoad(m()));
    EXPECT_EQ(m().calc.CModules.size(), 5u);
    EXPECT_EQ(t.dialogs->messages, QStringList{"Application Module already Loaded !"});

    // A copy under another name is another module, of the same name.
    ASSERT_TRUE(QFile::copy(file, dir.filePath("copy.azt")));
    // The contents and the module's name are the same as before and only the path differs, so a
    // module is recognised by its file and not by its name.
    t.dialogs->files = {dir.filePath("copy.azt")};
    EXPECT_FALSE(ProgramCommands::MModLoad(m()));
    EXPECT_EQ(m().calc.CModules.size(), 6u);
    EXPECT_EQ(m().calc.CModules[5]->Name, "PLUG");
}

// One message each: why a file was refused, or, with nothing to say why (the
// chooser cancelled), that it was not loaded.
TEST_F(ProgramCommandsTest, AModuleThatIsNotReadIsSaidSo) {
    // A dump of the whole machine, to show that a cancelled load changes nothing in it.
    const QString before = dumpMachine(m());
    EXPECT_TRUE(ProgramCommands::MModLoad(m()));  // cancelled
    EXPECT_EQ(t.dialogs->messages, QStringList{"Can't Load the File !"});
    EXPECT_EQ(dumpMachine(m()), before);

    QFile whole(moduleFile());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QFile cut(dir.filePath("cut.azt"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // One byte short is enough: the file then ends inside the last thing read, the overlay named
    // in the expected message.
    cut.write(bytes.chopped(1));
    // Closing writes out the buffered bytes, so the load below sees the file at its full cut
    // length.
    cut.close();
    const struct {
        QString file;
        QString says;
    } refused[] = {
        {cut.fileName(),
         "Can´t open the File\nIt is cut short or damaged: it ends inside its "
         "overlay \"Spare\"."},
        {programFile(), "Can´t open the File\nIs not an qx-ztk file"},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.toStdString());
        // Cleared for each file, so that the comparison proves exactly one message per refusal.
        t.dialogs->messages.clear();
        t.dialogs->files = {r.file};
        ProgramCommands::MModLoad(m());
        EXPECT_EQ(t.dialogs->messages, QStringList{r.says});
    }
}

TEST_F(ProgramCommandsTest, PluggingRefreshesAnOpenMemoryViewer) {
    t.dialogs->files = {moduleFile()};
    ProgramCommands::MModLoad(m());
    // The command leaves its notice pending, so it must be delivered before the count is read.
    changes.flush();
    EXPECT_GE(changes.count(Aspect::Modules), 1);
}

TEST_F(ProgramCommandsTest, SavingTheCurrentProgramOrOverlay) {
    set({0, 0, 0, 0});
    // The program save takes the first name and the overlay save the second. Neither has an
    // extension: the commands add .pzt and .ozt.
    t.dialogs->files = {dir.filePath("first"), dir.filePath("ovl")};
    // Without a path of its own the program has to ask for a name, and it then remembers the
    // absolute path of the file written.
    memory().Prg[0]->FilePath.clear();
    ProgramCommands::MPrgSave(m());
    EXPECT_EQ(memory().Prg[0]->FilePath, QFileInfo(dir.filePath("first.pzt")).absoluteFilePath());
    EXPECT_TRUE(QFile::exists(dir.filePath("first.pzt")));
    ProgramCommands::MOvlSave(m());  // overlay 0, the Current USER Assignment
    EXPECT_TRUE(QFile::exists(dir.filePath("ovl.ozt")));

    // No current program: nothing written, nothing said.
    set({0, -1, -1, 0});
    t.dialogs->files = {dir.filePath("never")};
    ProgramCommands::MPrgSave(m());
    // The queued name is still there, so the chooser was never opened.
    EXPECT_EQ(t.dialogs->files.size(), 1u);
    EXPECT_TRUE(t.dialogs->messages.isEmpty());
    EXPECT_EQ(t.beep->count, 0);
}

TEST_F(ProgramCommandsTest, UnpluggingAModuleWithUnsavedChangesAsksFirst) {
    ModuleClass& m2 = *m().calc.CModules[2];
    m2.NeedSave = true;
    set({2, 0, 0, 0});

    // The answers are button numbers: 0 saves, 1 discards and 2 cancels.
    t.dialogs->answers = {2};  // Cancel
    ProgramCommands::MModDelSel(m());
    EXPECT_EQ(m().calc.CModules.size(), 4u);
    EXPECT_EQ(t.dialogs->questions, QStringList{"Save changes to Application Module:\nM2 ?"});

    t.dialogs->answers = {0};  // Save (its file is not there yet: the user names it)
    t.dialogs->files = {dir.filePath("M2.azt")};
    ProgramCommands::MModDelSel(m());
    EXPECT_EQ(m().calc.CModules.size(), 3u);
    EXPECT_TRUE(QFile::exists(dir.filePath("M2.azt")));

    // Unplug all: a Cancel on any module keeps them all.
    m().calc.CModules[1]->NeedSave = true;
    // M2 is gone, so entries 1 and 2 are now M1 and M3, and both have changes to ask about.
    m().calc.CModules[2]->NeedSave = true;
    // The count stays at 3 although the first was discarded: no module may go until all the
    // questions are answered.
    t.dialogs->answers = {1, 2};  // Discard the first, Cancel the second
    ProgramCommands::MModClearAll(m());
    EXPECT_EQ(m().calc.CModules.size(), 3u);
    t.dialogs->answers = {1, 1};
    ProgramCommands::MModClearAll(m());
    EXPECT_EQ(m().calc.CModules.size(), 1u);

    // A save that fails keeps the module, as Cancel does.
    auto bad = FileSamples::module("BAD");
    bad->NeedSave = true;
    bad->FilePath.clear();
    // Becomes entry 1, next to user memory, and must be there before the pointer is set to it.
    m().calc.CModules.push_back(bad);
    set({1, 0, 0, 0});
    t.dialogs->answers = {0};
    // With no path and no name chosen the save cannot finish, so user memory and BAD both remain.
    t.dialogs->files = {};  // the chooser cancelled
    ProgramCommands::MModDelSel(m());
    EXPECT_EQ(m().calc.CModules.size(), 2u);
}

}  // namespace
