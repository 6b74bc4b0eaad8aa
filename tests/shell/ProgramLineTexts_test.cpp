// A program line's text means one thing however it comes in: typed into a
// code cell of the program editor or pasted there, pasted in PRGM mode as a
// text from elsewhere or as rows copied in the editor, loaded from a program
// file or imported from an export, and run.
#include "core/Bounds.h"
#include "core/Cell.h"
#include "editor/model/EditorSession.h"
#include "editor/model/ProgramLineCheck.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/ProgramCommands.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/ProgramMemory.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int X = VarsCalculator::X, Y = VarsCalculator::Y;
using Fault = Calculator::LineFault;

// What the calculator's keys make of a text.
enum class Keys {
    Line,     // a number line
    Refused,  // a number beyond the range: no line, OUT OF RANGE
    NoLine,   // no line: an ALPHA text line in PRGM mode, named in the editor
};

constexpr double kStops = NAN;  // a run that stops at the line with NONEXISTENT

struct Case {
    const char* text;
    bool point;  // flag 28, from the typing to the run
    Keys keys;
    const char* line;  // Keys::Line: the line every text path gives
    double value;      // Keys::Line: X after a run of it
    // What the editor names of the text it keeps in its cell; a program file
    // or an export holding the text as a line keeps it as written, and its
    // load names it so too.
    std::optional<Fault> fault;
    // X after a run of the line a file keeps.
    double storedValue;
};

// Thirty characters, two words.
const char kThirty[] = "THIRTY CHARACTERS OF ALPHATEXT";

const Case kCases[] = {
    {".5", true, Keys::Line, "0.5", 0.5, {}, 0.5},
    {"-.5", false, Keys::Line, "-0.5", -0.5, {}, -0.5},
    {"+.5", true, Keys::Line, "0.5", 0.5, {}, 0.5},
    {"+,5", true, Keys::Line, "0.5", 0.5, {}, 0.5},
    {"-,5", false, Keys::Line, "-0.5", -0.5, {}, -0.5},
    {"1e400", true, Keys::Refused, "", 0, Fault::Range, kStops},
    {"-1E400", false, Keys::Refused, "", 0, Fault::Range, kStops},
    {"1.2.3", true, Keys::NoLine, "", 0, Fault::Number, kStops},
    // A text reads with the calculator's marks, as any text pasted does; a
    // line a program keeps has its one mark for the point.
    {"1.234", true, Keys::Line, "1.234", 1.234, {}, 1.234},
    {"1.234", false, Keys::Line, "1234", 1234, {}, 1.234},
    {"1,234", true, Keys::Line, "1234", 1234, {}, 1.234},
    {"1,234", false, Keys::Line, "1.234", 1.234, {}, 1.234},
    {"hello there", true, Keys::NoLine, "", 0, Fault::NoFunction, kStops},
    {kThirty, false, Keys::NoLine, "", 0, Fault::NoFunction, kStops},
    // A function without its operand is named everywhere, but no run stops
    // at it: STO alone stores nothing and the run goes on.
    {"STO", true, Keys::NoLine, "", 0, Fault::NoOperand, 7},
};

std::unique_ptr<TestMachine> machine(bool point) {
    auto t = std::make_unique<TestMachine>();
    (*t)->setFlag(Flags::DecimalPoint, point);
    return t;
}

// The program named P run from the keyboard, X = 7 with the stack lift on.
void runP(TestMachine& t) {
    Machine& m = *t;
    General::ResetCalcState(m);
    m.calc.Stack[X] = Cell::number(7);
    m.calc.bLift = true;
    m.calc.errCode = 0;
    m.calc.Sequence = "XEQ \"P\"";
    ASSERT_EQ(Calculator::XEQ(m, true), 0);
    runToEnd(*t.clock, m);
}

// The ALPHA text line PRGM mode keeps of a text no key makes a line of.
QString alphaLine(const QString& text) {
    return QLatin1Char('"') + text.left(Bounds::kAlpha);
}

