// A program keyed in PRGM mode comes back as it was keyed, and runs as it
// did, after each way out and in: the editor's Save To Memory after an edit,
// File > Export then File > Import, a program file saved and loaded, a
// memory file saved and loaded, and Copy then Paste in PRGM mode line by line
// (the lines whole, as the calculator's own clipboard holds them, and their
// text alone, as another application gives it back). The programs are keyed
// as a user keys them: APPEND, numbers whose EEX had no digit, names and
// texts with ∆, and random key sequences.
#include "core/Cell.h"
#include "core/ProgramLine.h"
#include "editor/model/EditorSession.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TextExport.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/ProgramCommands.h"
#include "support/AlphaTyping.h"
#include "support/KeyScript.h"
#include "support/ProgramMemory.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace AlphaTyping;
using Listings = std::vector<QStringList>;

constexpr int kLbl = 33, kRtn = 43;  // after SHIFT

Listings listings(Machine& m) {
    Listings all;
    for (const ProgramPtr& program : m.calc.userMemory().Prg)
        all.push_back(program->Listing);
    return all;
}

// The programs as one text, a line each, for a failure to show.
std::string text(const Listings& all) {
    QStringList programs;
    for (const QStringList& listing : all)
        programs << listing.join(u'\n');
    return programs.join(QStringLiteral("\n--\n")).toStdString();
}

void install(Machine& m, const Listings& all) {
    for (const QStringList& listing : all)
        addProgram(m, 0, listing);
}

// The keys from a cold PRGM mode; the line being keyed recorded, as the next
// key would.
Listings keyed(const Keys& keys) {
    TestMachine t;
    press(*t, {Key::Prgm});
    press(*t, keys);
    if (!t->flag(Flags::Prompt)) Calculator::RecordOpenLine(*t);
    return listings(*t);
}

// What a run from the top of the first program leaves (3 seconds at most of
// the calculator's clock): the stack, ALPHA, the first registers, the flags,
// the display and where it stopped.
QString ran(const Listings& all) {
    TestMachine t;
    install(*t, all);
    t->calc.Stack[VarsCalculator::X] = Cell::number(7);
    setPointer(*t, 0, 0, 0);
    Calculator::RUNSTOP(*t, true);
    runToEnd(*t.clock, *t, 3000);
    QStringList state;
    for (const QString& cell : t->calc.Stack)
        state << cell;
    state << t->calc.AlphaReg << t->calc.MREG.mid(0, 20).join(u',');
    QString flags;
    for (int f = 0; f < 56; ++f)
        flags += t->flag(f) ? u'1' : u'0';
    state << flags << Calculator::DisplayText(*t)
          << QStringLiteral("%1 %2 %3")
                 .arg(t->calc.currPrg)
                 .arg(t->calc.currLine)
                 .arg(t->calc.errCode);
    return state.join(u'|');
}

// The editor: a comment written on the first line, then Save To Memory.
Listings throughEditor(const Listings& all, Listings& expected) {
    TestMachine t;
    install(*t, all);
    expected = all;
    for (size_t p = 0; p < all.size(); ++p) {
        if (all[p].isEmpty()) continue;
        setPointer(*t, 0, int(p), 0);
        EditorSession session(*t);
        session.open();
        session.fillPrograms();
        session.bindRow(0);
        session.storeComment("edited");
        EXPECT_TRUE(session.saveToMemory(0)) << t.dialogs->messages.join('\n').toStdString();
        expected[p][0] = withComment(ProgramLine::instruction(all[p][0]).toString(), "edited");
    }
    EXPECT_EQ(t.dialogs->messages, QStringList());
    return listings(*t);
}

Listings throughExport(const Listings& all, const QString& path) {
    TestMachine from;
    install(*from, all);
    ExportChoices choices;
    choices.main = false;
    choices.programs = true;
    EXPECT_TRUE(TestFiles::write(
        path,
        TextExport::text(*from, choices, QDateTime::currentDateTime(), QLocale::c()).toUtf8()));
    TestMachine into;
    into.dialogs->files = {path};
    FileCommands::MFileImport(*into);
    EXPECT_EQ(into.dialogs->messages, QStringList());
    return listings(*into);
}

Listings throughProgramFiles(const Listings& all, const QString& folder) {
    Listings back;
    for (size_t p = 0; p < all.size(); ++p) {
        const QString file = folder + QStringLiteral("/p%1.pzt").arg(p);
        TestMachine writer;
        writer.dialogs->files = {file};
        auto program = std::make_shared<ProgramClass>();
        program->Name = QStringLiteral("P%1").arg(p);
        program->Listing = all[p];
        EXPECT_EQ(program->ProgramFile(*writer, true, false), FileResult::Done);
        TestMachine loaded;
        loaded.dialogs->files = {file};
        ProgramCommands::MPrgLoad(*loaded);
        EXPECT_EQ(loaded.dialogs->messages, QStringList());
        const Listings one = listings(*loaded);
        back.push_back(one.empty() ? QStringList() : one.front());
    }
    return back;
}

Listings throughMemoryFile(const Listings& all, const QString& path) {
    TestMachine from;
    install(*from, all);
    from.dialogs->files = {path};
    EXPECT_TRUE(FileCommands::MFileSaveAll(*from));
    TestMachine into;
    into.dialogs->files = {path + ".mzt"};
    FileCommands::MFileLoadMem(*into);
    EXPECT_EQ(into.dialogs->messages, QStringList());
    return listings(*into);
}

