/*
 * Drives the operand prompts key by key and checks the text built in Sequence, the display, the
 * step number in sim.state and the flags. A large table feeds single keys straight to
 * Calculator::Sequence, one fresh machine per row. The remaining tests open a prompt with open()
 * and press real key codes through keys(), so that whole instructions pass through several steps.
 * Because keys() stops with the finishing key still down, a test can read the completed text and
 * then release the key itself when it wants the instruction executed.
 */
#include "engine/Prompts.h"
#include "core/Cell.h"
#include "core/ProgramEditing.h"
#include "engine/Display.h"
#include "qxztk-drive/KeyDriver.h"
#include "support/KeyPress.h"
#include "support/ProgramMemory.h"
#include "support/TestMachine.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// More key codes by their normal labels.
constexpr int kOn = 1, kUser = 2, kPrgm = 3, kEnter = 41, kInvX = 12, kTan = 25, kSqrt = 13,
              kCos = 24, kMinus = 51, kFive = 63, kSix = 64;

// Opens a prompt as the function's key-press preview does: the mnemonic in
// Sequence, the prompt shown (as the line being keyed in PRGM mode when asked),
// the step and keyboard chosen, flag 46 set.
void open(Machine& m, const QString& word, int step, int keyState, const QString& prompt,
          bool programLine = false) {
    // Sequence holds the bare word and the display the word with its blanks; later keys must keep
    // the two in step.
    m.calc.Sequence = word;
    m.calc.DispReg = Cell::text(word + prompt);
    // Asking for a program line has an effect only in PRGM mode, so the flag must be set before
    // the call.
    if (programLine && m.flag(Flags::Program)) ProgramEditing::PrgLineDsp(m, m.calc.DispReg, false);
    m.calc.DownAction = true;
    m.sim.KeyState = keyState;
    m.sim.state = step;
    m.setFlag(Flags::Prompt, true);
    // Shift is cleared so that a half chosen in an earlier prompt cannot leak into this one. The
    // ALPHA flag is left as it is: a test that abandons a prompt during name entry must clear it
    // before opening the next.
    m.setFlag(Flags::Shift, false);
}

// Presses each key; keys that leave the prompt open are released, the key
// that finishes the instruction is left down so that the finished text can be
// read before its release executes it. Returns the last DownAction.
bool keys(Machine& m, std::initializer_list<int> codes) {
    for (int code : codes) {
        keyDown(m, code);
        // Codes after the finishing key are not pressed, so a list that is longer than its
        // instruction ends early. A caller that wants the instruction to run must send keyUp for
        // that last key.
        if (!m.calc.DownAction) return false;
        keyUp(m, code);
    }
    return true;
}

QString shown(const Machine& m) {
    return Calculator::DisplayText(m);
}

// Goes means the prompt stays open, even when the key was ignored. Done means the instruction is
// complete and DownAction turns false, while the prompt flag is still set. Cancelled clears the
// prompt flag. Beeps keeps the prompt open and sounds once.
enum class Outcome { Goes, Done, Cancelled, Beeps };

// One key in one prompt step: the text before, the key, the text after.
struct Case {
    // Text in Sequence before the key, including any quote, trailing blank or minus already
    // entered.
    const char* before;
    int step;
    int keyState;
    // State of the ALPHA flag before the key. It separates the two halves of step 11: CLP waiting
    // for ALPHA, and a name being typed.
    bool alpha;
    int key;
    const char* after;
    // Step expected afterwards; not compared when the outcome is Cancelled.
    int nextStep;
    Outcome outcome;
};

