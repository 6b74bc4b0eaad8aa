/*
 * Implements the script language's built-in functions, driven by a constant table that gives each
 * name an id and its argument limits. A name is looked up with the public find(), its table
 * position can be kept as an int through indexOf(), and byIndex() turns that back into the entry.
 * call() then splits on the id: numeric functions share one path, text functions another. Both
 * return 0 with the result set or an error code, and both add to the caller's cost counter in
 * proportion to the text they handle.
 */
#include "basic/BasicBuiltins.h"

#include "basic/BasicConvert.h"
#include "basic/BasicError.h"
#include "basic/BasicLimits.h"

#include <QList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace BasicBuiltins {

namespace {

// Each entry holds a name, its id, and the fewest and most arguments. Names must be lower case,
// since the look-up compares exactly, and two names may share an id, as ucase and uppercase do. An
// entry's position is its index.
constexpr Function kFunctions[] = {
    {"pi", Id::Pi, 0, 0},           {"e", Id::E, 0, 0},         {"ln", Id::Ln, 1, 1},
    {"log", Id::Log, 1, 1},         {"logb", Id::LogB, 2, 2},   {"exp", Id::Exp, 1, 1},
    {"pow", Id::Pow, 2, 2},         {"sqrt", Id::Sqrt, 1, 1},   {"abs", Id::Abs, 1, 1},
    {"int", Id::Int, 1, 1},         {"frac", Id::Frac, 1, 1},   {"rnd", Id::Rnd, 1, 2},
    {"sin", Id::Sin, 1, 1},         {"cos", Id::Cos, 1, 1},     {"tan", Id::Tan, 1, 1},
    {"asin", Id::ASin, 1, 1},       {"acos", Id::ACos, 1, 1},   {"atan", Id::ATan, 1, 1},
    {"atan2", Id::ATan2, 2, 2},     {"len", Id::Len, 1, 1},     {"left", Id::Left, 2, 2},
    {"right", Id::Right, 2, 2},     {"mid", Id::Mid, 2, 3},     {"instr", Id::InStr, 2, 3},
    {"uppercase", Id::Upper, 1, 1}, {"ucase", Id::Upper, 1, 1}, {"lowercase", Id::Lower, 1, 1},
    {"lcase", Id::Lower, 1, 1},     {"trim", Id::Trim, 1, 1},   {"ltrim", Id::LTrim, 1, 1},
    {"rtrim", Id::RTrim, 1, 1},     {"str", Id::Str, 1, 1},     {"val", Id::Val, 1, 1},
    {"chr", Id::Chr, 1, 1},         {"asc", Id::Asc, 1, 1},     {"ubound", Id::UBound, 1, 1},
};

// Rounds x to d decimals, half away from zero. The scaled value is first cut
// to 15 significant digits so that 1.005 (stored a hair below) rounds to 1.01.
double roundTo(double x, double digits) {
    // Clamped before the cast, because converting a double outside int's range is undefined.
    const int d = int(std::clamp(digits, -400.0, 400.0));
    const double scale = std::pow(10.0, std::abs(d));
    const double scaled = d >= 0 ? x * scale : x / scale;
    // From 2^53 on a double has no fractional part left to round. A scale too large for a double
    // also ends here, and x comes back unchanged.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return x;
    char buf[40];
    // For 1.005 and 2 decimals, scaled is 100.49999999999999; printed with 15 digits it reads
    // 100.5, which rounds to 101 and gives 1.01.
    const auto printed =
        std::to_chars(buf, buf + sizeof buf, scaled, std::chars_format::general, 15);
    double cut = scaled;
    std::from_chars(buf, printed.ptr, cut);
    const double rounded = std::round(cut);
    const double result = d >= 0 ? rounded / scale : rounded * scale;
    // Adding 0.0 turns a negative zero into a plain one, so -0.2 rounds to 0 and not -0. Int does
    // the same below.
    return result + 0.0;
}

int number(const BasicValue& v, double& out) {
    return BasicConvert::toNumber(v, out);
}

// A count or position: the integral part, which must fit an int.
int whole(const BasicValue& v, qsizetype& out) {
    double d = 0.0;
    if (const int err = number(v, d)) return err;
    d = BasicConvert::integral(d);
    // Written as a negated test so that a NaN, for which every comparison is false, is refused
    // too. It must precede the cast.
    if (!(std::fabs(d) <= 2147483647.0)) return BasicError::InvalidArgument;
    out = qsizetype(d);
    return 0;
}

// The division drops the remainder, so a text shorter than kCharsPerStep costs nothing.
long long textCost(qsizetype length) {
    return length / BasicLimits::kCharsPerStep;
}

// What reading an argument as a number costs: its characters, when a text.
long long readCost(const BasicValue& v) {
    return v.isString() ? textCost(v.asString().size()) : 0;
}

// The cost is added before any argument is converted, so a call that fails on a bad argument is
// still charged. Arguments not given stay 0, and result is written only after the checks at the
// end.
int mathFunction(Id id, const BasicValue* args, int count, BasicValue& result, long long* cost) {
    for (int i = 0; i < count; ++i)
        *cost += readCost(args[i]);
    double x = 0.0;
    double y = 0.0;
    if (count >= 1) {
        if (const int err = number(args[0], x)) return err;
    }
    if (count >= 2) {
        if (const int err = number(args[1], y)) return err;
    }
    double r = 0.0;
    switch (id) {
        case Id::Pi:
            r = std::numbers::pi;
            break;
        case Id::E:
            r = std::numbers::e;
            break;
        case Id::Ln:
            if (x <= 0.0) return BasicError::InvalidArgument;
            r = std::log(x);
            break;
        case Id::Log:
            if (x <= 0.0) return BasicError::InvalidArgument;
            r = std::log10(x);
            break;
        case Id::LogB:
            // y is the base: logb(8, 2) is 3. Base 1 is refused because its logarithm is 0 and
            // would be the divisor.
            if (x <= 0.0 || y <= 0.0 || y == 1.0) return BasicError::InvalidArgument;
            r = std::log(x) / std::log(y);
            break;
        case Id::Exp:
            r = std::exp(x);
            break;
        case Id::Pow:
            r = std::pow(x, y);
            break;
        case Id::Sqrt:
            if (x < 0.0) return BasicError::InvalidArgument;
            r = std::sqrt(x);
            break;
        case Id::Abs:
            r = std::fabs(x);
            break;
        case Id::Int:
            r = BasicConvert::integral(x) + 0.0;
            break;
        case Id::Frac:
            r = x - BasicConvert::integral(x);
            break;
        case Id::Rnd:
            // Without a second argument x is rounded to a whole number.
            r = roundTo(x, count >= 2 ? BasicConvert::integral(y) : 0.0);
            break;
        case Id::Sin:
            r = std::sin(x);
            break;
        case Id::Cos:
            r = std::cos(x);
            break;
        case Id::Tan:
            r = std::tan(x);
            break;
        case Id::ASin:
            if (x < -1.0 || x > 1.0) return BasicError::InvalidArgument;
            r = std::asin(x);
            break;
        case Id::ACos:
            if (x < -1.0 || x > 1.0) return BasicError::InvalidArgument;
            r = std::acos(x);
            break;
        case Id::ATan:
            r = std::atan(x);
            break;
        case Id::ATan2:
            // The script gives x first while std::atan2 wants y first, hence the swap: atan2(0, 1)
            // is pi/2.
            r = std::atan2(y, x);
            break;  // arguments are (x, y)
        default:
            return BasicError::InvalidArgument;
    }
    // Catches what the cases let through: pow(-8, 0.5) is NaN and becomes InvalidArgument,
    // exp(1000) is infinite and becomes Overflow. A numeric result is therefore finite.
    if (std::isnan(r)) return BasicError::InvalidArgument;
    if (std::isinf(r)) return BasicError::Overflow;
    result = BasicValue::number(r);
    return 0;
}

// The text with each character case-folded, unit for unit (a pair of
// surrogates folds as the character it makes when that keeps its length).
std::u16string folded(QStringView text) {
    std::u16string out(size_t(text.size()), u'\0');
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            // A pair whose folded form would need only one unit is kept as it is. The output thus
            // has the input's length, and a position found in it holds for the original text.
            const char32_t f = QChar::toCaseFolded(QChar::surrogateToUcs4(c, text[i + 1]));
            const bool pair = QChar::requiresSurrogates(f);
            out[size_t(i)] = pair ? QChar::highSurrogate(f) : c.unicode();
            out[size_t(i + 1)] = pair ? QChar::lowSurrogate(f) : text[i + 1].unicode();
            ++i;
        } else {
            out[size_t(i)] = c.toCaseFolded().unicode();
        }
    }
    return out;
}

