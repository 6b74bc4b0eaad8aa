/*
 * Checks the lists that CatalogBuild puts into sim.CurrCatalog by kind: 1 for user programs, 2 for
 * modules, 3 for the built-in functions. A build replaces the old list whole, and the user list
 * ends with the number of free lines, counted as AvailablePrgMem does.
 */
#include "core/Catalogs.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

using General::AvailablePrgMem;
using General::CatalogBuild;

namespace {

// Builds the entry of a label: its text, then the module, program and line where it stands,
// counted from 0.
QString at(const QString& text, int module, int program, int line) {
    return QStringList{text, QString::number(module), QString::number(program),
                       QString::number(line)}
        .join(QChar(0));
}

}  // namespace

// A program costs its lines less one, but not less than 0, so the empty one and the one of a
// single line are free; module 1 does not count. Ten lines cost 9, a thousand cost 999 more, and
// the result may go below zero.
TEST(AvailablePrgMem, CountsAllButOneLineOfEachUserProgram) {
    TestMachine t;
    EXPECT_EQ(AvailablePrgMem(*t), 999);
    addProgram(*t, 0, {});
    addProgram(*t, 0, {"SIN"});
    addProgram(*t, 1, QStringList(50, "SIN"));
    EXPECT_EQ(AvailablePrgMem(*t), 999);
    addProgram(*t, 0, QStringList(10, "SIN"));
    EXPECT_EQ(AvailablePrgMem(*t), 990);
    addProgram(*t, 0, QStringList(1000, "SIN"));
    EXPECT_EQ(AvailablePrgMem(*t), -9);
}

TEST(CatalogBuild, UserCatalogListsLabelsAndEndsThenTheFreeLines) {
    TestMachine t;
    t->sim.CurrCatalog = QStringList{"old"};
    CatalogBuild(*t, 1);
    EXPECT_EQ(t->sim.CurrCatalog, QStringList{".END.REG.999"});

    addProgram(*t, 0, {"LBL\"AB\"", "SIN", "LBL 01", "end"});
    // Numeric labels and the label in the comment are left out, and lbl"cd is listed in the normal
    // form LBL"cd". The last three lines give a single END. Programs of four and five lines cost 3
    // and 4, hence 992.
    addProgram(*t, 0,
               {withComment("STO 01", "see LBL\"NOTE\""), "lbl\"cd", "\"END", "END ", "END"});
    addProgram(*t, 1, {"LBL\"MOD\"", "END"});
    CatalogBuild(*t, 1);
    EXPECT_EQ(t->sim.CurrCatalog, (QStringList{
                                      at("LBL\"AB\"", 0, 0, 0),
                                      "END",
                                      at("LBL\"cd\"", 0, 1, 1),
                                      "END",
                                      ".END.REG.992",
                                  }));
}

TEST(CatalogBuild, ModuleCatalogListsPrinterFunctionsAndModuleLabels) {
    TestMachine t;
    CatalogBuild(*t, 2);
    EXPECT_TRUE(t->sim.CurrCatalog.isEmpty());

    addProgram(*t, 0, {"LBL\"USER\""});
    addProgram(*t, 1, {"LBL\"A1\"", withComment("STO 01", "see LBL\"NOTE\"")});
    addProgram(*t, 1, {"SIN", "lbl\"B1"});
    addProgram(*t, 2, {});
    t->calc.CModules[1]->Name = "Games";
    t->calc.CModules[2]->Name = "Empty";
    CatalogBuild(*t, 2);
    const QStringList modules{
        "-Games", at("\"A1\"", 1, 0, 0), at("\"NOTE\"", 1, 0, 1), at("\"B1\"", 1, 1, 1), "-Empty",
    };
    EXPECT_EQ(t->sim.CurrCatalog, modules);

    // The flag puts a heading and 17 functions in front; the module part, now from index 18, stays
    // as it was.
    t->setFlag(Flags::Printer, true);
    CatalogBuild(*t, 2);
    const QStringList& cat = t->sim.CurrCatalog;
    ASSERT_EQ(cat.size(), 18 + modules.size());
    EXPECT_EQ(cat[0], "-PAPER TAPE");
    EXPECT_EQ(cat[1], "\"ADV\"");
    EXPECT_EQ(cat[14], QString::fromUtf8("\"PR∑\""));
    EXPECT_EQ(cat[17], "\"VIEW\"");
    EXPECT_EQ(cat.mid(18), modules);
}

TEST(CatalogBuild, FunctionCatalogAndUnknownKinds) {
    TestMachine t;
    CatalogBuild(*t, 3);
    EXPECT_EQ(t->sim.CurrCatalog, t->sim.BuildInCatalog);
    EXPECT_EQ(t->sim.CurrCatalog.size(), 117);
    // The list is still full from kind 3, so an unknown kind has to clear it and not just leave it
    // alone.
    for (int kind : {0, 4, -1}) {
        CatalogBuild(*t, kind);
        EXPECT_TRUE(t->sim.CurrCatalog.isEmpty()) << kind;
    }
}
