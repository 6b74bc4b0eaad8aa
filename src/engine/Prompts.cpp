#include "engine/Prompts.h"

#include "core/Cell.h"
#include "core/FaceView.h"
#include "core/Machine.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "engine/Dispatch.h"
#include "engine/Entry.h"
#include "engine/Speak.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace Calculator {

namespace {

// What a key is to a prompt. A key can be several things at once (the
// multiply key is an arithmetic key and the stack letter Y); each step says
// which meaning it takes first.
enum KeyClass : unsigned {
    kDigit = 1u << 0,      // a number key 0..9
    kNumberKey = 1u << 1,  // any key keying a number ("n@" text)
    kTopRow = 1u << 2,     // codes 11..15 and 21..25: the numbers 1..10
    kShift = 1u << 3,
    kPoint = 1u << 4,
    kEex = 1u << 5,
    kAlpha = 1u << 6,
    kBack = 1u << 7,
    kArith = 1u << 8,       // minus, plus, multiply, divide
    kLetter = 1u << 9,      // the keys of the stack letters L, T, X, Y, Z
    kAlphaChar = 1u << 10,  // a key typing an ALPHA character ("a@" code)
    kKeyCode = 1u << 11,    // a key ASN can assign (code 11 and up)
    kAny = 1u << 12,
};

enum class Act {
    Refuse,
    Beep,
    Cancel,
    Delete,
    Digit,
    TopRow,
    Arith,
    GotoLine,
    GotoPack,
    GotoLong,
    Stack,
    Indirect,
    ShiftOnly,
    KeyHalf,
    AlphaOpen,
    AlphaClose,
    AlphaReopen,
    Letter,
    AlphaChar,
    KeyCode,
};

// A further condition on the function word.
enum class Only { Any, Asn, NotAsn };

struct Move {
    unsigned keys;
    Act act;
    Only only = Only::Any;
};

using Row = std::vector<Move>;

// The transitions of each prompt step: the first move whose key class the key
// has and whose conditions hold is taken; a key no move takes is refused.
const std::array<Row, 17>& steps() {
    // Part of a number typed: only more digits, or back-arrow.
    static const Row partTyped = {
        {kShift, Act::ShiftOnly}, {kBack, Act::Delete}, {kDigit, Act::Digit}};
    static const Row stackLetter = {
        {kShift, Act::ShiftOnly}, {kLetter, Act::Letter}, {kAny, Act::Beep}};
    static const std::array<Row, 17> rows = {{
        /* 0 */ {{kBack, Act::Cancel}},
        /* 1 */
        {{kArith, Act::Arith},
         {kPoint, Act::GotoLine},
         {kPoint, Act::Stack},
         {kShift, Act::Indirect},
         {kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaOpen},
         {kAlpha, Act::AlphaClose},
         {kBack, Act::Cancel},
         {kDigit, Act::Digit},
         {kTopRow, Act::TopRow}},
        /* 2 */
        {{kShift, Act::Indirect},
         {kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaOpen},
         {kAlpha, Act::AlphaClose},
         {kBack, Act::Cancel},
         {kDigit, Act::Digit},
         {kTopRow, Act::TopRow}},
        /* 3 */ partTyped,
        /* 4 */ stackLetter,
        /* 5 */
        {{kPoint, Act::Stack},
         {kShift, Act::ShiftOnly},
         {kBack, Act::Cancel},
         {kDigit, Act::Digit},
         {kTopRow, Act::TopRow}},
        /* 6 */ stackLetter,
        /* 7 */ partTyped,
        /* 8 */
        {{kPoint, Act::GotoPack},
         {kEex, Act::GotoLong},
         {kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaOpen},
         {kBack, Act::Cancel},
         {kDigit, Act::Digit},
         {kTopRow, Act::TopRow}},
        /* 9 */ partTyped,
        /* 10: also ASN's opening step, which takes only ALPHA and back-arrow */
        {{kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaOpen},
         {kBack, Act::Cancel, Only::Asn},
         {kBack, Act::Delete},
         {kDigit, Act::Digit, Only::NotAsn}},
        /* 11: a number key before ALPHA would finish a bare CLP: refused */
        {{kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaOpen},
         {kAlpha, Act::AlphaClose},
         {kBack, Act::Delete},
         {kAlphaChar, Act::AlphaChar},
         {kNumberKey, Act::Beep}},
        /* 12 */
        {{kShift, Act::KeyHalf},
         {kShift, Act::ShiftOnly},
         {kAlpha, Act::AlphaReopen, Only::Asn},
         {kBack, Act::Delete},
         {kKeyCode, Act::KeyCode}},
        /* 13 */
        {{kShift, Act::ShiftOnly},
         {kBack, Act::Cancel},
         {kDigit, Act::Digit},
         {kTopRow, Act::TopRow}},
        /* 14 */ partTyped,
        /* 15 */ partTyped,
        /* 16 */ partTyped,
    }};
    return rows;
}

// A digit in each step: appended after a blank or directly, the next step and
// keyboard, shown with a trailing prompt or finished.
struct DigitMove {
    int step;
    bool blank;
    int next;
    int keyState;
    bool post;
    const char* prompt;
    bool finished;
};

constexpr DigitMove kDigitMoves[] = {
    {PromptStep::TwoDigits, true, PromptStep::TwoDigitsOneTyped, PromptKeys::Digits, false, "_",
     false},
    {PromptStep::OneDigit, true, PromptStep::OneDigit, PromptKeys::Normal, false, "", true},
    {PromptStep::TwoDigitsOneTyped, false, PromptStep::TwoDigitsOneTyped, PromptKeys::Normal, false,
     "", true},
    {PromptStep::Indirect, true, PromptStep::IndirectOneTyped, PromptKeys::Digits, false, "_",
     false},
    {PromptStep::IndirectOneTyped, false, PromptStep::IndirectOneTyped, PromptKeys::Normal, false,
     "", true},
    {PromptStep::ThreeDigits, true, PromptStep::ThreeDigitsOneTyped, PromptKeys::Digits, true, "__",
     false},
    {PromptStep::ThreeDigitsOneTyped, false, PromptStep::ThreeDigitsTwoTyped, PromptKeys::Digits,
     true, "_", false},
    {PromptStep::ThreeDigitsTwoTyped, false, PromptStep::ThreeDigitsTwoTyped, PromptKeys::Normal,
     true, "", true},
    {PromptStep::FourDigits, true, PromptStep::FourDigitsOneTyped, PromptKeys::Digits, true, "___",
     false},
    {PromptStep::FourDigitsOneTyped, false, PromptStep::FourDigitsTwoTyped, PromptKeys::Digits,
     true, "__", false},
    {PromptStep::FourDigitsTwoTyped, false, PromptStep::FourDigitsThreeTyped, PromptKeys::Digits,
     true, "_", false},
    {PromptStep::FourDigitsThreeTyped, false, PromptStep::FourDigitsThreeTyped, PromptKeys::Normal,
     true, "", true},
};

// Back-arrow after part of an operand: the instruction is rebuilt from the
// function word, a fixed tail and the first digits typed, with the prompt of
// the step it returns to.
struct DeleteMove {
    int step;
    const char* tail;
    int digitsKept;  // -1: no digits and no blank
    int next;
    const char* prompt;
};

constexpr DeleteMove kDeleteMoves[] = {
    {PromptStep::TwoDigitsOneTyped, "", -1, PromptStep::TwoDigits, " __"},
    {PromptStep::IndirectOneTyped, " IND", -1, PromptStep::Indirect, " __"},
    {PromptStep::ThreeDigitsOneTyped, "", -1, PromptStep::ThreeDigits, " ___"},
    {PromptStep::ThreeDigitsTwoTyped, "", 1, PromptStep::ThreeDigitsOneTyped, "__"},
    {PromptStep::FourDigitsOneTyped, "", -1, PromptStep::FourDigits, " ____"},
    {PromptStep::FourDigitsTwoTyped, "", 1, PromptStep::FourDigitsOneTyped, "___"},
    {PromptStep::FourDigitsThreeTyped, "", 2, PromptStep::FourDigitsTwoTyped, "__"},
};

// The number a top-row key gives, written for the step: two digits, the last
// digit, three or four digits.
struct TopRowMove {
    int step;
    int width;
    bool lastDigitOnly;
};

constexpr TopRowMove kTopRowMoves[] = {{PromptStep::TwoDigits, 2, false},
                                       {PromptStep::OneDigit, 2, true},
                                       {PromptStep::Indirect, 2, false},
                                       {PromptStep::ThreeDigits, 3, false},
                                       {PromptStep::FourDigits, 4, false}};

bool isWord(const QString& word, const char* name) {
    return word.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// Whether a move's further conditions hold for the function word, its
// operand form and the step.
bool allowed(const Machine& m, const QString& word, const QString& form, int step,
             const Move& move) {
    if (move.only == Only::Asn && !isWord(word, "ASN")) return false;
    if (move.only == Only::NotAsn && isWord(word, "ASN")) return false;
    const bool alpha = m.flag(Flags::Alpha);
    switch (move.act) {
        case Act::Arith:
            return isWord(word, "STO") || isWord(word, "RCL");
        case Act::GotoLine:
            return isWord(word, "GTO");
        case Act::GotoPack:
        case Act::GotoLong:
            return isWord(word, "GTO.");
        case Act::Stack:
            return step == PromptStep::Indirect || form.contains(QLatin1Char('S'));
        case Act::Indirect:
            return form.contains(QLatin1Char('I'));
        case Act::KeyHalf:
            return !alpha;
        case Act::AlphaOpen:
            // Only before the operand has been started.
            return form.contains(QLatin1String("A7")) && !alpha &&
                   m.calc.Sequence.section(QLatin1Char(' '), 1, 1).isEmpty();
        case Act::AlphaClose:
            return form.contains(QLatin1String("A7")) && alpha;
        default:
            return true;
    }
}

unsigned classify(int keyCode, const QString& keyText);

// The move the step takes for the key, or null: the key is refused.
const Move* chosenMove(const Machine& m, const QString& word, const QString& form, int step,
                       int keyCode, const QString& keyText) {
    const auto& rows = steps();
    const int row = step >= 0 && step < int(rows.size()) ? step : 0;
    const unsigned keys = classify(keyCode, keyText);
    for (const Move& move : rows[size_t(row)])
        if ((keys & move.keys) && allowed(m, word, form, step, move)) return &move;
    return nullptr;
}

struct Prompt {
    Machine& m;
    int keyCode;
    const QString& keyText;
    QString word;
    QString form;
    int step;

    VarsCalculator& c() { return m.calc; }
    VarsSimulator& s() { return m.sim; }
    bool isWord(const char* name) const { return Calculator::isWord(word, name); }

    void speak(const QString& text) { Speak(m, text, true); }

    // Shows p as the instruction being keyed: in PRGM mode as the line it
    // will become.
    void show(const QString& p) {
        if (m.flag(Flags::Program))
            ProgramEditing::PrgLineDsp(m, p, false);
        else
            c().DispReg = Cell::text(p);
    }
    // Shows p as it stands, in PRGM mode too.
    void post(const QString& p) { c().DispReg = Cell::text(p); }

    void setShift(bool on) {
        m.setFlag(Flags::Shift, on);
        if (FaceView* view = m.view()) view->shiftChanged();
    }

    // The name of an ALPHA operand typed so far: the text after the first
    // double quote (up to the second one when the name is closed).
    QString name() const { return ProgramLine::quoted(m.calc.Sequence).toString(); }

    bool cancel() {
        VarsCalculator& calc = c();
        s().KeyState = PromptKeys::Normal;
        calc.Sequence.clear();
        calc.DispReg.clear();
        s().bNedit = false;
        s().bAedit = false;
        for (int f : {Flags::Catalog, Flags::ExponentEntry, Flags::Prompt, Flags::Alpha})
            m.setFlag(f, false);
        if (m.flag(Flags::Shift)) setShift(false);
        return true;
    }

    bool run(Act act) {
        switch (act) {
            case Act::Refuse:
                return true;
            case Act::Beep:
                m.beep().beep();
                return true;
            case Act::Cancel:
                speak(QStringLiteral("clear"));
                return cancel();
            case Act::Delete:
                return erase();
            case Act::Digit:
                return digit();
            case Act::TopRow:
                return topRow();
            case Act::Arith:
                return arithmetic();
            case Act::GotoLine:
                c().Sequence = QStringLiteral("GTO.");
                speak(QStringLiteral("Goto Line"));
                s().KeyState = PromptKeys::DigitsAfterInd;
                s().state = PromptStep::ThreeDigits;
                post(QStringLiteral("GTO. ___"));
                return true;
            case Act::GotoPack:
                c().Sequence = QStringLiteral("GTO. .");
                speak(QStringLiteral("Go to End"));
                s().KeyState = PromptKeys::Normal;
                s().state = PromptStep::TwoDigits;
                post(QStringLiteral("GTO.."));
                return false;
            case Act::GotoLong:
                s().state = PromptStep::FourDigits;
                s().KeyState = PromptKeys::Digits;
                post(c().Sequence + QStringLiteral(" ____"));
                return true;
            case Act::Stack:
                c().Sequence += QStringLiteral(" ST");
                s().KeyState = PromptKeys::StackLetter;
                s().state = step == PromptStep::TwoDigits ? PromptStep::StackLetter
                                                          : PromptStep::IndirectStackLetter;
                show(c().Sequence + QStringLiteral(" _"));
                speak(QStringLiteral("Stack"));
                return true;
            case Act::Indirect:
                c().Sequence += QStringLiteral(" IND");
                s().state = PromptStep::Indirect;
                s().KeyState = m.flag(Flags::Alpha) && !form.contains(QLatin1Char('S'))
                                   ? PromptKeys::Digits
                                   : PromptKeys::DigitsAfterInd;
                show(c().Sequence + QStringLiteral(" __"));
                speak(QStringLiteral("Indirect"));
                if (m.flag(Flags::Alpha)) setShift(!m.flag(Flags::Shift));
                return true;
            case Act::ShiftOnly:
                // With ALPHA on SHIFT gives the shifted characters.
                if (m.flag(Flags::Alpha)) setShift(!m.flag(Flags::Shift));
                return true;
            case Act::KeyHalf: {
                const bool shifted = !m.flag(Flags::Shift);
                setShift(shifted);
                c().Sequence.chop(1);
                c().Sequence += shifted ? QStringLiteral(" -") : QStringLiteral("  ");
                post(c().Sequence + QLatin1Char('_'));
                speak(shifted ? QStringLiteral("Shift") : QStringLiteral("Key"));
                return true;
            }
            case Act::AlphaOpen:
                return alphaOpen();
            case Act::AlphaClose:
                return alphaClose();
            case Act::AlphaReopen:
                return alphaReopen();
            case Act::Letter:
                return letter();
            case Act::AlphaChar:
                return alphaChar();
            case Act::KeyCode: {
                const QString code = QStringLiteral("%1").arg(keyCode, 2, 10, QLatin1Char('0'));
                s().KeyState = PromptKeys::Normal;
                speak(code);
                c().Sequence += code;
                post(c().Sequence);
                setShift(false);
                return false;
            }
        }
        return true;
    }

    bool digit() {
        const QString d = keyText.mid(2, 1);
        for (const DigitMove& move : kDigitMoves) {
            if (move.step != step) continue;
            speak(d);
            QString& seq = c().Sequence;
            seq += (move.blank ? QStringLiteral(" ") : QString()) + d;
            s().state = move.next;
            s().KeyState = move.keyState;
            const QString p = seq + QLatin1String(move.prompt);
            move.post ? post(p) : show(p);
            return !move.finished;
        }
        return true;
    }

    bool topRow() {
        const int n = keyCode <= 15 ? keyCode - 10 : keyCode - 15;
        for (const TopRowMove& move : kTopRowMoves) {
            if (move.step != step) continue;
            QString operand = QStringLiteral("%1").arg(n, move.width, 10, QLatin1Char('0'));
            if (move.lastDigitOnly) operand = operand.right(1);
            s().KeyState = PromptKeys::Normal;
            speak(QString::number(n));
            c().Sequence += QLatin1Char(' ') + operand;
            show(c().Sequence);
            return false;
        }
        return true;
    }

    bool arithmetic() {
        static const struct {
            int code;
            char op;
            const char* spoken;
        } ops[] = {
            {51, '-', "minus"}, {61, '+', "add"}, {71, '*', "multiply"}, {81, '/', "divide"}};
        for (const auto& op : ops) {
            if (op.code != keyCode) continue;
            c().Sequence = word.left(2) + QLatin1Char(op.op);
            speak(QLatin1String(op.spoken));
            s().KeyState = PromptKeys::Register;
            s().state = PromptStep::TwoDigits;
            show(c().Sequence + QStringLiteral(" __"));
            return true;
        }
        return true;
    }

    bool letter() {
        static const struct {
            int code;
            char letter;
        } letters[] = {{33, 'L'}, {54, 'T'}, {64, 'X'}, {71, 'Y'}, {72, 'Z'}};
        for (const auto& l : letters) {
            if (l.code != keyCode) continue;
            const QString letterText(QLatin1Char(l.letter));
            speak(letterText);
            QString& seq = c().Sequence;
            seq = seq.left(seq.indexOf(QLatin1String(" ST"))) + QLatin1Char(' ') + letterText;
            show(seq);
            s().KeyState = PromptKeys::Normal;
            return false;
        }
        m.beep().beep();
        return true;
    }

    bool erase() {
        speak(QStringLiteral("delete"));
        QString& seq = c().Sequence;
        if (step == PromptStep::AsnKey) return cancel();
        if (step == PromptStep::AlphaOperand) {
            if (name().isEmpty()) return cancel();
            seq.chop(1);
            const QString p = seq + QLatin1Char('_');
            isWord("ASN") ? post(p) : show(p);
            return true;
        }
        for (const DeleteMove& move : kDeleteMoves) {
            if (move.step != step) continue;
            const QString digits = seq.section(QLatin1Char(' '), -1);
            seq = word + QLatin1String(move.tail);
            if (move.digitsKept >= 0) seq += QLatin1Char(' ') + digits.left(move.digitsKept);
            s().state = move.next;
            const QString p = seq + QLatin1String(move.prompt);
            // The three- and four-digit prompts show without a line number.
            move.next == PromptStep::ThreeDigits || move.next == PromptStep::ThreeDigitsOneTyped ||
                    move.next >= PromptStep::FourDigits
                ? post(p)
                : show(p);
            return true;
        }
        return cancel();
    }

    bool alphaOpen() {
        m.setFlag(Flags::Alpha, true);
        s().KeyState = PromptKeys::Normal;
        s().state = PromptStep::AlphaOperand;
        s().AsnShifted = false;
        c().Sequence += QLatin1Char('"');
        speak(QStringLiteral("alpha on"));
        if (isWord("ASN"))
            post(word + QLatin1Char('_'));
        else
            show(c().Sequence + QLatin1Char('_'));
        return true;
    }

    bool alphaClose() {
        QString& seq = c().Sequence;
        m.setFlag(Flags::Alpha, false);
        seq += QLatin1Char('"');
        const QString typed = name();
        if (isWord("ASN")) {
            speak(QStringLiteral("alpha off"));
            s().state = PromptStep::AsnKey;
            // The half chosen before the name was reopened still holds.
            const bool shifted = s().AsnShifted;
            s().AsnShifted = false;
            if (m.flag(Flags::Shift) != shifted) setShift(shifted);
            seq += shifted ? QStringLiteral(" -") : QStringLiteral(" ");
            s().KeyState = PromptKeys::KeyCodes;
            post(seq + QLatin1Char('_'));
            return true;
        }
        if (typed.isEmpty() && !isWord("CLP") && !isWord("COPY") && !isWord("PRP")) {
            // An empty name is no operand: ALPHA entry stays open.
            seq.chop(1);
            m.setFlag(Flags::Alpha, true);
            s().KeyState = PromptKeys::Normal;
            s().state = PromptStep::AlphaOperand;
            return true;
        }
        if (isWord("XEQ")) {
            // The named function is previewed as if its own key were pressed.
            m.setFlag(Flags::Prompt, false);
            c().DownAction = false;
            c().errCode = ExqFunction(m, false, 0, typed);
            return c().DownAction;
        }
        return false;
    }

    // ALPHA in ASN's key step takes the name up again for correcting; the half
    // of the key already chosen is kept for when ALPHA closes it.
    bool alphaReopen() {
        QString& seq = c().Sequence;
        const qsizetype first = seq.indexOf(QLatin1Char('"'));
        const qsizetype second = first < 0 ? -1 : seq.indexOf(QLatin1Char('"'), first + 1);
        if (second < 0) return true;
        s().AsnShifted = m.flag(Flags::Shift);
        seq.truncate(second);
        setShift(false);
        m.setFlag(Flags::Alpha, true);
        s().KeyState = PromptKeys::Normal;
        s().state = PromptStep::AlphaOperand;
        speak(QStringLiteral("alpha on"));
        post(seq + QLatin1Char('_'));
        return true;
    }

    bool alphaChar() {
        const int code = keyText.mid(2).toInt();
        s().KeyState = PromptKeys::Normal;
        speak(SpeechName(code));
        if (name().size() < 7)
            c().Sequence += QChar(code);
        else
            m.beep().beep();
        const QString p = c().Sequence + QLatin1Char('_');
        isWord("ASN") ? post(p) : show(p);
        setShift(false);
        return true;
    }
};

unsigned classify(int keyCode, const QString& keyText) {
    unsigned keys = kAny;
    const auto is = [keyCode](std::initializer_list<int> codes) {
        for (int code : codes)
            if (code == keyCode) return true;
        return false;
    };
    if (keyCode == 31) keys |= kShift;
    if (keyCode == 4) keys |= kAlpha;
    if (keyCode == 44) keys |= kBack;
    if (keyCode == 83) keys |= kPoint;
    if (keyCode == 43) keys |= kEex;
    if (is({51, 61, 71, 81})) keys |= kArith;
    if (is({33, 54, 64, 71, 72})) keys |= kLetter;
    if ((keyCode >= 11 && keyCode <= 15) || (keyCode >= 21 && keyCode <= 25)) keys |= kTopRow;
    if (keyCode >= 11) keys |= kKeyCode;
    if (keyText.startsWith(QLatin1String("n@"))) {
        keys |= kNumberKey;
        if (keyText.size() == 3 && keyText.at(2).isDigit()) keys |= kDigit;
    }
    if (keyText.startsWith(QLatin1String("a@"))) {
        bool ok = false;
        keyText.mid(2).toInt(&ok);
        if (ok) keys |= kAlphaChar;
    }
    return keys;
}

}  // namespace

QString OperandForm(const QString& word) {
    static const struct {
        QString list;
        const char* form;
        bool whole;  // the word must equal the list, not be part of it
    } forms[] = {
        {QStringLiteral("CLP,COPY,PRP,>"), "A7", false},
        {QStringLiteral("ARCL,ASTO,DSE,ISG,RCL,RC+,RC-,RC*,RC/,STO,ST+,ST-,ST*,ST/,VIEW,X<>"),
         "X2,I,S", false},
        {QStringLiteral("CF,FC?,FC?C,FS?,FS?C,SF,∑REG"), "X2,I", false},
        {QStringLiteral("CAT,ENG,FIX,SCI,TONE"), "X1,I", false},
        {QStringLiteral("GTO,XEQ"), "X2-A7,I", false},
        {QStringLiteral("LBL"), "X2-A7", true},
        {QStringLiteral("DEL,SIZE"), "X3", false},
        {QStringLiteral("ASN"), "A7,K", true},
        {QStringLiteral("GTO."), "X3-A7", true},
    };
    if (word.isEmpty()) return {};
    // Every key of a prompt asks. The lists are written in capitals, so that
    // a word of ASCII characters is found case-blind as it is found in
    // capitals, far faster than by a case-blind look.
    const bool ascii =
        std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 128; });
    const QString sought = ascii ? word.toUpper() : word;
    const Qt::CaseSensitivity cs = ascii ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (const auto& f : forms) {
        const bool found = f.whole ? f.list.compare(sought, cs) == 0 : f.list.contains(sought, cs);
        if (found) return QLatin1String(f.form);
    }
    return {};
}

bool Sequence(Machine& m, int keyCode, const QString& keyText) {
    const QString word = FunctionWord(m.calc.Sequence);
    Prompt prompt{m, keyCode, keyText, word, OperandForm(word), m.sim.state};
    const Move* move = chosenMove(m, word, prompt.form, prompt.step, keyCode, keyText);
    return move ? prompt.run(move->act) : true;
}

bool PromptTakes(const Machine& m, int keyCode, const QString& keyText) {
    const QString word = FunctionWord(m.calc.Sequence);
    const Move* move = chosenMove(m, word, OperandForm(word), m.sim.state, keyCode, keyText);
    if (!move) return false;
    switch (move->act) {
        case Act::Refuse:
        case Act::Beep:
            return false;
        case Act::ShiftOnly:
            // SHIFT gives the shifted characters of an ALPHA name only.
            return m.flag(Flags::Alpha);
        default:
            return true;
    }
}

}  // namespace Calculator
