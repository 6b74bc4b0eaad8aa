// Every line the keys record in PRGM mode reads back as itself: its listed
// text (what PRGM mode shows, the editor lists and Copy writes) typed again
// gives the same line, the line as a file holds it is sound as it stands,
// and reading what was read changes nothing. The lines come from the keys
// themselves, pressed on a calculator: every function by its key and by its
// name, shifted and in USER mode, every form of every operand prompt, ALPHA
// texts and numbers in every state of their entry with the back-arrow at
// each step, and random key sequences.
#include "core/BuiltinCatalog.h"
#include "core/KeyTable.h"
#include "core/ProgramLine.h"
#include "core/PromptStates.h"
#include "engine/Entry.h"
#include "engine/PastedLines.h"
#include "engine/TypedLine.h"
#include "support/AlphaTyping.h"
#include "support/KeyPress.h"
#include "support/KeyScript.h"
#include "support/TestMachine.h"

#include <QSet>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using namespace AlphaTyping;

constexpr int kTopRow[] = {11, 12, 13, 14, 15, 21, 22, 23, 24, 25};
// The keys whose ALPHA letters are the stack's L, T, X, Y and Z.
constexpr int kStackLetters[] = {33, 54, 64, 71, 72};
// The printer's own functions, which exist while it is attached.
const QStringList kPrinterNames = {"NORM",  "MAN",    "PRA",      "PRSTK",  "PRX",  "PRFLAGS",
                                   "PRREG", "PRREGX", "PR\u2211", "PRKEYS", "LIST", "PRP"};

QString describe(const Keys& keys) {
    QStringList codes;
    for (const int code : keys)
        codes << QString::number(code);
    return codes.join(u' ');
}

// A calculator in PRGM mode that records what keys make and checks that
// every line its memory holds reads back as itself. A text is read once for
// each state that changes what it means (the radix, the printer).
class Recorder {
  public:
    explicit Recorder(bool point = true, bool printer = false) { start(point, printer); }

    Machine& m() { return **t_; }

    void prgm(bool on) {
        if (m().flag(Flags::Program) != on) ::press(m(), {Key::Prgm});
    }

    void press(const Keys& keys) {
        for (const int code : keys) {
            keyDown(m(), code);
            keyUp(m(), code);
        }
    }

    // The keys from a cold PRGM mode, the line being keyed then recorded (as
    // the next key would), and every line checked; what keys did is named
    // in a failure.
    void keyed(const Keys& keys, const QString& what) {
        press(keys);
        if (!m().flag(Flags::Prompt)) Calculator::RecordOpenLine(m());
        check(what + QStringLiteral(" (keys ") + describe(keys) + u')');
        clear();
    }

    // Every program's lines read back as themselves.
    void check(const QString& what) {
        const bool printer = m().flag(Flags::Printer);
        const bool point = m().flag(Flags::DecimalPoint);
        for (const ProgramPtr& program : m().calc.userMemory().Prg) {
            for (const QString& stored : std::as_const(program->Listing)) {
                const QString line = ProgramLine::instruction(stored).toString();
                ++lines_;
                if (!checked_[point][printer].contains(line)) {
                    checked_[point][printer].insert(line);
                    expectReadsBack(line, what);
                }
            }
        }
    }

    qsizetype lines() const { return lines_; }
    qsizetype kinds() const {
        qsizetype n = 0;
        for (const auto& byPrinter : checked_)
            for (const auto& set : byPrinter)
                n += set.size();
        return n;
    }

    // A cold memory again, in PRGM mode, flags as they were.
    void clear() { start(m().flag(Flags::DecimalPoint), m().flag(Flags::Printer)); }

  private:
    void start(bool point, bool printer) {
        t_ = std::make_unique<TestMachine>();
        m().setFlag(Flags::DecimalPoint, point);
        m().setFlag(Flags::Printer, printer);
        prgm(true);
    }

    void expectReadsBack(const QString& line, const QString& what) {
        const Machine& m = **t_;
        const std::optional<Calculator::LineFault> fault = Calculator::FaultOf(m, line);
        EXPECT_FALSE(fault) << "held as keyed, \"" << line.toStdString()
                            << "\" is named: " << Calculator::FaultText(line, *fault).toStdString()
                            << "; " << what.toStdString();
        const QString listed = Calculator::TypingText(m, line);
        // A text that a paste takes as the one line it is.
        const std::vector<Calculator::PastedLine> pasted = Calculator::PastedLines(m, listed);
        EXPECT_TRUE(pasted.size() == 1 && pasted[0].text == listed)
            << "listed as \"" << listed.toStdString() << "\", pasted as " << pasted.size()
            << " lines; " << what.toStdString();
        const Calculator::TypedText typed = Calculator::TypedLine(m, listed);
        EXPECT_EQ(typed.line.value_or("(none)"), line)
            << "listed as \"" << listed.toStdString() << "\""
            << (typed.fault
                    ? ", refused: " + Calculator::FaultText(listed, *typed.fault).toStdString()
                    : std::string())
            << "; " << what.toStdString();
        if (typed.line) {
            const Calculator::TypedText again = Calculator::TypedLine(m, *typed.line);
            EXPECT_EQ(again.line, typed.line) << "read twice; " << what.toStdString();
        }
    }

