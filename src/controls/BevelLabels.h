#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The pop-up rows of a bevel button written as one text: one row per line, a
// line beginning with "-" a separator, any other line showing its second
// ":"-separated field ("LN(...):Ln(x):Natural Logarithm" shows "Ln(x)").
// Every line makes exactly one row, separators included, so the row chosen at
// index k belongs to line k and a window finds its insert and help texts
// there.
namespace BevelLabels {

struct Row {
    bool separator = false;
    QString text;
};

// The lines of a labels text. Lines end with CR (as stored layout texts do),
// LF or CRLF; a non-empty text with n line ends has n + 1 lines, an empty
// text none.
QStringList lines(const QString& labels);
// The row one line makes.
Row rowOf(const QString& line);
std::vector<Row> rows(const QString& labels);

}  // namespace BevelLabels