// Each line copied in PRGM mode and pasted after the last one pasted, one
// program into a calculator of its own; the text alone when whole is false.
Listings throughCopyAndPaste(const Listings& all, bool whole) {
    TestMachine from;
    install(*from, all);
    press(*from, {Key::Prgm});
    Listings back;
    for (size_t p = 0; p < all.size(); ++p) {
        TestMachine into;
        press(*into, {Key::Prgm});
        for (int line = 0; line < all[p].size(); ++line) {
            setPointer(*from, 0, int(p), line);
            EditCommands::MEditCopy(*from);
            into.clipboard->contents = from.clipboard->contents;
            if (whole) *into.clipboard = *from.clipboard;
            EditCommands::MEditPaste(*into);
        }
        EXPECT_EQ(into.dialogs->messages, QStringList());
        const Listings one = listings(*into);
        back.push_back(one.empty() ? QStringList() : one.front());
    }
    return back;
}

// Every way out and back gives the program as keyed, and its run as keyed.
void expectComesBack(const Listings& all, const QString& what) {
    SCOPED_TRACE(what.toStdString());
    QTemporaryDir dir;
    const QString run = ran(all);
    Listings edited;
    const Listings saved = throughEditor(all, edited);
    EXPECT_EQ(text(saved), text(edited)) << "the editor's save";
    EXPECT_EQ(ran(saved), run) << "the editor's save";
    const struct {
        const char* way;
        Listings back;
    } ways[] = {
        {"export and import", throughExport(all, dir.filePath("e.txt"))},
        {"a program file", throughProgramFiles(all, dir.path())},
        {"a memory file", throughMemoryFile(all, dir.filePath("m"))},
        {"Copy and Paste", throughCopyAndPaste(all, true)},
        {"Copy and Paste of the text", throughCopyAndPaste(all, false)},
    };
    for (const auto& w : ways) {
        EXPECT_EQ(text(w.back), text(all)) << w.way;
        EXPECT_EQ(ran(w.back), run) << w.way;
    }
}

TEST(KeyedPrograms, AppendNumbersAndDeltaComeBackAsKeyed) {
    const CLocaleGuard c_locale;
    const Keys lbl{Key::Shift, kLbl}, rtn{Key::Shift, kRtn};
    const Keys append = Keys{Key::Alpha, Key::Shift, Key::Xeq} + typing(u"AB") + Keys{Key::Alpha};
    const struct {
        const char* name;
        Keys keys;
        QStringList lines;
        QString alpha;
        double x;
    } programs[] = {
        {"APPEND",
         lbl + named(u"AP") + named(u"XYZ") + append + rtn,
         {"LBL\"AP\"", "\"XYZ", ">\"AB\"", "RTN"},
         "XYZAB",
         0},
        {"EEX without digits",
         lbl + named(u"EX") +
             Keys{Key::D1, Key::Eex, Key::Enter, Key::D8, Key::Eex, Key::Chs, Key::Plus, Key::D2,
                  Key::Eex, Key::Times, Key::D0, Key::Dot, Key::Eex, Key::Plus} +
             rtn,
         {"LBL\"EX\"", "1E+", "ENTER^", "8E-", "+", "2E+", "*", "0.E+", "+", "RTN"},
         "",
         18},
        {"names and texts with ∆",
         lbl + named(u"X\r") + named(u"Q\rQ") + byName(u"Y\r") + rtn + lbl + named(u"Y\r") +
             Keys{Key::D5} + rtn,
         {"LBL\"X\r\"", "\"Q\rQ", "XEQ\"Y\r\"", "RTN", "LBL\"Y\r\"", "5", "RTN"},
         "Q\rQ",
         5},
    };
    for (const auto& program : programs) {
        const Listings all = keyed(program.keys);
        ASSERT_EQ(text(all), text({program.lines})) << program.name;
        TestMachine check;
        install(*check, all);
        setPointer(*check, 0, 0, 0);
        Calculator::RUNSTOP(*check, true);
        runToEnd(*check.clock, *check);
        EXPECT_EQ(check->calc.AlphaReg, program.alpha) << program.name;
        EXPECT_DOUBLE_EQ(Cell::value(check->calc.Stack[VarsCalculator::X]), program.x)
            << program.name;
        expectComesBack(all, QString::fromUtf8(program.name));
    }
}

// Programs of random keys, any key but ON and PRGM; the seed of one that
// does not come back is named.
TEST(KeyedPrograms, RandomProgramsComeBackAsKeyed) {
    const CLocaleGuard c_locale;
    Keys pool;
    for (const KeyTable::Key& key : KeyTable::keys())
        if (key.KeyCode != Key::On && key.KeyCode != Key::Prgm) pool.push_back(key.KeyCode);
    for (const int often : {Key::Alpha, Key::Shift, Key::Back, Key::Dot, Key::Eex, Key::D1})
        pool.push_back(often);
    for (int seed = 1; seed <= 100; ++seed) {
        std::mt19937 random{unsigned(seed)};
        Keys keys(std::uniform_int_distribution<int>(10, 60)(random));
        for (int& key : keys)
            key = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
        expectComesBack(keyed(keys), QStringLiteral("random program, seed %1").arg(seed));
    }
}

}  // namespace
