/*
 * Checks the calculator's math functions by pressing them on a test machine and comparing stack,
 * LAST X, tape, display register and entry state with what is expected. The table-driven tests
 * build a new machine for each case, set the modes with prepare, fill the stack, copy it, press
 * the function and compare the outcome with that copy. The program-mode and preview tests call the
 * built-ins directly, with press and release apart, and keep one machine so that the listing and
 * the spoken words add up over the loop. The round-trip tests chain two inverse functions.
 * Expected numbers pass through reg and are compared in register form, so a result must agree in
 * every digit, not within a tolerance.
 */
#include "functions/math/MathFixture.h"

#include <random>

using namespace MathFixture;

namespace {

// Fillers for the registers a case does not care about. They differ from each other so that a move
// shows: after a drop Y must hold 3000, and Z and T both 4000.
constexpr double kL = 999, kZ = 3000, kT = 4000;
// Ten nines, the largest magnitude a register holds. Rows run with kClamp expect it, with the sign
// of the true result, in place of OUT OF RANGE.
constexpr double kMax = 9.999999999e99;

// A case lists y before x, in the order the operation reads: "-" with 5, 3 means 5 - 3 = 2. The
// setStack call takes them the other way round, LAST X first, then X, then Y. In code, 0 is
// success, 2 is DATA ERROR and 7 is OUT OF RANGE; newX is not read for the last two, so those rows
// just put 0 there.
struct Row {
    const char* name;
    const char* fn;
    double y;
    double x;
    int mode;
    int code;
    double newX;  // when code is 0
};

// One row per case: function, Y, X, modes -> code and new X. The rest follows
// the common rules: on success LAST X takes the old X (not for CHS) and the
// two-operand functions drop the stack (not % and %CH); on an error nothing
// moves; the tape line prints after a store and after OUT OF RANGE (showing
// the unchanged X), after DATA ERROR only for FACT and LN1+X.
const Row kRows[] = {
    // The frame's range test.
    {"add_overflow", "+", 9.5e99, 1e99, kDeg, 7, 0},
    {"add_overflow_clamped", "+", 9.5e99, 1e99, kClamp, 0, kMax},
    {"add_underflow_is_zero", "+", -1e-99, 1.000000001e-99, kDeg, 0, 0},
    {"add_to_zero", "+", -5, 5, kDeg, 0, 0},
    {"mult_overflow", "*", 1e50, 1e60, kDeg, 7, 0},
    {"mult_overflow_clamped", "*", 1e50, 1e60, kClamp, 0, kMax},
    {"mult_negative_clamped", "*", -1e50, 1e60, kClamp, 0, -kMax},
    // Two-operand arithmetic.
    {"diff_is_y_minus_x", "-", 5, 3, kDeg, 0, 2},
    {"div_is_y_over_x", "/", 5, 3, kDeg, 0, 1.666666667},
    {"div_by_zero", "/", 5, 0, kDeg, 2, 0},
    {"pow_negative_integer", "Y^X", -8, 3, kDeg, 0, -512},
    {"pow_negative_fraction", "Y^X", -8, 0.5, kDeg, 2, 0},
    {"pow_zero_zero", "Y^X", 0, 0, kDeg, 0, 1},
    {"pow_zero_negative", "Y^X", 0, -1, kDeg, 2, 0},
    {"pow_zero_positive", "Y^X", 0, 2, kDeg, 0, 0},
    {"pow_root", "Y^X", 2, 0.5, kDeg, 0, 1.414213562},
    {"pow_overflow", "Y^X", 10, 100, kDeg, 7, 0},
    {"mod_fraction_dropped", "MOD", 7.9, 3, kDeg, 0, 1},
    {"mod_sign_of_y_1", "MOD", -7, 3, kDeg, 0, -1},
    {"mod_sign_of_y_2", "MOD", 7, -3, kDeg, 0, 1},
    {"mod_sign_of_y_3", "MOD", -7, -3, kDeg, 0, -1},
    {"mod_by_zero_keeps_y", "MOD", 5.5, 0, kDeg, 0, 5.5},
    {"mod_by_fraction", "MOD", 7, 0.5, kDeg, 0, 7},
    {"mod_int_min_by_minus_one", "MOD", -2147483648, -1, kDeg, 0, 0},
    {"mod_beyond_32_bits", "MOD", 1e15, 7, kDeg, 0, 6},
    {"mod_large_divisor", "MOD", 1e10, 3e9, kDeg, 0, 1e9},
    {"percent_keeps_y", "%", 200, 15, kDeg, 0, 30},
    {"percent_overflow", "%", 5e99, 1e99, kDeg, 7, 0},
    {"percent_overflow_clamped", "%", 5e99, 1e99, kClamp, 0, kMax},
    {"percent_change", "%CH", 200, 250, kDeg, 0, 25},
    {"percent_change_from_zero", "%CH", 0, 250, kDeg, 2, 0},
    {"percent_change_overflow", "%CH", 1e-99, 1e99, kDeg, 7, 0},
    // One-operand real functions.
    {"recip", "1/X", 0, 4, kDeg, 0, 0.25},
    {"recip_zero", "1/X", 0, 0, kDeg, 2, 0},
    {"recip_underflow", "1/X", 0, kMax, kDeg, 0, 0},
    {"recip_overflow", "1/X", 0, 1e-99, kDeg, 0, 1e99},
    {"abs", "ABS", 0, -3.5, kDeg, 0, 3.5},
    {"chs", "CHS", 0, 5, kDeg, 0, -5},
    {"sqrt", "SQRT", 0, 2, kDeg, 0, 1.414213562},
    {"sqrt_zero", "SQRT", 0, 0, kDeg, 0, 0},
    {"sqrt_negative", "SQRT", 0, -4, kDeg, 2, 0},
    {"square_overflow", "X^2", 0, 1e50, kDeg, 7, 0},
    {"square_clamped", "X^2", 0, 1e50, kClamp, 0, kMax},
    {"square_negative_clamped_positive", "X^2", 0, -1e50, kClamp, 0, kMax},
    {"square_underflow", "X^2", 0, 1e-50, kDeg, 0, 0},
    {"sign_negative", "SIGN", 0, -0.5, kDeg, 0, -1},
    {"sign_zero", "SIGN", 0, 0, kDeg, 0, 0},
    {"sign_positive", "SIGN", 0, 3, kDeg, 0, 1},
    {"int_negative", "INT", 0, -7.9, kDeg, 0, -7},
    {"int_positive", "INT", 0, 7.9, kDeg, 0, 7},
    {"frc_negative", "FRC", 0, -7.25, kDeg, 0, -0.25},
    {"fact_zero", "FACT", 0, 0, kDeg, 0, 1},
    {"fact_five", "FACT", 0, 5, kDeg, 0, 120},
    {"fact_69", "FACT", 0, 69, kDeg, 0, 1.711224524e98},
    {"fact_70", "FACT", 0, 70, kDeg, 7, 0},
    {"fact_70_clamped", "FACT", 0, 70, kClamp, 0, kMax},
    {"fact_69_5", "FACT", 0, 69.5, kDeg, 7, 0},
    {"fact_69_5_clamped", "FACT", 0, 69.5, kClamp, 0, kMax},
    {"fact_fraction", "FACT", 0, 3.5, kDeg, 2, 0},
    {"fact_negative", "FACT", 0, -3, kDeg, 2, 0},
    // Exponentials and logarithms.
    {"exp_zero", "E^X", 0, 0, kDeg, 0, 1},
    {"exp_one", "E^X", 0, 1, kDeg, 0, 2.718281828},
    {"exp_230", "E^X", 0, 230, kDeg, 0, 7.7220185e99},
    {"exp_231", "E^X", 0, 231, kDeg, 7, 0},
    {"exp_231_clamped", "E^X", 0, 231, kClamp, 0, kMax},
    {"exp_minus_227", "E^X", 0, -227, kDeg, 0, 2.601073401e-99},
    {"exp_minus_228", "E^X", 0, -228, kDeg, 0, 0},
    {"expm1_small_is_accurate", "E^X-1", 0, 1e-10, kDeg, 0, 1e-10},
    {"expm1_tiny", "E^X-1", 0, 1e-17, kDeg, 0, 1e-17},
    {"expm1_minus_300", "E^X-1", 0, -300, kDeg, 0, -1},
    {"tenpow_2", "10^X", 0, 2, kDeg, 0, 100},
    {"tenpow_half", "10^X", 0, 0.5, kDeg, 0, 3.16227766},
    {"tenpow_100", "10^X", 0, 100, kDeg, 7, 0},
    {"tenpow_100_clamped", "10^X", 0, 100, kClamp, 0, kMax},
    {"tenpow_minus_100", "10^X", 0, -100, kDeg, 0, 0},
    {"ln_one", "LN", 0, 1, kDeg, 0, 0},
    {"ln_zero", "LN", 0, 0, kDeg, 2, 0},
    {"ln_negative", "LN", 0, -1, kDeg, 2, 0},
    {"ln1p_one", "LN1+X", 0, 1, kDeg, 0, 0.6931471806},
    {"ln1p_minus_one", "LN1+X", 0, -1, kDeg, 2, 0},
    {"ln1p_tiny_is_accurate", "LN1+X", 0, 1e-17, kDeg, 0, 1e-17},
    {"log_ten", "LOG", 0, 10, kDeg, 0, 1},
    {"log_1000", "LOG", 0, 1000, kDeg, 0, 3},
    {"log_zero", "LOG", 0, 0, kDeg, 2, 0},
    // Trigonometry: exact quarter turns in DEG and GRAD.
    {"sin_zero", "SIN", 0, 0, kDeg, 0, 0},
    {"sin_30", "SIN", 0, 30, kDeg, 0, 0.5},
    {"sin_30_rad", "SIN", 0, 30, kRad, 0, -0.9880316241},
    {"sin_minus_30", "SIN", 0, -30, kDeg, 0, -0.5},
    {"sin_390", "SIN", 0, 390, kDeg, 0, 0.5},
    {"sin_180_exact", "SIN", 0, 180, kDeg, 0, 0},
    {"sin_minus_90", "SIN", 0, -90, kDeg, 0, -1},
    {"sin_1e20_reduced_exactly", "SIN", 0, 1e20, kDeg, 0, -0.984807753},
    {"cos_90_exact", "COS", 0, 90, kDeg, 0, 0},
    {"cos_180", "COS", 0, 180, kDeg, 0, -1},
    {"cos_minus_360", "COS", 0, -360, kDeg, 0, 1},
    {"cos_100_grad_exact", "COS", 0, 100, kGrad, 0, 0},
    {"sin_200_grad_exact", "SIN", 0, 200, kGrad, 0, 0},
    {"sin_50_grad", "SIN", 0, 50, kGrad, 0, 0.7071067812},
    {"tan_45", "TAN", 0, 45, kDeg, 0, 1},
    {"tan_135", "TAN", 0, 135, kDeg, 0, -1},
    {"tan_90", "TAN", 0, 90, kDeg, 7, 0},
    {"tan_90_clamped", "TAN", 0, 90, kClamp, 0, kMax},
    {"tan_270_clamped", "TAN", 0, 270, kClamp, 0, -kMax},
    {"tan_minus_90_clamped", "TAN", 0, -90, kClamp, 0, -kMax},
    {"tan_100_grad", "TAN", 0, 100, kGrad, 7, 0},
    {"tan_near_90", "TAN", 0, 89.9999, kDeg, 0, 572957.7951},
    {"asin_one_deg", "ASIN", 0, 1, kDeg, 0, 90},
    {"asin_one_rad", "ASIN", 0, 1, kRad, 0, 1.570796327},
    {"asin_one_grad", "ASIN", 0, 1, kGrad, 0, 100},
    {"asin_beyond_one", "ASIN", 0, 1.000000001, kDeg, 2, 0},
    {"acos_minus_one", "ACOS", 0, -1, kDeg, 0, 180},
    {"acos_minus_one_grad", "ACOS", 0, -1, kGrad, 0, 200},
    {"acos_beyond_minus_one", "ACOS", 0, -1.000000001, kDeg, 2, 0},
    {"acos_one", "ACOS", 0, 1, kDeg, 0, 0},
    {"atan_2", "ATAN", 0, 2, kDeg, 0, 63.43494882},
    {"atan_minus_2", "ATAN", 0, -2, kDeg, 0, -63.43494882},
    {"atan_one_grad", "ATAN", 0, 1, kGrad, 0, 50},
    // Angle conversions ignore the angle mode; all results are range-tested.
    {"d_r_180", "D-R", 0, 180, kRad, 0, 3.141592654},
    {"d_r_200_in_grad", "D-R", 0, 200, kGrad, 0, 3.490658504},
    {"d_r_underflow", "D-R", 0, 1e-99, kDeg, 0, 0},
    {"r_d_pi", "R-D", 0, 3.141592654, kDeg, 0, 180},
    {"r_d_overflow", "R-D", 0, 2e98, kDeg, 7, 0},
    {"r_d_overflow_clamped", "R-D", 0, 2e98, kClamp, 0, kMax},
    // Bases.
    {"dec_17", "DEC", 0, 17, kDeg, 0, 15},
    {"dec_negative", "DEC", 0, -17, kDeg, 0, -15},
    {"dec_largest", "DEC", 0, 7777777777, kDeg, 0, 1073741823},
    {"dec_too_large", "DEC", 0, 7777777778, kDeg, 2, 0},
    {"dec_fraction", "DEC", 0, 1.5, kDeg, 2, 0},
    {"dec_zero", "DEC", 0, 0, kDeg, 0, 0},
    {"dec_1000", "DEC", 0, 1000, kDeg, 0, 512},
    {"dec_digit_8", "DEC", 0, 8, kDeg, 2, 0},
    {"dec_digit_9", "DEC", 0, 19, kDeg, 2, 0},
    {"oct_15", "OCT", 0, 15, kDeg, 0, 17},
    {"oct_negative", "OCT", 0, -8, kDeg, 0, -10},
    {"oct_zero", "OCT", 0, 0, kDeg, 0, 0},
    {"oct_largest", "OCT", 0, 1073741823, kDeg, 0, 7777777777},
    {"oct_too_large", "OCT", 0, 1073741824, kDeg, 2, 0},
    {"oct_fraction", "OCT", 0, 2.5, kDeg, 2, 0},
    {"oct_512", "OCT", 0, 512, kDeg, 0, 1000},
    {"oct_511", "OCT", 0, 511, kDeg, 0, 777},
};

// The percent functions read Y but leave it in place: 15 % of 200 puts 30 in X and keeps 200 in Y.
// P-R and R-P replace both registers, so their test does not ask this function.
bool drops(const QString& fn) {
    return isTwoOperand(fn) && fn != "%" && fn != "%CH";
}

// The functions that leave X's register in DispReg after the release; the others leave it empty.
// This holds after an error too, where the register shown is the untouched operand.
bool showsX(const QString& fn) {
    return QStringList{"CHS", "D-R", "E^X", "E^X-1", "LN1+X"}.contains(fn);
}

// FACT of 3.5 therefore leaves one line on the tape, while SQRT of -4, also a DATA ERROR, leaves
// none.
bool tapeAfterDataError(const QString& fn) {
    return fn == "FACT" || fn == "LN1+X";
}

// The right column of the tape line around the value of X.
QString tapeRight(const QString& fn, const QString& value) {
    // The value arrives in register form, so 180 D-R is expected to print "=+3.141592654E+00rad".
    // These two lines have no "X" before the equals sign, unlike the ones below.
    if (fn == "D-R") return "=" + value + "rad";
    if (fn == "R-D") return "=" + value + "deg";
    if (fn == "DEC") return "X=" + value + " d";
    if (fn == "OCT") return "X=" + value + "o";
    if (fn == "%CH") return "X=" + value + "%";
    return "X=" + value;
}

TEST(MathFunctions, TableOfCases) {
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        // Adds the row's name to failure messages, since every row fails at the same source lines.
        TestMachine t;
        // A new machine for each row keeps the tape empty at the start, which the row count of 0
        // or 1 further down relies on.
        Machine& m = *t;
        prepare(m, r.mode);
        setStack(m, kL, r.x, r.y, kZ, kT);
        // Set to the opposite of what is expected at the end, so that the last check proves the
        // press turned it on.
        m.calc.bLift = false;
        // A copy, not a reference, so it keeps the state from before the press.
        const auto before = m.calc.Stack;
        const QString fn = QString::fromLatin1(r.fn);

        // A wrong code makes the register checks below meaningless, so this one is fatal. It ends
        // the whole test, and the rows after the failing one do not run.
        ASSERT_EQ(press(m, fn), r.code);

        auto& s = m.calc.Stack;
        if (r.code == 0) {
            // Both sides are in register form, so newX has to be written with all ten digits: 5 /
            // 3 is expected as 1.666666667.
            EXPECT_EQ(payload(m, X), reg(r.newX));
            // CHS leaves LAST X alone, so it still holds the filler 999; for the others it must
            // equal the old X.
            EXPECT_EQ(s[L], fn == "CHS" ? before[L] : before[X]);
            // A drop moves Z into Y and T into Z while T keeps its value, so the old T ends up in
            // two registers.
            if (drops(fn)) {
                EXPECT_EQ(s[Y], before[Z]);
                EXPECT_EQ(s[Z], before[T]);
                EXPECT_EQ(s[T], before[T]);
            } else {
                EXPECT_EQ(s[Y], before[Y]);
                EXPECT_EQ(s[Z], before[Z]);
            }
        } else {
            // Compares the whole stack, so LAST X must also be as it was when a function fails.
            EXPECT_EQ(s, before);
        }

        // DATA ERROR prints only for the functions named in tapeAfterDataError. A new error code
        // in the table would count as printing nothing until it is added here.
        const bool tape = r.code == 0 || r.code == 7 || (r.code == 2 && tapeAfterDataError(fn));
        ASSERT_EQ(m.tape.rowCount(), tape ? 1 : 0);
        // INT prints its result in the display format, not in register form, so its text is left
        // out here; the row count above still covers it.
        if (tape && fn != "INT") {
            EXPECT_EQ(m.tape.rows()[0].left, fn);
            EXPECT_EQ(m.tape.rows()[0].right, tapeRight(fn, payload(m, X)));
        }

        EXPECT_EQ(m.calc.DispReg, showsX(fn) ? s[X] : QString());
        // The press half puts the function's name here, so an empty string shows that the release
        // half has finished the entry.
        EXPECT_EQ(m.calc.Sequence, QString());
        EXPECT_TRUE(m.calc.bLift);
    }
}

