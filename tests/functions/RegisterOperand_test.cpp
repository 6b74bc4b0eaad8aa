/*
 * Resolves the register operand of instruction texts such as "STO IND 05" on a test machine and
 * checks the bank, the index and the result code that come back. One table takes a single prepared
 * machine through the direct, stack and indirect forms. A second test changes registers between
 * calls, and a third covers the splitting into words on its own. Code 4 is the refusal expected
 * wherever the operand leads to no register.
 */
#include "functions/RegisterOperand.h"
#include "core/Cell.h"
#include "core/Machine.h"
#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

using RegisterOperand::Bank;
using RegisterOperand::ResolveRegisterOperand;

// Lies outside the register indices, which start at 0, so a refused row cannot be mistaken for one
// that expects register 0.
constexpr int kNone = -1;

struct Row {
    const char* name;
    const char* instruction;
    Bank bank;
    int index;  // kNone: NONEXISTENT
};

// Data registers 0..255, R05 = 7.9, R06 = text, R07 = -7.9, R10 = 4.999999999999,
// R11 = 255, R12 = 256, R13 = 1E20, X = 3, LAST X = 2.
const Row kRows[] = {
    {"direct", "STO 05", Bank::Data, 5},
    {"direct_three_digits", "STO 120", Bank::Data, 120},
    {"direct_last_register", "STO 255", Bank::Data, 255},
    {"direct_beyond", "STO 256", Bank::Data, kNone},
    {"direct_negative", "STO -5", Bank::Data, kNone},
    {"direct_fraction", "STO 5.5", Bank::Data, kNone},
    {"direct_huge", "STO 99999999999999", Bank::Data, kNone},
    {"mnemonic_alone_reads_zero", "STO", Bank::Data, 0},
    {"stack_t", "STO T", Bank::Stack, 4},
    {"stack_l", "RCL L", Bank::Stack, 0},
    {"stack_with_st", "STO ST Z", Bank::Stack, 3},
    {"lower_case_letter", "STO x", Bank::Stack, 1},
    {"lower_case_indirect", "STO ind x", Bank::Data, 3},
    {"indirect_fraction_dropped", "STO IND 05", Bank::Data, 7},
    {"indirect_sign_dropped", "STO IND 07", Bank::Data, 7},
    {"indirect_rounded_first", "RCL IND 10", Bank::Data, 5},
    {"indirect_last_register", "RCL IND 11", Bank::Data, 255},
    {"indirect_beyond", "RCL IND 12", Bank::Data, kNone},
    {"indirect_far_beyond", "RCL IND 13", Bank::Data, kNone},
    {"indirect_text_pointer", "STO IND 06", Bank::Data, kNone},
    {"indirect_pointer_beyond", "STO IND 300", Bank::Data, kNone},
    {"indirect_through_x", "STO IND X", Bank::Data, 3},
    {"indirect_through_l", "X<> IND L", Bank::Data, 2},
    {"indirect_with_st", "STO IND ST X", Bank::Data, 3},
    {"arithmetic_form", "ST+ IND 05", Bank::Data, 7},
};

TEST(RegisterOperand, ResolvesEveryOperandForm) {
    TestMachine t;
    Machine& m = *t;
    // Registers 5 and 7 hold 7.9 and -7.9, and both must lead to index 7: the fraction is cut
    // rather than rounded up to 8, and the sign is dropped.
    m.calc.MREG[5] = Cell::number(7.9);
    m.calc.MREG[6] = Cell::text(QStringLiteral("ABC"));
    m.calc.MREG[7] = Cell::number(-7.9);
    // Put together by hand so that the cell holds exactly these digits. Cutting alone would give
    // 4; the expected index 5 shows that a tiny rounding comes before the cut.
    m.calc.MREG[10] = QStringLiteral("r") + Cell::kSep + QStringLiteral("4.999999999999");
    m.calc.MREG[11] = Cell::number(255);
    m.calc.MREG[12] = Cell::number(256);
    m.calc.MREG[13] = Cell::number(1e20);
    m.calc.MREG[120] = Cell::number(12);
    m.calc.Stack[VarsCalculator::X] = Cell::number(3);
    m.calc.Stack[VarsCalculator::L] = Cell::number(2);
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.name);
        const auto r = ResolveRegisterOperand(m, QString::fromLatin1(row.instruction));
        // For a refused operand the code alone counts; the bank in such a row is a filler.
        if (row.index == kNone) {
            EXPECT_EQ(r.code, 4);
            continue;
        }
        // A failed ASSERT leaves the test function, so the register is not compared after an
        // unexpected refusal.
        ASSERT_EQ(r.code, 0);
        EXPECT_EQ(r.reg.bank, row.bank);
        EXPECT_EQ(r.reg.index, row.index);
        EXPECT_EQ(r.cell, RegisterOperand::cellOf(m, r.reg));
    }
}

TEST(RegisterOperand, FollowsTheRegisterCountAndThePointerOfTheMoment) {
    TestMachine t;
    Machine& m = *t;
    // With 50 registers the last index is 49, so 99 is refused.
    m.calc.MREG.resize(50);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("STO 99")).code, 4);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("STO 49")).code, 0);

    // The same instruction text is resolved twice with a new pointer in between, so a result
    // remembered by text would fail.
    m.calc.MREG[2] = Cell::number(10);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("ISG IND 02")).reg.index, 10);
    m.calc.MREG[2] = Cell::number(20);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("ISG IND 02")).reg.index, 20);

    m.calc.MREG[3] = QString();  // an empty register is no pointer
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("RCL IND 03")).code, 4);

    // Without data registers even 00 is refused. X still resolves because it is in the stack, but
    // IND X needs a data register as its target.
    m.calc.MREG.clear();
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("STO 00")).code, 4);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("STO X")).code, 0);
    EXPECT_EQ(ResolveRegisterOperand(m, QStringLiteral("STO IND X")).code, 4);
}

TEST(RegisterOperand, ReadsWordsBySingleBlanks) {
    const QString s = QStringLiteral("STO IND ST X");
    // Words are counted from 1, and asking past the last one gives an empty text.
    EXPECT_EQ(RegisterOperand::word(s, 1), QLatin1String("STO"));
    EXPECT_EQ(RegisterOperand::word(s, 3), QLatin1String("ST"));
    EXPECT_TRUE(RegisterOperand::word(s, 5).isEmpty());
    EXPECT_EQ(RegisterOperand::lastWord(s), QLatin1String("X"));
    EXPECT_EQ(RegisterOperand::lastWord(QStringLiteral("SIZE")), QLatin1String("SIZE"));
}

}  // namespace
