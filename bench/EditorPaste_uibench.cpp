#include "controls/ExpandLB.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "editor/WEditors.h"
#include "editor/model/EditorRows.h"
#include "editor/model/EditorSession.h"
#include "engine/Engine.h"
#include "face/FaceResources.h"
#include "support/PlatformAccessibility.h"

#include <QAccessible>
#include <QApplication>

#include <benchmark/benchmark.h>

#include <limits>
#include <vector>

// What a paste of a long listing into the editor's code list costs, from
// Edit > Paste to the list painted again and its faulty lines looked for.
// Each row used to go into the list by itself, told to the list and to a
// screen reader one by one, so that the paste grew as the square of its
// lines; now the rows go in at once. Figures from the Release build, one run
// each on a machine shared with other builds (load 18 to 20), wall time (CPU
// time in brackets):
//
//                          one row at a time        all rows at once   floor
//   1,000 lines               26 ms                     16 ms             4 ms
//     with a screen reader    36 ms                     13 ms
//   10,000 lines             465 ms                    148 ms            15 ms
//     with a screen reader  2,015 ms                     72 ms
//   65,535 lines           2,727 ms                    631 ms            68 ms
//     with a screen reader 455 s (149 s)               518 ms
//
// Most of what is left above the floor is the check of each pasted line.
//
// The 10,000 lines, instructions counted by callgrind (the inclusive count
// of pasteAndSettle), this file built against the build before each pasted
// line was read once on its way in and against now, in two interleaved
// rounds (before, now, before, now), with the events a screen reader hears:
//
//                          before             now            now/before
//   10,000 lines          447.7 M, 448.0 M   425.4 M, 426.1 M   0.95
//     with a screen reader 450.6 M, 447.7 M   425.9 M, 426.0 M   0.95
//     events               96                 111
//
// The events are as many for 65,535 lines: of the line numbers the paste
// changed the first page is told, which the build before did not tell at
// all. Wall time (CPU time in brackets) with a screen reader, in three
// interleaved rounds on a quiet machine (load below 1):
//
//                          before                        now
//   10,000 lines    68 (68), 90 (90), 90 (89) ms    69 (69), 70 (69), 88 (88) ms
//   65,535 lines   406 (406), 547 (546), 552 (552)  418 (417), 421 (421), 564 (564) ms
namespace {

// A screen reader listening, or none, for as long as it lives: the offscreen
// platform never sees one, and the benchmark plays its part as the tests do.
// It counts the events it is sent, as a reader hears each one.
class ScreenReader {
  public:
    explicit ScreenReader(bool on) {
        if (!on) return;
        events_ = 0;
        previous_ = QAccessible::installUpdateHandler([](QAccessibleEvent*) { ++events_; });
        setPlatformAccessibility(true);
    }
    ~ScreenReader() {
        setPlatformAccessibility(false);
        QAccessible::installUpdateHandler(previous_);
    }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;
    static qint64 events() { return events_; }
    static void clear() { events_ = 0; }

  private:
    static inline qint64 events_ = 0;
    QAccessible::UpdateHandler previous_ = nullptr;
};

// A listing as a user copies it from a text editor: a label, then lines of
// the kinds a program holds (numbers, functions with operands, ALPHA text,
// tests), n lines in all.
QString listing(int n) {
    QStringList lines{QStringLiteral("LBL \"BIG\"")};
    for (int i = 1; i < n; ++i) {
        switch (i % 4) {
            case 0:
                lines << QString::number(i);
                break;
            case 1:
                lines << QStringLiteral("STO %1").arg(i % 100, 2, 10, QLatin1Char('0'));
                break;
            case 2:
                lines << QStringLiteral("\"LINE %1\"").arg(i);
                break;
            default:
                lines << QStringLiteral("X<>Y");
        }
    }
    return lines.join(QLatin1Char('\n'));
}

// The editor shown on a new program, as it opens on an empty memory.
struct ShownEditor {
    Machine m;
    WorkbenchSettings settings;
    FaceResources resources;
    QPointer<WEditors> open;
    WEditors* w = nullptr;

    ShownEditor() {
        General::Initialize(m);
        Calculator::Attach(m);
        settings.coldStart();
        w = new WEditors(m, settings, resources);
        open = w;
        w->show();
        QApplication::processEvents();
    }
    ~ShownEditor() { delete open.data(); }
};

// The paste and what it leaves for the event loop, as one call (callgrind
// counts its instructions by this name).
[[gnu::noinline]] void pasteAndSettle(ExpandLB* code, const QString& text) {
    code->pasteText(text);
    QApplication::processEvents();
}

// Edit > Paste of a listing into the code list of a shown editor that makes
// its new program n lines long, the cursor on its first row, up to the list
// painted again and the faulty lines looked for: what the user waits for,
// with a screen reader listening (1) or without. BM_EditorFillFloor is its
// floor: the same rows put into the list at once, as choosing a stored
// program of that size fills it.
void BM_EditorPasteListing(benchmark::State& state) {
    const ScreenReader reader(state.range(1) != 0);
    const QString text =
        listing(int(state.range(0)) - ShownEditor().w->session().codeRows().count());
    for (auto _ : state) {
        state.PauseTiming();
        ShownEditor e;
        // The progress window a paste shows after a second is left out:
        // under callgrind every paste takes longer than that, and its
        // instructions would count the window's painting.
        e.w->progressAfterMs = std::numeric_limits<int>::max();
        ExpandLB* code = e.w->lbCode();
        code->setFocus();
        GridCursor& c = code->cursor();
        c.rowSel = c.rowStart = c.rowEnd = 0;
        c.colSel = c.colStart = c.colEnd = 1;
        ScreenReader::clear();
        state.ResumeTiming();
        pasteAndSettle(code, text);
        state.counters["events"] = double(ScreenReader::events());
        if (e.w->session().codeRows().count() != state.range(0)) {
            state.SkipWithError("not pasted");
            break;
        }
    }
    state.counters["lines"] = double(state.range(0));
    state.SetLabel(state.range(1) ? "screen reader" : "");
}

void BM_EditorFillFloor(benchmark::State& state) {
    const QString text = listing(int(state.range(0)));
    std::vector<QStringList> rows;
    for (const QString& line : text.split(QLatin1Char('\n')))
        rows.push_back({QString(), line, QString()});
    for (auto _ : state) {
        state.PauseTiming();
        ShownEditor e;
        std::vector<QStringList> copy = rows;
        state.ResumeTiming();
        e.w->session().codeRows().setRows(std::move(copy));
        e.w->session().renumber();
        QApplication::processEvents();
    }
    state.counters["lines"] = double(state.range(0));
}

// Each size's figures, without and with a screen reader, beside its floor.
[[maybe_unused]] const bool kRegistered = [] {
    for (const int lines : {1000, 10000, 65535}) {
        benchmark::RegisterBenchmark("BM_EditorPasteListing", BM_EditorPasteListing)
            ->Args({lines, 0})
            ->Args({lines, 1})
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_EditorFillFloor", BM_EditorFillFloor)
            ->Arg(lines)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
