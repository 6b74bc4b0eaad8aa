/*
 * Splits a labels text into lines and turns each into one row, in order.
 */
#include "controls/BevelLabels.h"

#include <QRegularExpression>

namespace BevelLabels {

QStringList lines(const QString& labels) {
    if (labels.isEmpty()) return {};
    // CRLF comes first in the pattern; otherwise it would match as two ends and add an empty row.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    return labels.split(lineEnd);
}

Row rowOf(const QString& line) {
    if (line.startsWith(QLatin1Char('-'))) return {true, {}};
    return {false, line.section(QLatin1Char(':'), 1, 1)};
}

std::vector<Row> rows(const QString& labels) {
    std::vector<Row> out;
    for (const QString& line : lines(labels))
        out.push_back(rowOf(line));
    return out;
}

}  // namespace BevelLabels