    std::unique_ptr<TestMachine> t_;
    QSet<QString> checked_[2][2];
    qsizetype lines_ = 0;
};

// What completes whatever prompt a key opened, so that the function records
// its line: two digits, one digit, a name, or nothing for a prompt that acts
// in PRGM mode rather than record (its back-arrow cancels it).
Keys completion(const Machine& m) {
    if (!m.flag(Flags::Prompt)) return {};
    switch (m.sim.state) {
        case PromptStep::TwoDigits:
            return {Key::D0, Key::D5};
        case PromptStep::OneDigit:
            return {Key::D3};
        case PromptStep::AlphaOperand:
            // APPEND opens with ALPHA on; CLP, COPY and PRP wait for it.
            return m.flag(Flags::Alpha) ? typing(u"AB") + Keys{Key::Alpha} : named(u"AB");
        default:
            return {Key::Back, Key::Back, Key::Back, Key::Back};
    }
}

TEST(KeyedLines, EveryFunctionByItsKeyByItsNameAndInUserMode) {
    const CLocaleGuard c_locale;
    for (const bool printer : {false, true}) {
        Recorder r(true, printer);
        // By its key, unshifted and shifted.
        for (const KeyTable::Key& key : KeyTable::keys()) {
            for (const bool shifted : {false, true}) {
                // Digits, mode keys: the numbers and the modes are below.
                const QString& text = shifted ? key.FF : key.FK;
                if (text.contains(u'@')) continue;
                const Keys keys = shifted ? Keys{Key::Shift, key.KeyCode} : Keys{key.KeyCode};
                r.press(keys);
                r.keyed(completion(r.m()), text + " by its key");
            }
        }
        // By its name after XEQ.
        QStringList names = BuiltinCatalog::names();
        if (printer) names += kPrinterNames;
        for (const QString& name : std::as_const(names)) {
            r.press(byName(name));
            r.keyed(completion(r.m()), name + " by its name");
        }
        // Assigned to a key of its own and pressed in USER mode, each half
        // of the keys in turn; a program's label too.
        names << QStringLiteral("T2");
        int turn = 0;
        for (const QString& name : std::as_const(names)) {
            const KeyTable::Key& key = KeyTable::key(turn % KeyTable::kAssignable);
            const bool shifted = (turn++ / KeyTable::kAssignable) % 2 == 1;
            const Keys half = shifted ? Keys{Key::Shift, key.KeyCode} : Keys{key.KeyCode};
            // A label for ASN to find; ASN assigns in PRGM mode too.
            r.press(Keys{Key::Shift, Key::Sto} + named(u"T2"));
            r.press(Keys{Key::Shift, Key::Xeq} + named(name) + half);
            r.press(Keys{Key::User} + half);
            r.keyed(completion(r.m()), name + " in USER mode");
        }
    }
}

// The functions that open an operand prompt, by the names XEQ takes.
const QStringList kPrompting = {
    "STO", "RCL",  "ST+", "ST-",       "ST*", "ST/", "ARCL", "ASTO", "VIEW", "X<>",  "ISG", "DSE",
    "GTO", "XEQ",  "LBL", "\u2211REG", "SF",  "CF",  "FS?",  "FC?",  "FS?C", "FC?C", "FIX", "SCI",
    "ENG", "TONE", "CAT", "SIZE",      "DEL", "CLP", "COPY", "ASN",  "PRP",  "LIST",
};

// Names of one to seven characters, every character of the ALPHA keyboard
// in one of them: the n-th name is as long as n says, from its character on.
QStringList names() {
    const QString& all = alphaCharacters();
    QStringList list;
    for (qsizetype i = 0; i < all.size(); ++i) {
        QString name;
        for (qsizetype j = 0; j <= i % 7; ++j)
            name += all[(i + j * 11) % all.size()];
        list << name;
    }
    return list;
}

