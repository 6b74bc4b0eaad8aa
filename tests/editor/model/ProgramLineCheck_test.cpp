#include "editor/model/ProgramLineCheck.h"

#include "editor/model/EditorSession.h"
#include "support/ProgramMemory.h"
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
        // What the keys record of APPEND and of ASN's prompt, and the forms
        // they perform where they are keyed and never record.
        {">\"AB\"", kSound},
        {"ASN\"COS\" 72", kSound},
        {"ASN\"COS\" 1", Fault::Operand},  // no key has the code 1 ASN's prompt takes
        {"GTO ..", Fault::Acts},
        {"GTO .005", Fault::Acts},
        {"ROM RB:", Fault::NoScript},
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
    TestMachine t;
    const Machine& m = *t;
    EXPECT_EQ(ProgramLineCheck::message(m, "004", "1e400", Fault::Range),
              "Error :\nLine = 004 => 1e400\nOUT OF RANGE");
    EXPECT_EQ(ProgramLineCheck::message(m, "003", "1.2.3", Fault::Number),
              "Error :\nLine = 003 => 1.2.3\nNot a number as the calculator's keys enter it");
    EXPECT_EQ(ProgramLineCheck::message(m, "005", "hello there", Fault::NoFunction),
              "Error :\nLine = 005 => hello there\nhello names no function; XEQ calls a program "
              "by its label");
}

// The words say how to mend the line: what the prompt takes, with an
// example of each form, or what the keys record of a line written otherwise.
TEST(ProgramLineCheck, TheWordsSayWhatThePromptTakesOrWhatTheKeysRecord) {
    TestMachine t;
    const struct {
        const char* code;
        Fault fault;
        const char* words;
    } cases[] = {
        {"GTO", Fault::NoOperand,
         "GTO needs its operand: two digits (GTO 05), a local label A to J or a to e (GTO A), a "
         "name between quotes (GTO\"NAME\"), IND and two digits (GTO IND 05) or IND and a stack "
         "register (GTO IND X)"},
        {"STO 012", Fault::Operand,
         "Not an operand that STO takes; it takes two digits (STO 05), a stack register (STO X), "
         "IND and two digits (STO IND 05) or IND and a stack register (STO IND X)"},
        {"FIX 10", Fault::Operand,
         "Not an operand that FIX takes; it takes one digit (FIX 4), IND and two digits (FIX IND "
         "05) or IND and a stack register (FIX IND X)"},
        {"SIN 5", Fault::Operand, "SIN takes no operand"},
        {"ASN\"COS\" 1", Fault::Operand,
         "Not an operand that ASN takes; it takes a name between quotes and the code of a key, a "
         "minus before it for the key's shifted half (ASN\"SIN\" 11, ASN\"SIN\" -11)"},
        {"APPEND \"ABCDEFGH\"", Fault::LongName, "APPEND keeps 7 characters of its text"},
        {"sto  05", Fault::Written, "Not written as the keys record it: they record STO 05"},
        {"GTO \"T\u2206\"", Fault::Written,
         "Not written as the keys record it: they record GTO\"T\u2206\""},
    };
    for (const auto& c : cases) {
        const QString code = QString::fromUtf8(c.code);
        EXPECT_EQ(Calculator::FaultOf(*t, code), c.fault) << c.code;
        EXPECT_EQ(Calculator::FaultText(*t, code, c.fault), QString::fromUtf8(c.words));
    }
}

// One line has one number in every message: the number the editor's list
// shows beside it, counted again from each global label; a load names the
// label its count starts at when that is not the program's first line, as
// the list gives two lines that number then.
TEST(ProgramLineCheck, ALoadAndTheEditorNameALineByTheNumberTheListShows) {
    TestMachine t;
    const QStringList listing = {"LBL\"G3\"", "1", "FOO", "LBL\"T2\"", "3", "FOO", "RTN"};
    auto program = std::make_shared<ProgramClass>();
    program->Name = "G3";
    program->Listing = listing;
    EXPECT_EQ(Calculator::FaultyLinesMessage(*t, {program}),
              "These program lines cannot run as they are written; they were kept as they "
              "stand:\n"
              "Line 003 of \"G3\": \"FOO\": FOO names no function; XEQ calls a program by its "
              "label\n"
              "Line 003 of LBL\"T2\" in \"G3\": \"FOO\": FOO names no function; XEQ calls a "
              "program by its label");
    addCurrentProgram(*t, listing, 0);
    EditorSession session(*t);
    session.open();
    session.fillPrograms();
    EXPECT_EQ(session.codeRows().cell(2, 0), "003");
    EXPECT_EQ(session.codeRows().cell(5, 0), "003");
    EXPECT_TRUE(session.codeFault(5)->startsWith("Error :\nLine = 003 => FOO\n"));
}

// A message names every faulty line, however many: the user can read or copy
// them all (a box shows the first lines and the whole under Show Details).
TEST(ProgramLineCheck, ManyFaultyLinesAreEachNamed) {
    TestMachine t;
    std::vector<ProgramLineCheck::Named> lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back(
            {QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), "STO 5", Fault::Operand});
    const QString text = ProgramLineCheck::message(*t, lines);
    EXPECT_TRUE(text.startsWith("Error :\nLine = 001 => STO 5\nNot an operand that STO takes"));
    for (int i = 1; i <= 300; ++i)
        EXPECT_TRUE(
            text.contains(QStringLiteral("Line = %1 => STO 5\n").arg(i, 3, 10, QLatin1Char('0'))))
            << i;
    EXPECT_EQ(text.count(QStringLiteral("=> STO 5")), 300);
    EXPECT_EQ(ProgramLineCheck::message(*t, {lines.front()}),
              ProgramLineCheck::message(*t, "001", "STO 5", Fault::Operand));
}

}  // namespace