// Each digit moves to the next step and back-arrow returns to the one before: SIZE goes 8, 9, 10
// with 1 and 2, and the 3 completes SIZE 123 at step 10. Keys of the top rows fill all the places
// at once, so Log gives STO 04 at step 1 and the key after it is not needed; once a digit has been
// typed, as at step 3, Log is ignored. Step 10 also serves as the opening step of ASN, with
// KeyState 0 instead of 1.
const Case kCases[] = {
    // Step 1: two digits, nothing typed yet.
    {"STO", 1, 5, false, Key::D0, "STO 0", 3, Outcome::Goes},
    {"STO", 1, 5, false, Key::Log, "STO 04", 1, Outcome::Done},
    {"STO", 1, 5, false, Key::Sin, "STO 08", 1, Outcome::Done},
    {"STO", 1, 5, false, Key::Shift, "STO IND", 5, Outcome::Goes},
    {"STO", 1, 5, false, Key::Dot, "STO ST", 4, Outcome::Goes},
    {"STO", 1, 5, false, Key::Plus, "ST+", 1, Outcome::Goes},
    {"RCL", 1, 5, false, Key::Divide, "RC/", 1, Outcome::Goes},
    {"STO", 1, 5, false, Key::Eex, "STO", 1, Outcome::Goes},
    {"STO", 1, 5, false, Key::Alpha, "STO", 1, Outcome::Goes},
    {"STO", 1, 5, false, kEnter, "STO", 1, Outcome::Goes},
    {"STO", 1, 5, false, Key::Back, "", 1, Outcome::Cancelled},
    {"ST-", 1, 4, false, Key::Plus, "ST-", 1, Outcome::Goes},
    {"VIEW", 1, 4, false, Key::Plus, "VIEW", 1, Outcome::Goes},
    {"GTO", 1, 4, false, Key::Dot, "GTO.", 8, Outcome::Goes},
    {"XEQ", 1, 4, false, Key::Alpha, "XEQ\"", 11, Outcome::Goes},
    {"SF", 1, 2, false, Key::Dot, "SF", 1, Outcome::Goes},
    {"SF", 1, 2, false, Key::Shift, "SF IND", 5, Outcome::Goes},
    {"LBL", 1, 2, false, Key::Shift, "LBL", 1, Outcome::Goes},
    {"LBL", 1, 2, false, Key::Alpha, "LBL\"", 11, Outcome::Goes},
    {"STO", 1, 5, false, kOn, "STO", 1, Outcome::Goes},
    {"STO", 1, 5, false, kUser, "STO", 1, Outcome::Goes},
    {"STO", 1, 5, false, kPrgm, "STO", 1, Outcome::Goes},
    // Step 2: one digit.
    {"FIX", 2, 2, false, Key::D4, "FIX 4", 2, Outcome::Done},
    {"FIX", 2, 2, false, kTan, "FIX 0", 2, Outcome::Done},
    {"FIX", 2, 2, false, Key::Dot, "FIX", 2, Outcome::Goes},
    {"FIX", 2, 2, false, Key::Shift, "FIX IND", 5, Outcome::Goes},
    {"FIX", 2, 2, false, Key::Back, "", 2, Outcome::Cancelled},
    // Step 3: one of two digits typed.
    {"STO 0", 3, 1, false, Key::D5, "STO 05", 3, Outcome::Done},
    {"STO 0", 3, 1, false, Key::Back, "STO", 1, Outcome::Goes},
    {"STO 0", 3, 1, false, Key::Log, "STO 0", 3, Outcome::Goes},
    {"STO 0", 3, 1, false, Key::Shift, "STO 0", 3, Outcome::Goes},
    // Steps 4 and 6: a stack letter; any other key beeps.
    {"STO ST", 4, 6, false, kSix, "STO X", 4, Outcome::Done},
    {"STO ST", 4, 6, false, Key::Sto, "STO L", 4, Outcome::Done},
    {"ST* ST", 4, 6, false, Key::Times, "ST* Y", 4, Outcome::Done},
    {"STO ST", 4, 6, false, kFive, "STO ST", 4, Outcome::Beeps},
    {"STO ST", 4, 6, false, Key::Back, "STO ST", 4, Outcome::Beeps},
    {"STO ST", 4, 6, false, Key::Dot, "STO ST", 4, Outcome::Beeps},
    {"STO ST", 4, 6, false, Key::Alpha, "STO ST", 4, Outcome::Beeps},
    {"STO ST", 4, 6, false, Key::Shift, "STO ST", 4, Outcome::Goes},
    {"RCL IND ST", 6, 6, false, Key::D1, "RCL IND Z", 6, Outcome::Done},
    {"FS? IND ST", 6, 6, false, Key::D9, "FS? IND T", 6, Outcome::Done},
    // Step 5: after IND.
    {"STO IND", 5, 3, false, Key::D1, "STO IND 1", 7, Outcome::Goes},
    {"STO IND", 5, 3, false, Key::Dot, "STO IND ST", 6, Outcome::Goes},
    {"SF IND", 5, 3, false, Key::Dot, "SF IND ST", 6, Outcome::Goes},
    {"STO IND", 5, 3, false, Key::Sin, "STO IND 08", 5, Outcome::Done},
    {"STO IND", 5, 3, false, Key::Back, "", 5, Outcome::Cancelled},
    {"STO IND", 5, 3, false, Key::Alpha, "STO IND", 5, Outcome::Goes},
    // Step 7: after IND, one digit typed.
    {"STO IND 1", 7, 1, false, Key::D2, "STO IND 12", 7, Outcome::Done},
    {"STO IND 1", 7, 1, false, Key::Back, "STO IND", 5, Outcome::Goes},
    // Steps 8 to 10: three digits.
    {"SIZE", 8, 1, false, Key::D1, "SIZE 1", 9, Outcome::Goes},
    {"SIZE", 8, 1, false, kInvX, "SIZE 002", 8, Outcome::Done},
    {"SIZE", 8, 1, false, Key::Dot, "SIZE", 8, Outcome::Goes},
    {"SIZE", 8, 1, false, Key::Eex, "SIZE", 8, Outcome::Goes},
    {"SIZE", 8, 1, false, Key::Back, "", 8, Outcome::Cancelled},
    {"GTO.", 8, 3, false, Key::Dot, "GTO. .", 1, Outcome::Done},
    {"GTO.", 8, 3, false, Key::Eex, "GTO.", 13, Outcome::Goes},
    {"GTO.", 8, 3, false, Key::Alpha, "GTO.\"", 11, Outcome::Goes},
    {"SIZE 1", 9, 1, false, Key::D2, "SIZE 12", 10, Outcome::Goes},
    {"SIZE 1", 9, 1, false, Key::Back, "SIZE", 8, Outcome::Goes},
    {"SIZE 12", 10, 1, false, Key::D3, "SIZE 123", 10, Outcome::Done},
    {"SIZE 12", 10, 1, false, Key::Back, "SIZE 1", 9, Outcome::Goes},
    // ASN's opening step takes only ALPHA and back-arrow.
    {"ASN", 10, 0, false, Key::D5, "ASN", 10, Outcome::Goes},
    {"ASN", 10, 0, false, Key::Back, "", 10, Outcome::Cancelled},
    {"ASN", 10, 0, false, Key::Alpha, "ASN\"", 11, Outcome::Goes},
    // Step 11: an ALPHA name.
    {"XEQ\"AB", 11, 0, true, kSqrt, "XEQ\"ABC", 11, Outcome::Goes},
    {"XEQ\"AB", 11, 0, true, Key::Back, "XEQ\"A", 11, Outcome::Goes},
    {"XEQ\"", 11, 0, true, Key::Back, "", 11, Outcome::Cancelled},
    {"LBL\"", 11, 0, true, Key::Alpha, "LBL\"", 11, Outcome::Goes},
    {"LBL\"A", 11, 0, true, Key::Alpha, "LBL\"A\"", 11, Outcome::Done},
    {"CLP\"", 11, 0, true, Key::Alpha, "CLP\"\"", 11, Outcome::Done},
    {"CLP", 11, 0, false, Key::D5, "CLP", 11, Outcome::Beeps},
    {"CLP", 11, 0, false, Key::Dot, "CLP", 11, Outcome::Beeps},
    {"CLP", 11, 0, false, Key::Alpha, "CLP\"", 11, Outcome::Goes},
    {"CLP", 11, 0, false, Key::Back, "", 11, Outcome::Cancelled},
    {"CLP", 11, 0, false, Key::Sin, "CLP", 11, Outcome::Goes},
    {"CLP\"", 11, 0, true, kOn, "CLP\"", 11, Outcome::Goes},
    // Step 12: ASN's key.
    {"ASN\"AB\" ", 12, 7, false, Key::Xeq, "ASN\"AB\" 32", 12, Outcome::Done},
    {"ASN\"AB\" ", 12, 7, false, Key::D7, "ASN\"AB\" 52", 12, Outcome::Done},
    {"ASN\"AB\" ", 12, 7, false, Key::Dot, "ASN\"AB\" 83", 12, Outcome::Done},
    {"ASN\"AB\" ", 12, 7, false, Key::Shift, "ASN\"AB\" -", 12, Outcome::Goes},
    {"ASN\"AB\" ", 12, 7, false, kUser, "ASN\"AB\" ", 12, Outcome::Goes},
    {"ASN\"AB\" ", 12, 7, false, Key::Back, "", 12, Outcome::Cancelled},
    {"ASN\"AB\" ", 12, 7, false, Key::Alpha, "ASN\"AB", 11, Outcome::Goes},
    // Steps 13 to 16: four-digit line numbers.
    {"GTO.", 13, 1, false, Key::D1, "GTO. 1", 14, Outcome::Goes},
    {"GTO.", 13, 1, false, kCos, "GTO. 0009", 13, Outcome::Done},
    {"GTO.", 13, 1, false, Key::Back, "", 13, Outcome::Cancelled},
    {"GTO. 1", 14, 1, false, Key::D2, "GTO. 12", 15, Outcome::Goes},
    {"GTO. 1", 14, 1, false, Key::Back, "GTO.", 13, Outcome::Goes},
    {"GTO. 12", 15, 1, false, Key::D3, "GTO. 123", 16, Outcome::Goes},
    {"GTO. 12", 15, 1, false, Key::Back, "GTO. 1", 14, Outcome::Goes},
    {"GTO. 123", 16, 1, false, Key::D4, "GTO. 1234", 16, Outcome::Done},
    {"GTO. 123", 16, 1, false, Key::Back, "GTO. 12", 15, Outcome::Goes},
    {"GTO. 123", 16, 1, false, kMinus, "GTO. 123", 16, Outcome::Goes},
};

