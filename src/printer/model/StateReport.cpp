#include "printer/model/StateReport.h"

#include "core/Cell.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/ProgramEditing.h"
#include "core/ScreenText.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/StateSections.h"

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
    if (cell.startsWith(QLatin1Char('r'))) return General::FNum(m, Cell::decimal(cell), true);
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

// The report's lines of each cell the walk reads.
class ReportReader : public StateSections::Reader {
  public:
    ReportReader(Flow& out, const Machine& m) : out_(out), m_(m) {}

    void alpha(const QString& text) override {
        out_.paragraph(QStringLiteral("Alpha Register =") + quoted(ScreenText::substituted(text)));
    }

    void stackBegin() override { heading(QStringLiteral("Stack Registers :")); }
    void stackRegister(int index, const QString& name, const QString& cell) override {
        out_.paragraph(name + QStringLiteral(" = ") + valueText(m_, cell),
                       index == VarsCalculator::X ? Printout::kBold : Style{});
    }
    void stackEnd() override {}
    void lastX(const QString& cell) override {
        out_.paragraph(QStringLiteral("Last X = ") + valueText(m_, cell));
    }

    void registersBegin() override { heading(QStringLiteral("Memory Registers :")); }
    void dataRegister(int n, const QString& cell) override {
        out_.paragraph(QStringLiteral("Reg(") + NumberText::padded(n, 2) + QStringLiteral(") = ") +
                       valueText(m_, cell));
    }
    void registersEnd() override {}

    void flagsBegin() override { heading(QStringLiteral("Flag State :")); }
    void flag(int n, bool set) override {
        out_.paragraph(QStringLiteral("Flg(") + NumberText::padded(n, 2) + QStringLiteral(") = ") +
                       (set ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    void flagsEnd() override {}

    // Each program headed by its name, as its numbers start again at 0000.
    void programsBegin() override { heading(QStringLiteral("Program Memory :")); }
    void programBegin(const ProgramClass& program) override {
        out_.paragraph(QStringLiteral("Program ") + quoted(program.Name) + QStringLiteral(" :"),
                       Printout::kBold);
    }
    void programLine(int n, const QString& line) override;
    void programEnd() override {}

    void userBegin() override { heading(QStringLiteral("Current USER Keyboard :")); }
    void userKey(int keyCode, const QStringList& f) override {
        const QString kc = NumberText::padded(keyCode, 2);
        if (!f.value(0).isEmpty())
            wholeLine(QStringLiteral("key ") + kc + QStringLiteral("=> ") + quoted(f.value(0)) +
                      QStringLiteral("; Text:") + quoted(f.value(1)));
        if (!f.value(2).isEmpty())
            wholeLine(QStringLiteral("key -") + kc + QStringLiteral(" => ") + quoted(f.value(2)) +
                      QStringLiteral("; Text:") + quoted(f.value(3)));
    }
    void userEnd(int) override {}

    void tapeBegin(bool empty) override {
        heading(QStringLiteral("Paper Tape Content :"));
        if (empty) out_.paragraph(QStringLiteral("Paper Tape is Empty"));
    }
    void tapeRow(const TapeModel::Row& row) override {
        const double half = std::floor(out_.half());
        twoColumns(out_, row.left, QRectF(out_.left(), 0, half, 0), row.right,
                   QRectF(out_.left() + half, 0, half, 0));
    }

  private:
    void heading(const QString& title) { out_.paragraph(title, Printout::kHeading); }
    // One line over the whole width, not broken into paragraphs.
    void wholeLine(const QString& text) {
        const double h = out_.height(text, {}, out_.width());
        const double y = out_.place(h);
        out_.text(text, {}, QRectF(out_.left(), y, 0, h));
        out_.advance(h + Flow::kSpacing);
    }

    Flow& out_;
    const Machine& m_;
};

// A listing line: its number, the instruction beside it and the comment in
// the right half, all within the printable area and clear of one another.
void ReportReader::programLine(int n, const QString& line) {
    const double half = std::floor(out_.half());
    const double commentX = out_.left() + half;
    const QString number = QLatin1Char('(') + NumberText::padded(n, 4) + QStringLiteral(") > ");
    const qsizetype sep = line.indexOf(Cell::kLineSep);
    // A script line keeps its own lines, which it stores ended by CR: the
    // printer breaks a text only at LF.
    const QString code = ProgramEditing::ShownInstruction(m_, sep < 0 ? line : line.left(sep))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    const QString comment = sep < 0 ? QString() : line.mid(sep + 1);
    const Style style{code.contains(QStringLiteral("LBL\"")), false};
    const double codeX = out_.left() + std::ceil(out_.textWidth(number)) + kCodeGap;
    const double codeWidth = std::max(1.0, commentX - kColumnGap - codeX);
    const double h = std::max({out_.height(number, {}, 0), out_.height(code, style, codeWidth),
                               out_.height(comment, {}, half)});
    const double y = out_.place(h);
    out_.text(number, {}, QRectF(out_.left(), y, 0, h));
    out_.text(code, style, QRectF(codeX, y, codeWidth, h));
    out_.text(comment, {}, QRectF(commentX, y, half, h));
    out_.advance(h + Flow::kSpacing);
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
    ReportReader reader(out, m);
    StateSections::walk(m, choices, reader);
    return out.take();
}

}  // namespace StateReport
