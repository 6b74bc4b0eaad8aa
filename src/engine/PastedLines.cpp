#include "engine/PastedLines.h"

#include "engine/Dispatch.h"
#include "engine/Run.h"
#include "engine/ScriptFunction.h"
#include "engine/TypedLine.h"

namespace Calculator {

namespace {

bool isBlank(QStringView line) {
    return line.trimmed().isEmpty();
}

// Whether a line that follows a script row begins a program line of its own
// rather than going on with the script: a number, an ALPHA text, a script
// row, a function the keys record as it stands, or a function whose prompt
// waits for an operand, whatever operand follows it (STO 100 is a program
// line, which the path that took it refuses and names, not a statement).
bool beginsProgramLine(const Machine& m, QString line) {
    line = line.replace(QLatin1Char('\t'), QLatin1Char(' ')).trimmed();
    if (KindOfLine(line) != LineKind::Instruction || ScriptFunction::HoldsMarker(line)) return true;
    // A statement of a script that begins with a function's word ("End If")
    // gives the function keys left over.
    const Typing typing = TypeInstruction(m, line).typing;
    if (typing == Typing::Line || typing == Typing::LongName || typing == Typing::NoOperand)
        return true;
    const QString written = FunctionWord(line);
    const QString word = written.trimmed();
    if (!IsFunctionName(m, word)) return false;
    const QStringView operand = QStringView(line).sliced(written.size()).trimmed();
    // A function that acts in PRGM mode alone (PACK), as Add Line puts it.
    if (operand.isEmpty()) return true;
    // An assignment or a call to a name the script gave such a word (SF = 1,
    // FIX(A) = 2) is a statement.
    if (operand.startsWith(u'=') || operand.startsWith(u'(')) return false;
    return TypeInstruction(m, word).typing == Typing::NoOperand;
}

}  // namespace

std::vector<PastedLine> PastedLines(const Machine& m, QStringView text) {
    std::vector<PastedLine> rows;
    // The line being read, the line of the text it began on and the line
    // being read now; the blank lines met since the last script line, which
    // stay in the script when another of its lines follows them.
    QString line;
    int first = 1, number = 1;
    bool script = false;
    QStringList blanks;
    const auto endLine = [&] {
        if (isBlank(line)) {
            if (script) blanks << line;
        } else if (script && !beginsProgramLine(m, line)) {
            QString& row = rows.back().text;
            for (const QString& blank : std::as_const(blanks))
                row += ScriptFunction::kLineEnd + blank;
            row += ScriptFunction::kLineEnd + line;
            blanks.clear();
        } else {
            rows.push_back({line, first});
            script = ScriptFunction::HoldsMarker(line);
            blanks.clear();
        }
        line.clear();
        first = ++number;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') {
            ++i;
            endLine();
        } else if (c == u'\r' && ScriptFunction::HoldsMarker(line)) {
            line += c;
            ++number;
        } else if (c == u'\n' || c == u'\r') {
            endLine();
        } else {
            line += c;
        }
    }
    endLine();
    return rows;
}

}  // namespace Calculator
