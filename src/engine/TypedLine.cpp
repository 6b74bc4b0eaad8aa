#include "engine/TypedLine.h"

#include "core/Bounds.h"
#include "core/ColdStart.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ValueInput.h"
#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Prompts.h"
#include "engine/ScriptFunction.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace Calculator {

namespace {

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

// The key whose ALPHA letter is a stack letter (L, T, X, Y, Z): the key
// that names it after ST.
std::optional<KeyPress> stackLetterKey(QStringView letter) {
    if (letter.size() != 1 || !QStringLiteral("LTXYZ").contains(letter[0])) return std::nullopt;
    const QString text = QStringLiteral("a@") + QString::number(letter[0].unicode());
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
    std::optional<QString> instruction(const QString& word, const Keys& keys) {
        VarsCalculator& c = m_.calc;
        c.DownAction = false;
        if (ExqFunction(m_, false, 0, word) != 0) return std::nullopt;
        int index = 0;
        for (const KeyPress& key : keys) {
            // A key after the instruction ended, or one the prompt refuses.
            if (!c.DownAction || !m_.flag(Flags::Prompt)) return std::nullopt;
            const auto before = std::tuple(c.Sequence, m_.sim.state, m_.sim.KeyState,
                                           m_.flag(Flags::Alpha), m_.flag(Flags::Shift));
            c.DownAction = Sequence(m_, key.code, key.text);
            if (c.DownAction && before == std::tuple(c.Sequence, m_.sim.state, m_.sim.KeyState,
                                                     m_.flag(Flags::Alpha), m_.flag(Flags::Shift)))
                return std::nullopt;
            index = std::max(0, KeyTable::indexOfCode(key.code));
        }
        if (c.DownAction) return std::nullopt;
        if (ExqFunction(m_, true, index, c.Sequence) != 0) return std::nullopt;
        return onlyLine();
    }

    // The number-entry keys of a number text: the line it keys, or none when a
    // character is no key of number entry or a key is refused.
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
        const QString& keyed = m_.calc.Sequence;
        return keyed.startsWith(u'+') ? keyed.mid(1) : keyed;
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

// Every way the keyboard types the pieces of an operand, one list of keys
// each: a piece that two kinds of key may type (a stack letter or a label of
// one letter; after a name, a key code or digits) gives two ways, and the
// engine decides which it takes. None when a piece is typed by no key.
std::vector<Keys> operandKeys(QStringView operand) {
    // No operand has more than two pieces of two ways each (IND ST X is
    // one): a text with more is no instruction, and costs no more than that.
    constexpr size_t kMostWays = 4;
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
    };
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isLetter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    // A name's characters one by one, in ALPHA.
    const auto named = [](QStringView name) {
        Keys keys{alphaKey()};
        for (const QChar c : name)
            keys.push_back(characterKey(c));
        keys.push_back(alphaKey());
        return keys;
    };
    bool afterName = false;
    qsizetype i = 0;
    while (i < operand.size()) {
        const QChar ch = operand[i];
        if (ch == u' ') {
            ++i;
            continue;
        }
        const bool name = afterName;
        afterName = false;
        if (ch == u'"') {
            qsizetype j = i + 1;
            while (j < operand.size() && operand[j] != u'"')
                ++j;
            // A name without its closing quote leaves ALPHA on: no line.
            if (j == operand.size()) return {};
            add({named(operand.sliced(i + 1, j - i - 1))});
            afterName = true;
            i = j + 1;
        } else if (ch == u'.') {
            add({{pointKey()}});
            ++i;
        } else if (isDigit(ch) || (name && ch == u'-')) {
            // Digits; after a name (ASN's) a key code, SHIFT for its minus.
            const bool minus = ch == u'-';
            qsizetype j = minus ? i + 1 : i;
            while (j < operand.size() && isDigit(operand[j]))
                ++j;
            const QStringView digits = operand.sliced(minus ? i + 1 : i, j - (minus ? i + 1 : i));
            std::vector<Keys> choices;
            if (name) {
                if (const auto key = codeKey(digits))
                    choices.push_back(minus ? Keys{shiftKey(), *key} : Keys{*key});
            }
            if (!minus && !digits.isEmpty()) {
                Keys typed;
                for (const QChar d : digits)
                    typed.push_back(digitKey(d));
                choices.push_back(typed);
            }
            if (choices.empty()) return {};
            add(choices);
            if (ways.size() > kMostWays) return {};
            i = j;
        } else if (isLetter(ch)) {
            qsizetype j = i;
            while (j < operand.size() && isLetter(operand[j]))
                ++j;
            const QStringView word = operand.sliced(i, j - i);
            i = j;
            if (word.compare(u"IND", Qt::CaseInsensitive) == 0) {
                add({{shiftKey()}});
            } else if (word.compare(u"ST", Qt::CaseInsensitive) == 0) {
                // ST and the stack letter that follows it.
                while (i < operand.size() && operand[i] == u' ')
                    ++i;
                qsizetype k = i;
                while (k < operand.size() && isLetter(operand[k]))
                    ++k;
                const auto key = stackLetterKey(operand.sliced(i, k - i));
                if (!key) return {};
                add({{pointKey(), *key}});
                i = k;
            } else if (word.size() == 1) {
                // A stack letter (ST left out), or a label of one letter.
                std::vector<Keys> choices;
                if (const auto key = stackLetterKey(word)) choices.push_back({pointKey(), *key});
                choices.push_back(named(word));
                add(choices);
                if (ways.size() > kMostWays) return {};
            } else {
                return {};
            }
        } else {
            return {};
        }
    }
    return ways;
}

std::optional<QString> typedInstruction(const Machine& m, const QString& text) {
    const QString trimmed = text.trimmed();
    // The word before a name's quote keeps the blanks before the quote.
    const QString written = FunctionWord(trimmed);
    QString word = written.trimmed();
    QString operand = trimmed.mid(written.size());
    // GTO. is GTO and the point.
    while (word.endsWith(u'.') && !IsFunctionName(m, word)) {
        word.chop(1);
        operand.prepend(u'.');
    }
    if (word.isEmpty() || !IsFunctionName(m, word)) return std::nullopt;
    for (const Keys& keys : operandKeys(operand)) {
        if (auto line = Typist(m).instruction(word, keys)) return line;
    }
    return std::nullopt;
}

}  // namespace

std::optional<QString> TypedLine(const Machine& m, const QString& text) {
    if (text.startsWith(u'"'))
        return QLatin1Char('"') + Bounds::cut(QStringView(text).sliced(1), Bounds::kAlpha);
    if (const auto value = ValueInput::number(m, text)) {
        const auto typed = Typist(m).number(text);
        return typed && NumberText::read(*typed) == *value ? *typed : KeyedNumber(*value);
    }
    if (ScriptFunction::IsScriptLine(text)) return Bounds::line(text);
    return typedInstruction(m, text);
}

}  // namespace Calculator