// A text operand gives ALPHA DATA and changes nothing, prints nothing; SIGN
// reads text as 0.
TEST(MathFunctions, TextOperandsGiveAlphaData) {
    for (const QString& fn : allMnemonics()) {
        for (int operand : {X, Y}) {
            // A one-operand function does not read Y, so text there would not give an error.
            if (operand == Y && !isTwoOperand(fn)) continue;
            SCOPED_TRACE(fn.toStdString() + (operand == X ? " text X" : " text Y"));
            TestMachine t;
            Machine& m = *t;
            prepare(m);
            setStack(m, kL, 2, 3);
            // Replaces just one operand with text and leaves the other a number, so the error can
            // come only from the register under test.
            m.calc.Stack[size_t(operand)] = Cell::text("ABC");
            const auto before = m.calc.Stack;

            const int code = press(m, fn);
            // Handled before the common checks because SIGN succeeds: text counts as 0, so X
            // becomes 0 and LAST X receives the text itself.
            if (fn == "SIGN") {
                EXPECT_EQ(code, 0);
                EXPECT_EQ(payload(m, X), reg(0));
                EXPECT_EQ(m.calc.Stack[L], Cell::text("ABC"));
                continue;
            }
            EXPECT_EQ(code, 1);
            EXPECT_EQ(m.calc.Stack, before);
            EXPECT_EQ(m.tape.rowCount(), 0);
            EXPECT_EQ(m.calc.DispReg, showsX(fn) ? before[X] : QString());
            EXPECT_EQ(m.calc.Sequence, QString());
        }
    }
}

