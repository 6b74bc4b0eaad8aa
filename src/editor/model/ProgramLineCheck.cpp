#include "editor/model/ProgramLineCheck.h"

#include "core/ColdStart.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/ProgramClass.h"
#include "core/ProgramEditing.h"
#include "core/PromptStates.h"
#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Prompts.h"
#include "engine/Run.h"

#include <functional>
#include <vector>

namespace ProgramLineCheck {

namespace {

// A calculator of the check's own, in PRGM mode with an empty memory.
struct Scratch {
    Machine m;
    explicit Scratch(const Machine& user) {
        General::Initialize(m);
        m.setFlag(Flags::Printer, user.flag(Flags::Printer));
        m.setFlag(Flags::Program, true);
    }
    // The line the last recording put in, empty when none was recorded.
    QString recorded() {
        const ProgramClass* program = Calculator::PointedProgram(m);
        const int line = m.calc.currLine;
        return program && line >= 0 && line <= program->lastLine() ? program->Listing.at(line)
                                                                   : QString();
    }
};

// The key code of the face key whose text for a state matches.
int codeOf(const std::function<bool(const KeyTable::Key&)>& is) {
    for (const KeyTable::Key& key : KeyTable::keys())
        if (is(key)) return key.KeyCode;
    return 0;
}

int normalKey(const char* text) {
    return codeOf([text](const KeyTable::Key& k) { return k.FK == QLatin1String(text); });
}

// A stack letter's key: the key that types the letter in ALPHA.
int letterKey(QChar letter) {
    const QString text = QStringLiteral("a@") + QString::number(letter.toUpper().unicode());
    return codeOf([&text](const KeyTable::Key& k) { return k.AK == text; });
}

bool isDigits(const QString& word) {
    if (word.isEmpty()) return false;
    for (QChar c : word)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// A number line keyed as number entry keys it: its characters in order, the
// sign of the mantissa by CHS once a digit is in, the exponent's just after
// EEX. The line is sound when every character had its key and the
// recording is the line as InsertLine keeps it typed.
bool numberKeys(const Machine& user, const QString& code) {
    Scratch s(user);
    Machine& m = s.m;
    const QChar decimal = Calculator::LocaleDecimal();
    bool mantissaMinus = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        const bool afterExponent = i > 0 && code.at(i - 1) == QLatin1Char('E');
        QString key;
        if (c.isDigit() && c.unicode() < 128) {
            key = c;
        } else if (c == decimal) {
            key = QStringLiteral(".");
        } else if (c == QLatin1Char('E')) {
            key = QStringLiteral("E");
        } else if (i == 0 && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
            mantissaMinus = c == QLatin1Char('-');
            continue;
        } else if (afterExponent && (c == QLatin1Char('+') || c == QLatin1Char('-'))) {
            // EEX writes the exponent's sign; CHS turns it.
            if (c == QLatin1Char('-')) key = QStringLiteral("C");
        } else {
            return false;
        }
        if (key.isEmpty()) continue;
        const QString before = m.calc.Sequence;
        Calculator::KeyPad(m, key);
        if (m.calc.Sequence == before) return false;  // refused, or cut at the length limit
        if (mantissaMinus) {
            Calculator::KeyPad(m, QStringLiteral("C"));
            mantissaMinus = false;
        }
    }
    if (!Calculator::RecordOpenLine(m)) return false;
    const QString keyed = s.recorded();
    // EEX writes the exponent's sign; "1E5" is read as "1E+5" is, shows as
    // it is written and holds what it shows.
    QString written = code;
    const qsizetype e = written.indexOf(QLatin1Char('E'));
    if (e >= 0 && e + 1 < written.size() && written.at(e + 1).isDigit())
        written.insert(e + 1, QLatin1Char('+'));
    ProgramEditing::InsertLine(m, written);
    return !keyed.isEmpty() && keyed == s.recorded();
}

struct Key {
    int code = 0;
    QString text;
};

// The parts of an operand: names in double quotes (the closing quote kept
// when there is one) and the words between blanks.
QStringList operandParts(const QString& operand) {
    QStringList parts;
    qsizetype i = 0;
    while (i < operand.size()) {
        if (operand.at(i) == QLatin1Char(' ')) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        if (operand.at(i) == QLatin1Char('"')) {
            const qsizetype close = operand.indexOf(QLatin1Char('"'), i + 1);
            end = close < 0 ? operand.size() : close + 1;
        } else {
            while (end < operand.size() && operand.at(end) != QLatin1Char(' ') &&
                   operand.at(end) != QLatin1Char('"'))
                ++end;
        }
        parts << operand.mid(i, end - i);
        i = end;
    }
    return parts;
}

// The keys that type a part, as the prompt stands (its step decides what a
// number is: digits, or the key code ASN assigns to).
std::vector<Key> keysOf(const QString& part, const QString& previous, int step) {
    static const int shift = normalKey("s@SHIFT");
    static const int alpha = normalKey("s@ALPHA");
    static const int point = normalKey("n@.");
    const auto name = [&](const QString& text, bool closed) {
        std::vector<Key> keys{{alpha, {}}};
        for (QChar c : text)
            keys.push_back({0, QStringLiteral("a@") + QString::number(c.unicode())});
        if (closed) keys.push_back({alpha, {}});
        return keys;
    };
    if (part.startsWith(QLatin1Char('"'))) {
        const bool closed = part.size() > 1 && part.endsWith(QLatin1Char('"'));
        return name(part.mid(1, part.size() - (closed ? 2 : 1)), closed);
    }
    if (step == PromptStep::AsnKey) {
        const bool shifted = part.startsWith(QLatin1Char('-'));
        const QString digits = shifted ? part.mid(1) : part;
        if (!isDigits(digits)) return {{}};
        std::vector<Key> keys;
        if (shifted) keys.push_back({shift, {}});
        keys.push_back({digits.toInt(), {}});
        return keys;
    }
    if (part.compare(QLatin1String("IND"), Qt::CaseInsensitive) == 0) return {{shift, {}}};
    if (part.compare(QLatin1String("ST"), Qt::CaseInsensitive) == 0) return {{point, {}}};
    if (part.size() == 1 && QStringLiteral("LTXYZ").contains(part, Qt::CaseInsensitive)) {
        std::vector<Key> keys;
        if (previous.compare(QLatin1String("ST"), Qt::CaseInsensitive) != 0)
            keys.push_back({point, {}});
        keys.push_back({letterKey(part.at(0)), {}});
        return keys;
    }
    if (part.size() == 1 && QStringLiteral("+-*/").contains(part))
        return {{normalKey(part.toLatin1().constData()), {}}};
    if (isDigits(part)) {
        std::vector<Key> keys;
        for (QChar c : part)
            keys.push_back({0, QStringLiteral("n@") + c});
        return keys;
    }
    // A label's name typed without its quotes: ALPHA types it.
    return name(part, true);
}

std::optional<Fault> operandKeys(const Machine& user, const QString& code) {
    Scratch s(user);
    Machine& m = s.m;
    const QString word = Calculator::FunctionWord(code);
    if (word.isEmpty()) return std::nullopt;
    Calculator::ExqFunction(m, false, 0, word);
    if (!m.flag(Flags::Prompt)) return std::nullopt;  // no operand to ask for
    const QStringList parts = operandParts(code.mid(word.size()));
    if (parts.isEmpty()) return Fault::NoOperand;
    QString previous;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const std::vector<Key> keys = keysOf(parts[p], previous, m.sim.state);
        for (size_t k = 0; k < keys.size(); ++k) {
            const QString before = m.calc.Sequence;
            const int step = m.sim.state;
            const bool open = Calculator::Sequence(m, keys[k].code, keys[k].text);
            if (m.calc.Sequence == before && m.sim.state == step) {
                // The prompt shows seven characters of a name, but a longer
                // one is a name all the same (the label search reads it whole,
                // and Clear All writes one).
                if (keys[k].text.startsWith(QLatin1String("a@"))) continue;
                return Fault::Operand;
            }
            if (!open) {
                // Finished: on the operand's last key, or before it.
                const bool last = p == parts.size() - 1 && k == keys.size() - 1;
                return last ? std::nullopt : std::optional<Fault>(Fault::Operand);
            }
            if (!m.flag(Flags::Prompt)) return Fault::Operand;  // given up
        }
        previous = parts[p];
    }
    return Fault::Operand;  // still waiting for more
}

}  // namespace

std::optional<Fault> check(const Machine& m, const QString& code) {
    switch (Calculator::KindOfLine(code)) {
        case Calculator::LineKind::Number:
            if (!numberKeys(m, code)) return Fault::Number;
            return std::nullopt;
        case Calculator::LineKind::Instruction:
            return operandKeys(m, code);
        default:
            return std::nullopt;
    }
}

QString message(const QString& lineNumber, const QString& code, Fault fault) {
    const QString word = Calculator::FunctionWord(code);
    QString what;
    switch (fault) {
        case Fault::Number:
            what = QStringLiteral("Not a number as the calculator's keys enter it");
            break;
        case Fault::NoOperand:
            what = word + QStringLiteral(" needs its operand");
            break;
        case Fault::Operand:
            what = QStringLiteral("Not an operand that ") + word + QStringLiteral(" takes");
            break;
    }
    return QStringLiteral("Error :\nLine = ") + lineNumber + QStringLiteral(" => ") + code +
           QLatin1Char('\n') + what;
}

}  // namespace ProgramLineCheck
