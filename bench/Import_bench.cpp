#include "FullMemory.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "core/ValueInput.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/TextExport.h"
#include "printer/model/TextImport.h"

#include <benchmark/benchmark.h>

#include <QDateTime>

// What reading a number as it was written costs: the import of a large
// export, and Paste, which reads the clipboard's text the same way.
//
// Figures from the Release build, instructions per call counted by callgrind
// (the inclusive count of TextImport::apply, or of ValueInput::number and
// ValueInput::cellText, over their calls), this file built against three
// revisions of the calculator's core:
//
//                                  before marks  second pass  one look
//   import, 12,124 records             59.7 M       78.9 M     46.7 M
//   Paste "12345678"                    1,800        2,887      1,339
//   Paste "3.14159265"                  2,137        3,523      1,589
//   Paste "1,234,567.5"                 3,255        3,638      2,880
//
// "before marks" read every number with the calculator's marks; "second
// pass" read it as written, the marks found by a second pass over all the
// records and every number rebuilt a character at a time; "one look"
// classifies each record once, takes the marks from the header and reads a
// number without marks as it stands. Timed in interleaved runs on a busy
// machine the import took 5.0 to 9.2 ms, 6.3 to 8.9 ms and 3.9 to 5.9 ms.
namespace {

// A full export as a user makes it, every choice ticked: the registers, the
// 30 user flags, a full program memory, the USER keys and a long tape.
QStringList fullExport() {
    Machine from;
    General::Initialize(from);
    from.calc.MREG = QStringList(999);
    for (int r = 0; r < 999; ++r)
        from.calc.MREG[r] = Cell::number(1000.0 + r * 1.25);
    FillProgramMemory(from);
    for (int i = 0; i < 10003; ++i)
        from.tape.append(QStringLiteral("STO %1").arg(i % 100), QStringLiteral("1,234.5678"));
    ExportChoices all = ExportChoices::initial(from);
    all.registers = all.flags = all.programs = all.user = all.paper = true;
    const QString text = TextExport::text(from, all, QDateTime(QDate(2026, 12, 16), QTime(2, 29)));
    return TextImport::lines(text.toUtf8()).value_or(QStringList());
}

void BM_ImportExport(benchmark::State& state) {
    const QStringList records = fullExport();
    Machine m;
    General::Initialize(m);
    for (auto _ : state)
        benchmark::DoNotOptimize(TextImport::apply(m, records));
    state.counters["records"] = double(records.size());
}
BENCHMARK(BM_ImportExport)->Unit(benchmark::kMillisecond);

// Texts as they come from the clipboard: most numbers have no marks at all.
const char* const kPasted[] = {"12345678", "3.14159265", "1,234,567.5"};

void BM_PasteNumber(benchmark::State& state) {
    Machine m;
    General::Initialize(m);
    const QString text = QString::fromLatin1(kPasted[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(ValueInput::number(m, ValueInput::cellText(text)));
    state.SetLabel(kPasted[state.range(0)]);
}
BENCHMARK(BM_PasteNumber)->DenseRange(0, 2);

}  // namespace
