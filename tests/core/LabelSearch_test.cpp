/*
 * Checks how labels are listed, found and reported. GblLBLUpd turns the program listings into the
 * rows of calc.GblLbLTable. FindLabel refreshes that table, then either moves the pointer
 * (currMod, currPrg, currLine) to the label and returns 0, or returns 4 and leaves the pointer
 * alone. HeldLabels compares one program's global labels with those of the other programs in
 * memory and words a message. Most tests build listings with addProgram, set the pointer, and
 * compare result and pointer together.
 */
#include "core/Catalogs.h"
#include "core/HeldLabels.h"
#include "core/ProgramEditing.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

using ProgramEditing::FindLabel;

namespace {

std::tuple<int, int, int> pointer(const Machine& m) {
    return {m.calc.currMod, m.calc.currPrg, m.calc.currLine};
}

// Builds a row in the table's format: name, module, program and line, the numbers in decimal,
// joined by NUL characters. A change of that format has to be made here too.
QString entry(const QString& name, int module, int program, int line) {
    return QStringList{name, QString::number(module), QString::number(program),
                       QString::number(line)}
        .join(QChar(0));
}

}  // namespace

TEST(GlobalLabelTable, ListsEveryGlobalLabelInMemoryOrder) {
    TestMachine t;
    // Only the first line counts here: LBL 01 is a local label, and a line that opens with a quote
    // is no label even though it contains LBL.
    addProgram(*t, 0, {"LBL\"ABC\"", "LBL 01", "\"LBL\"X", "END"});
    // A program without lines adds no row but keeps its index, so the labels of the next one are
    // listed under program 2.
    addProgram(*t, 0, {});
    addProgram(*t, 0,
               {"SIN", withComment("LBL\"ZZ\"", "entry"), "lbl\"open", "LBL\"\"", "LBL\"ABC\""});
    // A label inside a comment is not listed, so this module yields M1 alone.
    addProgram(*t, 1, {withComment("STO 01", "LBL\"COMMENT\""), "LBL\"M1\""});
    t->calc.GblLbLTable = QStringList{"stale"};
    General::GblLBLUpd(*t);
    EXPECT_EQ(t->calc.GblLbLTable, (QStringList{
                                       entry("ABC", 0, 0, 0),
                                       entry("ZZ", 0, 2, 1),
                                       entry("open", 0, 2, 2),
                                       entry("", 0, 2, 3),
                                       entry("ABC", 0, 2, 4),
                                       entry("M1", 1, 0, 1),
                                   }));
}

// Each rebuild gives the table a fresh one would, whatever it held before:
// labels renamed, moved, added, removed, their case or their line's digits
// changed in between.
TEST(GlobalLabelTable, EveryRebuildMatchesAFreshOne) {
    TestMachine t;
    addProgram(*t, 0, {"LBL\"A\"", "SIN", "LBL\"B\"", "END"});
    addProgram(*t, 0, {"LBL\"C\"", "COS"});
    // These refer to the listings in memory, so the steps below edit the programs directly and the
    // table learns of it only at the next GblLBLUpd.
    auto& first = t->calc.CModules[0]->Prg[0]->Listing;
    auto& second = t->calc.CModules[0]->Prg[1]->Listing;
    const struct {
        const char* change;
        std::function<void()> apply;
    } steps[] = {
        {"nothing", [] {}},
        {"a label renamed", [&] { first[2] = "LBL\"BB\""; }},
        {"its case changed", [&] { first[2] = "LBL\"bb\""; }},
        {"a line inserted above labels", [&] { first.insert(1, "TAN"); }},
        {"a label removed", [&] { first.removeAt(0); }},
        {"a label added at the end", [&] { second.append("LBL\"Z\""); }},
        {"a line number gains a digit",
         [&] {
             for (int i = 0; i < 8; ++i)
                 second.insert(0, "CLX");
         }},
        {"a label made a comment", [&] { second[8] = withComment("COS", "LBL\"C\""); }},
        {"every label gone",
         [&] {
             first.clear();
             second.clear();
         }},
    };
    // The steps build on one another, so their order matters. The first call starts from the table
    // the previous step left; the second starts from an empty one and gives the rows to compare
    // with.
    for (const auto& step : steps) {
        step.apply();
        General::GblLBLUpd(*t);
        const QStringList kept = t->calc.GblLbLTable;
        t->calc.GblLbLTable.clear();
        General::GblLBLUpd(*t);
        EXPECT_EQ(kept, t->calc.GblLbLTable) << step.change;
    }
}

