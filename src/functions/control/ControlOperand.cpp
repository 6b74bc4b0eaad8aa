#include "functions/control/ControlOperand.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramLine.h"

#include <cmath>

namespace ControlOperand {

QStringList words(const QString& instruction) {
    return instruction.split(QLatin1Char(' '));
}

QString word(const QStringList& words, int i) {
    return i < words.size() ? words[i] : QString();
}

QString quoted(const QString& instruction) {
    return ProgramLine::quoted(instruction).toString();
}

QString afterQuoted(const QString& instruction) {
    const qsizetype first = instruction.indexOf(QLatin1Char('"'));
    if (first < 0) return {};
    const qsizetype second = instruction.indexOf(QLatin1Char('"'), first + 1);
    return second < 0 ? QString() : instruction.mid(second + 1);
}

double whole(QStringView text) {
    const double v = std::trunc(NumberText::read(text));
    return std::isfinite(v) && v != 0 ? v : 0.0;  // no negative zero
}

double wholeOfCell(const QString& cell) {
    return whole(Cell::payload(cell));
}

int stackIndex(QStringView word) {
    static constexpr char16_t letters[] = u"LXYZT";
    if (word.size() != 1) return -1;
    const char16_t c = word[0].toUpper().unicode();
    for (int i = 0; i < 5; ++i)
        if (letters[i] == c) return i;
    return -1;
}

std::optional<int> dataRegister(const Machine& m, double r) {
    if (r < 0 || r > double(m.calc.MREG.size() - 1)) return std::nullopt;
    return int(r);
}

std::optional<double> flagNumber(const Machine& m, const QString& instruction) {
    const QStringList w = words(instruction);
    const auto stackCell = [&m](int index) { return wholeOfCell(m.calc.Stack[size_t(index)]); };
    if (!instruction.contains(QStringLiteral(" IND"), Qt::CaseInsensitive))
        return whole(word(w, 1));
    if (instruction.contains(QStringLiteral(" ST"), Qt::CaseInsensitive)) {
        const int s = stackIndex(word(w, 3));
        if (s < 0) return std::nullopt;
        return stackCell(s);
    }
    if (const int s = stackIndex(word(w, 2)); s >= 0) return stackCell(s);
    const auto r = dataRegister(m, whole(word(w, 2)));
    if (!r) return std::nullopt;
    return wholeOfCell(m.calc.MREG[*r]);
}

}  // namespace ControlOperand