// Every form an operand takes, as the keys that type it once its prompt is
// open; each is given to every prompt, which refuses the keys it does not
// take.
std::vector<std::pair<QString, Keys>> operandForms() {
    std::vector<std::pair<QString, Keys>> forms = {
        {"two digits", {Key::D0, Key::D5}},
        {"two digits 99", {Key::D9, Key::D9}},
        {"three digits", {Key::D1, Key::D2, Key::D3}},
        {"IND", {Key::Shift, Key::D1, Key::D2}},
        {"IND top row", {Key::Shift, 25}},
        {"GTO . nnn", {Key::Dot, Key::D0, Key::D0, Key::D5}},
        {"GTO . EEX nnnn", {Key::Dot, Key::Eex, Key::D1, Key::D2, Key::D3, Key::D4}},
        {"GTO . .", {Key::Dot, Key::Dot}},
        {"GTO . top row", {Key::Dot, 13}},
        {"GTO . name", Keys{Key::Dot} + named(u"AB")},
        {"ST- IND", {Key::Minus, Key::Shift, Key::D0, Key::D7}},
        {"ST+ ST Y", {Key::Plus, Key::Dot, 71}},
        {"ST* IND ST Z", {Key::Times, Key::Shift, Key::Dot, 72}},
        {"ST/ top row", {Key::Divide, 21}},
        {"empty name", named(u"")},
        {"name and key", named(u"SIN") + Keys{Key::Sto}},
        {"name and shifted key", named(u"COS") + Keys{Key::Shift, 72}},
        {"no name and key", named(u"") + Keys{Key::Shift, Key::Sto}},
        {"ALPHA open", typing(u"XY") + Keys{Key::Alpha}},
    };
    for (int d = 0; d <= 9; ++d)
        forms.push_back({QStringLiteral("one digit %1").arg(d), {Key::digit(d)}});
    for (const int key : kTopRow)
        forms.push_back({QStringLiteral("top row %1").arg(key), {key}});
    for (const int key : kStackLetters) {
        forms.push_back({QStringLiteral("ST %1").arg(key), {Key::Dot, key}});
        forms.push_back({QStringLiteral("IND ST %1").arg(key), {Key::Shift, Key::Dot, key}});
    }
    for (const QChar label : QStringLiteral("ABCDEFGHIJabcde"))
        forms.push_back({QStringLiteral("local label ") + label, named(QString(label))});
    for (const QString& name : names())
        forms.push_back({"name " + name, named(name)});
    // XEQ with a function's name leads into its own prompt.
    for (const char* name : {"STO", "ST+", "GTO", "LBL", "FIX", "SIN", "ASN"})
        forms.push_back({QStringLiteral("function ") + name,
                         named(QString::fromLatin1(name)) + Keys{Key::D0, Key::D1}});
    return forms;
}

TEST(KeyedLines, EveryFormOfEveryOperandWithTheBackArrowAtEachStep) {
    const CLocaleGuard c_locale;
    Recorder r(true, true);
    const auto forms = operandForms();
    int turn = 0;
    for (const QString& function : kPrompting) {
        for (const auto& [form, keys] : forms) {
            const QString what = function + ", " + form;
            r.keyed(byName(function) + keys, what);
            // The back-arrow after each key of some of the forms: each
            // function meets it in every step its prompt has.
            if (turn++ % 4 != 0) continue;
            for (size_t at = 0; at <= keys.size(); ++at) {
                Keys back = byName(function);
                back.insert(back.end(), keys.begin(), keys.begin() + qsizetype(at));
                back.push_back(Key::Back);
                back.insert(back.end(), keys.begin() + qsizetype(at), keys.end());
                r.keyed(back, what + QStringLiteral(", back-arrow after %1 keys").arg(at));
            }
        }
    }
    // APPEND: ALPHA, SHIFT XEQ, the text, ALPHA.
    for (const QString& name : names())
        r.keyed(Keys{Key::Alpha, Key::Shift, Key::Xeq} + typing(name) + Keys{Key::Alpha},
                "APPEND " + name);
}