// The first place of needle in hay at or after from, letter case ignored, or
// -1. The search takes time in proportion to the two lengths whatever they
// hold (Knuth-Morris-Pratt): a library search can take seconds on a needle
// made to nearly match everywhere, and the budget charges by length.
qsizetype find(QStringView hay, QStringView needle, qsizetype from) {
    const std::u16string h = folded(hay);
    const std::u16string n = folded(needle);
    // An empty needle matches where the search starts: instr(3, "abc", "") gives 3.
    if (n.empty()) return from;
    // border[i] is the length of the longest proper prefix of the needle that also ends at i; for
    // "abab" it is 0, 0, 1, 2.
    std::vector<size_t> border(n.size(), 0);
    for (size_t i = 1, k = 0; i < n.size(); ++i) {
        while (k > 0 && n[i] != n[k])
            k = border[k - 1];
        if (n[i] == n[k]) ++k;
        border[i] = k;
    }
    // k counts the needle units matched so far. A mismatch shortens k through border and never
    // moves i back, which keeps the time linear. With "abab" in "abaabab", the mismatch at i = 3
    // drops k from 3 to 1 to 0, and the match completes at i = 6, returning 3. from must not be
    // negative.
    for (size_t i = size_t(from), k = 0; i < h.size(); ++i) {
        while (k > 0 && h[i] != n[k])
            k = border[k - 1];
        if (h[i] == n[k]) ++k;
        if (k == n.size()) return qsizetype(i + 1 - n.size());
    }
    return -1;
}