// The state is set by hand and not reached by earlier keys, so a failing row points at one step
// and one key only.
TEST(Prompts, EachStepTakesEachKindOfKeyAsItsTableSays) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(QStringLiteral("%1 (step %2), key %3")
                         .arg(c.before)
                         .arg(c.step)
                         .arg(c.key)
                         .toStdString());
        TestMachine t;
        Machine& m = *t;
        m.calc.Sequence = QString::fromUtf8(c.before);
        m.sim.state = c.step;
        m.sim.KeyState = c.keyState;
        m.setFlag(Flags::Prompt, true);
        m.setFlag(Flags::Alpha, c.alpha);
        // Beeps are counted as a difference, so only those caused by this key matter.
        const int beeps = t.beep->count;
        // The table names keys by code, but the key's text is looked up by index.
        const int index = KeyTable::indexOfCode(c.key);
        const bool down = Calculator::Sequence(m, c.key, Calculator::CurrentKeyText(m, index));

        EXPECT_EQ(m.calc.Sequence, QString::fromUtf8(c.after));
        EXPECT_EQ(down, c.outcome != Outcome::Done);
        // A completed instruction still has its prompt flag set at this point; only cancelling
        // clears it here.
        EXPECT_EQ(m.flag(Flags::Prompt), c.outcome != Outcome::Cancelled);
        EXPECT_EQ(t.beep->count - beeps, c.outcome == Outcome::Beeps ? 1 : 0);
        if (c.outcome != Outcome::Cancelled) {
            EXPECT_EQ(m.sim.state, c.nextStep);
        }
        // Cancelling must also empty the display register, leave ALPHA mode and reset the keyboard
        // state, or the next key would be read as part of the abandoned prompt.
        if (c.outcome == Outcome::Cancelled) {
            EXPECT_TRUE(m.calc.DispReg.isEmpty());
            EXPECT_FALSE(m.flag(Flags::Alpha));
            EXPECT_EQ(m.sim.KeyState, 0);
        }
    }
}

