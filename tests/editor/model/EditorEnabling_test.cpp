/*
 * Checks which editor buttons are enabled for a given state, which menu items are off while the
 * editor is in front, and the print caption. A table case starts from a default Inputs, changes a
 * few fields and passes it to rules(); enabled() then turns the Outcome into names that are
 * compared as a whole list, so an extra button fails a case just as a missing one does. A further
 * test plays the two steps by which an edit mark passes from a list to its record.
 */
#include "editor/model/EditorEnabling.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

namespace {

using EditorEnabling::Inputs;
using EditorEnabling::Outcome;

// The enabled buttons, as "beDel(0)" or "beDelLine".
QStringList enabled(const Outcome& out) {
    // The flags in out.enabled run parallel to buttons(), so position i means the same button in
    // both. The names come out in that order, and the expected lists below must follow it.
    QStringList list;
    const auto buttons = EditorEnabling::buttons();
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!out.enabled[i]) continue;
        QString name = EditorControls::nameOf(buttons[i].id);
        if (buttons[i].index >= 0) name += QStringLiteral("(%1)").arg(buttons[i].index);
        list << name;
    }
    return list;
}

TEST(EditorEnabling, StateTable) {
    // The two mark flags default to false, so a case that leaves them out still checks that
    // nothing is marked.
    const struct {
        const char* name;
        std::function<void(Inputs&)> set;
        QStringList on;
        bool markProgram = false;
        bool markOverlay = false;
    } cases[] = {
        {"all new, nothing chosen", [](Inputs&) {}, {}},
        {"stored program", [](Inputs& in) { in.prgIndex = 0; }, {"beDel(0)", "beDuplicate(0)"}},
        {"program marked", [](Inputs& in) { in.prgNeedSave = true; }, {"beSaveMem(0)"}},
        {"code list typed into",
         [](Inputs& in) { in.code.needSave = true; },
         {"beSaveMem(0)"},
         true},
        {"code cursor on a plain line",
         [](Inputs& in) {
             // The three values are the needSave flag, the number of rows and the cursor row
             // counted from 0; row 2 is the last of three.
             in.code = {false, 3, 2};
             in.codeCursorInstruction = "STO 01";
         },
         {"beDelLine"}},
        {"code cursor on a script line",
         [](Inputs& in) {
             in.code = {false, 3, 0};
             in.codeCursorInstruction = "ROM RB:SR(1)=2";
         },
         {"beDelLine", "beRBScript"}},
        {"script marker after other text",
         [](Inputs& in) {
             // The marker "ROM RB:" begins at the fifth character here, so a rule that looked only
             // at the line's start would fail this case.
             in.code = {false, 1, 0};
             in.codeCursorInstruction = "XEQ ROM RB:";
         },
         {"beDelLine", "beRBScript"}},
        {"code cursor past the last row",
         [](Inputs& in) {
             // Three rows are numbered 0 to 2, so cursor 3 is on none of them, and the script text
             // by itself must not enable beRBScript.
             in.code = {false, 3, 3};
             in.codeCursorInstruction = "ROM RB:x";
         },
         {}},
        {"empty code list",
         [](Inputs& in) {
             in.code = {false, 0, 0};
         },
         {}},
        {"stored overlay", [](Inputs& in) { in.ovlIndex = 1; }, {"beDel(1)", "beDuplicate(1)"}},
        {"a module's first overlay",
         [](Inputs& in) {
             // Index 0 can be deleted here because ovlModId is 1; with ovlModId left at its
             // default, the same index gets beDuplicate(1) alone.
             in.ovlIndex = 0;
             in.ovlModId = 1;
         },
         {"beDel(1)", "beDuplicate(1)"}},
        {"the user's own overlay: copied, never deleted",
         [](Inputs& in) { in.ovlIndex = 0; },
         {"beDuplicate(1)"}},
        {"shifted list typed into",
         [](Inputs& in) { in.asn[1].needSave = true; },
         {"beSaveMem(1)"},
         false,
         true},
        {"overlay marked", [](Inputs& in) { in.ovlNeedSave = true; }, {"beSaveMem(1)"}},
        {"normal target with a cursor row",
         [](Inputs& in) {
             in.asn[0] = {false, 34, 5};
         },
         {"beBuildIn", "beInsPrgLbl", "beInsModLbl"}},
        {"shift target, cursor in the normal list only",
         [](Inputs& in) {
             // The target picks the list whose cursor counts: asn[1] keeps its defaults, so the
             // valid cursor in asn[0] enables nothing.
             in.targetNormal = false;
             in.asn[0] = {false, 34, 5};
         },
         {}},
        {"shift target with a cursor row",
         [](Inputs& in) {
             in.targetNormal = false;
             in.asn[1] = {false, 34, 33};
         },
         {"beBuildIn", "beInsPrgLbl", "beInsModLbl"}},
        {"stored module", [](Inputs& in) { in.modIndex = 2; }, {"beDel(2)", "beDuplicate(2)"}},
        {"user memory as module", [](Inputs& in) { in.modIndex = 0; }, {"beDuplicate(2)"}},
        {"module marked", [](Inputs& in) { in.modNeedSave = true; }, {"beSaveMem(2)"}},
        {"program row selected",
         [](Inputs& in) { in.modPrgSelected = true; },
         {"beModPrgDel", "beModClrPrgs"}},
        {"overlay row selected",
         [](Inputs& in) { in.modOvlSelected = true; },
         {"beModOvlDel", "beModClrOvls"}},
    };
    for (const auto& c : cases) {
        Inputs in;
        c.set(in);
        const Outcome out = EditorEnabling::rules(in);
        EXPECT_EQ(enabled(out), c.on) << c.name;
        EXPECT_EQ(out.markProgram, c.markProgram) << c.name;
        EXPECT_EQ(out.markOverlay, c.markOverlay) << c.name;
    }
}