// Each function is charged by what it reads of its arguments (a count or a
// position given as a text included) and by the text it makes.
int textFunction(Id id, const BasicValue* args, int count, BasicValue& result, long long* cost) {
    const QString s = args[0].toText();
    // These read the whole text, whatever they keep of it.
    if (id == Id::Upper || id == Id::Lower || id == Id::Trim || id == Id::LTrim || id == Id::RTrim)
        *cost += textCost(s.size());
    switch (id) {
        // Functions with a number as result return at once; the length check and charge after the
        // switch need a text. Lengths and positions count UTF-16 units, so a surrogate pair counts
        // as two.
        case Id::Len:
            result = BasicValue::number(double(s.size()));
            return 0;
        case Id::Left:
        case Id::Right: {
            *cost += readCost(args[1]);
            qsizetype n = 0;
            if (const int err = whole(args[1], n)) return err;
            if (n < 0) return BasicError::InvalidArgument;
            // A count beyond the length yields the whole text.
            result = BasicValue::string(id == Id::Left ? s.left(n) : s.right(n));
            break;
        }
        case Id::Mid: {
            *cost += readCost(args[1]) + (count >= 3 ? readCost(args[2]) : 0);
            qsizetype start = 0;
            if (const int err = whole(args[1], start)) return err;
            qsizetype n = s.size();
            if (count >= 3) {
                if (const int err = whole(args[2], n)) return err;
            }
            if (start < 1 || n < 0) return BasicError::InvalidArgument;
            // Positions start at 1: mid("hello", 2, 3) takes s.mid(1, 3), "ell". A start past the
            // end gives an empty text, not an error, and without a count the rest of the text is
            // taken.
            result = BasicValue::string(start > s.size() ? QString() : s.mid(start - 1, n));
            break;
        }
        case Id::InStr: {
            qsizetype start = 1;
            QString hay = s;
            QString needle = args[1].toText();
            // With three arguments the start comes first and the two texts move up by one, so s,
            // made from args[0], is not the text to search.
            if (count == 3) {
                *cost += readCost(args[0]);
                if (const int err = whole(args[0], start)) return err;
                hay = args[1].toText();
                needle = args[2].toText();
            }
            if (start < 1) return BasicError::InvalidArgument;
            *cost += textCost(hay.size() + needle.size());
            // start may be one past the last unit, where only an empty needle matches; beyond that
            // the answer is 0. For instr(3, "abcabc", "B") the search runs from 2, finds 4 and
            // gives 5.
            const qsizetype found = start <= hay.size() + 1 ? find(hay, needle, start - 1) : -1;
            result = BasicValue::number(double(found + 1));
            return 0;
        }
        case Id::Upper:
            result = BasicValue::string(s.toUpper());
            break;
        case Id::Lower:
            result = BasicValue::string(s.toLower());
            break;
        case Id::Trim:
            result = BasicValue::string(s.trimmed());
            break;
        case Id::LTrim: {
            qsizetype i = 0;
            while (i < s.size() && s[i].isSpace())
                ++i;
            result = BasicValue::string(s.mid(i));
            break;
        }
        case Id::RTrim: {
            qsizetype n = s.size();
            while (n > 0 && s[n - 1].isSpace())
                --n;
            result = BasicValue::string(s.left(n));
            break;
        }
        case Id::Str:
            result = BasicValue::string(s);
            break;
        case Id::Val: {
            const double v = BasicConvert::leadingNumber(s);
            if (!std::isfinite(v)) return BasicError::Overflow;
            result = BasicValue::number(v);
            *cost += textCost(s.size());
            return 0;
        }
        case Id::Chr: {
            *cost += readCost(args[0]);
            double code = 0.0;
            if (const int err = number(args[0], code)) return err;
            code = BasicConvert::integral(code);
            // Surrogate codes are refused because they are not characters by themselves. The
            // negated range test also stops a NaN before the cast.
            if (!(code >= 0.0 && code <= 0x10FFFF) || (code >= 0xD800 && code <= 0xDFFF)) {
                return BasicError::InvalidArgument;
            }
            const char32_t c = char32_t(code);
            result = BasicValue::string(QString::fromUcs4(&c, 1));
            break;
        }
        case Id::Asc: {
            if (s.isEmpty()) return BasicError::InvalidArgument;
            // Two units are enough to hold the first character, even when it is a surrogate pair.
            const QList<uint> codes = QStringView(s).left(2).toUcs4();
            result = BasicValue::number(double(codes.isEmpty() ? s[0].unicode() : codes.first()));
            return 0;
        }
        // UBound has a table entry but no case in either switch, so call() answers it with
        // InvalidArgument.
        default:
            return BasicError::InvalidArgument;
    }
    // Each case that breaks out of the switch has put a text in result. On this error the long
    // text is still there, so callers must go by the return code.
    if (result.asString().size() > BasicLimits::kMaxStringLength) return BasicError::StringTooLong;
    *cost += textCost(result.asString().size());
    return 0;
}

}  // namespace

// Returns null for an unknown name. The pointer leads into the static table, so it stays valid and
// suits indexOf().
const Function* find(QStringView key) {
    for (const Function& f : kFunctions) {
        if (key == QLatin1String(f.name)) return &f;
    }
    return nullptr;
}

// The index is not checked; it must be one that indexOf() gave.
const Function& byIndex(int index) {
    return kFunctions[index];
}

// Works by pointer distance, so function must be the table's own entry, not a copy.
int indexOf(const Function& function) {
    return int(&function - kFunctions);
}

// The split relies on the order of Id: numeric functions come before Len, text functions from Len
// on. count must already lie within the entry's limits, since arguments are read without checking
// it again.
int call(Id id, const BasicValue* args, int count, BasicValue& result, long long* cost) {
    if (id >= Id::Len) return textFunction(id, args, count, result, cost);
    return mathFunction(id, args, count, result, cost);
}

}  // namespace BasicBuiltins
