/*
 * Builds menu rows from a catalog and turns a row's text back into a function name. The builders
 * and functionOf share one word list.
 */
#include "editor/model/InsertMenus.h"

namespace InsertMenus {

namespace {

// The commas keep neighbours apart, so a name without a comma cannot match across two entries.
const QString kOperandNames = QStringLiteral(
    "ARCL,ASTO,DSE,ISG,RCL,RC+,RC-,RC*,RC/,STO,ST+,ST-,ST*,ST/,VIEW,X<>,CF,FC?,FC?C,FS?,FS?C,SF,"
    "\u2211REG,ENG,FIX,SCI,TONE,GTO,XEQ,LBL");

// The words that stand for catalog names 0 to 3.
const char* const kWords[] = {"plus", "minus", "multiply", "divide"};
// Has to equal the length of kWords, since functionOf indexes by it.
constexpr int kWordCount = 4;

void addWords(std::vector<Row>& rows) {
    for (const char* word : kWords)
        rows.push_back({false, QString::fromLatin1(word)});
}

}  // namespace

std::vector<Row> addLine(const QStringList& catalog) {
    std::vector<Row> rows;
    rows.push_back({false, QString::fromLatin1(kScriptRow)});
    rows.push_back({true, {}});
    addWords(rows);
    for (qsizetype i = kWordCount; i < catalog.size(); ++i) {
        const QString& name = catalog[i];
        rows.push_back({false, takesOperand(name) ? name + QLatin1Char(' ') : name});
    }
    return rows;
}

std::vector<Row> buildIn(const QStringList& catalog) {
    std::vector<Row> rows;
    addWords(rows);
    for (qsizetype i = kWordCount; i < catalog.size(); ++i)
        rows.push_back({false, catalog[i]});
    return rows;
}

bool takesOperand(const QString& name) {
    // contains() finds an empty string in any text, so the empty name is ruled out first.
    return !name.isEmpty() && kOperandNames.contains(name, Qt::CaseInsensitive);
}

QString functionOf(const QString& rowText) {
    static const char* const kNames[] = {"+", "-", "*", "/"};
    // "multiply" matches at index 2 and gives "*".
    for (int i = 0; i < kWordCount; ++i)
        if (rowText == QLatin1String(kWords[i])) return QString::fromLatin1(kNames[i]);
    return rowText;
}

}  // namespace InsertMenus