TEST(FindLabel, GlobalSearchPrefersTheFirstMatchAtOrAfterThePointer) {
    // Programs 0..3 of user memory and program 0 of module 1 carry the name
    // where the row says so.
    const struct {
        const char* name;
        // From program 2 of module 0, targets in programs 1 and 3 lead to 3, while targets in 0
        // and 1 alone lead back to 1, the last match. A later module counts as after the pointer
        // even if its program index is lower.
        std::vector<std::pair<int, int>> where;  // module, program
        int fromModule, fromProgram;
        std::tuple<int, int, int> found;
    } rows[] = {
        {"later program wins", {{0, 1}, {0, 3}}, 0, 2, {0, 3, 2}},
        {"same program wins", {{0, 1}, {0, 2}, {0, 3}}, 0, 2, {0, 2, 2}},
        {"else the last match", {{0, 0}, {0, 1}}, 0, 2, {0, 1, 2}},
        {"lower program index in a later module", {{1, 0}}, 0, 2, {1, 0, 2}},
        {"later module, later program", {{0, 0}, {1, 3}, {1, 2}}, 0, 2, {1, 2, 2}},
        {"no program: first in this module", {{0, 0}, {0, 1}}, 0, -1, {0, 0, 2}},
        {"no program: first from this module on", {{0, 0}, {1, 1}, {1, 2}}, 1, -1, {1, 1, 2}},
    };
    for (const auto& row : rows) {
        TestMachine t;
        for (int mod = 0; mod < 2; ++mod)
            for (int prg = 0; prg < 4; ++prg)
                addProgram(*t, mod, {"SIN", "COS", "LBL\"OTHER\""});
        for (const auto& [mod, prg] : row.where)
            t->calc.CModules[size_t(mod)]->Prg[size_t(prg)]->Listing[2] = "LBL\"TARGET\"";
        setPointer(*t, row.fromModule, row.fromProgram, 1);
        EXPECT_EQ(FindLabel(*t, "target", true), 0) << row.name;
        EXPECT_EQ(pointer(*t), row.found) << row.name;
    }
}

TEST(FindLabel, MissingLabelLeavesThePointer) {
    TestMachine t;
    addProgram(*t, 0, {"LBL\"ABC\"", "LBL 01", "SIN"});
    for (bool global : {true, false}) {
        // Near misses: SIN is a line but no label, AB only begins ABC, 1 lacks the zero of 01, and
        // a trailing space counts as part of the name.
        for (const char* name : {"SIN", "AB", "1", "ABC "}) {
            setPointer(*t, 0, 0, 2);
            EXPECT_EQ(FindLabel(*t, name, global), 4) << name;
            EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 2)) << name;
        }
    }
    // The table is rebuilt by every search, local ones included.
    t->calc.GblLbLTable.clear();
    FindLabel(*t, "01", false);
    EXPECT_EQ(t->calc.GblLbLTable.size(), 1);
}

TEST(FindLabel, LocalSearchGoesForwardThenWraps) {
    const struct {
        const char* name;
        std::vector<int> labels;  // lines holding LBL 01
        // The start line is itself tested first. A start of -1 or of 40, outside the ten lines,
        // still lets the search cover the whole program.
        int from;
        int found;  // -1: not found
    } rows[] = {
        {"forward", {2, 8}, 5, 8},
        {"wraps around", {2}, 5, 2},
        {"current line is the label", {5, 8}, 5, 5},
        {"from the top", {0, 8}, -1, 0},
        {"from beyond the last line", {3}, 40, 3},
        {"missing", {}, 5, -1},
    };
    for (const auto& row : rows) {
        TestMachine t;
        // This label lies in another module: the row with no label in the current program would
        // find it if a local search left that program.
        addProgram(*t, 0, {"LBL 01"});
        // The filler lines are labels too, so a search that compared numbers instead of text would
        // stop at LBL 1 when asked for 01.
        QStringList listing(10, QStringLiteral("LBL 1"));
        for (int l : row.labels)
            listing[l] = withComment("lbl 01", "loop");
        auto program = addProgram(*t, 1, listing);
        setPointer(*t, 1, 0, row.from);
        EXPECT_EQ(FindLabel(*t, "01", false), row.found < 0 ? 4 : 0) << row.name;
        EXPECT_EQ(pointer(*t), std::make_tuple(1, 0, row.found < 0 ? row.from : row.found))
            << row.name;
    }
}