// In PRGM mode the press shows the would-be line and the release records the
// mnemonic; nothing is computed.
TEST(MathFunctions, ProgramModeRecordsEveryMnemonic) {
    // One machine serves the whole loop, so the recorded lines pile up in a single program that is
    // compared at the end.
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.setFlag(Flags::Program, true);
    setStack(m, kL, 2, 3);
    const auto before = m.calc.Stack;
    for (const QString& fn : allMnemonics()) {
        SCOPED_TRACE(fn.toStdString());
        // Reset in each pass because most releases set it; otherwise the check at the end of the
        // loop would see the value left by the function before.
        m.calc.bLift = false;
        const Builtins::Entry* e = Builtins::find(fn);
        ASSERT_NE(e, nullptr);
        // The second argument selects the half: false is the press, true the release. They are
        // called apart here so that the display can be checked between them.
        ASSERT_EQ(e->fn(m, false, -1), 0);
        // Tests only that the register holds text and that it ends in the mnemonic, so whatever
        // stands between the two is left open.
        EXPECT_TRUE(m.calc.DispReg.startsWith(Cell::text({})));
        EXPECT_TRUE(m.calc.DispReg.endsWith(fn));

        EXPECT_EQ(e->fn(m, true, -1), 0);
        EXPECT_EQ(m.calc.Stack, before);
        EXPECT_EQ(m.calc.Sequence, QString());
        // A shorter list than showsX: E^X, E^X-1 and LN1+X show X only when they really compute.
        const bool showX = fn == "CHS" || fn == "D-R";
        EXPECT_EQ(m.calc.DispReg, showX ? before[X] : QString());
        // E^X and E^X-1 take their state reset only outside PRGM mode.
        EXPECT_EQ(m.calc.bLift, fn != "E^X" && fn != "E^X-1");
    }
    // Must come before the cast below, which would turn a negative index into a huge one.
    if (m.calc.currPrg < 0) FAIL() << "program recording missing";
    const auto& program = m.calc.userMemory().Prg[size_t(m.calc.currPrg)];
    // Equality with the full list proves order and count together: a press that recorded a line as
    // well, or a release that recorded two, would make the listing longer.
    EXPECT_EQ(program->Listing, allMnemonics());
}

