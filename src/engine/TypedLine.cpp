#include "engine/TypedLine.h"

#include "core/Bounds.h"
#include "core/ColdStart.h"
#include "core/ErrorCode.h"
#include "core/KeyTable.h"
#include "core/ListNumbers.h"
#include "core/Machine.h"
#include "core/NameMatch.h"
#include "core/NamedTexts.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/ScreenText.h"
#include "core/StackOps.h"
#include "core/ValueInput.h"
#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Errors.h"
#include "engine/Prompts.h"
#include "engine/Run.h"
#include "engine/ScriptFunction.h"
#include "face/model/KeyLegends.h"
#include "functions/control/ControlFunctions.h"

#include <algorithm>
#include <span>
#include <tuple>
#include <vector>

namespace Calculator {

namespace {

// The characters of a name an operand prompt keeps.
constexpr int kPromptName = 7;
// The texts RunsAsWritten keeps its answer for.
constexpr qsizetype kLinesKept = 4096;

// What keeps an ALPHA text line from being one the keys make: more than the
// 24 characters ALPHA holds, or more after its closing quote.
std::optional<LineFault> alphaFault(QStringView line) {
    const QStringView text = ProgramLine::quoted(line);
    const qsizetype end = 1 + text.size() + 1;
    if (end < line.size()) return LineFault::AfterQuote;
    if (text.size() > Bounds::kAlpha) return LineFault::LongText;
    return std::nullopt;
}

// The line the keys record of code, with a name code quotes kept a name: the
// keys LBL, ALPHA, A, ALPHA make the local label A (LBL A), as the prompt
// writes a letter it also takes as a local label, but a text that quotes the
// name (LBL"A", as a file may hold it) means the global label A.
QString quotedAsTyped(const QString& code, const QString& line) {
    const QString written = FunctionWord(code);
    const QString operand = code.mid(written.size()).trimmed();
    // The name alone after the word (not IND "A").
    if (written.trimmed().contains(u' ') || operand.size() < 2 || !operand.startsWith(u'"') ||
        !operand.endsWith(u'"') || line.contains(u'"'))
        return line;
    const QString name = operand.sliced(1, operand.size() - 2);
    if (name.isEmpty() || name.contains(u'"')) return line;
    const qsizetype word = line.size() - name.size() - 1;
    if (word <= 0 || line.at(word) != u' ' || line.sliced(word + 1) != name) return line;
    return line.left(word) + u'"' + name + u'"';
}

// What FaultOf finds, with the line the keys make of an instruction only
// spelt otherwise (LineFault::Written), from the one reading.
struct CodeReading {
    std::optional<LineFault> fault;
    QString line;
    // What the keys made of an instruction's text, when it was typed.
    std::optional<TypedText> typed = std::nullopt;
};
CodeReading readCode(const Machine& m, const QString& code);

TypedText made(const QString& line) {
    return {line, std::nullopt, 0, {}, false};
}

TypedText refusal(LineFault fault, int refused = 0, const QString& shortened = {}) {
    return {std::nullopt, fault, refused, shortened, false};
}

// A key as the engine takes it: its row-and-column code and its text.
struct KeyPress {
    int code = 0;
    QString text;
};
using Keys = std::vector<KeyPress>;

// The key whose normal text is text (a number-entry or a mode key).
KeyPress keyOf(const QString& text) {
    for (const KeyTable::Key& key : KeyTable::keys())
        if (key.FK == text) return {key.KeyCode, key.FK};
    return {};
}

KeyPress alphaKey() {
    return keyOf(QStringLiteral("s@ALPHA"));
}
KeyPress shiftKey() {
    return keyOf(QStringLiteral("s@SHIFT"));
}
KeyPress pointKey() {
    return keyOf(QStringLiteral("n@."));
}
KeyPress digitKey(QChar d) {
    return keyOf(QStringLiteral("n@") + d);
}

// A character typed on the ALPHA keyboard, as the prompt takes it.
KeyPress characterKey(QChar c) {
    return {0, QStringLiteral("a@") + QString::number(c.unicode())};
}

bool isCharacter(const KeyPress& key) {
    return key.text.startsWith(QLatin1String("a@"));
}

// The key whose ALPHA letter is a stack letter (L, T, X, Y, Z): the key
// that names it after ST.
std::optional<KeyPress> stackLetterKey(QStringView letter) {
    const QChar upper = letter.size() == 1 ? letter[0].toUpper() : QChar();
    if (!QStringLiteral("LTXYZ").contains(upper)) return std::nullopt;
    const QString text = QStringLiteral("a@") + QString::number(upper.unicode());
    for (const KeyTable::Key& key : KeyTable::keys())
        if (key.AK == text) return KeyPress{key.KeyCode, key.FK};
    return std::nullopt;
}

// The key of a key code, as ASN takes it after the name.
std::optional<KeyPress> codeKey(QStringView digits) {
    bool ok = false;
    const int code = digits.toInt(&ok);
    const int index = ok ? KeyTable::indexOfCode(code) : -1;
    if (index < 0) return std::nullopt;
    return KeyPress{code, KeyTable::key(index).FK};
}

bool isAppend(const QString& word) {
    return word == QLatin1String(">") || word.compare(u"APPEND", Qt::CaseInsensitive) == 0;
}

// The function a word spells as the face prints it (X≷Y, ENTER↑, √X) or as
// the calculator's functions are often written (R↑, →HMS, +/-); "" for any
// other word.
QString facedFunction(const Machine& m, const QString& word) {
    if (QString function = KeyLegends::functionOf(word); !function.isEmpty()) return function;
    static const struct {
        const char16_t* written;
        const char* function;
    } kSpellings[] = {
        {u"+/-", "CHS"},       {u"\u2192HMS", "HMS"}, {u"\u2192HR", "HR"},
        {u"\u2192DEC", "DEC"}, {u"\u2192OCT", "OCT"},
    };
    for (const auto& spelling : kSpellings)
        if (word.compare(QStringView(spelling.written), Qt::CaseInsensitive) == 0)
            return QLatin1String(spelling.function);
    // The arrows of R↑, ENTER↑, D→R, the signs of X≷Y, X≤Y?.
    QString plain = word;
    plain.replace(u'\u2191', u'^').replace(u'\u2192', u'-');
    plain.replace(QStringLiteral("\u2277"), QStringLiteral("<>"));
    plain.replace(QStringLiteral("\u2264"), QStringLiteral("<="));
    if (plain != word && IsFunctionName(m, plain)) return NameMatch::spelled(plain);
    return {};
}

// A calculator of the typist's own, in PRGM mode with an empty memory.
class Typist {
  public:
    explicit Typist(const Machine& like) {
        General::Initialize(m_);
        m_.setFlag(Flags::Printer, like.flag(Flags::Printer));
        m_.setFlag(Flags::Program, true);
    }