// ALPHA texts of 0 to 24 characters, and APPEND's, every character of the
// ALPHA keyboard in them, with the back-arrow after each character of some.
TEST(KeyedLines, AlphaTextsOfEveryLengthAndEveryCharacter) {
    const CLocaleGuard c_locale;
    Recorder r;
    const QString& all = alphaCharacters();
    for (int length = 0; length <= 24; ++length) {
        for (int start = 0; start < all.size(); start += 7) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += all[(start + i * 5) % all.size()];
            const Keys keys = typing(text);
            r.press(Keys{Key::Alpha} + keys + Keys{Key::Alpha});
            if (length > 0) {
                const auto& programs = r.m().calc.userMemory().Prg;
                EXPECT_EQ(programs.empty() ? QString() : programs[0]->Listing.value(0), '"' + text);
            }
            r.keyed({}, "ALPHA text " + text);
            r.keyed(Keys{Key::Alpha, Key::Shift, Key::Xeq} + keys + Keys{Key::Alpha},
                    "APPEND " + text);
            if (start != 0 || length == 0) continue;
            for (int at = 0; at <= int(keys.size()); ++at) {
                Keys back{Key::Alpha};
                back.insert(back.end(), keys.begin(), keys.begin() + at);
                back.push_back(Key::Back);
                back.insert(back.end(), keys.begin() + at, keys.end());
                r.keyed(back + Keys{Key::Alpha},
                        QStringLiteral("ALPHA text, back-arrow at %1").arg(at));
            }
        }
    }
}

// Numbers in every state of their entry (digits, the point, EEX, the signs
// of the mantissa and the exponent, refused keys), with the back-arrow after
// each key, under both radix marks and in a locale that writes a comma.
TEST(KeyedLines, NumbersInEveryStateOfTheirEntry) {
    using K = Keys;
    const K kNumbers[] = {
        {Key::D1},
        {Key::D1, Key::D2, Key::Dot, Key::D5},
        {Key::Dot, Key::D5},
        {Key::D0, Key::Dot},
        {Key::Dot},
        {Key::D1, Key::Dot, Key::D2, Key::Dot, Key::D3},
        {Key::D1, Key::D2, Key::D3, Key::D4, Key::D5, Key::D6, Key::D7, Key::D8, Key::D9, Key::D0,
         Key::D1},
        {Key::D1, Key::Eex},
        {Key::D8, Key::Eex, Key::Chs},
        {Key::D0, Key::Dot, Key::Eex},
        {Key::Eex},
        {Key::Eex, Key::D5},
        {Key::D1, Key::Eex, Key::D2, Key::D3, Key::D4},
        {Key::D5, Key::Chs},
        {Key::D5, Key::Chs, Key::Chs},
        {Key::D5, Key::Chs, Key::Eex, Key::Chs, Key::D9, Key::D9},
        {Key::D9, Key::Dot, Key::D9, Key::D9, Key::D9, Key::D9, Key::D9, Key::D9, Key::D9, Key::D9,
         Key::D9, Key::D9, Key::Eex, Key::D9, Key::D9},
        {Key::D1, Key::Eex, Key::Chs, Key::D9, Key::D9},
        {Key::D0, Key::D0, Key::D7},
        {Key::Dot, Key::Eex, Key::Chs, Key::D2},
    };
    for (const char* locale : {"C", "de_DE"}) {
        const LocaleGuard guard{QLocale(QString::fromLatin1(locale))};
        for (const bool point : {true, false}) {
            Recorder r(point);
            for (const K& number : kNumbers) {
                const QString what = QStringLiteral("number %1 in locale %2, %3 radix")
                                         .arg(describe(number), locale, point ? "point" : "comma");
                r.keyed(number, what);
                r.keyed(number + K{Key::Enter}, what + ", ENTER");
                for (size_t at = 0; at <= number.size(); ++at) {
                    for (const K& backs : {K{Key::Back}, K{Key::Back, Key::Back}}) {
                        K keys(number.begin(), number.begin() + qsizetype(at));
                        keys = keys + backs + K(number.begin() + qsizetype(at), number.end());
                        r.keyed(keys, what + QStringLiteral(", back-arrow after %1").arg(at));
                    }
                }
            }
        }
    }
}

// Random key sequences: any key but ON and PRGM, the keys of entry and the
// modes more often. The seed of a sequence that fails is named.
TEST(KeyedLines, RandomKeySequences) {
    const CLocaleGuard c_locale;
    Keys pool;
    for (const KeyTable::Key& key : KeyTable::keys())
        if (key.KeyCode != Key::On && key.KeyCode != Key::Prgm) pool.push_back(key.KeyCode);
    for (const int often : {Key::Alpha, Key::Shift, Key::Shift, Key::Back, Key::Dot, Key::Eex,
                            Key::Chs, Key::D1, Key::D5, Key::Sto, Key::Xeq})
        pool.push_back(often);
    constexpr int kSequences = 2000;
    Recorder r(true, true);
    for (int seed = 1; seed <= kSequences; ++seed) {
        std::mt19937 random{unsigned(seed)};
        Keys keys(std::uniform_int_distribution<int>(1, 30)(random));
        for (int& key : keys)
            key = pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
        r.keyed(keys, QStringLiteral("random sequence, seed %1").arg(seed));
    }
    EXPECT_GT(r.kinds(), 500);
}

}  // namespace