// The press shows the function's name, speaks it, clears SHIFT and arms the
// release; it touches neither the stack nor bLift.
TEST(MathFunctions, PreviewShowsAndSpeaks) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    setStack(m, kL, 2, 3);
    const auto before = m.calc.Stack;
    for (const QString& fn : allMnemonics()) {
        SCOPED_TRACE(fn.toStdString());
        // This and the next two lines put the state where a change, or the lack of one, will show:
        // DownAction and SHIFT must go from true to false, while bLift must stay false.
        m.calc.bLift = false;
        m.calc.DownAction = true;
        m.setFlag(Flags::Shift, true);
        ASSERT_EQ(Builtins::find(fn)->fn(m, false, -1), 0);
        EXPECT_EQ(m.calc.Sequence, fn);
        EXPECT_EQ(m.calc.DispReg, Cell::text(fn));
        EXPECT_FALSE(m.calc.DownAction);
        EXPECT_FALSE(m.flag(Flags::Shift));
        EXPECT_FALSE(m.flag(Flags::Prompt));
        EXPECT_FALSE(m.calc.bLift);
        EXPECT_EQ(m.calc.Stack, before);
        // Fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(t.speech->said.empty());
        EXPECT_TRUE(t.speech->said.back().second);
    }
    // Nothing has been cleared since the start, so the total shows that each press spoke exactly
    // once.
    EXPECT_EQ(t.speech->said.size(), size_t(allMnemonics().size()));
    const std::pair<QString, QString> spoken[] = {
        {"+", "plus"},
        {"Y^X", "Y raise to X"},
        {"SIGN", "Unary of X"},
        {"LN1+X", "Natural Logarithm of 1 plus X"},
        {"R-P", "Rectangular to Polar"},
        {"HMS-", "Hour minute second difference"},
    };
    for (const auto& [fn, speech] : spoken) {
        // Drops the earlier words so that element 0 belongs to the press that follows.
        t.speech->said.clear();
        Builtins::find(fn)->fn(m, false, -1);
        EXPECT_EQ(t.speech->said.at(0).first, speech);
    }
    // With the speech flag off the press must stay silent.
    m.setFlag(Flags::Speech, false);
    t.speech->said.clear();
    Builtins::find("+")->fn(m, false, -1);
    EXPECT_TRUE(t.speech->said.empty());
}

