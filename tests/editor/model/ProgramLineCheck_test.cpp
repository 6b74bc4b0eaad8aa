#include "editor/model/ProgramLineCheck.h"

#include "support/TestMachine.h"

#include <gtest/gtest.h>

namespace {

using ProgramLineCheck::Fault;

constexpr std::optional<Fault> kSound = std::nullopt;

TEST(ProgramLineCheck, LinesAsTheKeysEnterThem) {
    TestMachine t;
    const struct {
        const char* code;
        std::optional<Fault> fault;
    } cases[] = {
        // Numbers: what number entry writes, and what it cannot.
        {"12.5", kSound},
        {"-12.5E-07", kSound},
        {"+5", kSound},  // InsertLine keeps it as 5
        {"007", kSound},
        {"1E+", kSound},  // EEX then a function: the calculator records it so
        {"1234567890", kSound},
        {"1.2.3", Fault::Number},
        {"1E", Fault::Number},
        {"1E5", kSound},  // read as 1E+5, which EEX writes
        {"1E5E5", Fault::Number},
        {"1,5", kSound},              // keyed where the comma is the locale's decimal mark
        {"1,234.5", Fault::Written},  // a pasted text: 1234.5
        {"9.999999999E+99", kSound},  // the line the range test makes under flag 24
        {"1.234567891E-05", kSound},  // a value pasted that no key types as written
        {"1 234,5", Fault::Written},
        {"16.12.2026", Fault::Number},
        {"5-", Fault::Number},
        {"12345678901", Fault::Written},  // pasted, an eleventh digit is cut
        {"1E+123", Fault::Range},         // beyond the range as it reads
        {"1e400", Fault::Range},
        {"-1E400", Fault::Range},
        {"123456789E+5", Fault::Written},  // EEX after nine digits is refused: pasted
        {"1E-100", Fault::Written},        // enters as 0, the line pasting makes of it
        {"5-3", Fault::Number},
        // A leading point, with a sign or without: the number the point key
        // starts.
        {".5", kSound},
        {"-.5", kSound},
        {"+.5", kSound},
        {"+,5", kSound},
        {"-,5", kSound},
        {".5.5", Fault::Number},
        // Operands: what each prompt asks for.
        {"STO 05", kSound},
        {"STO IND 12", kSound},
        {"RCL Z", kSound},
        {"RCL IND Z", kSound},
        {"RCL IND ST Z", Fault::Written},  // the keys record RCL IND Z
        {"ST+ 01", kSound},
        {"FIX 4", kSound},
        {"SIZE 100", kSound},
        {"GTO 01", kSound},
        {"GTO A", kSound},
        {"GTO\"HYP\"", kSound},
        {"XEQ\"HYP\"", kSound},
        {"LBL\"AREA\"", kSound},
        {"LBL\"Untitled\"", kSound},  // longer than the prompt keeps, as the keys write it
        {"LBL \"Untitled\"", Fault::LongName},
        // Lines the keys make, but not as written: a file may hold them so.
        {"XEQ \"HYP\"", Fault::Written},
        {"GTO \"T2\"", Fault::Written},
        {"sto 05", Fault::Written},
        {"STO  05", Fault::Written},
        {"STO ST X", Fault::Written},
        {"XEQ \"SIN\"", Fault::Written},  // the keys record SIN
        {" 5", Fault::Written},
        {"\u22125", Fault::Written},  // a minus sign of the typesetter's
        {"STO", Fault::NoOperand},
        {"GTO", Fault::NoOperand},
        {"STO ", Fault::NoOperand},
        {"STO 012", Fault::Operand},
        {"STO 5", Fault::Operand},
        {"FIX 04", Fault::Operand},
        {"STO ABC", Fault::Operand},
        {"GTO\"\"", Fault::Operand},
        {"SF IND", Fault::Operand},
        {"STO 05 X", Fault::Operand},
        {"SIN 5", Fault::Operand},      // SIN asks for no operand: the 5 would be lost
        {"STO + 05", Fault::Operand},   // runs as STO 05, where the keys make ST+ 05
        {"LBL \"ABC", Fault::Operand},  // the name is never closed
        {"STO 100", Fault::Operand},
        {"LBL 100", Fault::Operand},
        {"FIX 10", Fault::Operand},
        {"hello there", Fault::NoFunction},
        {"hello \"X\"", Fault::NoFunction},
        {"HYP", Fault::NoFunction},  // no key records a call of a program by its label alone
        {"e5", Fault::NoFunction},
        {"S+", Fault::NoFunction},
        {"\"ABCDEFGHIJKLMNOPQRSTUVWXY", Fault::LongText},  // 25 characters
        // Never faults here.
        {"SIN", kSound},
        {"\"1.2.3", kSound},
        {"\"AB\"", kSound},
        {"\"AB\"C", Fault::AfterQuote},  // would run as AB
        {"ROM RB:SR(1) = 1.2.3", kSound},
        {"", kSound},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(Calculator::FaultOf(*t, QString::fromUtf8(c.code)), c.fault);
    }
    // The user's calculator is only read.
    EXPECT_TRUE(t->calc.userMemory().Prg.empty());
    EXPECT_FALSE(t->flag(Flags::Program));
}

TEST(ProgramLineCheck, TheMessageNamesTheLineAsTheScriptCheckDoes) {
    EXPECT_EQ(ProgramLineCheck::message("004", "1e400", Fault::Range),
              "Error :\nLine = 004 => 1e400\nOUT OF RANGE");
    EXPECT_EQ(ProgramLineCheck::message("003", "1.2.3", Fault::Number),
              "Error :\nLine = 003 => 1.2.3\nNot a number as the calculator's keys enter it");
    EXPECT_EQ(ProgramLineCheck::message("012", "GTO", Fault::NoOperand),
              "Error :\nLine = 012 => GTO\nGTO needs its operand");
    EXPECT_EQ(ProgramLineCheck::message("002", "STO 012", Fault::Operand),
              "Error :\nLine = 002 => STO 012\nNot an operand that STO takes");
    EXPECT_EQ(ProgramLineCheck::message("005", "hello there", Fault::NoFunction),
              "Error :\nLine = 005 => hello there\nhello names no function; XEQ calls a program "
              "by its label");
}

// Many faulty lines make one message of reasonable length: the first ten
// named, and how many more there were.
TEST(ProgramLineCheck, ManyFaultyLinesAreNamedTenAndTheCountOfTheRest) {
    std::vector<ProgramLineCheck::Named> lines;
    for (int i = 1; i <= 12; ++i)
        lines.push_back(
            {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), "STO", Fault::NoOperand});
    const QString text = ProgramLineCheck::message(lines);
    EXPECT_TRUE(text.startsWith("Error :\nLine = 001 => STO\nSTO needs its operand\n\nLine = 002"));
    EXPECT_TRUE(text.contains("Line = 010 => STO"));
    EXPECT_FALSE(text.contains("Line = 011"));
    EXPECT_TRUE(text.endsWith("STO needs its operand\n\nand 2 more."));
    EXPECT_EQ(ProgramLineCheck::message({lines.front()}),
              ProgramLineCheck::message("001", "STO", Fault::NoOperand));
}

}  // namespace
