// A program line's text means one thing however it comes in: typed into a
// code cell of the program editor or pasted there, pasted in PRGM mode as a
// text from elsewhere or as rows copied in the editor, given to the key
// driver's line, loaded from a program file or imported from an export, and
// run. Every path that takes a text makes the line the keys make of it, or
// refuses it with the same words; a file's line the keys make is held so, and
// its load names one they do not make, kept as written, at which a run stops.
#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/EndNotes.h"
#include "core/MemFile.h"
#include "core/ProgramLine.h"
#include "editor/model/EditorSession.h"
#include "editor/model/ProgramLineCheck.h"
#include "engine/Display.h"
#include "engine/Errors.h"
#include "engine/Run.h"
#include "engine/RunSupport.h"
#include "qxztk-drive/KeyDriver.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/Persistence.h"
#include "shell/ProgramCommands.h"
#include "support/ConfigHomeGuard.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/ProgramMemory.h"
#include "support/TestFiles.h"
#include "support/TestMachine.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr int X = VarsCalculator::X, Y = VarsCalculator::Y;
using Fault = Calculator::LineFault;

enum class Radix { Both, Point, Comma };  // flag 28, from the typing to the run

constexpr double kStops = NAN;  // a run that stops at the line with NONEXISTENT
constexpr std::optional<Fault> kSound = std::nullopt;
const double kSin7 = std::sin(7 * std::numbers::pi / 180);

struct Case {
    const char* text;
    Radix radix;
    // The line every path that takes a text makes of it; none when the keys
    // make none, and refused says why.
    const char* line;
    std::optional<Fault> refused;
    // X and Y after a run of the program around the line (see kProgram).
    double x, y;
    // What a load names of a file that holds the text as a line, as written;
    // a run stops at a line named so.
    std::optional<Fault> stored;
    // X and Y after a run of the line a file holds, when it is not named.
    double storedX, storedY;
};

// What a load says of the lines it kept as written that no key makes.
const QString kKeptAsTheyStand = QStringLiteral(
    "These program lines cannot run as they are written; they were kept as they stand:\n");

// Thirty characters, two words.
const char kThirty[] = "THIRTY CHARACTERS OF ALPHATEXT";
// Twenty-five characters of ALPHA text.
const char kLongText[] = "\"ABCDEFGHIJKLMNOPQRSTUVWXY";