TEST(ProgramLineTexts, ALineMeansOneThingOnEveryPath) {
    const CLocaleGuard c_locale;
    QTemporaryDir dir;
    for (const Case& c : kCases) {
        const QString text = QString::fromUtf8(c.text);
        SCOPED_TRACE(QStringLiteral("%1 under the %2 radix")
                         .arg(text, c.point ? "point" : "comma")
                         .toStdString());
        // Typed into a code cell, and pasted into the code list above it.
        const auto editorOwner = machine(c.point);
        TestMachine& editor = *editorOwner;
        addCurrentProgram(*editor, {"LBL\"P\"", "RTN"}, 0);
        EditorSession session(*editor);
        session.open();
        session.fillPrograms();
        const int typed = session.addLine(0, {});
        session.codeRows().setCell(typed, 1, text);
        session.codeRows().setCell(typed, 2, "why");
        session.takeTypedCode(typed);
        ASSERT_FALSE(session.pasteLines(typed, text).isEmpty());
        const QString kept = c.keys == Keys::Line ? QString::fromUtf8(c.line) : text;
        for (const int row : {typed, typed + 1}) {
            EXPECT_EQ(session.codeRows().cell(row, 1), kept);
            EXPECT_EQ(Calculator::FaultOf(*editor, kept), c.fault);
            EXPECT_EQ(session.codeFault(row).has_value(), c.fault.has_value());
        }
        // The editor's words for the fault, which a load and an import give
        // too.
        const QString words = c.fault ? Calculator::FaultText(kept, *c.fault) : QString();
        if (c.fault) {
            EXPECT_TRUE(session.codeFault(typed)->endsWith('\n' + words));
        }
        if (c.fault == Fault::Range) {
            EXPECT_EQ(words, "OUT OF RANGE");
        }
        // Rows copied in the editor: the typed one with its comment, and RTN.
        const QStringList copied = session.copiedLines(typed + 1, typed + 2);
        if (c.keys == Keys::Line) {
            // Saved and run: each line enters its number.
            ASSERT_TRUE(session.saveToMemory(0));
            runP(editor);
            EXPECT_EQ(editor->calc.errCode, 0);
            EXPECT_DOUBLE_EQ(Cell::value(editor->calc.Stack[X]), c.value);
            EXPECT_DOUBLE_EQ(Cell::value(editor->calc.Stack[Y]), c.value);
        }

        // Pasted in PRGM mode: the text from elsewhere, and the rows copied.
        QStringList listing;
        QStringList message;
        const QString where =
            QStringLiteral("Some pasted lines did not go in as written:\nLine 1: \"") + text +
            QStringLiteral("\"");
        switch (c.keys) {
            case Keys::Line:
                listing = {QString::fromUtf8(c.line), "RTN"};
                break;
            case Keys::Refused:
                listing = {"RTN"};
                message = {where + " was left out: OUT OF RANGE"};
                break;
            case Keys::NoLine:
                listing = {alphaLine(text), "RTN"};
                message = {
                    where + " is the ALPHA text line 01" +
                    (text.size() > Bounds::kAlpha ? ", cut to its first 24 characters" : "")};
                break;
        }
        for (const bool rows : {false, true}) {
            SCOPED_TRACE(rows ? "copied rows" : "a text");
            const auto owner = machine(c.point);
            TestMachine& prgm = *owner;
            press(*prgm, {Key::Prgm});
            if (rows)
                prgm.clipboard->setProgramLines(text + "\nRTN", copied);
            else
                prgm.clipboard->contents = text + "\nRTN";
            EditCommands::MEditPaste(*prgm);
            const auto& programs = prgm->calc.userMemory().Prg;
            ASSERT_EQ(programs.size(), 1u);
            QStringList expected = listing;
            if (rows) {
                // Each with its comment.
                for (QString& line : expected)
                    line = withComment(line, line == "RTN" ? "" : "why");
            }
            EXPECT_EQ(programs[0]->Listing, expected);
            EXPECT_EQ(prgm.dialogs->messages, message);

            // Run after its label.
            press(*prgm, {Key::Prgm});
            programs[0]->Listing.prepend("LBL\"P\"");
            prgm->calc.AlphaReg.clear();
            runP(prgm);
            EXPECT_EQ(prgm->calc.errCode, 0);
            EXPECT_DOUBLE_EQ(Cell::value(prgm->calc.Stack[X]), c.keys == Keys::Line ? c.value : 7);
            EXPECT_EQ(prgm->calc.AlphaReg,
                      c.keys == Keys::NoLine ? text.left(Bounds::kAlpha) : QString());
        }

        // Loaded from a program file, and imported: kept as written.
        const QStringList stored = {"LBL\"P\"", text, "RTN"};
        const QString file = dir.filePath("p.pzt");
        {
            TestMachine writer;
            writer.dialogs->files = {file};
            auto program = std::make_shared<ProgramClass>();
            program->Name = "P";
            program->Listing = stored;
            ASSERT_EQ(program->ProgramFile(*writer, true, false), FileResult::Done);
        }
        QString records = QStringLiteral("QX-ZTK version 1.0 Export (x)\n\nName\tP\n");
        for (const QString& line : stored)
            records += QStringLiteral("Prg.Line\t") + line + QLatin1Char('\n');
        const QString exported = dir.filePath("p.txt");
        ASSERT_TRUE(TestFiles::write(exported, records.toUtf8()));
        for (const bool import : {false, true}) {
            SCOPED_TRACE(import ? "File > Import" : "Programs > Load Program File");
            const auto owner = machine(c.point);
            TestMachine& loaded = *owner;
            loaded.dialogs->files = {import ? exported : file};
            if (import)
                FileCommands::MFileImport(*loaded);
            else
                ProgramCommands::MPrgLoad(*loaded);
            const auto& programs = loaded->calc.userMemory().Prg;
            ASSERT_EQ(programs.size(), 1u);
            EXPECT_EQ(programs[0]->Listing, stored);
            // Named by its line in the program, or in the export.
            const QString named =
                QStringLiteral(
                    "These program lines cannot run as they are written; they were kept as "
                    "they stand:\n") +
                (import ? QStringLiteral("Line 5") : QStringLiteral("Line 02 of \"P\"")) +
                QStringLiteral(": \"") + text + QStringLiteral("\": ") + words;
            QStringList told;
            if (c.fault) told = {import ? QStringLiteral("Text File Imported\n") + named : named};
            EXPECT_EQ(loaded.dialogs->messages, told);
            runP(loaded);
            if (std::isnan(c.storedValue)) {
                EXPECT_EQ(Calculator::DisplayText(*loaded), "NONEXISTENT");
                EXPECT_DOUBLE_EQ(Cell::value(loaded->calc.Stack[X]), 7);
            } else {
                EXPECT_EQ(loaded->calc.errCode, 0);
                EXPECT_DOUBLE_EQ(Cell::value(loaded->calc.Stack[X]), c.storedValue);
            }
        }
    }
}

}  // namespace
