#pragma once

#include "core/CurrentOverlay.h"
#include "editor/model/EditorSession.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

#include <memory>

// User memory with three programs and its own overlay; module 1 with one
// program and one overlay, module 2 empty.
struct EditorSessionTest : ::testing::Test {
    TestMachine t;
    ProgramPtr user[3];
    ProgramPtr inModule1;
    OverlayPtr overlay1;

    void SetUp() override {
        for (int i = 0; i < 3; ++i)
            user[i] = addProgram(*t, 0, {QStringLiteral("LBL\"U%1\"").arg(i)});
        inModule1 = addProgram(*t, 1, {QStringLiteral("LBL\"M\"")});
        overlay1 = std::make_shared<OverlayClass>();
        modules()[1]->Ovl.push_back(overlay1);
        modules().push_back(std::make_shared<ModuleClass>());
        for (const ModulePtr& m : modules())
            m->NeedSave = false;
    }
    std::vector<ModulePtr>& modules() { return t->calc.CModules; }

    std::unique_ptr<EditorSession> s;
    // A session opened on the items at that pointer, the overlay ovl of its
    // module made current first; with ovl -1 the session shows a new overlay.
    EditorSession& openAt(int mod, int prg, int ovl) {
        setPointer(*t, mod, prg, 0);
        if (ovl >= 0) General::UseOverlay(*t, mod, ovl);
        s = std::make_unique<EditorSession>(*t);
        s->open();
        if (ovl < 0) s->newItem(1);
        s->fillPrograms();
        s->fillOverlays();
        return *s;
    }
};

// Answers of the commit prompts, by button.
enum Answer { Save = 0, Discard = 1, Cancel = 2, None = -1 };
