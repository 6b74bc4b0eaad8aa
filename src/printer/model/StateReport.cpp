#include "printer/model/StateReport.h"

#include "core/Cell.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/ScreenText.h"
#include "printer/model/ExportChoices.h"

#include <algorithm>
#include <cmath>

namespace StateReport {

namespace {

using Printout::Flow;
using Printout::Style;

constexpr double kCodeGap = 20;    // between a listing line's number and its code
constexpr double kColumnGap = 10;  // between the code and the comment

QString quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// A register cell as the report shows it: a number as the display shows it,
// anything else as its text between double quotes.
QString valueText(const Machine& m, const QString& cell) {
    if (cell.startsWith(QLatin1Char('r'))) return General::FNum(m, Cell::value(cell), true);
    return quoted(ScreenText::substituted(Cell::payload(cell)));
}

// Two texts side by side on one line: the line is as high as the taller.
void twoColumns(Flow& out, const QString& left, const QRectF& leftBox, const QString& right,
                const QRectF& rightBox) {
    const double h =
        std::max(out.height(left, {}, leftBox.width()), out.height(right, {}, rightBox.width()));
    const double y = out.place(h);
    out.text(left, {}, QRectF(leftBox.x(), y, leftBox.width(), h));
    out.text(right, {}, QRectF(rightBox.x(), y, rightBox.width(), h));
    out.advance(h + Flow::kSpacing);
}

void mainRegisters(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.main) return;
    const VarsCalculator& calc = m.calc;
    if (c.alpha)
        out.paragraph(QStringLiteral("Alpha Register =") +
                      quoted(ScreenText::substituted(calc.AlphaReg)));
    if (c.stack[1] || c.stack[2] || c.stack[3] || c.stack[4]) {
        static const char* const names[] = {"", "X", "Y", "Z", "T"};
        out.paragraph(QStringLiteral("Stack Registers :"), Printout::kHeading);
        for (int n = VarsCalculator::T; n >= VarsCalculator::X; --n)
            if (c.stack[size_t(n)])
                out.paragraph(QLatin1String(names[n]) + QStringLiteral(" = ") +
                                  valueText(m, calc.Stack[size_t(n)]),
                              n == VarsCalculator::X ? Printout::kBold : Style{});
    }
    if (c.stack[VarsCalculator::L])
        out.paragraph(QStringLiteral("Last X = ") + valueText(m, calc.Stack[VarsCalculator::L]));
}

void registers(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.registers) return;
    out.paragraph(QStringLiteral("Memory Registers :"), Printout::kHeading);
    const auto [first, last] = c.registerRange(m);
    for (int n = first; n <= last; ++n)
        out.paragraph(QStringLiteral("Reg(") + NumberText::padded(n, 2) + QStringLiteral(") = ") +
                      valueText(m, m.calc.MREG[n]));
}

void flags(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.flags) return;
    out.paragraph(QStringLiteral("Flag State :"), Printout::kHeading);
    const auto [first, last] = c.flagRange();
    for (int n = first; n <= last; ++n)
        out.paragraph(QStringLiteral("Flg(") + NumberText::padded(n, 2) + QStringLiteral(") = ") +
                      (m.flag(n) ? QStringLiteral("YES") : QStringLiteral("NO")));
}

// Each program headed by its name, as its numbers start again at 0000; each
// line: its number, the instruction beside it and the comment in the right
// half, all within the printable area and clear of one another.
void programs(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.programs) return;
    out.paragraph(QStringLiteral("Program Memory :"), Printout::kHeading);
    const double half = std::floor(out.half());
    const double commentX = out.left() + half;
    for (const ProgramPtr& program : m.calc.userMemory().Prg) {
        out.paragraph(QStringLiteral("Program ") + quoted(program->Name) + QStringLiteral(" :"),
                      Printout::kBold);
        for (int n = 0; n < program->Listing.size(); ++n) {
            const QString number =
                QLatin1Char('(') + NumberText::padded(n, 4) + QStringLiteral(") > ");
            const QString& line = program->Listing[n];
            const qsizetype sep = line.indexOf(Cell::kLineSep);
            const QString code = sep < 0 ? line : line.left(sep);
            const QString comment = sep < 0 ? QString() : line.mid(sep + 1);
            const Style style{code.contains(QStringLiteral("LBL\"")), false};
            const double codeX = out.left() + std::ceil(out.textWidth(number)) + kCodeGap;
            const double codeWidth = std::max(1.0, commentX - kColumnGap - codeX);
            const double h =
                std::max({out.height(number, {}, 0), out.height(code, style, codeWidth),
                          out.height(comment, {}, half)});
            const double y = out.place(h);
            out.text(number, {}, QRectF(out.left(), y, 0, h));
            out.text(code, style, QRectF(codeX, y, codeWidth, h));
            out.text(comment, {}, QRectF(commentX, y, half, h));
            out.advance(h + Flow::kSpacing);
        }
    }
}

void userKeys(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.user) return;
    out.paragraph(QStringLiteral("Current USER Keyboard :"), Printout::kHeading);
    const AsnArray& asn = m.sim.USERASN;
    const int keys = asn ? std::min(int(asn->size()), KeyTable::kAssignable) : 0;
    for (int k = 0; k < keys; ++k) {
        const QStringList f = asn->at(k).split(Cell::kLineSep);
        const QString kc = NumberText::padded(KeyTable::key(k).KeyCode, 2);
        const auto keyLine = [&](const QString& text) {
            const double h = out.height(text, {}, out.width());
            const double y = out.place(h);
            out.text(text, {}, QRectF(out.left(), y, 0, h));
            out.advance(h + Flow::kSpacing);
        };
        if (!f.value(0).isEmpty())
            keyLine(QStringLiteral("key ") + kc + QStringLiteral("=> ") + quoted(f.value(0)) +
                    QStringLiteral("; Text:") + quoted(f.value(1)));
        if (!f.value(2).isEmpty())
            keyLine(QStringLiteral("key -") + kc + QStringLiteral(" => ") + quoted(f.value(2)) +
                    QStringLiteral("; Text:") + quoted(f.value(3)));
    }
}

void tape(Flow& out, const Machine& m, const ExportChoices& c) {
    if (!c.paper) return;
    out.paragraph(QStringLiteral("Paper Tape Content :"), Printout::kHeading);
    if (m.tape.rows().empty()) {
        out.paragraph(QStringLiteral("Paper Tape is Empty"));
        return;
    }
    const double half = std::floor(out.half());
    for (const TapeModel::Row& row : m.tape.rows())
        twoColumns(out, row.left, QRectF(out.left(), 0, half, 0), row.right,
                   QRectF(out.left() + half, 0, half, 0));
}

}  // namespace

bool hasSomething(const ExportChoices& c) {
    const bool mainPart = c.main && (c.alpha || std::any_of(c.stack.begin(), c.stack.end(),
                                                            [](bool on) { return on; }));
    return mainPart || c.registers || c.flags || c.programs || c.user || c.paper;
}

std::vector<Printout::Item> plan(const Machine& m, const ExportChoices& choices,
                                 const Printout::Area& area, const Printout::Measure& measure) {
    Flow out(area, measure);
    mainRegisters(out, m, choices);
    registers(out, m, choices);
    flags(out, m, choices);
    programs(out, m, choices);
    userKeys(out, m, choices);
    tape(out, m, choices);
    return out.take();
}

}  // namespace StateReport