// CHS keeps LAST X; without a printer nothing reaches the tape.
TEST(MathFunctions, ChsAndTraceOff) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    m.setFlag(Flags::PrinterEnable, false);
    setStack(m, kL, 2.5, 3);
    ASSERT_EQ(press(m, "CHS"), 0);
    EXPECT_EQ(payload(m, X), reg(-2.5));
    // LAST X still holds the filler and not the old X of 2.5.
    EXPECT_EQ(payload(m, L), reg(kL));
    EXPECT_EQ(m.calc.DispReg, m.calc.Stack[X]);
    EXPECT_EQ(m.tape.rowCount(), 0);
}

// E^X and E^X-1 reset the entry state at their end, after the error too.
TEST(MathFunctions, ExponentialResetsAtTheEnd) {
    for (const char* fn : {"E^X", "E^X-1"}) {
        TestMachine t;
        Machine& m = *t;
        prepare(m);
        // e^231 is about 2.1E100, just past the range, so both functions fail with code 7 and the
        // reset is tested on the error path.
        setStack(m, kL, 231, 3);
        m.calc.bLift = false;
        // Set beforehand so that its clearing is visible evidence of the reset.
        m.setFlag(Flags::Catalog, true);
        EXPECT_EQ(press(m, fn), 7);
        EXPECT_TRUE(m.calc.bLift);
        EXPECT_FALSE(m.flag(Flags::Catalog));
        EXPECT_EQ(m.calc.DispReg, m.calc.Stack[X]);
    }
}