TEST(EditorEnabling, TheHandOverMarksOnlyOnce) {
    // The list's mark moves into the record; with the list's mark cleared the
    // record keeps the button on, and nothing clears the record's mark.
    Inputs in;
    in.asn[0].needSave = true;
    Outcome out = EditorEnabling::rules(in);
    EXPECT_TRUE(out.markOverlay);
    in.asn[0].needSave = false;
    in.ovlNeedSave = true;
    out = EditorEnabling::rules(in);
    EXPECT_FALSE(out.markOverlay);
    EXPECT_TRUE(out.isEnabled(EditorControls::Id::beSaveMem, 1));
    EXPECT_FALSE(out.isEnabled(EditorControls::Id::beSaveMem, 0));
    EXPECT_FALSE(out.isEnabled(EditorControls::Id::beNew, 0));  // not one of the ruled buttons
}

TEST(EditorEnabling, MenusWhileTheEditorIsInFront) {
    const auto off = EditorEnabling::itemsOff();
    // The count pins the size of the set, and the names are then looked up singly, so the order of
    // itemsOff() is free.
    EXPECT_EQ(off.size(), 38u);
    QStringList names;
    for (MenuId n : off)
        names << MenuIds::name(n);
    for (const char* item : {"MFileQuit", "MEditPref", "MenuProgram", "MenuOverlays", "MenuModules",
                             "MPrgEditor", "MOvlEditor", "MModEditor", "MViewRegisters"})
        EXPECT_TRUE(names.contains(item)) << item;
    for (const char* item : {"MFilePrint", "MEditCut", "MEditCopy", "MFileExport", "MForFix"})
        EXPECT_FALSE(names.contains(item)) << item;
    // Captions go by page index 0 to 2; 3 is past the pages and gets the general text.
    EXPECT_EQ(EditorEnabling::printCaption(0), "Print Program");
    EXPECT_EQ(EditorEnabling::printCaption(1), "Print Overlay");
    EXPECT_EQ(EditorEnabling::printCaption(2), "Print Module");
    EXPECT_EQ(EditorEnabling::printCaption(3), "Print...");
}

}  // namespace