    // The function word pressed, then each key, each released as the key
    // engine releases it: the one line this records, if that is all it does.
    TypedInstruction instruction(const QString& word, const Keys& keys) {
        VarsCalculator& c = m_.calc;
        c.DownAction = false;
        // APPEND is a key of the ALPHA keyboard: ALPHA is on when it is
        // pressed, and its text follows with no ALPHA before it.
        const bool append = isAppend(word);
        if (append) m_.setFlag(Flags::Alpha, true);
        if (ExqFunction(m_, false, 0, word) != 0) return {Typing::NoLine, {}};
        int index = 0;
        bool cut = false;
        const bool opened = append && !keys.empty() && keys.front().code == alphaKey().code;
        for (const KeyPress& key : std::span(keys).subspan(opened ? 1 : 0)) {
            // A key after the instruction ended, or once the prompt gave up.
            if (!c.DownAction || !m_.flag(Flags::Prompt)) return {Typing::Operand, {}};
            const auto before = std::tuple(c.Sequence, m_.sim.state, m_.sim.KeyState,
                                           m_.flag(Flags::Alpha), m_.flag(Flags::Shift));
            c.DownAction = Sequence(m_, key.code, key.text);
            // A key that changes nothing is refused; a character past the
            // seven of a name is lost: the prompt beeps and the name goes on
            // without it.
            if (c.DownAction &&
                before == std::tuple(c.Sequence, m_.sim.state, m_.sim.KeyState,
                                     m_.flag(Flags::Alpha), m_.flag(Flags::Shift))) {
                if (!isCharacter(key)) return {Typing::Operand, {}};
                cut = true;
            }
            index = std::max(0, KeyTable::indexOfCode(key.code));
        }
        if (c.DownAction) {
            if (!m_.flag(Flags::Prompt)) return {Typing::NoLine, {}};
            return {keys.empty() ? Typing::NoOperand : Typing::Operand, {}};
        }
        const QString finished = c.Sequence;
        if (ExqFunction(m_, true, index, finished) != 0) return {Typing::NoLine, {}, finished};
        if (auto line = onlyLine()) return {cut ? Typing::LongName : Typing::Line, *line};
        return {Typing::NoLine, {}, finished};
    }