TEST(MathFunctions, CoordinateConversions) {
    // Separate from Row because these functions write two registers. For P-R, y is the angle and x
    // the radius: 30 degrees and 2 give Y = 1 and X = 1.732050808. R-P goes the other way, and its
    // angle carries the sign of y, so (-3, -4) gives -126.8698976 degrees. Rows with kClamp work
    // in degrees; there only the radius is limited and the angle is still the true 45.
    struct Case {
        const char* name;
        const char* fn;
        double y, x;
        int mode;
        int code;
        double newY, newX;
    };
    const Case cases[] = {
        {"p_r_deg", "P-R", 30, 2, kDeg, 0, 1, 1.732050808},
        {"p_r_quarter_turn_exact", "P-R", 90, 1, kDeg, 0, 1, 0},
        {"p_r_grad", "P-R", 200, 3, kGrad, 0, 0, -3},
        {"p_r_rad", "P-R", 1, 2, kRad, 0, 1.682941970, 1.080604612},
        {"r_p_deg", "R-P", 4, 3, kDeg, 0, 53.13010235, 5},
        {"r_p_grad", "R-P", 4, 3, kGrad, 0, 59.03344706, 5},
        {"r_p_rad", "R-P", 4, 3, kRad, 0, 0.927295218, 5},
        {"r_p_up", "R-P", 5, 0, kDeg, 0, 90, 5},
        {"r_p_down", "R-P", -5, 0, kDeg, 0, -90, 5},
        {"r_p_second_quadrant", "R-P", 4, -3, kDeg, 0, 126.8698976, 5},
        {"r_p_third_quadrant", "R-P", -4, -3, kDeg, 0, -126.8698976, 5},
        {"r_p_negative_axis", "R-P", 0, -2, kDeg, 0, 180, 2},
        {"r_p_origin", "R-P", 0, 0, kDeg, 0, 0, 0},
        {"r_p_overflow", "R-P", 9e99, 9e99, kDeg, 7, 0, 0},
        {"r_p_overflow_clamped", "R-P", 9e99, 9e99, kClamp, 0, 45, kMax},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m, c.mode);
        setStack(m, kL, c.x, c.y);
        const auto before = m.calc.Stack;
        const QString fn = QString::fromLatin1(c.fn);
        ASSERT_EQ(press(m, fn), c.code);
        // Both results land in place, so Z and T stay where they are and only the old X is saved
        // in LAST X.
        if (c.code == 0) {
            EXPECT_EQ(payload(m, X), reg(c.newX));
            EXPECT_EQ(payload(m, Y), reg(c.newY));
            EXPECT_EQ(m.calc.Stack[L], before[X]);
            EXPECT_EQ(m.calc.Stack[Z], before[Z]);
            EXPECT_EQ(m.calc.Stack[T], before[T]);
        } else {
            EXPECT_EQ(m.calc.Stack, before);
        }
        const bool polar = fn == "R-P";
        // Outside the branch on purpose: the heading and two values print after OUT OF RANGE as
        // well, and then the values are the unchanged Y and X.
        ASSERT_EQ(m.tape.rowCount(), 3);
        const auto& rows = m.tape.rows();
        EXPECT_EQ(rows[0].left, polar ? "R-P Rectangular to Polar" : "P-R Polar to Rectangular");
        EXPECT_EQ(rows[0].right, QString());
        EXPECT_EQ(rows[1].left, polar ? "  ø = " : "  Y = ");
        EXPECT_EQ(rows[1].right, payload(m, Y));
        EXPECT_EQ(rows[2].left, polar ? "  r = " : "  X = ");
        EXPECT_EQ(rows[2].right, payload(m, X));
        EXPECT_EQ(m.calc.DispReg, QString());
    }
}

