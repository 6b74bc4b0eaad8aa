#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "face/FaceResources.h"
#include "printer/cTape.h"

#include <QApplication>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// The paper tape's pattern: a shown list gets one row per printed line, the
// cursor and block move onto it and the list scrolls it into view; the event
// loop runs (and paints) every 50 lines. Reports the time per appended row
// at each length: it stays flat when appending and scrolling cost the same
// however long the list has grown.
void BM_AppendRowAndScroll(benchmark::State& state) {
    const int rows = int(state.range(0));
    Machine m;
    FaceResources res;
    for (auto _ : state) {
        ExpandLB list(m, res, GridPresets::paperTape);
        list.grid().setColumnCount(2);
        list.resize(270, 400);
        list.show();
        QApplication::processEvents();
        for (int r = 0; r < rows; ++r) {
            list.grid().AddRow({QStringLiteral("STO 01"), QStringLiteral("1.2345")});
            GridCursor& c = list.cursor();
            c.rowSel = c.rowStart = c.rowEnd = r;
            list.DrawMe();
            if (r % 50 == 49) QApplication::processEvents();
        }
        benchmark::DoNotOptimize(list.scrollPosition());
    }
    state.counters["per_row"] = benchmark::Counter(
        double(rows), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The paper tape as the face shows it, 400 pixels high, full of rows as a
// program's trace prints them: an instruction and its value, a message, a
// value alone, and a text too long for its row.
struct TapeInSight {
    Machine m;
    WorkbenchSettings settings;
    FaceResources resources;
    cTape tape{m, settings, resources, nullptr};

    TapeInSight() {
        const QString alpha = QLatin1Char('"') + QString(40, QLatin1Char('W')) + QLatin1Char('"');
        for (int i = 0; i < 200; ++i) {
            switch (i % 5) {
                case 0:
                    m.tape.append(QStringLiteral("RCL %1").arg(i % 100, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("X=1,009.1235"));
                    break;
                case 1:
                    m.tape.append(QStringLiteral("ENTER^"), QStringLiteral("Y=%1.0000").arg(i));
                    break;
                case 2:
                    m.tape.append(QStringLiteral("!Error: 7 OUT OF RANGE"), QString());
                    break;
                case 3:
                    m.tape.append(QString(), QStringLiteral("X=-2.718281828E-12"));
                    break;
                default:
                    m.tape.append(QStringLiteral("AVIEW"), alpha);
            }
        }
        tape.resize(300, 440);
        tape.DrawMe();
        tape.lbTape()->setGeometry(10, 10, 280, 400);
        tape.show();
        QApplication::processEvents();
    }
    ExpandLB& list() { return *tape.lbTape(); }
};

// The floor of a tape paint: the same cells filled and the same texts drawn,
// in the same font and places, by a widget that has them at hand (no model to
// ask, nothing measured, nothing cut).
class TapeFloor : public QWidget {
  public:
    explicit TapeFloor(ExpandLB& list) {
        setFont(list.font());
        resize(list.viewport()->size());
        const GridSettings colours = list.settings();
        const int top = list.scrollPosition();
        for (int r = top; r < std::min(list.ListCount(), top + list.visibleRows() + 1); ++r) {
            for (int c = 0; c < list.ColumnCount(); ++c) {
                const QRect cell = list.cellRect(r, c);
                const QModelIndex i = list.model()->index(r, c);
                const QVariant align = i.data(Qt::TextAlignmentRole);
                cells_.push_back({cell,
                                  QColor(r % 2 ? colours.ColorAlternate : colours.ColorNormal),
                                  i.data(Qt::DisplayRole).toString(),
                                  align.isValid() ? align.toInt() : int(Qt::AlignLeft)});
            }
        }
    }

    size_t cells() const { return cells_.size(); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        for (const Cell& c : cells_)
            p.fillRect(c.rect, c.colour);
        p.setPen(Qt::black);
        for (const Cell& c : cells_)
            if (!c.text.isEmpty())
                p.drawText(c.rect.adjusted(3, 0, -3, 0), c.align | Qt::TextSingleLine, c.text);
    }

  private:
    struct Cell {
        QRect rect;
        QColor colour;
        QString text;
        int align;
    };
    std::vector<Cell> cells_;
};

// One whole repaint of the tape's rows in sight, as a scroll or a new row
// asks for; BM_TapePaintFloor is its floor ("cells": the cells in sight).
void BM_TapePaint(benchmark::State& state) {
    TapeInSight sight;
    QWidget* viewport = sight.list().viewport();
    for (auto _ : state)
        viewport->repaint();
}

void BM_TapePaintFloor(benchmark::State& state) {
    TapeInSight sight;
    TapeFloor floor(sight.list());
    floor.show();
    QApplication::processEvents();
    for (auto _ : state)
        floor.repaint();
    state.counters["cells"] = double(floor.cells());
}

}  // namespace

BENCHMARK(BM_TapePaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapePaintFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AppendRowAndScroll)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
