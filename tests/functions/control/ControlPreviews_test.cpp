/*
 * Calls the functions through the built-in table with the second argument false, as a key press
 * does, and checks the display, the speech, the prompt, the shift flag and the instruction begun
 * in Sequence. Each table row runs on two fresh machines, outside and inside PRGM mode. Functions
 * that need an operand open a prompt and set KeyState and state for the keys to come; the others
 * just show themselves.
 */
#include "functions/Builtins.h"
#include "functions/control/ControlFixture.h"

#include <gtest/gtest.h>

// The key press of each function, reached through the built-in table as the
// dispatch reaches it: what it shows, says and asks for.
TEST(ControlPreviews, EachFunctionShowsItselfAndOpensItsPrompt) {
    // The keyState and state columns are compared only in rows that open a prompt; the zeros
    // elsewhere are fillers.
    const struct {
        QString name;
        QString shown;  // the text cell outside PRGM mode
        QString spoken;
        bool prompt;
        int keyState;
        int state;
        bool lineInPrgm;  // PRGM mode shows the line being keyed
    } cases[] = {
        {"LBL", "LBL __", "Label", true, 2, 1, true},
        {"GTO", "GTO __", "Go to label", true, 4, 1, true},
        {"STOP", "STOP", "Stop", false, 0, 0, true},
        {"RTN", "RTN", "Return", false, 0, 0, true},
        {"END", "END", "End", false, 0, 0, true},
        {"DEL", "DEL ___", "Delete program lines", true, 3, 8, false},
        {"CLP", "CLP _", "Clear Program", true, 0, 11, false},
        {"COPY", "COPY _", "Copy Program", true, 0, 11, false},
        {"X<=Y?", "X<=Y?", "X less or equal than Y ?", false, 0, 0, true},
        {"X" + QString(QChar(0x2260)) + "0?", "X" + QString(QChar(0x2260)) + "0?",
         "X not equal zero ?", false, 0, 0, true},
        {"FS?C", "FS?C __", "Flag Set ? and Clear", true, 2, 1, true},
        {"CF", "CF __", "Clear Flag", true, 2, 1, true},
        {"ASN", "ASN _", "Assign", true, 0, 10, false},
        {"BEEP", "BEEP", "", false, 0, 0, true},
        {"TONE", "TONE _", "Tone", true, 2, 2, true},
        {"OFF", "OFF", "OFF", false, 0, 0, true},
    };
    for (const auto& c : cases) {
        const Builtins::Entry* entry = Builtins::find(c.name);
        // Has to be an ASSERT, because the entry is dereferenced right after it.
        ASSERT_NE(entry, nullptr) << qPrintable(c.name);
        EXPECT_FALSE(entry->printerOnly);
        for (bool prgm : {false, true}) {
            ControlMachine t;
            t->setFlag(Flags::Speech, true);
            t->setFlag(Flags::Program, prgm);
            t->setFlag(Flags::Shift, true);
            EXPECT_EQ(entry->fn(*t, false, 0), 0) << qPrintable(c.name);
            // The first line of an empty memory is numbered 01, so "GTO __" is shown as "01 GTO
            // __". DEL, CLP, COPY and ASN show the same text in both modes.
            const QString shown = prgm && c.lineInPrgm ? "01 " + c.shown : c.shown;
            EXPECT_EQ(t.display(), shown) << qPrintable(c.name);
            EXPECT_EQ(t->calc.DownAction, c.prompt) << qPrintable(c.name);
            EXPECT_EQ(t->flag(Flags::Prompt), c.prompt) << qPrintable(c.name);
            // Shift was set before the call: STOP is the one row that keeps it, and the others
            // must clear it.
            EXPECT_EQ(t->flag(Flags::Shift), c.name == "STOP") << qPrintable(c.name);
            if (c.prompt) {
                EXPECT_EQ(t->sim.KeyState, c.keyState) << qPrintable(c.name);
                EXPECT_EQ(t->sim.state, c.state) << qPrintable(c.name);
            }
            if (c.spoken.isEmpty())
                EXPECT_TRUE(t.speech->said.empty()) << qPrintable(c.name);
            else
                ASSERT_EQ(t.speech->said.size(), 1u) << qPrintable(c.name);
            // The size was asserted to be 1 just above, so the first element exists here.
            if (!c.spoken.isEmpty()) {
                EXPECT_EQ(t.speech->said[0].first, c.spoken);
            }
            // Holds the bare name, without the underscores of the prompt.
            EXPECT_EQ(t->calc.Sequence, c.name);
        }
    }
    // The completed "GTO." form is only ever performed.
    ASSERT_NE(Builtins::find("GTO."), nullptr);
}