// The time conversions: HMS carries a 60 that the ten digits round up to.
TEST(MathFunctions, TimeConversions) {
    if (!timeHelpersReady()) FAIL() << "time conversion helpers missing";
    // Times are written h.mmss, so 1.3 is 1 h 30 min. In the third-of-an-hour row, 0.3333333333 h
    // is 1199.99999988 s; that rounds to 1200 s and must appear as 0.2, not as 19 minutes and 60
    // seconds. HR also takes fields beyond 59: 1.75 is 1 h 75 min, which gives 2.25 h.
    const Row rows[] = {
        {"hms_half", "HMS", 0, 1.5, kDeg, 0, 1.3},
        {"hms_rounds_to_30_s", "HMS", 0, 2.758333333, kDeg, 0, 2.453},
        {"hms_negative", "HMS", 0, -1.5, kDeg, 0, -1.3},
        {"hms_third_carries", "HMS", 0, 0.3333333333, kDeg, 0, 0.2},
        {"hms_carries_into_hours", "HMS", 0, 1.999999999, kDeg, 0, 2},
        {"hms_eight_minutes", "HMS", 0, 0.1333333333, kDeg, 0, 0.08},
        {"hms_six_seconds", "HMS", 0, 0.001666666667, kDeg, 0, 0.0006},
        {"hms_negative_carries", "HMS", 0, -0.3333333333, kDeg, 0, -0.2},
        {"hr", "HR", 0, 1.3, kDeg, 0, 1.5},
        {"hr_30_s", "HR", 0, 2.453, kDeg, 0, 2.758333333},
        {"hr_75_minutes", "HR", 0, 1.75, kDeg, 0, 2.25},
        {"hr_90_seconds", "HR", 0, 0.009, kDeg, 0, 0.025},
        {"hr_negative", "HR", 0, -1.3, kDeg, 0, -1.5},
        {"hr_many_hour_digits", "HR", 0, 123456.01, kDeg, 0, 123456.0167},
        {"hms_add", "HMS+", 1.45, 0.3, kDeg, 0, 2.15},
        {"hms_add_normalises", "HMS+", 0.75, 0, kDeg, 0, 1.15},
        {"hms_add_carries", "HMS+", 0.1959, 0.0001, kDeg, 0, 0.2},
        {"hms_dif", "HMS-", 1, 0.45, kDeg, 0, 0.15},
        {"hms_dif_negative", "HMS-", 0.3, 1, kDeg, 0, -0.3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestMachine t;
        Machine& m = *t;
        prepare(m, r.mode);
        setStack(m, kL, r.x, r.y);
        const auto before = m.calc.Stack;
        // Every row here expects success, and the checks below assume it. An error row would need
        // the branch that TableOfCases has.
        ASSERT_EQ(press(m, r.fn), r.code);
        EXPECT_EQ(payload(m, X), reg(r.newX));
        EXPECT_EQ(m.calc.Stack[L], before[X]);
        // HMS+ and HMS- take two operands and drop the stack, while HMS and HR leave Y as it was.
        EXPECT_EQ(m.calc.Stack[Y], drops(r.fn) ? before[Z] : before[Y]);
        ASSERT_EQ(m.tape.rowCount(), 1);
        EXPECT_EQ(m.tape.rows()[0].right, "X=" + payload(m, X));
    }
}

// HR then HMS gives back every time in whole seconds.
TEST(MathFunctions, HoursRoundTripWholeSeconds) {
    if (!timeHelpersReady()) FAIL() << "time conversion helpers missing";
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    // Long hour counts are the hard cases because they use up the digits. With 123456 only four
    // decimals remain, so HR may be off by 0.00005 h, or 0.18 s. That is under half a second, so
    // HMS can still find the right one.
    for (int hours : {0, 1, 23, 999, 9999, 123456}) {
        // Runs through all sixty minutes at the two extremes and every seventh minute for the
        // rest, which keeps the number of presses down.
        const int step = hours == 0 || hours == 123456 ? 1 : 7;
        for (int minutes = 0; minutes < 60; minutes += step) {
            for (int seconds = 0; seconds < 60; ++seconds) {
                // Built as text with two-digit fields, so 1 h 5 min 7 s reads as 1.0507; adding up
                // fractions could bring in a rounding error of its own.
                const double hms =
                    NumberText::read(QString::asprintf("%d.%02d%02d", hours, minutes, seconds));
                // Refilled for each time, so no result carries over from the one before.
                setStack(m, kL, hms, 0);
                ASSERT_EQ(press(m, "HR"), 0);
                ASSERT_EQ(press(m, "HMS"), 0);
                ASSERT_EQ(payload(m, X), reg(hms)) << hours << ":" << minutes << ":" << seconds;
            }
        }
    }
}

// DEC then OCT gives back every octal number, OCT then DEC every integer.
TEST(MathFunctions, OctalRoundTrip) {
    TestMachine t;
    Machine& m = *t;
    prepare(m);
    // The loop makes 12000 presses on one machine, and none of them needs a tape line.
    m.setFlag(Flags::Printer, false);
    // The fixed seed makes the generator give the same sequence in every run, so a failure can be
    // repeated.
    std::mt19937_64 rng(20240611);
    // The limit is 2^30 - 1, written 7777777777 in octal: the largest value whose octal form fits
    // in ten digits.
    std::uniform_int_distribution<long long> decimal(-1073741823, 1073741823);
    std::uniform_int_distribution<int> digitCount(1, 10), digit(0, 7);
    for (int i = 0; i < 3000; ++i) {
        // The first two passes take the ends of the range, which a random draw would hardly ever
        // hit.
        const long long n = i < 2 ? (i == 0 ? 1073741823 : -1073741823) : decimal(rng);
        setStack(m, kL, double(n), 0);
        ASSERT_EQ(press(m, "OCT"), 0) << n;
        ASSERT_EQ(press(m, "DEC"), 0) << n;
        ASSERT_EQ(value(m, X), double(n));

        // Collects octal digits as if they were decimal ones, the way the calculator keeps them: 1
        // then 7 makes 17, which DEC turns into 15 and OCT back into 17. Leading zeros are
        // harmless and only make the number shorter.
        long long octal = 0;
        for (int k = digitCount(rng); k > 0; --k)
            octal = octal * 10 + digit(rng);
        // Every other pass is negative. The sign is changed on the integer, so a zero stays a
        // plain zero and does not become -0.0.
        if (i % 2) octal = -octal;
        setStack(m, kL, double(octal), 0);
        ASSERT_EQ(press(m, "DEC"), 0) << octal;
        ASSERT_EQ(press(m, "OCT"), 0) << octal;
        ASSERT_EQ(value(m, X), double(octal));
    }
}

}  // namespace