TEST(Prompts, OperandFormsComeFromTheFirstListNamingTheWord) {
    using Calculator::OperandForm;
    EXPECT_EQ(OperandForm("STO"), "X2,I,S");
    EXPECT_EQ(OperandForm("RC/"), "X2,I,S");
    EXPECT_EQ(OperandForm("X<>"), "X2,I,S");
    EXPECT_EQ(OperandForm(">"), "A7");
    EXPECT_EQ(OperandForm("prp"), "A7");
    EXPECT_EQ(OperandForm(QStringLiteral("∑REG")), "X2,I");
    EXPECT_EQ(OperandForm("TONE"), "X1,I");
    EXPECT_EQ(OperandForm("XEQ"), "X2-A7,I");
    EXPECT_EQ(OperandForm("LBL"), "X2-A7");
    EXPECT_EQ(OperandForm("GTO."), "X3-A7");
    EXPECT_EQ(OperandForm("SIZE"), "X3");
    EXPECT_EQ(OperandForm("ASN"), "A7,K");
    // An empty form does not mean that the word never prompts: LIST opens with three places in a
    // later test.
    EXPECT_EQ(OperandForm("LIST"), "");
}

// The speech fake's texts, in order.
QStringList said(const TestMachine& t) {
    // The fake keeps collecting for the whole test, so a check of the complete list has to come
    // before the next prompt is keyed. The interrupt mark is dropped.
    QStringList texts;
    for (const auto& [text, interrupt] : t.speech->said)
        texts << text;
    return texts;
}