    // The number-entry keys of a number text: the line they key, or none when
    // a character is no key of number entry or a key is refused.
    std::optional<QString> number(QStringView text) {
        QStringView rest = text.trimmed();
        bool negative = false;
        if (rest.startsWith(u'+') || rest.startsWith(u'-')) {
            negative = rest.startsWith(u'-');
            rest = rest.sliced(1);
        }
        bool exponent = false, expNegative = false, expSign = false;
        for (const QChar ch : rest) {
            QString key;
            if (ch.isDigit() && ch.unicode() < 128) {
                key = ch;
            } else if (ch == u'.' || ch == u',') {
                key = QStringLiteral(".");
            } else if ((ch == u'E' || ch == u'e') && !exponent) {
                // The mantissa's sign goes before EEX, which turns CHS to the
                // exponent.
                if (negative && !press(QStringLiteral("C"))) return std::nullopt;
                negative = false;
                exponent = true;
                key = QStringLiteral("E");
            } else if (exponent && !expSign && (ch == u'+' || ch == u'-') &&
                       m_.calc.Sequence.endsWith(QStringLiteral("E+"))) {
                expSign = true;
                expNegative = ch == u'-';
                continue;
            } else {
                return std::nullopt;
            }
            if (!press(key)) return std::nullopt;
        }
        if ((negative || expNegative) && !press(QStringLiteral("C"))) return std::nullopt;
        if (!m_.sim.bNedit) return std::nullopt;
        return OpenLine(m_);
    }

  private:
    // A number-entry key; false when the entry takes it not.
    bool press(const QString& key) {
        const QString before = m_.calc.Sequence;
        const bool open = m_.sim.bNedit;
        KeyPad(m_, key);
        return m_.sim.bNedit && (!open || m_.calc.Sequence != before);
    }

    std::optional<QString> onlyLine() const {
        const auto& programs = m_.calc.userMemory().Prg;
        if (programs.size() != 1 || programs[0]->Listing.size() != 1) return std::nullopt;
        return programs[0]->Listing[0];
    }

