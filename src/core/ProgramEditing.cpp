#include "core/ProgramEditing.h"

#include "core/Bounds.h"
#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/ErrorCode.h"
#include "core/Machine.h"
#include "core/NameMatch.h"
#include "core/NumberFormat.h"
#include "core/ProgramLine.h"
#include "core/ValueInput.h"
#include "printer/model/PrintTape.h"

#include <algorithm>
#include <utility>

// Keyed lines always go to the user memory (module 0): the display and the
// correction key work there too, so a pointer left in an application module
// can never make the editor write into a plugged module. Every index that
// comes from the program pointer is checked before it is used.
namespace ProgramEditing {

namespace {

// The current program of the user memory, or null when the pointer names none.
ProgramClass* currentUserProgram(const VarsCalculator& c) {
    const auto& programs = c.userMemory().Prg;
    const int prg = c.currPrg;
    if (prg < 0 || prg >= int(programs.size())) return nullptr;
    return programs[size_t(prg)].get();
}

ProgramClass* currentUserProgram(const Machine& m) {
    return currentUserProgram(m.calc);
}

// The index of the line the program display shows as current: a pointer
// beyond the last line shows the last; -1 at the top or without lines.
int shownLine(const Machine& m, const ProgramClass* program) {
    const int last = program ? program->lastLine() : -1;
    return m.calc.currLine < 0 || last < 0 ? -1 : std::min(m.calc.currLine, last);
}

QString freeCount(const Machine& m) {
    return ProgramLine::number(General::AvailablePrgMem(m));
}

void showTop(Machine& m, const QString& head) {
    m.calc.DispReg = Cell::text(head + freeCount(m));
}

// Index of the first occurrence of tag + cell separator, or -1.
qsizetype findTag(const QString& text, QChar tag) {
    const QChar pair[] = {tag, Cell::kSep};
    return text.indexOf(QStringView(pair, 2), 0, Qt::CaseInsensitive);
}

}  // namespace

bool PlaceLine(Machine& m, const QString& line) {
    return PlaceLine(m.calc, line);
}

QString TooManyLines(const QString& program, qsizetype lines) {
    const QString named = program.isEmpty() ? QStringLiteral("The program")
                                            : QStringLiteral("The program \"%1\"").arg(program);
    return named + QStringLiteral(" would have %1 lines, a program keeps %2.")
                       .arg(QString::number(lines), QString::number(Bounds::kLines));
}

std::optional<QString> NoRoomFor(const VarsCalculator& c, qsizetype lines) {
    const ProgramClass* program = currentUserProgram(c);
    const qsizetype held = program ? program->Listing.size() : 0;
    if (held + lines <= Bounds::kLines) return std::nullopt;
    return TooManyLines(program ? program->Name : QString(), held + lines);
}

bool PlaceLine(VarsCalculator& c, const QString& line) {
    if (NoRoomFor(c, 1)) return false;
    ProgramClass* program = currentUserProgram(c);
    if (!program) {
        auto& programs = c.userMemory().Prg;
        auto created = std::make_shared<ProgramClass>();
        const int n = int(programs.size());
        QString name;
        if (ProgramLine::isGlobalLabel(line)) name = ProgramLine::quoted(line).toString();
        created->Name = name.isEmpty() ? QStringLiteral("Untitled %1").arg(n) : name;
        created->Listing.append(line);
        programs.push_back(std::move(created));
        c.currMod = 0;
        c.currPrg = n;
        c.currLine = 0;
        return true;
    }
    c.currMod = 0;
    const int last = program->lastLine();
    if (c.currLine < last) {
        c.currLine = std::max(c.currLine, -1) + 1;
        program->Listing.insert(c.currLine, line);
    } else {
        program->Listing.append(line);
        c.currLine = program->lastLine();
    }
    return true;
}

QString StoredLine(const QString& line) {
    // Number entry starts with its sign; a positive number is stored bare.
    if (line.size() >= 2 && line[0] == QLatin1Char('+') && line[1].isDigit() &&
        line[1].unicode() < 128)
        return line.mid(1);
    return line;
}

int InsertLine(Machine& m, const QString& line) {
    const QString stored = StoredLine(line);
    if (const std::optional<QString> full = NoRoomFor(m.calc, 1)) {
        m.dialogs().message(*full + QStringLiteral("\nThe line was not recorded."));
        return 0;
    }
    PlaceLine(m, stored);
    // A pasted line may bring its comment along: the tape shows what runs.
    General::PrintTape(m,
                       ProgramLine::number(m.calc.currLine) +
                           ShownInstruction(m, ProgramLine::instruction(stored).toString()),
                       false);
    m.calc.DispReg.clear();
    return 0;
}

void RemoveLine(Machine& m, int count) {
    VarsCalculator& c = m.calc;
    ProgramClass* program = currentUserProgram(m);
    // A pointer beyond the last line means the last line, as the display shows it.
    if (program && c.currLine > program->lastLine()) c.currLine = program->lastLine();
    if (!program || c.currLine < 0) {
        c.currMod = 0;
        c.currPrg = -1;
        c.currLine = -1;
        showTop(m, QStringLiteral(".END.REG "));
        return;
    }

    QStringList& listing = program->Listing;
    if (count == 1) {
        listing.removeAt(c.currLine);
        --c.currLine;
        const int last = program->lastLine();
        if (last < 0) {
            c.currPrg = -1;
            c.currLine = -1;
            showTop(m, QStringLiteral(".END.REG "));
        } else if (c.currLine < 0 && last > 0) {
            showTop(m, QStringLiteral("00 REG "));
        } else {
            c.DispReg.clear();
        }
        return;
    }

    // A block stops before an END line and never takes the program's last line.
    const int at = c.currLine;
    int removed = 0;
    for (int i = 0; i < count; ++i) {
        if (ProgramLine::instruction(listing[at]).compare(u"END", Qt::CaseInsensitive) == 0) break;
        if (at == program->lastLine()) break;
        listing.removeAt(at);
        ++removed;
    }
    if (m.flag(Flags::Speech))
        m.speech().say(QString::number(removed) + QStringLiteral(" lines removed"), true);
    if (at - 1 < 0) {
        c.currPrg = -1;
        c.currLine = -1;
    } else {
        c.currLine = at - 1;
    }
    c.DispReg.clear();
}

void CutLine(Machine& m) {
    VarsCalculator& c = m.calc;
    const ProgramClass* program = currentUserProgram(m);
    const int index = c.currPrg;
    const bool onlyLine = program && program->Listing.size() == 1 && c.currLine >= 0;
    RemoveLine(m, 1);
    if (!onlyLine) return;
    c.currMod = 0;
    c.currPrg = index;
    c.currLine = -1;
    showTop(m, QStringLiteral("00 REG "));
}

QString ShownInstruction(const Machine& m, const QString& instruction) {
    if (!ProgramLine::isNumber(instruction)) return instruction;
    const qsizetype exponent = instruction.indexOf(u'E', 0, Qt::CaseInsensitive);
    const QStringView mantissa =
        QStringView(instruction).first(exponent < 0 ? instruction.size() : exponent);
    const qsizetype points = mantissa.count(u'.');
    const qsizetype commas = mantissa.count(u',');
    // A number keyed has one decimal mark at most; a line written otherwise
    // (grouped, from a file) is left as it stands.
    if (points + commas != 1) return instruction;
    QString text = ProgramLine::withLeadingZero(instruction);
    const qsizetype mark = text.indexOf(points == 1 ? u'.' : u',');
    text[mark] = ValueInput::marksOf(m).point ? u'.' : u',';
    return text;
}

void PrgLineDsp(Machine& m, const QString& text, bool current) {
    const VarsCalculator& c = m.calc;
    const ProgramClass* program = currentUserProgram(m);
    const int last = program ? program->lastLine() : -1;
    QString shown = text;
    QString prefix;

    if (current) {
        if (const int i = shownLine(m, program); i < 0) {
            prefix = QStringLiteral(".END.REG ") + freeCount(m);
        } else {
            shown = ProgramLine::instruction(program->Listing[i]).toString();
            prefix = ProgramLine::number(i + 1);
        }
    } else {
        const qsizetype tag = findTag(shown, QLatin1Char('t'));
        if (tag >= 0) {
            const QString rest = shown.mid(tag + 2);
            const qsizetype next = findTag(rest, QLatin1Char('t'));
            shown = next < 0 ? rest : rest.left(next);
        }
        // Numbered as the line that InsertLine will create.
        prefix = c.currLine < 0 || last < 0 ? QStringLiteral("01")
                                            : ProgramLine::number(std::min(c.currLine, last) + 2);
    }

    QString s;
    if (const qsizetype number = findTag(shown, QLatin1Char('r')); number >= 0) {
        QString n = General::EditNumPrep(m, shown.mid(number));
        n.remove(QLatin1Char(' '));
        if (n.startsWith(QLatin1Char('+'))) n.remove(0, 1);
        s = prefix + QLatin1Char(' ') + n;
        if (m.sim.bNedit) s += QLatin1Char('_');
    } else if (findTag(shown, QLatin1Char('t')) >= 0) {
        const qsizetype first = shown.indexOf(Cell::kSep);
        const qsizetype second = shown.indexOf(Cell::kSep, first + 1);
        s = prefix + QLatin1Char('"') +
            (second < 0 ? shown.mid(first + 1) : shown.mid(first + 1, second - first - 1));
    } else {
        // A number line, stored or being keyed (number entry writes the
        // locale's mark), with the calculator's radix.
        s = prefix + QLatin1Char(' ') + ShownInstruction(m, shown);
    }
    m.calc.DispReg = Cell::text(s);
}

std::optional<QString> CurrentInstruction(const Machine& m) {
    const ProgramClass* program = currentUserProgram(m);
    const int i = shownLine(m, program);
    if (i < 0) return std::nullopt;
    return ProgramLine::instruction(program->Listing[i]).toString();
}

std::optional<QString> CurrentLine(const Machine& m) {
    const ProgramClass* program = currentUserProgram(m);
    const int i = shownLine(m, program);
    if (i < 0) return std::nullopt;
    return program->Listing[i];
}

int FindLabel(Machine& m, const QString& name, bool global) {
    General::GblLBLUpd(m);
    VarsCalculator& c = m.calc;

    if (global) {
        const int m0 = c.currMod;
        const int p0 = c.currPrg;
        int result = ErrorCode::Nonexistent;
        const NameMatch::Searched searched(name);
        for (const QString& entry : std::as_const(c.GblLbLTable)) {
            const QStringView fields(entry);
            const qsizetype end = fields.indexOf(QChar(0));
            if (!searched.matches(fields.left(end))) continue;
            const auto parts = fields.mid(end + 1).split(QChar(0));
            if (parts.size() < 3) continue;
            c.currMod = parts[0].toInt();
            c.currPrg = parts[1].toInt();
            c.currLine = parts[2].toInt();
            result = 0;
            if (c.currMod >= m0 && c.currPrg >= p0) break;
        }
        return result;
    }

    if (c.currMod < 0 || c.currMod >= int(c.CModules.size())) return ErrorCode::Nonexistent;
    const auto& programs = c.CModules[size_t(c.currMod)]->Prg;
    if (c.currPrg < 0 || c.currPrg >= int(programs.size())) return ErrorCode::Nonexistent;
    const QStringList& listing = programs[size_t(c.currPrg)]->Listing;
    const int last = int(listing.size()) - 1;
    const NameMatch::Searched target(QStringLiteral("LBL ") + name);
    const auto matches = [&](int line) {
        return target.matches(ProgramLine::instruction(listing[line]));
    };
    // From the top of a program the forward pass starts at the first line.
    const int from = std::max(c.currLine, 0);
    for (int line = from; line <= last; ++line) {
        if (matches(line)) {
            c.currLine = line;
            return 0;
        }
    }
    for (int line = 0; line <= std::min(c.currLine, last); ++line) {
        if (matches(line)) {
            c.currLine = line;
            return 0;
        }
    }
    return ErrorCode::Nonexistent;
}

int FindBranchLabel(Machine& m, const QString& name, bool& local) {
    const char16_t c = name.size() == 1 ? name.at(0).unicode() : 0;
    const auto digit = [&name](qsizetype i) {
        return name.at(i) >= QLatin1Char('0') && name.at(i) <= QLatin1Char('9');
    };
    const bool onlyLocal = (c >= u'A' && c <= u'E') || (c >= u'a' && c <= u'e') ||
                           (name.size() == 2 && digit(0) && digit(1));
    // A program calls its own F to J; a global label of that name serves
    // where the program has none.
    const bool localFirst = c >= u'F' && c <= u'J';
    local = onlyLocal || localFirst;
    if (!local) return FindLabel(m, name, true);
    const int result = FindLabel(m, name, false);
    if (result == 0 || onlyLocal) return result;
    local = false;
    return FindLabel(m, name, true);
}

void CatBuild(Machine&) {}

}  // namespace ProgramEditing