TEST(Prompts, RegisterArithmeticIndirectAndStackOperands) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Speech, true);
    open(m, "STO", 1, 5, " __");
    // The plus key rewrites STO as ST+ and stays at step 1, so both digits are still to come.
    EXPECT_FALSE(keys(m, {Key::Plus, Key::D1, Key::D2}));
    EXPECT_EQ(m.calc.Sequence, "ST+ 12");
    // Opening the prompt said nothing, because open() sets the fields directly; the words come
    // from the three keys.
    EXPECT_EQ(said(t), QStringList({"add", "1", "2"}));

    open(m, "RCL", 1, 5, " __");
    // RCL becomes RC/, then Shift leads to step 5, 0 to step 7, and 3 completes the address.
    EXPECT_FALSE(keys(m, {Key::Divide, Key::Shift, Key::D0, Key::D3}));
    EXPECT_EQ(m.calc.Sequence, "RC/ IND 03");

    open(m, "STO", 1, 5, " __");
    // IND followed by the decimal point asks for a stack register, so the display has one place
    // left, not two.
    EXPECT_TRUE(keys(m, {Key::Shift, Key::Dot}));
    EXPECT_EQ(shown(m), "STO IND ST _");
    // At this step the key of digit 1 stands for the letter Z, not for a number.
    EXPECT_FALSE(keys(m, {Key::D1}));
    EXPECT_EQ(m.calc.Sequence, "STO IND Z");

    open(m, "FIX", 2, 2, " _");
    // Even a one-digit function such as FIX reaches the stack letters by way of IND.
    EXPECT_FALSE(keys(m, {Key::Shift, Key::Dot, Key::Sto}));
    EXPECT_EQ(m.calc.Sequence, "FIX IND L");

    open(m, "STO", 1, 5, " __");
    EXPECT_TRUE(keys(m, {Key::D0}));
    EXPECT_EQ(shown(m), "STO 0_");
    EXPECT_FALSE(keys(m, {Key::D5}));
    EXPECT_EQ(m.calc.Sequence, "STO 05");
}

TEST(Prompts, LineNumbersAndThePackingFormOfGoto) {
    TestMachine t;
    Machine& m = *t;
    open(m, "GTO", 1, 4, " __");
    // EEX turns the three-digit line number into a four-digit one. After 1, 2 and back-arrow one
    // digit is left, so three blanks are shown.
    EXPECT_TRUE(keys(m, {Key::Dot, Key::Eex, Key::D1, Key::D2, Key::Back}));
    EXPECT_EQ(shown(m), "GTO. 1___");
    // Four digits are asked for: the prompt waits for the last one.
    EXPECT_TRUE(keys(m, {Key::D3, Key::D4}));
    EXPECT_EQ(m.calc.Sequence, "GTO. 134");
    EXPECT_EQ(shown(m), "GTO. 134_");
    EXPECT_FALSE(keys(m, {Key::D5}));
    EXPECT_EQ(m.calc.Sequence, "GTO. 1345");

    open(m, "GTO", 1, 4, " __");
    EXPECT_FALSE(keys(m, {Key::Dot, Key::Dot}));
    EXPECT_EQ(m.calc.Sequence, "GTO. .");
    // Sequence keeps a blank between the word and the second point, but the display closes it up.
    EXPECT_EQ(shown(m), "GTO..");

    open(m, "GTO", 1, 4, " __");
    // Without EEX there are three places: 12 shrinks to 1, then to no digits with the prompt still
    // open, and only the next back-arrow cancels.
    keys(m, {Key::Dot, Key::D1, Key::D2, Key::Back});
    EXPECT_EQ(shown(m), "GTO. 1__");
    keys(m, {Key::Back});
    EXPECT_EQ(shown(m), "GTO. ___");
    keys(m, {Key::Back});
    EXPECT_FALSE(m.flag(Flags::Prompt));
    EXPECT_TRUE(m.calc.Sequence.isEmpty());
}