    Machine m_;
};

// Every way the keyboard types an operand, one list of keys each. The
// operand is read as a run reads it, word by word between blanks, a name
// between double quotes being one word; a word that two kinds of key may type
// (a stack letter or a label of one letter) gives two ways, and the engine
// decides which it takes. After a name, digits are the key code ASN's prompt
// takes when keyCode is set (the key of that code, SHIFT for a minus), else
// digits of the prompt the name led into. None when a word is typed by no key.
std::vector<Keys> operandKeys(QStringView operand, bool keyCode) {
    // No operand has more than two words of two ways each, nor more than a
    // few keys besides a name's characters (GTO . 0 0 5 is four words, one
    // key each): a text with more is no instruction, its keys left over once
    // the prompt is done, and is refused before they are listed, so that a
    // long text costs no more than a short one.
    constexpr size_t kMostWays = 4;
    constexpr int kMostWords = 8;
    int words = 0;
    std::vector<Keys> ways(1);
    const auto add = [&ways](const std::vector<Keys>& choices) {
        std::vector<Keys> next;
        for (const Keys& way : ways) {
            for (const Keys& choice : choices) {
                Keys keys = way;
                keys.insert(keys.end(), choice.begin(), choice.end());
                next.push_back(std::move(keys));
            }
        }
        ways = std::move(next);
        return ways.size() <= kMostWays;
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isDigits = [&](QStringView word) {
        return !word.isEmpty() && std::all_of(word.begin(), word.end(), isDigit);
    };
    const auto isPointsAndDigits = [&](QStringView word) {
        return std::all_of(word.begin(), word.end(),
                           [&](QChar c) { return c == u'.' || isDigit(c); });
    };
    // A name's characters one by one in ALPHA; without its closing quote
    // ALPHA is left on.
    const auto named = [](QStringView name, bool closed = true) {
        Keys keys{alphaKey()};
        for (const QChar c : name)
            keys.push_back(characterKey(c));
        if (closed) keys.push_back(alphaKey());
        return keys;
    };
    const auto digitKeys = [](QStringView digits) {
        Keys keys;
        for (const QChar d : digits)
            keys.push_back(d == u'.' ? pointKey() : digitKey(d));
        return keys;
    };
    // The next word, blanks skipped: a name between double quotes (quoted;
    // closed when its closing quote is there), else the text up to a blank or
    // a quote.
    struct Word {
        QStringView text;
        bool quoted = false;
        bool closed = false;
    };
    qsizetype i = 0;
    const auto nextWord = [&]() {
        while (i < operand.size() && operand[i] == u' ')
            ++i;
        Word word;
        if (i < operand.size() && operand[i] == u'"') {
            const qsizetype close = operand.indexOf(u'"', i + 1);
            const qsizetype end = close < 0 ? operand.size() : close;
            word = {operand.sliced(i + 1, end - i - 1), true, close >= 0};
            i = close < 0 ? end : end + 1;
            return word;
        }
        const qsizetype start = i;
        while (i < operand.size() && operand[i] != u' ' && operand[i] != u'"')
            ++i;
        word.text = operand.sliced(start, i - start);
        return word;
    };
    bool afterName = false;
    while (true) {
        const Word word = nextWord();
        const QStringView text = word.text;
        if (!word.quoted && text.isEmpty()) break;
        if (++words > kMostWords) return {};
        const bool name = afterName;
        afterName = false;
        std::vector<Keys> choices;
        if (word.quoted) {
            choices.push_back(named(text, word.closed));
            afterName = true;
        } else if (text.compare(u"IND", Qt::CaseInsensitive) == 0) {
            choices.push_back({shiftKey()});
        } else if (text.compare(u"ST", Qt::CaseInsensitive) == 0) {
            // ST and the stack letter that follows it.
            const Word letter = nextWord();
            const auto key = letter.quoted ? std::nullopt : stackLetterKey(letter.text);
            if (!key) return {};
            choices.push_back({pointKey(), *key});
        } else if (name &&
                   (isDigits(text) || (text.startsWith(u'-') && isDigits(text.sliced(1))))) {
            // After a name, ASN's key code (SHIFT for its minus), or the digits
            // of the prompt a name leads into (XEQ "STO" 05).
            const bool minus = text.startsWith(u'-');
            if (keyCode) {
                if (const auto key = codeKey(text.sliced(minus ? 1 : 0)))
                    choices.push_back(minus ? Keys{shiftKey(), *key} : Keys{*key});
            } else if (!minus) {
                choices.push_back(digitKeys(text));
            }
        } else if (isDigits(text) || (text.startsWith(u'.') && isPointsAndDigits(text))) {
            // Digits, or points and digits (GTO .005, GTO ..).
            choices.push_back(digitKeys(text));
        } else {
            // A stack letter (ST left out), or a name typed in ALPHA: a label
            // without its quotes.
            if (const auto key = stackLetterKey(text)) choices.push_back({pointKey(), *key});
            choices.push_back(named(text));
            afterName = true;
        }
        if (choices.empty() || !add(choices)) return {};
    }
    return ways;
}

}  // namespace

std::optional<QString> KeyedNumberLine(const Machine& m, QStringView text) {
    return Typist(m).number(text);
}

bool IsKeyedNumberLine(const Machine& m, QStringView code) {
    // Either mark is the decimal point: a line keyed where the other is the
    // locale's runs the same.
    const auto marked = [](QString text) {
        return text.replace(QLatin1Char(','), QLatin1Char('.'));
    };
    // ".5" is read as the "0.5" the point key makes.
    QString written = marked(ProgramLine::withLeadingZero(code.toString()));
    // EEX writes the exponent's sign; "1E5" is read as "1E+5" is, shows as
    // it is written and holds what it shows.
    const qsizetype e = written.indexOf(QLatin1Char('E'));
    if (e >= 0 && e + 1 < written.size() && written.at(e + 1).isDigit())
        written.insert(e + 1, QLatin1Char('+'));
    written = ProgramEditing::StoredLine(written);
    // The value as the calculator writes it first: most lines are, and it
    // costs no typing.
    if (written == marked(KeyedNumber(NumberText::read(code)))) return true;
    const std::optional<QString> keyed = KeyedNumberLine(m, code);
    return keyed && marked(*keyed) == written;
}

namespace {

// What the prompt of a function takes, with an example of each form, as a
// user types it: "two digits (STO 05), IND and two digits (STO IND 05), a
// stack register (STO X) or IND and one (STO IND X)"; "" for a function
// without a prompt. word is the function as written.
QString operandForms(const QString& word) {
    const QString function = NameMatch::spelled(word);
    if (isAppend(function))
        return QStringLiteral("a text of 1 to 7 characters between quotes (>\"TEXT\")");
    // LIST asks for three digits, though its word has no form of its own.
    const QString form =
        function == QLatin1String("LIST") ? QStringLiteral("X3") : OperandForm(function);
    const auto example = [&word](const char* operand) {
        return QStringLiteral(" (") + word + QLatin1String(operand) + QLatin1Char(')');
    };
    if (form == QLatin1String("A7"))
        return QStringLiteral("a program's label between quotes, or none for the current program") +
               example("\"NAME\"");
    if (form == QLatin1String("A7,K"))
        return QStringLiteral(
            "a name between quotes and the code of a key, a minus before it for the "
            "key's shifted half (ASN\"SIN\" 11, ASN\"SIN\" -11)");
    QStringList ways;
    if (form.startsWith(QLatin1String("X1"))) ways << QStringLiteral("one digit") + example(" 4");
    if (form.startsWith(QLatin1String("X2"))) ways << QStringLiteral("two digits") + example(" 05");
    if (form.startsWith(QLatin1String("X3")))
        ways << QStringLiteral("three digits") + example(" 005");
    if (form.contains(QLatin1String("A7"))) {
        ways << QStringLiteral("a local label A to J or a to e") + example(" A");
        ways << QStringLiteral("a name between quotes") + example("\"NAME\"");
    }
    if (form.contains(QLatin1String("S")))
        ways << QStringLiteral("a stack register") + example(" X");
    if (form.contains(QLatin1String("I"))) {
        ways << QStringLiteral("IND and two digits") + example(" IND 05");
        ways << QStringLiteral("IND and a stack register") + example(" IND X");
    }
    if (ways.size() < 2) return ways.join(QString());
    const QString last = ways.takeLast();
    return ways.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

}  // namespace

QString FaultText(const QString& code, LineFault fault) {
    const QString word = FunctionWord(Readable(code).trimmed()).trimmed();
    switch (fault) {
        case LineFault::Number:
            return QStringLiteral("Not a number as the calculator's keys enter it");
        case LineFault::Range:
            return General::ErrorText(ErrorCode::OutOfRange);
        case LineFault::NoOperand:
            return word + QStringLiteral(" needs its operand: ") + operandForms(word);
        case LineFault::Operand: {
            const QString forms = operandForms(word);
            if (forms.isEmpty()) return word + QStringLiteral(" takes no operand");
            return QStringLiteral("Not an operand that ") + word +
                   QStringLiteral(" takes; it takes ") + forms;
        }
        case LineFault::NoFunction:
            return word + QStringLiteral(" names no function; XEQ calls a program by its label");
        case LineFault::LongName:
            return word + QStringLiteral(" keeps %1 characters of ").arg(kPromptName) +
                   (isAppend(word) ? QStringLiteral("its text") : QStringLiteral("a name"));
        case LineFault::LongText:
            return QStringLiteral("An ALPHA text line holds %1 characters").arg(Bounds::kAlpha);
        case LineFault::AfterQuote:
            return QStringLiteral("An ALPHA text line ends at its closing quote");
        case LineFault::Written:
            return QStringLiteral("Not written as the keys record it");
        case LineFault::Acts:
            return QStringLiteral(
                "GTO . acts where it is keyed (GTO . . packs the memory, GTO . and three "
                "digits moves to a line): the keys record no line of it");
        case LineFault::NoScript:
            return QStringLiteral("A script line needs its script after ROM RB:");
    }
    return {};
}

QString FaultText(const Machine& m, const QString& code, LineFault fault) {
    const QString words = FaultText(code, fault);
    if (fault != LineFault::Written) return words;
    const TypedText typed = TypedLine(m, code);
    if (!typed.line) return words;
    return words + QStringLiteral(": they record ") + TypingText(m, *typed.line);
}

QString LineFaults::read(QString& line) {
    return readLine(line).fault;
}

QString LineFaults::read(ProgramClass& program, qsizetype i, QString* instruction) {
    QString& line = program.Listing[i];
    const Read& held = readLine(line);
    if (held.runs) program.ListingRead.keep(i, line, state_, *held.runs);
    if (instruction) *instruction = held.code;
    return held.fault;
}

QString LineFaults::faultText(const QString& code, LineFault fault) {
    // The words depend on the function's word alone: lines of a name or an
    // operand of their own (FOO1, STO 101, ...) share them.
    const QString word = FunctionWord(Readable(code).trimmed()).trimmed();
    const QString key = QString::number(int(fault)) + QLatin1Char(' ') + word;
    auto known = faultTexts_.constFind(key);
    if (known == faultTexts_.cend()) known = faultTexts_.insert(key, FaultText(code, fault));
    return *known;
}

const LineFaults::Read& LineFaults::readLine(QString& line) {
    const QStringView instruction = ProgramLine::instruction(line);
    // The line itself when it has no comment: no copy.
    const QString code = instruction.size() == line.size() ? line : instruction.toString();
    auto known = read_.constFind(code);
    if (known == read_.cend()) {
        Read held{code, {}, true, false};
        // A script, however long, is never a fault here (it has its own
        // check).
        const LineKind kind = KindOfLine(code);
        if (kind == LineKind::Script) return *read_.insert(code, held);
        if (const CodeReading reading = readCode(m_, code); reading.fault) {
            // An instruction only spelt otherwise (sin, GTO "T2") comes with
            // the line the keys make of it from the one reading, which reads
            // back as itself; any other text is typed as a typed text is.
            const bool spelt = !reading.line.isEmpty();
            const TypedText typed = spelt           ? made(reading.line)
                                    : reading.typed ? *reading.typed
                                                    : TypedLine(m_, code);
            if (const QString trimmed = code.trimmed(); trimmed != code && !FaultOf(m_, trimmed)) {
                // Blanks around a number line the calculator keeps as it
                // stands: it keeps its one mark for the point, whatever the
                // radix the keys would read it with.
                held.code = trimmed;
                held.rewritten = true;
            } else if (typed.line && (spelt || !FaultOf(m_, *typed.line))) {
                // Only spelt otherwise (sin, GTO "T2", 1e5, 1E-100): the
                // line the keys make, as a typed text gives it.
                held.code = *typed.line;
                held.rewritten = true;
            } else {
                // Kept as written, named in the words a typed text is
                // refused with.
                held.fault = faultText(code, typed.fault.value_or(*reading.fault));
                // A number line the keys make beyond the range runs, to be
                // refused there (or clamped with flag 24) as a keyed one.
                held.runs = kind == LineKind::Number && *reading.fault == LineFault::Range
                                ? std::nullopt
                                : std::optional(false);
            }
        }
        known = read_.insert(code, held);
    }
    if (known->rewritten) line = known->code + line.mid(instruction.size());
    return *known;
}

QString FaultyLinesMessage(const Machine& m, const std::vector<ProgramPtr>& programs) {
    LineFaults faults(m);
    NamedTexts lines;
    for (const ProgramPtr& program : programs) {
        program->ListingRead.reserve(program->Listing.size());
        // Numbered as the program editor's list numbers them.
        ListNumbers numbers;
        QString instruction;
        for (qsizetype i = 0; i < program->Listing.size(); ++i) {
            const QString fault = faults.read(*program, i, &instruction);
            numbers.next(instruction);
            if (fault.isEmpty()) continue;
            lines.add(numbers.where(program->Name), instruction, QStringLiteral(": ") + fault);
        }
    }
    return FaultyLinesText(lines);
}

void NameFaultyLines(Machine& m, const std::vector<ProgramPtr>& programs) {
    if (const QString message = FaultyLinesMessage(m, programs); !message.isEmpty())
        m.dialogs().message(message);
}

void NameFaultyLines(Machine& m) {
    std::vector<ProgramPtr> programs;
    for (const ModulePtr& module : m.calc.CModules)
        programs.insert(programs.end(), module->Prg.begin(), module->Prg.end());
    NameFaultyLines(m, programs);
}

TypedInstruction TypeInstruction(const Machine& m, const QString& text) {
    const QString trimmed = text.trimmed();
    // The word before a name's quote keeps the blanks before the quote.
    const QString written = FunctionWord(trimmed);
    QString word = written.trimmed();
    QString operand = trimmed.mid(written.size());
    // GTO. is GTO and the point, a key of its prompt (GTO.005, GTO..).
    const qsizetype point = word.indexOf(u'.');
    if (point > 0 && IsFunctionName(m, word.left(point))) {
        operand.prepend(word.mid(point));
        word.truncate(point);
    }
    if (word.isEmpty()) return {Typing::NoLine, {}};
    if (!IsFunctionName(m, word)) {
        if (const QString function = facedFunction(m, word); !function.isEmpty()) word = function;
    }
    // A program's label is called by its name alone: nothing follows it.
    if (!IsFunctionName(m, word))
        return {operand.trimmed().isEmpty() ? Typing::NoLine : Typing::NoFunction, {}};
    const std::vector<Keys> ways =
        operandKeys(operand, word.compare(u"ASN", Qt::CaseInsensitive) == 0);
    if (ways.empty()) return {Typing::Operand, {}};
    std::optional<TypedInstruction> typed;
    for (const Keys& keys : ways) {
        const TypedInstruction way = Typist(m).instruction(word, keys);
        if (way.typing == Typing::Line) return way;
        // A way whose every key was taken tells more than one refused.
        if (!typed || way.typing == Typing::NoLine || way.typing == Typing::LongName) typed = way;
    }
    return *typed;
}

std::optional<TypedText> TypedNumber(const Machine& m, const QString& text) {
    const std::optional<double> value = ValueInput::number(m, text);
    if (!value) return std::nullopt;
    double x = *value;
    QString line;
    if (x != 0.0 && General::OverUnderFlow(x) != 0) {
        // Beyond what ten digits and two exponent digits hold (1E400 is no
        // double either): the range test of a keyed line decides.
        if (const int error = General::RangeTest(m, x)) return refusal(LineFault::Range, error);
        line = KeyedNumber(x);
    } else {
        // Written as the calculator writes the value, the keys make it so
        // too: no typing needed.
        const QString trimmed = text.trimmed();
        if (trimmed == KeyedNumber(x)) {
            line = trimmed;
        } else {
            const auto keyed = KeyedNumberLine(m, text);
            line = keyed && NumberText::read(*keyed) == x ? *keyed : KeyedNumber(x);
        }
        // Ten digits may round beyond the range (9.9999999999E99).
        if (const int error = RangeTestLine(m, line)) return refusal(LineFault::Range, error);
    }
    return made(line);
}

namespace {

// TypedLine, told whether the text may hold the script marker: a caller that
// has just looked for it (FaultOf, through KindOfLine) does not look again,
// so a long line of many words is read once.
TypedText typedLine(const Machine& m, const QString& text, bool mayHoldMarker) {
    qsizetype start = 0;
    while (start < text.size() && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    // A script keeps its own blanks and line breaks; the marker alone is no
    // line that runs (the editor's row that waits for its script is its own).
    if (mayHoldMarker) {
        const QString script = text.mid(start);
        if (const std::optional<QStringView> body = ScriptFunction::Script(script)) {
            if (body->isEmpty()) return refusal(LineFault::NoScript);
            TypedText kept = made(Bounds::line(script));
            kept.cut = kept.line->size() < script.size();
            return kept;
        }
    }
    const QString readable = Readable(text);
    start = 0;
    while (start < readable.size() && readable[start] == u' ')
        ++start;
    const QString written = readable.mid(start);
    if (written.startsWith(u'"')) {
        if (const auto fault = alphaFault(written)) return refusal(*fault);
        return made(written);
    }
    const QString code = written.trimmed();
    if (code.isEmpty()) return {};
    if (auto number = TypedNumber(m, code)) return *number;
    if (ProgramLine::isNumber(code)) {
        // As number entry leaves a number whose EEX had no digit after it
        // (1E+, 8E-, 0.E+): the keys make it, though it is no number written
        // elsewhere.
        if (IsKeyedNumberLine(m, code)) {
            if (std::optional<QString> keyed = KeyedNumberLine(m, code)) {
                if (const int error = RangeTestLine(m, *keyed))
                    return refusal(LineFault::Range, error);
                return made(*keyed);
            }
        }
        return refusal(LineFault::Number);
    }
    const TypedInstruction typed = TypeInstruction(m, code);
    switch (typed.typing) {
        case Typing::Line:
            return made(quotedAsTyped(code, typed.line));
        case Typing::NoOperand:
            return refusal(LineFault::NoOperand);
        case Typing::LongName:
            return refusal(LineFault::LongName, 0, typed.line);
        case Typing::NoLine:
            // A function that acts in PRGM mode instead of recording itself:
            // the instruction its prompt completed (SIZE 010, ASN"SIN" 11),
            // but for GTO . . and GTO . nnn, which only move or pack where
            // they are keyed and which a run cannot perform.
            if (!typed.finished.isEmpty()) {
                if (FunctionWord(typed.finished) == QLatin1String("GTO."))
                    return refusal(LineFault::Acts);
                return made(typed.finished);
            }
            // One without a prompt (PACK) stands as written, as Add Line puts
            // it. A word alone that names no function: the keys record no
            // call of a program by its label alone.
            if (const QString word = FunctionWord(code); IsFunctionName(m, word.trimmed())) {
                const QString operand = code.mid(word.size()).trimmed();
                return made(operand.startsWith(u'"') ? word.trimmed() + operand : code);
            }
            return refusal(LineFault::NoFunction);
        case Typing::NoFunction:
            return refusal(LineFault::NoFunction);
        case Typing::Operand:
            break;
    }
    return refusal(LineFault::Operand);
}

}  // namespace

TypedText TypedLine(const Machine& m, const QString& text) {
    return typedLine(m, text, true);
}

namespace {

// What Readable makes of a character: a blank, nothing (a null QChar), or
// the character itself.
QChar readableCharacter(QChar c) {
    if (c == u' ') return c;
    // The calculator's own codes (µ, ∆ = CR, ≠) are characters of its set.
    if (c.unicode() == 12 || c.unicode() == 13 || c.unicode() == 29) return c;
    if (c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c.unicode() == 0x85 ||
        c.category() == QChar::Separator_Space || c.category() == QChar::Separator_Line ||
        c.category() == QChar::Separator_Paragraph)
        return QLatin1Char(' ');
    if (c.category() == QChar::Other_Format || c.category() == QChar::Other_Control) return {};
    return c;
}

// The code the ALPHA keys type for a sign the display draws (∆ for 13).
QChar keyedCode(QChar c) {
    switch (c.unicode()) {
        case 0x00B5:
            return QChar(12);
        case 0x2206:
            return QChar(13);
        case 0x2260:
            return QChar(29);
        case 0x2211:
            return QChar(126);
        default:
            return c;
    }
}

}  // namespace

QString Readable(const QString& text) {
    const auto plain = [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; };
    // Most lines are plain ASCII: nothing to do.
    if (std::all_of(text.begin(), text.end(), plain)) return text;
    QString read;
    read.reserve(text.size());
    for (const QChar c : text)
        if (const QChar r = readableCharacter(c); !r.isNull()) read.append(r);
    // The signs are the keys' codes in an ALPHA text and in an operand, not
    // in a function's own name (∑+, X≠0?).
    qsizetype first = 0;
    while (first < read.size() && read[first] == u' ')
        ++first;
    if (first < read.size() && read[first] != u'"') first += FunctionWord(read.mid(first)).size();
    for (qsizetype i = first; i < read.size(); ++i)
        read[i] = keyedCode(read[i]);
    return read;
}

TypedRead ReadTypedLine(const Machine& m, const QString& text) {
    TypedRead read{TypedLine(m, text), std::nullopt};
    const QString& held = read.typed.line ? *read.typed.line : text;
    // An ALPHA text or an instruction that the keys write as it stands (or
    // refuse): FaultOf would read it as TypedLine just did. A number line
    // FaultOf reads otherwise, and so a text the keys write otherwise.
    if (held == text && read.typed.fault != LineFault::LongName) {
        const LineKind kind = KindOfLine(text);
        if (kind == LineKind::Alpha || kind == LineKind::Instruction) {
            read.fault = read.typed.line ? std::nullopt : read.typed.fault;
            return read;
        }
    }
    read.fault = FaultOf(m, held);
    return read;
}

namespace {

CodeReading readCode(const Machine& m, const QString& code) {
    bool holdsMarker = false;
    switch (KindOfLine(code, &holdsMarker)) {
        case LineKind::Number: {
            // Sound when the calculator records it as it stands, and the
            // range test lets it in as it is written.
            if (IsKeyedNumberLine(m, code)) {
                QString tested = code;
                if (RangeTestLine(m, tested) != 0) return {LineFault::Range, {}};
                // Below the range a keyed number enters as 0, and the line
                // the keys make of it is 0 (so too the largest magnitude
                // while flag 24 is set).
                if (tested == code) return {};
                return {LineFault::Written, {}};
            }
            // A number the keys make a line of, written otherwise (1e5, 5 ,
            // eleven digits), or none.
            const std::optional<TypedText> typed = TypedNumber(m, code);
            if (!typed) return {LineFault::Number, {}};
            if (typed->refused) return {LineFault::Range, {}};
            return {typed->line ? LineFault::Written : LineFault::Number, {}};
        }
        case LineKind::Alpha:
            // A Tab or a control character in the text is read as the
            // reader reads it (Readable): only a file holds it so.
            if (const auto fault = alphaFault(code)) return {fault, {}};
            if (Readable(code) != code) return {LineFault::Written, {}};
            return {};
        case LineKind::Script:
            return {};
        case LineKind::Instruction:
            break;
    }
    const TypedText typed = typedLine(m, code, holdsMarker);
    if (typed.fault == LineFault::LongName) {
        // Written as the keys write it but for the name's end.
        const qsizetype open = typed.shortened.indexOf(u'"');
        const qsizetype close = typed.shortened.indexOf(u'"', open + 1);
        if (open >= 0 && close > open &&
            code == typed.shortened.left(open + 1) + ProgramLine::quoted(code).toString() +
                        typed.shortened.mid(close))
            return {};
        return {LineFault::LongName, {}, typed};
    }
    if (!typed.line) return {typed.fault, {}, typed};
    if (*typed.line != code) return {LineFault::Written, *typed.line};
    return {};
}

}  // namespace

std::optional<LineFault> FaultOf(const Machine& m, const QString& code) {
    return readCode(m, code).fault;
}

bool RunsAsWritten(Machine& m, const QString& code) {
    // The printer's functions are functions only while it is attached.
    QHash<QString, bool>& read = m.sim.LinesRead[m.flag(Flags::Printer) ? 1 : 0];
    if (const auto known = read.constFind(code); known != read.cend()) return *known;
    // A program has a few hundred kinds of line at most; texts a run made
    // (a memory edited for hours) do not pile up.
    if (read.size() >= kLinesKept) read.clear();
    return read[code] = !FaultOf(m, code);
}

quint8 ReadingState(const Machine& m) {
    quint8 state = 0;
    quint8 bit = 1;
    for (const int flag :
         {Flags::Printer, Flags::DecimalPoint, Flags::Grouping, Flags::RangeIgnore}) {
        if (m.flag(flag)) state |= bit;
        bit <<= 1;
    }
    return state;
}

bool LineRunsAsWritten(Machine& m, ProgramClass& program, qsizetype i) {
    const QString& line = program.Listing.at(i);
    const quint8 state = ReadingState(m);
    if (const bool* known = program.ListingRead.find(i, line, state)) return *known;
    const QStringView instruction = ProgramLine::instruction(line);
    const QString code = instruction.size() == line.size() ? line : instruction.toString();
    bool runs = true;
    switch (KindOfLine(code)) {
        case LineKind::Alpha:
            runs = !alphaFault(code);
            break;
        case LineKind::Number:
            // The range is the run's to test, as for a keyed number.
            runs = IsKeyedNumberLine(m, code);
            break;
        case LineKind::Script:
            break;
        case LineKind::Instruction:
            // One text is read once however many lines hold it.
            runs = RunsAsWritten(m, code);
            break;
    }
    program.ListingRead.keep(i, line, state, runs);
    return runs;
}

QString TypingText(const Machine& m, const QString& instruction) {
    QString text = ProgramEditing::ShownInstruction(m, instruction);
    // A script's CRs are its line breaks; elsewhere CR is the calculator's ∆.
    if (ScriptFunction::HoldsMarker(text)) return text;
    for (QChar& c : text)
        if (c.unicode() == 12 || c.unicode() == 13 || c.unicode() == 29)
            c = ScreenText::character(c);
    return text;
}

}  // namespace Calculator
