/*
 * Holds the template menus as constant lines of colon-separated fields and turns them into rows,
 * insertable text and selections. A menu's lines are joined into one CR-separated string, which is
 * then split back into rows, so the joining and the splitting must agree on the separators. An
 * insert text keeps "@" for its line breaks until it is converted for insertion, and "..." marks
 * each place to fill in. Nothing here keeps state between calls.
 */
#include "editor/model/EditorTemplates.h"

#include "engine/ScriptFunction.h"

#include <QStringList>
#include <algorithm>

namespace EditorTemplates {

namespace {

// The stored lines of each menu; "--" is a separator.
const char16_t* const kMath[] = {
    u"LN(...):Ln(x):Natural Logarithm",
    u"LOG(...):Log(x):Common logarithm (base 10)",
    u"LOGB(...,...):Logb:General logarithm of number\"x\" in base \"b\"",
    u"--",
    u"EXP(...):Exp(x):Number \"e\" raised to \"x\"",
    u"POW(...,...):Pow(x,y):Number \"x\" raised to number \"y\"",
    u"SQRT(...):Sqrt(x):Square root of Number \"x\"",
    u"--",
    u"ABS(...):abs(x):Absolute value of\"x\"",
    u"INT(...):Int(x):Integer part of \"x\"",
    u"FRAC(...):Frac(x):Fracctional part of \"x\"",
    u"RND(...,...):Rnd(x,d):Round \"x\" to \"d\" decimals",
    u"--",
    u"pi:Number pi",
    u"e:Number e",
    u"--",
    u"SR(...):Stack Register=>0=L;1=X;2=Y;3=Z;4=T",
    u"MR(...):Memory register",
};

const char16_t* const kTrig[] = {
    u"SIN(...):Sin(x):Sine of \"x\" radians",
    u"COS(...):Cos(x):Cosine of \"x\" radians",
    u"TAN(...):Tan(x):Tangent of \"x\" radians",
    u"--",
    u"ASIN(...):aSin(x):Arc Sine of \"x\" in radians",
    u"ACOS(...):aCos(x):Arc Cosine of \"x\" in radians",
    u"ATAN(...):aTan(x):Arc Tangent of \"x\" in radians",
    u"--",
    u"ATAN2(...,...):aTan2(x,y):Arc Tangent of point \"x,y\" in radians",
};

// The first two spaces of a template line are its indentation.
const char16_t* const kStructure[] = {
    u"IF ... THEN@  ...@ELSE@  ...@END IF@:if...then...else:Conditional statment",
    u"SELECT CASE ...@  CASE ...@  CASE ...@  ...@  ...@END SELECT:Select case...:Multiple "
    u"conditional statment",
    u"--",
    u"FOR ...=... TO ...@  ...@NEXT:for...next:Defined loop structure",
    u"DO@  ...@  ...@LOOP UNTIL (...):Do...Loop:Undefined loop structure",
    u"--",
    u"DIM ... AS ...:Declaration:Auxiliar variable declaration",
    u"--",
    u"AR:Alpha Register",
    u"SR(...):Stack Register 0=>Last X; 1=>X; 2=>\"Y\"; 3=>\"Z\"; 4=>\"T\"",
    u"MR(...):Memory Register",
};

const char16_t* const kLogic[] = {
    u"(... AND ...):And:Boolean operator \"and\"",
    u"(... OR ...):Or:Boolean operator \"or\"",
    u"NOT (...):Not:Boolean operator \"not\"",
    u"--",
    u"(...=...):=:Conditional equal",
    u"(...<>...):<>:Conditional not equal",
    u"(...<...):<:Conditional less than",
    u"(...<=...):<=:Conditional less or equal than",
    u"(...>...):>:Conditional greater than",
    u"(...>=...):>=:Conditional greater or equal than",
};

// Taking the array by reference keeps its length N, so the loop needs no end marker and a line
// added to a menu is picked up by itself.
template <size_t N>
QString join(const char16_t* const (&lines)[N]) {
    QStringList list;
    for (const char16_t* line : lines)
        list << QString::fromUtf16(line);
    return list.join(QLatin1Char('\r'));
}

}  // namespace

QString Labels(int menu) {
    switch (menu) {
        case 0:
            return join(kMath);
        case 1:
            return join(kTrig);
        case 2:
            return join(kStructure);
        case 3:
            return join(kLogic);
        default:
            return {};
    }
}

std::vector<Row> rows(const QString& labels) {
    std::vector<Row> out;
    // Splitting an empty string would give one empty line, and so one blank row instead of none.
    if (labels.isEmpty()) return out;
    for (const QString& line : labels.split(QLatin1Char('\r'))) {
        Row r;
        // Only the first character decides, so a template whose text begins with "-" would become
        // a separator.
        r.separator = line.startsWith(QLatin1Char('-'));
        if (!r.separator) {
            // The fields are cut at every colon: one inside a field would shift those after it,
            // and text past a third colon is dropped. A missing field comes out empty.
            r.insert = line.section(QLatin1Char(':'), 0, 0);
            r.menuText = line.section(QLatin1Char(':'), 1, 1);
            r.description = line.section(QLatin1Char(':'), 2, 2);
        }
        out.push_back(r);
    }
    return out;
}

// Separators count in n: in menu 0, n = 3 is the first "--" and n = 4 is EXP. An unknown menu or
// an n out of range gives a default Row.
Row row(int menu, int n) {
    const std::vector<Row> all = rows(Labels(menu));
    return n >= 0 && n < int(all.size()) ? all[size_t(n)] : Row{};
}

QString insertion(const QString& insert) {
    QString text = insert;
    return text.replace(QLatin1Char('@'), ScriptFunction::kLineEnd);
}

// Searches from the end of the given selection and wraps to the start. In "POW(...,...)", {0, 0}
// gives {4, 3}, then {8, 3}, then {4, 3} again; a text without a mark gives {0, 0}.
Selection nextPlaceholder(const QString& text, Selection from) {
    const QLatin1StringView mark("...");
    qsizetype at = text.indexOf(mark, std::max(0, from.start + from.length));
    if (at < 0) at = text.indexOf(mark);
    if (at < 0) return {0, 0};
    return {int(at), int(mark.size())};
}

}  // namespace EditorTemplates