TEST(Prompts, XeqWithANameHandsItToTheDispatch) {
    TestMachine t;
    Machine& m = *t;
    // Gives the machine a global label that shares its name with a built-in function, for the
    // second case below.
    addCurrentProgram(m, {"LBL\"SIN\"", "END"}, -1);
    // A prompting function leads into its own prompt.
    open(m, "XEQ", 1, 4, " __");
    // The list ends with the prompt still open, because CAT needs an operand of its own: the
    // closing ALPHA swaps the XEQ prompt for a one-digit prompt at step 2 and leaves ALPHA mode.
    EXPECT_TRUE(keys(m, {Key::Alpha, kSqrt, 11, Key::D9, Key::Alpha}));  // C A T
    EXPECT_EQ(m.calc.Sequence, "CAT");
    EXPECT_EQ(shown(m), "CAT _");
    EXPECT_TRUE(m.flag(Flags::Prompt));
    EXPECT_FALSE(m.flag(Flags::Alpha));
    EXPECT_EQ(m.sim.state, 2);

    // The global label wins over the built-in of the same name.
    open(m, "XEQ", 1, 4, " __");
    // Returns false with ALPHA still down, so only the preview is checked here.
    EXPECT_FALSE(keys(m, {Key::Alpha, Key::D8, kCos, kEnter, Key::Alpha}));  // S I N
    EXPECT_EQ(shown(m), "SIN");
    EXPECT_EQ(m.calc.Sequence, "SIN");
    EXPECT_FALSE(m.flag(Flags::Prompt));

    // A built-in is previewed as by its own key; the release computes it.
    TestMachine u;
    Machine& n = *u;
    n.calc.Stack[VarsCalculator::X] = Cell::number(90);
    open(n, "XEQ", 1, 4, " __");
    EXPECT_FALSE(keys(n, {Key::Alpha, Key::D8, kCos, kEnter, Key::Alpha}));
    EXPECT_EQ(shown(n), "SIN");
    keyUp(n, Key::Alpha);
    // The sine of 90 is 1 only in degrees, the mode this fresh machine is in.
    EXPECT_DOUBLE_EQ(Cell::value(n.calc.Stack[VarsCalculator::X]), 1.0);

    // An empty name is no operand: ALPHA entry stays open.
    open(m, "XEQ", 1, 4, " __");
    // The second ALPHA finds no character after the quote and is ignored, unlike in CLP, where an
    // empty name completes the instruction.
    EXPECT_TRUE(keys(m, {Key::Alpha, Key::Alpha}));
    EXPECT_TRUE(m.flag(Flags::Alpha));
    EXPECT_EQ(shown(m), "XEQ\"_");
}

TEST(Prompts, NamesKeepSevenCharactersAndLoseOneAtATime) {
    TestMachine t;
    Machine& m = *t;
    open(m, "XEQ", 1, 4, " __");
    // Codes 11 to 15, 21 and 22 enter A to G, which fills the seven places without a beep.
    keys(m, {Key::Alpha, 11, 12, 13, 14, 15, 21, 22});
    EXPECT_EQ(t.beep->count, 0);
    // The eighth letter is refused with a beep and the name stays as it was.
    keys(m, {23});
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(m.calc.Sequence, "XEQ\"ABCDEFG");

    // The name entry above was abandoned with ALPHA on, and open() does not clear that flag.
    m.setFlag(Flags::Alpha, false);
    open(m, "LBL", 1, 2, " __");
    // Back-arrow takes away one of the two blanks. The other is part of the name and must survive
    // both on the display and inside the closing quote.
    keys(m, {Key::Alpha, 11, Key::D0, Key::D0, Key::Back});  // A, blank, blank
    EXPECT_EQ(m.calc.Sequence, "LBL\"A ");
    EXPECT_EQ(shown(m), "LBL\"A _");
    EXPECT_FALSE(keys(m, {Key::Alpha}));
    EXPECT_EQ(m.calc.Sequence, "LBL\"A \"");
}