// clang-format off
const Case kCases[] = {
    // Numbers, read with the calculator's marks; a line a program keeps has
    // its one mark for the point.
    {".5", Radix::Point, "0.5", {}, 3, 0.5, kSound, 3, 0.5},
    {"-.5", Radix::Comma, "-0.5", {}, 3, -0.5, kSound, 3, -0.5},
    {"+.5", Radix::Point, "0.5", {}, 3, 0.5, kSound, 3, 0.5},
    {"+,5", Radix::Point, "0.5", {}, 3, 0.5, kSound, 3, 0.5},
    {"-,5", Radix::Comma, "-0.5", {}, 3, -0.5, kSound, 3, -0.5},
    {"1.234", Radix::Point, "1.234", {}, 3, 1.234, kSound, 3, 1.234},
    {"1.234", Radix::Comma, "1234", {}, 3, 1234, kSound, 3, 1.234},
    {"1,234", Radix::Point, "1234", {}, 3, 1234, kSound, 3, 1.234},
    {"1,234", Radix::Comma, "1.234", {}, 3, 1.234, kSound, 3, 1.234},
    {"1e400", Radix::Point, nullptr, Fault::Range, 0, 0, Fault::Range, 0, 0},
    {"-1E400", Radix::Comma, nullptr, Fault::Range, 0, 0, Fault::Range, 0, 0},
    {"1.2.3", Radix::Both, nullptr, Fault::Number, 0, 0, Fault::Number, 0, 0},
    {" 5", Radix::Both, "5", {}, 3, 5, Fault::Written, 0, 0},
    {"\t5", Radix::Both, "5", {}, 3, 5, Fault::Written, 0, 0},
    {"\u22125", Radix::Both, "-5", {}, 3, -5, Fault::Written, 0, 0},  // the typesetter's minus
    {"12.5", Radix::Point, "12.5", {}, 3, 12.5, kSound, 3, 12.5},
    // Numbers the keys enter written otherwise: a file's line is the one a
    // typed text gives, and below the range the 0 that a run enters.
    {"1e5", Radix::Both, "1E+5", {}, 3, 1e5, Fault::Written, 0, 0},
    {"1.5e-3", Radix::Both, "1.5E-3", {}, 3, 1.5e-3, Fault::Written, 0, 0},
    {"5 ", Radix::Both, "5", {}, 3, 5, Fault::Written, 0, 0},
    {"12345678901", Radix::Both, "1.23456789E+10", {}, 3, 12345678900, Fault::Written, 0, 0},
    {"0.00000000001", Radix::Both, "1E-11", {}, 3, 1e-11, Fault::Written, 0, 0},
    {"1E-400", Radix::Both, "0", {}, 3, 0, Fault::Written, 0, 0},
    {"1E-100", Radix::Both, "0", {}, 3, 0, Fault::Written, 0, 0},
    // Words that name no function: no key records them, nor a call of a
    // program by its label alone.
    {"FOO", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"e5", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"E", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {".", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"nan", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"inf", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"0x10", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"X#0?", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"S+", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"hello there", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {"ENTES^", Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    {kThirty, Radix::Both, nullptr, Fault::NoFunction, 0, 0, Fault::NoFunction, 0, 0},
    // Operands no prompt takes.
    {"STO", Radix::Both, nullptr, Fault::NoOperand, 0, 0, Fault::NoOperand, 0, 0},
    {"STO 100", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"STO 256", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"STO 5", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"GTO 100", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"FIX 10", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"TONE 10", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"LBL 100", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"XEQ \"\"", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    // What the prompt or ALPHA would cut.
    {"LBL \"NAMEISLONG\"", Radix::Both, nullptr, Fault::LongName, 0, 0, Fault::LongName, 0, 0},
    {kLongText, Radix::Both, nullptr, Fault::LongText, 0, 0, Fault::LongText, 0, 0},
    // Spelt otherwise than the keys write them: the line the keys make, and
    // a file's line as written named.
    {"GTO \"T2\"", Radix::Both, "GTO\"T2\"", {}, 99, 7, Fault::Written, 0, 0},
    {"XEQ \"T2\"", Radix::Both, "XEQ\"T2\"", {}, 3, 99, Fault::Written, 0, 0},
    {"ASN \"SIN\" 11", Radix::Both, "ASN\"SIN\" 11", {}, 3, 7, Fault::Written, 0, 0},
    {"XEQ \"SIN\"", Radix::Both, "SIN", {}, 3, kSin7, Fault::Written, 0, 0},
    {"LBL \"HYP\"", Radix::Both, "LBL\"HYP\"", {}, 3, 7, Fault::Written, 0, 0},
    {"sin", Radix::Both, "SIN", {}, 3, kSin7, Fault::Written, 0, 0},
    {"sto 05", Radix::Both, "STO 05", {}, 3, 7, Fault::Written, 0, 0},
    {"STO  05", Radix::Both, "STO 05", {}, 3, 7, Fault::Written, 0, 0},
    {"STO ST X", Radix::Both, "STO X", {}, 3, 7, Fault::Written, 0, 0},
    {"STO IND ST Y", Radix::Both, "STO IND Y", {}, 3, 7, Fault::Written, 0, 0},
    {"GTO K", Radix::Both, "GTO\"K\"", {}, kStops, 0, Fault::Written, 0, 0},
    {"XEQ \"X\"", Radix::Both, "XEQ\"X\"", {}, kStops, 0, Fault::Written, 0, 0},
    {"\u03a3+", Radix::Both, "\u2211+", {}, 3, 0, Fault::Written, 0, 0},  // no lift after it
    // As the keys write them.
    {"\"AB\"C", Radix::Both, nullptr, Fault::AfterQuote, 0, 0, Fault::AfterQuote, 0, 0},
    {"\"AB\"", Radix::Both, "\"AB\"", {}, 3, 7, kSound, 3, 7},
    {"X^2", Radix::Both, "X^2", {}, 3, 49, kSound, 3, 49},
    {"STO 01", Radix::Both, "STO 01", {}, 3, 7, kSound, 3, 7},
    {"GTO\"T2\"", Radix::Both, "GTO\"T2\"", {}, 99, 7, kSound, 99, 7},
    {"\u2211+", Radix::Both, "\u2211+", {}, 3, 0, kSound, 3, 0},
    {"LBL\"A\"", Radix::Both, "LBL\"A\"", {}, 3, 7, kSound, 3, 7},  // the global label A
    {"XEQ \"A\"", Radix::Both, "XEQ\"A\"", {}, kStops, 0, Fault::Written, 0, 0},
    {"LBL A", Radix::Both, "LBL A", {}, 3, 7, kSound, 3, 7},  // the local label A
    {"\"Radius?", Radix::Both, "\"Radius?", {}, 3, 7, kSound, 3, 7},
    // A name the calculator writes itself (Clear All): typed, it is too long.
    {"LBL\"Untitled\"", Radix::Both, nullptr, Fault::LongName, 0, 0, kSound, 3, 7},
    // Lines the keys record: APPEND's, a number whose EEX had no digit, a
    // name or a text with ∆ (the display's sign for the character SHIFT O
    // types in ALPHA), and ASN, which a run performs on the key its line names.
    {">\"AB\"", Radix::Both, ">\"AB\"", {}, 3, 7, kSound, 3, 7},
    {">\" \"", Radix::Both, ">\" \"", {}, 3, 7, kSound, 3, 7},
    {"APPEND \"AB\"", Radix::Both, ">\"AB\"", {}, 3, 7, Fault::Written, 0, 0},
    {"1E+", Radix::Both, "1E+", {}, 3, 1, kSound, 3, 1},
    {"8E-", Radix::Both, "8E-", {}, 3, 8, kSound, 3, 8},
    {"LBL \"X\u2206\"", Radix::Both, "LBL\"X\r\"", {}, 3, 7, Fault::Written, 0, 0},
    {"\"Q\u2206Q", Radix::Both, "\"Q\rQ", {}, 3, 7, Fault::Written, 0, 0},
    {"ASN \"COS\" 72", Radix::Both, "ASN\"COS\" 72", {}, 3, 7, Fault::Written, 0, 0},
    {"ASN\"COS\" -72", Radix::Both, "ASN\"COS\" -72", {}, 3, 7, kSound, 3, 7},
    // What no key makes: a key code ASN's prompt refuses, the GTO . forms,
    // which act where they are keyed.
    {"ASN \"COS\" 1", Radix::Both, nullptr, Fault::Operand, 0, 0, Fault::Operand, 0, 0},
    {"GTO ..", Radix::Both, nullptr, Fault::Acts, 0, 0, Fault::Acts, 0, 0},
    {"GTO .005", Radix::Both, nullptr, Fault::Acts, 0, 0, Fault::Acts, 0, 0},
    // Blanks, invisible and control characters: a Tab or a no-break space is
    // a blank, a byte-order mark or a control character the calculator
    // lacks is nothing.
    {"STO\t05", Radix::Both, "STO 05", {}, 3, 7, Fault::Written, 0, 0},
    {"STO\u00a005", Radix::Both, "STO 05", {}, 3, 7, Fault::Written, 0, 0},
    {"STO \ufeff05", Radix::Both, "STO 05", {}, 3, 7, Fault::Written, 0, 0},
    {"\"A\tB", Radix::Both, "\"A B", {}, 3, 7, Fault::Written, 0, 0},
    {"\"A\u0001B", Radix::Both, "\"AB", {}, 3, 7, Fault::Written, 0, 0},
    // The face's spellings and other common ones of the functions.
    {"X\u2277Y", Radix::Both, "X<>Y", {}, 3, 0, Fault::Written, 0, 0},
    {"ENTER\u2191", Radix::Both, "ENTER^", {}, 3, 7, Fault::Written, 0, 0},
    {"R\u2191", Radix::Both, "R^", {}, 3, 0, Fault::Written, 0, 0},
    {"\u2192HMS", Radix::Both, "HMS", {}, 3, 7, Fault::Written, 0, 0},
    {"+/-", Radix::Both, "CHS", {}, 3, -7, Fault::Written, 0, 0},
};
// clang-format on

// The program around the line: it runs from X = 7, and T2 tells a GTO from
// an XEQ.
QStringList program(const QString& line) {
    return {"LBL\"P\"", line, "3", "RTN", "LBL\"T2\"", "99", "RTN"};
}

std::unique_ptr<TestMachine> machine(bool point) {
    auto t = std::make_unique<TestMachine>();
    (*t)->setFlag(Flags::DecimalPoint, point);
    return t;
}

// The program named P run from the keyboard, X = 7 with the stack lift on,
// and what it left: X and Y, or kStops when it stopped with NONEXISTENT.
struct Ran {
    double x = 0, y = 0;
    QString alpha;
};
Ran runP(TestMachine& t) {
    Machine& m = *t;
    General::ResetCalcState(m);
    m.calc.Stack[X] = Cell::number(7);
    m.calc.Stack[Y] = Cell::number(0);
    m.calc.AlphaReg.clear();
    m.calc.bLift = true;
    m.calc.errCode = 0;
    m.calc.Sequence = "XEQ \"P\"";
    EXPECT_EQ(Calculator::XEQ(m, true), 0);
    runToEnd(*t.clock, m);
    if (Calculator::DisplayText(m) == "NONEXISTENT") {
        EXPECT_DOUBLE_EQ(Cell::value(m.calc.Stack[X]), 7);
        return {kStops, 0, m.calc.AlphaReg};
    }
    EXPECT_EQ(m.calc.errCode, 0);
    return {Cell::value(m.calc.Stack[X]), Cell::value(m.calc.Stack[Y]), m.calc.AlphaReg};
}

void expectRun(const Ran& ran, double x, double y, const QString& line) {
    if (std::isnan(x)) {
        EXPECT_TRUE(std::isnan(ran.x)) << "X " << ran.x;
        return;
    }
    EXPECT_NEAR(ran.x, x, 1e-9);
    EXPECT_NEAR(ran.y, y, 1e-9);
    // An ALPHA text line fills ALPHA, APPEND's adds to it (empty here).
    const bool alpha = line.startsWith('"') || line.startsWith(QLatin1String(">\""));
    EXPECT_EQ(ran.alpha, alpha ? ProgramLine::quoted(line).toString() : QString());
}

void runAllCases(const std::function<void(const Case&, const QString&, bool)>& check) {
    for (const Case& c : kCases) {
        for (const bool point : {true, false}) {
            if ((c.radix == Radix::Point && !point) || (c.radix == Radix::Comma && point)) continue;
            const QString text = QString::fromUtf8(c.text);
            SCOPED_TRACE(QStringLiteral("%1 under the %2 radix")
                             .arg(text, point ? "point" : "comma")
                             .toStdString());
            check(c, text, point);
        }
    }
}

TEST(ProgramLineTexts, ALineMeansOneThingOnEveryPath) {
    const CLocaleGuard c_locale;
    runAllCases([](const Case& c, const QString& text, bool point) {
        const QString line = c.line ? QString::fromUtf8(c.line) : QString();
        const QString words = c.refused ? Calculator::FaultText(text.trimmed(), *c.refused) : "";
        if (c.refused == Fault::Range) {
            EXPECT_EQ(words, "OUT OF RANGE");
        }

        // Pasted into the code list, then typed over in the same cell.
        const auto editorOwner = machine(point);
        TestMachine& editor = *editorOwner;
        addCurrentProgram(*editor, program("RTN").mid(0, 1) + program("RTN").mid(2), 0);
        EditorSession session(*editor);
        session.open();
        session.fillPrograms();
        ASSERT_FALSE(session.pasteLines(1, text).isEmpty());
        const QString pasted = session.codeRows().cell(1, 1);
        session.codeRows().setCell(1, 1, text);
        session.takeTypedCode(1);
        const QString typed = session.codeRows().cell(1, 1);
        const std::optional<QStringList> copied = session.copiedLines(1, 1);
        // Rows copied go as program lines unless one is a text typed as no
        // key makes it that a program might hold (a long name): then as text.
        EXPECT_EQ(!copied, c.refused == Fault::LongName);
        if (c.line) {
            EXPECT_EQ(pasted, line);
            EXPECT_EQ(typed, line);
            EXPECT_FALSE(session.codeFault(1));
            ASSERT_TRUE(session.saveToMemory(0));
            // Stored as a keyed line is, so that it exports and copies alike.
            EXPECT_EQ(editor->calc.userMemory().Prg[0]->Listing, program(line));
            expectRun(runP(editor), c.x, c.y, line);
        } else {
            // Kept as written, to be corrected, named and not saved.
            EXPECT_EQ(typed, text);
            ASSERT_TRUE(session.codeFault(1));
            EXPECT_TRUE(session.codeFault(1)->endsWith('\n' + words))
                << session.codeFault(1)->toStdString();
            EXPECT_FALSE(session.saveToMemory(0));
        }

        // Pasted in PRGM mode: the text from elsewhere, and the row copied.
        for (const bool rows : {false, true}) {
            SCOPED_TRACE(rows ? "copied rows" : "a text");
            const auto owner = machine(point);
            TestMachine& prgm = *owner;
            press(*prgm, {Key::Prgm});
            if (rows && copied)
                prgm.clipboard->setProgramLines(text, *copied);
            else
                prgm.clipboard->contents = text;
            EditCommands::MEditPaste(*prgm);
            const auto& programs = prgm->calc.userMemory().Prg;
            if (c.line) {
                ASSERT_EQ(programs.size(), 1u);
                EXPECT_EQ(programs[0]->Listing, QStringList{line});
                EXPECT_EQ(prgm.dialogs->messages, QStringList());
                press(*prgm, {Key::Prgm});
                programs[0]->Listing = program(line);
                expectRun(runP(prgm), c.x, c.y, line);
            } else if (rows && copied) {
                // A row copied whole goes back as it was, named as a load
                // names a file's line no key makes.
                ASSERT_EQ(programs.size(), 1u);
                EXPECT_EQ(programs[0]->Listing, QStringList{text});
                EXPECT_EQ(prgm.dialogs->messages,
                          QStringList{kKeptAsTheyStand + "Line 001 of \"" + programs[0]->Name +
                                      "\": \"" + text + "\": " + words});
            } else {
                EXPECT_TRUE(programs.empty() || programs[0]->Listing.isEmpty());
                EXPECT_EQ(prgm.dialogs->messages,
                          QStringList{"The pasted line did not go in as written:\nLine 1: \"" +
                                      text.trimmed() + "\" was left out: " + words});
            }
        }

        // The key driver's line.
        {
            KeyDriver driver;
            QString said;
            QTextStream out(&said);
            driver.execute(point ? "sf 28" : "cf 28", out);
            driver.execute("line LBL\"P\"", out);
            QString escaped = text;
            escaped.replace(' ', "\\s").replace('#', "\\h");
            driver.execute("line " + escaped, out);
            out.flush();
            const auto& programs = driver.machine().calc.userMemory().Prg;
            ASSERT_EQ(programs.size(), 1u);
            if (c.line) {
                EXPECT_EQ(programs[0]->Listing, QStringList({"LBL\"P\"", line}));
                EXPECT_EQ(said, "");
            } else {
                EXPECT_EQ(programs[0]->Listing, QStringList{"LBL\"P\""});
                EXPECT_EQ(said, "error: line: \"" + text.trimmed() + "\": " + words + "\n");
            }
        }
    });
}

// The editor's drafts as an editor would hold them, for a file of the
// continuous memory to keep.
struct HeldDrafts : EditorDrafts {
    Drafts held;
    void committed(VarsCalculator&) const override {}
    Drafts drafts() const override { return held; }
};

// The files that hold the program P: each path a file brings a program by.
struct Files {
    QString program, exported, module, memory;
    QByteArray preferences, draft;  // the continuous memory, with P in it or as a draft
};

Files writeFiles(const QTemporaryDir& dir, const QStringList& stored, bool point) {
    Files f;
    TestMachine writer;
    writer->setFlag(Flags::DecimalPoint, point);
    auto p = std::make_shared<ProgramClass>();
    p->Name = "P";
    p->Listing = stored;
    f.program = dir.filePath("p.pzt");
    writer.dialogs->files = {f.program};
    EXPECT_EQ(p->ProgramFile(*writer, true, false), FileResult::Done);
    QString records = QStringLiteral("QX-ZTK version 1.0 Export (x)\n\nName\tP\n");
    for (const QString& line : stored)
        records += QStringLiteral("Prg.Line\t") + line + QLatin1Char('\n');
    f.exported = dir.filePath("p.txt");
    EXPECT_TRUE(TestFiles::write(f.exported, records.toUtf8()));
    auto module = std::make_shared<ModuleClass>();
    module->Name = "M";
    module->Prg = {std::make_shared<ProgramClass>(*p)};
    module->Ovl = {std::make_shared<OverlayClass>()};
    f.module = dir.filePath("p.azt");
    writer.dialogs->files = {f.module};
    EXPECT_EQ(module->ModuleFile(*writer, true, false), FileResult::Done);
    // As an earlier build kept its memory: the lines as its editor took them.
    HeldDrafts drafts;
    drafts.held.program = std::make_shared<ProgramClass>(*p);
    writer->setDrafts(&drafts);
    f.draft = General::PrefImage(*writer, writer.settings);
    writer->setDrafts(nullptr);
    writer->calc.userMemory().Prg = {p};
    f.memory = dir.filePath("p.mzt");
    EXPECT_TRUE(General::SaveMemFile(*writer, f.memory, true, true));
    f.preferences = General::PrefImage(*writer, writer.settings);
    return f;
}

// The program named name in the memory, of any module.
ProgramPtr findProgram(const Machine& m, const QString& name) {
    for (const ModulePtr& module : m.calc.CModules)
        for (const ProgramPtr& p : module->Prg)
            if (p->Name == name) return p;
    return nullptr;
}

// The program the start kept of the editor's draft, loaded as the note that
// names it says; the file and the note gone again.
void loadKeptDraft(TestMachine& t) {
    QDir config = QFileInfo(General::PrefPath()).absoluteDir();
    const QStringList kept = config.entryList({QStringLiteral("Unsaved Program *")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    t.dialogs->files = {config.filePath(kept[0])};
    ProgramCommands::MPrgLoad(*t);
    config.remove(kept[0]);
    EndNotes::standard().forget();
}

// A file's line is held as the keys make it, however the file spells it; a
// line the keys do not make is kept as written, named at the load and the
// import with the words a typed one is refused with, and a run stops at it.
// So on every path a file brings a program by: a program, module or memory
// file, an export imported, the continuous memory at the start (an earlier
// build's held its lines as typed) and the editor's draft it kept.
TEST(ProgramLineTexts, AFileKeepsItsLinesAndNamesThoseNoKeyMakes) {
    const CLocaleGuard c_locale;
    const ConfigHomeGuard config;
    QTemporaryDir dir;
    // Named by the number the program editor's list gives it.
    const QString inP = QStringLiteral("Line 002 of \"P\"");
    const struct {
        const char* name;
        std::function<void(TestMachine&, const Files&)> load;
        QString where;   // the line as the message names it
        QString before;  // what the message says before the lines
    } paths[] = {
        {"Programs > Load Program File",
         [](TestMachine& t, const Files& f) {
             t.dialogs->files = {f.program};
             ProgramCommands::MPrgLoad(*t);
         },
         inP,
         {}},
        {"File > Import",
         [](TestMachine& t, const Files& f) {
             t.dialogs->files = {f.exported};
             FileCommands::MFileImport(*t);
         },
         inP, "Text File Imported\n"},
        {"Modules > Load Module File",
         [](TestMachine& t, const Files& f) {
             t.dialogs->files = {f.module};
             ProgramCommands::MModLoad(*t);
         },
         inP,
         {}},
        {"File > Load Memory File",
         [](TestMachine& t, const Files& f) {
             t.dialogs->files = {f.memory};
             FileCommands::MFileLoadMem(*t);
         },
         inP,
         {}},
        {"the continuous memory at the start",
         [](TestMachine& t, const Files& f) {
             ASSERT_TRUE(TestFiles::write(General::PrefPath(), f.preferences));
             Persistence::standard().prefLoad(*t, t.settings);
         },
         inP,
         {}},
        {"the editor's draft the start kept",
         [](TestMachine& t, const Files& f) {
             ASSERT_TRUE(TestFiles::write(General::PrefPath(), f.draft));
             Persistence::standard().prefLoad(*t, t.settings);
             loadKeptDraft(t);
         },
         inP,
         {}},
    };
    runAllCases([&](const Case& c, const QString& text, bool point) {
        const QStringList stored = program(text);
        const Files files = writeFiles(dir, stored, point);
        EXPECT_EQ(Calculator::FaultOf(*machine(point)->machine, text), c.stored);
        // Written otherwise than the keys write it: held as they make it.
        const bool keyed = c.stored == Fault::Written;
        const QString words = c.stored ? Calculator::FaultText(text, *c.stored) : QString();
        for (const auto& path : paths) {
            SCOPED_TRACE(path.name);
            const auto owner = machine(point);
            TestMachine& loaded = *owner;
            path.load(loaded, files);
            const ProgramPtr p = findProgram(*loaded, "P");
            ASSERT_TRUE(p);
            EXPECT_EQ(p->Listing, keyed ? program(QString::fromUtf8(c.line)) : stored);
            QStringList told;
            if (c.stored && !keyed)
                told = {path.before + kKeptAsTheyStand + path.where + QStringLiteral(": \"") +
                        text + QStringLiteral("\": ") + words};
            EXPECT_EQ(loaded.dialogs->messages, told);
            if (keyed)
                expectRun(runP(loaded), c.x, c.y, QString::fromUtf8(c.line));
            else if (c.stored)
                expectRun(runP(loaded), kStops, 0, {});
            else
                expectRun(runP(loaded), c.storedX, c.storedY, text);
        }
    });
}

// The continuous memory an earlier build kept held its programs as its
// editor took them typed. The start reads it as a load reads a file: each
// line the keys make comes in as they make it and runs, and those they make
// none of are kept and named, with their programs and lines, in one message.
TEST(ProgramLineTexts, TheStartReadsAnEarlierBuildsMemoryAsALoadReadsAFile) {
    const ConfigHomeGuard config;
    {
        TestMachine earlier;
        addProgram(*earlier, 0, {"LBL\"E1\"", "sin", "GTO \"T2\"", "FOO", "LBL\"T2\"", "RTN"})
            ->Name = "E1";
        addProgram(*earlier, 0, {"LBL\"E2\"", "sto 05", "STO 100", "ENTES^"})->Name = "E2";
        ASSERT_TRUE(
            TestFiles::write(General::PrefPath(), General::PrefImage(*earlier, earlier.settings)));
    }
    TestMachine t;
    Persistence::standard().prefLoad(*t, t.settings);
    const auto& programs = t->calc.userMemory().Prg;
    ASSERT_EQ(programs.size(), 2u);
    EXPECT_EQ(programs[0]->Listing,
              QStringList({"LBL\"E1\"", "SIN", "GTO\"T2\"", "FOO", "LBL\"T2\"", "RTN"}));
    EXPECT_EQ(programs[1]->Listing, QStringList({"LBL\"E2\"", "STO 05", "STO 100", "ENTES^"}));
    EXPECT_EQ(t.dialogs->messages,
              QStringList{kKeptAsTheyStand +
                          "Line 004 of \"E1\": \"FOO\": FOO names no function; XEQ calls a "
                          "program by its label\n"
                          "Line 003 of \"E2\": \"STO 100\": " +
                          Calculator::FaultText("STO 100", Fault::Operand) +
                          "\n"
                          "Line 004 of \"E2\": \"ENTES^\": ENTES^ names no function; XEQ calls "
                          "a program by its label"});
    // It runs as it ran at the build before: SIN, then the GTO past FOO.
    Machine& m = *t;
    m.calc.Stack[X] = Cell::number(30);
    m.calc.Sequence = "XEQ \"E1\"";
    EXPECT_EQ(Calculator::XEQ(m, true), 0);
    runToEnd(*t.clock, m);
    EXPECT_EQ(m.calc.errCode, 0);
    EXPECT_NEAR(Cell::value(m.calc.Stack[X]), 0.5, 1e-9);
}

// Pasted into the code list or in PRGM mode, the lines after a script row
// are its script's up to the first that begins a program line: a function
// whose prompt takes an operand begins one whatever its operand, and is
// refused where it is, as typed; a statement stays in the script.
TEST(ProgramLineTexts, AScriptEndsWhereAProgramLineBegins) {
    const struct {
        const char* line;  // the line after the script's two
        bool refusal;      // refused as an operand its prompt does not take
        bool inScript;     // a statement of the script
    } cases[] = {
        {"STO 100", true, false}, {"STO 05", false, false}, {"FIX 10", true, false},
        {"sto 5", true, false},   {"PACK", false, false},   {"SF = 1", false, true},
        {"End If", false, true},  {"Next", false, true},
    };
    const QString script = QStringLiteral("ROM RB:Dim A As Double\rA = 1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString line = QString::fromUtf8(c.line);
        const QString text = "LBL\"ZY\"\nROM RB:Dim A As Double\nA = 1\n" + line + "\nRTN";
        // What either path holds: the label, the script, the line on its own
        // (as the keys make it) or in the script, RTN.
        QStringList held{"LBL\"ZY\"", script};
        if (c.inScript)
            held[1] += '\r' + line;
        else if (!c.refusal)
            held << Calculator::TypedLine(*TestMachine(), line).line.value_or(QString());
        held << "RTN";

        TestMachine editor;
        addCurrentProgram(*editor, {"LBL\"P\""}, 0);
        EditorSession session(*editor);
        session.open();
        session.fillPrograms();
        ASSERT_FALSE(session.pasteLines(1, text).isEmpty());
        QStringList rows;
        for (int r = 1; r < session.codeRows().count(); ++r)
            rows << session.codeRows().cell(r, 1);
        QStringList inEditor = held;
        if (c.refusal) inEditor.insert(2, line);  // kept in its cell, to be corrected
        EXPECT_EQ(rows, inEditor);
        if (c.refusal) {
            ASSERT_TRUE(session.codeFault(3));
            EXPECT_TRUE(
                session.codeFault(3)->endsWith(Calculator::FaultText(line, Fault::Operand)));
        }

        TestMachine prgm;
        press(*prgm, {Key::Prgm});
        prgm.clipboard->contents = text;
        EditCommands::MEditPaste(*prgm);
        ASSERT_EQ(prgm->calc.userMemory().Prg.size(), 1u);
        EXPECT_EQ(prgm->calc.userMemory().Prg[0]->Listing, held);
        EXPECT_EQ(
            prgm.dialogs->messages,
            c.refusal
                ? QStringList{"Some pasted lines did not go in as written:\nLine 4: \"" + line +
                              "\" was left out: " + Calculator::FaultText(line, Fault::Operand)}
                : QStringList());
    }
}

// Cut or Copy of a line a file brought that no key makes, then Paste in PRGM
// mode, gives it back as it was, its comment with it, named as its load
// named it: the program loses nothing, and the line pasted is current.
TEST(ProgramLineTexts, CutOrCopyThenPasteGivesBackALineNoKeyMakes) {
    QTemporaryDir dir;
    const QString file = dir.filePath("p.pzt");
    for (const char* kept : {"FOO", "STO 100", "1.2.3"}) {
        const QString line = withComment(QString::fromUtf8(kept), "kept from a file");
        const QStringList stored{"LBL\"P\"", line, "3", "RTN"};
        {
            TestMachine writer;
            writer.dialogs->files = {file};
            auto p = std::make_shared<ProgramClass>();
            p->Name = "P";
            p->Listing = stored;
            ASSERT_EQ(p->ProgramFile(*writer, true, false), FileResult::Done);
        }
        const QString named =
            QStringLiteral(": \"%1\": ").arg(kept) +
            Calculator::FaultText(kept, *Calculator::FaultOf(*TestMachine(), kept));
        for (const bool cut : {true, false}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(kept, cut ? "Cut" : "Copy").toStdString());
            TestMachine t;
            t.dialogs->files = {file};
            ProgramCommands::MPrgLoad(*t);
            EXPECT_EQ(t.dialogs->messages,
                      QStringList{kKeptAsTheyStand + "Line 002 of \"P\"" + named});
            t.dialogs->messages.clear();
            t->calc.currLine = 1;
            press(*t, {Key::Prgm});
            if (cut)
                EditCommands::MEditCut(*t);
            else
                EditCommands::MEditCopy(*t);
            EditCommands::MEditPaste(*t);
            const ProgramClass& p = *t->calc.userMemory().Prg.back();
            EXPECT_EQ(p.Listing, cut ? stored : QStringList({"LBL\"P\"", line, line, "3", "RTN"}));
            EXPECT_EQ(t->calc.currLine, cut ? 1 : 2);
            EXPECT_EQ(t.dialogs->messages,
                      QStringList{kKeptAsTheyStand + (cut ? "Line 002" : "Line 003") + " of \"P\"" +
                                  named});
        }
    }
}

// The driver's line meets the limits where Paste and the keys meet them: a
// full program takes no line, and a line longer than a program keeps, by its
// script or its comment, goes in cut to what a save loads back; each said.
TEST(ProgramLineTexts, TheDriversLineMeetsTheLimitsAsPasteDoes) {
    const QString longScript = "ROM RB:" + QString(70000, 'A');
    const QString longComment = QString(70000, 'c');
    {
        KeyDriver driver;
        QString said;
        QTextStream out(&said);
        addCurrentProgram(driver.machine(), QStringList(Bounds::kLines, "RTN"), 0).Name = "FULL";
        driver.execute("line SIN", out);
        out.flush();
        EXPECT_EQ(driver.machine().calc.userMemory().Prg[0]->Listing.size(), Bounds::kLines);
        EXPECT_EQ(said,
                  "message=|The program \"FULL\" would have 65536 lines, a program keeps "
                  "65535.\\x0aThe line was not recorded.|\n");
    }
    for (const QString& args : {longScript, "SIN\\0" + longComment}) {
        KeyDriver driver;
        QString said;
        QTextStream out(&said);
        driver.execute("line " + args, out);
        out.flush();
        const auto& programs = driver.machine().calc.userMemory().Prg;
        ASSERT_EQ(programs.size(), 1u);
        ASSERT_EQ(programs[0]->Listing.size(), 1);
        EXPECT_EQ(programs[0]->Listing[0].size(), Bounds::kLine);
        EXPECT_TRUE(said.startsWith("message=|The line did not go in as written:"))
            << said.left(200).toStdString();
        EXPECT_TRUE(said.contains("was cut to the 65535 characters a program line keeps"));
    }
}

}  // namespace