TEST(FindLabel, LetterCaseIsIgnored) {
    TestMachine t;
    addProgram(*t, 0, {"LBL\"ABC\"", "SIN", "LBL A"});
    setPointer(*t, 0, 0, 1);
    EXPECT_EQ(FindLabel(*t, "a", false), 0);
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 2));
    EXPECT_EQ(FindLabel(*t, "abc", true), 0);
    EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 0));
}

// A label holding a sign is found whether the sign was typed on the ALPHA
// keyboard (Σ as code 126) or written in the editor (∑, or the Greek Σ).
TEST(FindLabel, SignsTypedOrWrittenAreOneName) {
    const QString keyed = QString(QChar(126)) + "X";
    for (const QString& label : {keyed, QStringLiteral("∑X")}) {
        for (const QString& name : {keyed, QStringLiteral("∑X"), QStringLiteral("Σx")}) {
            TestMachine t;
            addProgram(*t, 0, {"SIN", "LBL\"" + label + "\"", "END"});
            // The pointer starts one line above the label, so a search that reports success
            // without moving fails as well.
            setPointer(*t, 0, 0, 0);
            EXPECT_EQ(FindLabel(*t, name, true), 0);
            EXPECT_EQ(pointer(*t), std::make_tuple(0, 0, 1));
        }
    }
}

TEST(FindLabel, LocalSearchWithoutAValidProgramFails) {
    const struct {
        const char* name;
        int module, program;
    } rows[] = {
        {"no program", 0, -1},
        {"program index out of range", 0, 1},
        {"module index out of range", 3, 0},
        {"negative module index", -1, 0},
    };
    for (const auto& row : rows) {
        TestMachine t;
        addProgram(*t, 0, {"LBL A"});
        // The label exists in program 0 of module 0, so falling back to a valid program would
        // return 0 here. The bad indices must also come back unchanged, not corrected.
        setPointer(*t, row.module, row.program, 0);
        EXPECT_EQ(FindLabel(*t, "A", false), 4) << row.name;
        EXPECT_EQ(pointer(*t), std::make_tuple(row.module, row.program, 0)) << row.name;
    }
}

// A loaded program's global labels that memory holds already are named with
// the first program that holds each, in memory order, whatever their case;
// a label held by no other program and a local label are not, and past ten
// the rest are counted.
TEST(HeldLabels, NamesEachLabelWithTheFirstProgramThatHoldsIt) {
    TestMachine t;
    addProgram(*t, 0, {"LBL\"AB\"", "LBL\"cd\""})->Name = "FIRST";
    addProgram(*t, 1, {"LBL\"CD\"", "LBL\"EF\""})->Name = "MOD";
    t->calc.CModules[0]->Name = "Program Memory";
    t->calc.CModules[1]->Name = "Squares";
    // The loaded program is itself in memory, so HeldLabels has to pass over it; otherwise GH
    // would be reported too. The label ab comes twice in different case and is told once, in its
    // first spelling, and CD is credited to FIRST although MOD holds it as well.
    const ProgramPtr loaded = addProgram(
        *t, 0, {"LBL\"ab\"", "LBL 01", "LBL\"CD\"", "LBL\"EF\"", "LBL\"GH\"", "LBL\"AB\""});
    loaded->Name = "AB";
    EXPECT_EQ(General::HeldLabels(t->calc, *loaded),
              "The program \"AB\" holds global labels that memory holds already:\n"
              "\"ab\", in the program \"FIRST\" of Program Memory\n"
              "\"CD\", in the program \"FIRST\" of Program Memory\n"
              "\"EF\", in the program \"MOD\" of Squares");

    loaded->Listing = {"LBL\"GH\"", "LBL 01"};
    EXPECT_EQ(General::HeldLabels(t->calc, *loaded), "");

    QStringList many;
    for (int i = 0; i < 12; ++i)
        many << QStringLiteral("LBL\"L%1\"").arg(i);
    addProgram(*t, 0, many)->Name = "MANY";
    loaded->Listing = many;
    const QStringList told = General::HeldLabels(t->calc, *loaded).split('\n');
    // One heading, ten labels and the closing count make twelve lines for twelve labels; the tenth
    // label, L9, is at index 10.
    ASSERT_EQ(told.size(), 12);
    EXPECT_EQ(told[10], "\"L9\", in the program \"MANY\" of Program Memory");
    EXPECT_EQ(told[11], "and 2 more");
}