// CLP opens at the name step with ALPHA still off. A digit beeps and changes nothing, the first
// ALPHA starts the name, and the second closes it even though it is empty.
TEST(Prompts, ProgramNamePromptsTakeNoNumberBeforeAlpha) {
    TestMachine t;
    Machine& m = *t;
    open(m, "CLP", 11, 0, " _");
    EXPECT_TRUE(keys(m, {Key::D5}));
    EXPECT_EQ(t.beep->count, 1);
    EXPECT_EQ(m.calc.Sequence, "CLP");
    EXPECT_FALSE(keys(m, {Key::Alpha, Key::Alpha}));
    EXPECT_EQ(m.calc.Sequence, "CLP\"\"");
}

TEST(Prompts, AsnTakesANameThenAKeyAndKeepsTheShiftedHalf) {
    TestMachine t;
    Machine& m = *t;
    open(m, "ASN", 10, 0, " _");
    // The second ALPHA closes the name and moves on to the key step. Shift there adds the minus of
    // the shifted half, and a key is still awaited.
    EXPECT_TRUE(keys(m, {Key::Alpha, 11, 12, Key::Alpha, Key::Shift}));
    EXPECT_EQ(shown(m), "ASN\"AB\" -_");
    EXPECT_EQ(m.sim.KeyState, 7);
    EXPECT_FALSE(keys(m, {Key::Xeq}));
    EXPECT_EQ(m.calc.Sequence, "ASN\"AB\" -32");

    // No minus may appear here, although the previous assignment was a shifted one.
    open(m, "ASN", 10, 0, " _");
    EXPECT_FALSE(keys(m, {Key::Alpha, 11, Key::Alpha, Key::D7}));
    EXPECT_EQ(m.calc.Sequence, "ASN\"A\" 52");
    open(m, "ASN", 10, 0, " _");
    EXPECT_FALSE(keys(m, {Key::Alpha, 11, Key::Alpha, Key::Shift, Key::D7}));
    EXPECT_EQ(m.calc.Sequence, "ASN\"A\" -52");

    // Opening step: digits refused, back-arrow cancels.
    open(m, "ASN", 10, 0, " _");
    EXPECT_TRUE(keys(m, {Key::D5}));
    EXPECT_EQ(m.calc.Sequence, "ASN");
    keys(m, {Key::Back});
    EXPECT_FALSE(m.flag(Flags::Prompt));

    // ALPHA in the key step takes the name up again; the half survives.
    open(m, "ASN", 10, 0, " _");
    // Going back to the name removes the closing quote, the blank and the minus from the text, and
    // the Shift flag goes off while letters are typed.
    keys(m, {Key::Alpha, 11, Key::Alpha, Key::Shift, Key::Alpha});
    EXPECT_EQ(shown(m), "ASN\"A_");
    EXPECT_FALSE(m.flag(Flags::Shift));
    EXPECT_TRUE(keys(m, {12, Key::Alpha}));
    // Closing the name again brings back both the minus and the Shift flag, so the chosen half has
    // to be remembered outside the flag during name entry.
    EXPECT_EQ(shown(m), "ASN\"AB\" -_");
    EXPECT_TRUE(m.flag(Flags::Shift));
    EXPECT_FALSE(keys(m, {Key::Xeq}));
    EXPECT_EQ(m.calc.Sequence, "ASN\"AB\" -32");
}

TEST(Prompts, ProgramModeShowsProgrammableOperandsAsTheLineBeingKeyed) {
    TestMachine t;
    Machine& m = *t;
    // The pointer is on index 4, so the line being keyed would be index 5, which the display,
    // counting from one, calls 06.
    addCurrentProgram(m, {"LBL\"A\"", "1", "2", "3", "+", "END"}, 4);
    m.setFlag(Flags::Program, true);
    open(m, "STO", 1, 5, " __", true);
    EXPECT_EQ(shown(m), "06 STO __");
    keys(m, {Key::D0});
    EXPECT_EQ(shown(m), "06 STO 0_");

    // SIZE is opened without a line number, and a digit typed in PRGM mode must not add one.
    open(m, "SIZE", 8, 1, " ___");
    EXPECT_EQ(shown(m), "SIZE ___");
    keys(m, {Key::D1});
    EXPECT_EQ(shown(m), "SIZE 1__");

    // GTO starts out as a program line, but the point turns it into GTO., which is shown without a
    // line number. Back-arrow must not bring the number back.
    open(m, "GTO", 1, 4, " __", true);
    keys(m, {Key::Dot, Key::D1});
    EXPECT_EQ(shown(m), "GTO. 1__");
    keys(m, {Key::D2, Key::Back});
    EXPECT_EQ(shown(m), "GTO. 1__");
}

TEST(Prompts, BackArrowOnAnEmptyOperandCancelsAndLeavesAlphaMode) {
    TestMachine t;
    Machine& m = *t;
    m.setFlag(Flags::Speech, true);
    // ALPHA mode is on before the prompt opens, as open() leaves it, so the check below shows that
    // cancelling really switches it off.
    m.setFlag(Flags::Alpha, true);
    open(m, "ASTO", 1, 4, " __");
    EXPECT_TRUE(keys(m, {Key::Back}));
    EXPECT_FALSE(m.flag(Flags::Prompt));
    EXPECT_FALSE(m.flag(Flags::Alpha));
    EXPECT_EQ(said(t).back(), "clear");
    // With the prompt gone the display falls back to X; trimming removes the padding around the
    // number.
    EXPECT_EQ(shown(m).trimmed(), "0.0000");
}

TEST(Prompts, ModeKeysDoNothingInsideAPrompt) {
    TestMachine t;
    Machine& m = *t;
    open(m, "STO", 1, 5, " __");
    // All three keys leave the prompt open, so keys() goes through the whole list.
    keys(m, {kOn, kUser, kPrgm});
    EXPECT_FALSE(m.sim.bOFF);
    EXPECT_FALSE(m.flag(Flags::User));
    EXPECT_FALSE(m.flag(Flags::Program));
    EXPECT_EQ(shown(m), "STO __");
}

TEST(Prompts, TheDriverKeysAWholePromptByKeyCodes) {
    KeyDriver driver;
    // The machine belongs to the driver; open() prepares it directly, and the commands then act on
    // that same machine.
    Machine& m = driver.machine();
    QString output;
    QTextStream out(&output);
    open(m, "STO", 1, 5, " __");
    driver.execute("keys 61 72", out);  // + 1
    EXPECT_EQ(shown(m), "ST+ 1_");
    // The keys command releases each key, while down holds it, so the finished text can be read
    // before anything is executed.
    driver.execute("down 73", out);  // 2, held: the finished text before its release
    EXPECT_EQ(m.calc.Sequence, "ST+ 12");
    EXPECT_FALSE(m.calc.DownAction);

    open(m, "ASN", 10, 0, " _");
    driver.execute("keys 4 11 12 4 31", out);  // ALPHA A B ALPHA SHIFT
    driver.execute("down 32", out);
    EXPECT_EQ(m.calc.Sequence, "ASN\"AB\" -32");
    // Key commands that succeed write nothing to the output stream.
    EXPECT_TRUE(output.isEmpty());
}

TEST(Prompts, APrinterFunctionNamedAfterXeqOpensItsOwnPromptAndRunsAtRelease) {
    TestMachine t;
    Machine& m = *t;
    // LIST is reached here with the printer attached, and the pointer is on the first line, where
    // the listing is to begin.
    m.setFlag(Flags::Printer, true);
    addCurrentProgram(m, {"LBL\"A\"", "1", "2", "END"}, 0);
    open(m, "XEQ", 1, 4, " __");
    // The closing ALPHA replaces XEQ by the prompt of LIST itself, with three places at step 8.
    EXPECT_TRUE(keys(m, {Key::Alpha, Key::Sto, kCos, Key::D8, Key::D9, Key::Alpha}));  // L I S T
    EXPECT_EQ(shown(m), "LIST ___");
    EXPECT_EQ(m.sim.state, 8);
    EXPECT_FALSE(keys(m, {Key::D0, Key::D0, Key::D3}));
    EXPECT_EQ(m.calc.Sequence, "LIST 003");
    // The last digit was left down by keys(); its release prints the three lines and closes the
    // prompt.
    keyUp(m, Key::D3);
    EXPECT_FALSE(m.flag(Flags::Prompt));
    QStringList printed;
    for (const auto& row : m.tape.rows())
        printed << row.left;
    // Keeps only rows that start with a line number below ten, so any other row on the tape does
    // not matter. The tape counts from 00, unlike the display, so three lines from the pointer are
    // 00 to 02, and END is not among them.
    EXPECT_EQ(printed.filter(QRegularExpression("^0[0-9][ >]")),
              QStringList({"00>LBL\"A\"", "01 1", "02 2"}));
}

}  // namespace
