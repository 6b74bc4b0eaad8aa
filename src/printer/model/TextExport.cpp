#include "printer/model/TextExport.h"

#include "core/AtomicSave.h"
#include "core/Cell.h"
#include "core/FileTypes.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/SaveChooser.h"
#include "printer/model/ExportChoices.h"

#include <QIODevice>

namespace TextExport {

namespace {

constexpr QChar kTab{9};

// Collects the records; every one ends with LF.
class Records {
  public:
    void line(const QString& record = {}) {
        text_ += record;
        text_ += QLatin1Char('\n');
    }
    QString take() { return std::move(text_); }

  private:
    QString text_;
};

QString valueText(const Machine& m, const QString& cell) {
    return General::NumBuild(m, cell, false);
}

void writeMain(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.main) return;
    const VarsCalculator& calc = m.calc;
    if (c.alpha) {
        out.line(QStringLiteral("Alpha Register =") + kTab + QLatin1Char('"') + calc.AlphaReg +
                 QLatin1Char('"'));
        out.line();
    }
    const bool anyStack = c.stack[1] || c.stack[2] || c.stack[3] || c.stack[4];
    if (anyStack) {
        static const char* const names[] = {"", "X", "Y", "Z", "T"};
        out.line(QStringLiteral("Stack Registers:"));
        for (int n = VarsCalculator::T; n >= VarsCalculator::X; --n)
            if (c.stack[size_t(n)])
                out.line(QLatin1String(names[n]) + QStringLiteral(" =") + kTab +
                         valueText(m, calc.Stack[size_t(n)]));
        out.line();
    }
    if (c.stack[VarsCalculator::L]) {
        out.line(QStringLiteral("Last X =") + kTab + valueText(m, calc.Stack[VarsCalculator::L]));
        out.line();
    }
}

void writeRegisters(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.registers) return;
    const auto [first, last] = c.registerRange(m);
    for (int i = first; i <= last; ++i)
        out.line(QStringLiteral("Reg(") + NumberText::padded(i, 2) + QStringLiteral(") =") + kTab +
                 valueText(m, m.calc.MREG[i]));
    out.line();
}

void writeFlags(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.flags) return;
    const auto [first, last] = c.flagRange();
    for (int j = first; j <= last; ++j)
        out.line(QStringLiteral("Flag(") + NumberText::padded(j, 2) + QStringLiteral(") =") + kTab +
                 (m.flag(j) ? QStringLiteral("YES") : QStringLiteral("NO")));
    out.line();
}

void writePrograms(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.programs) return;
    out.line(QStringLiteral("Program Memory:"));
    for (const ProgramPtr& program : m.calc.userMemory().Prg) {
        out.line(QStringLiteral("Name") + kTab + program->Name);
        for (int l = 0; l < program->Listing.size(); ++l)
            out.line(QStringLiteral("Prg.Line(") + NumberText::padded(l, 4) + QLatin1Char(')') +
                     kTab + program->Listing[l]);
        out.line();
    }
}

void writeUser(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.user) return;
    out.line(QStringLiteral("Current USER Keyboard :"));
    out.line(QStringLiteral("Key Code\tNormal Command\tNormal Text\tShift Command\tShift Text"));
    const AsnArray& asn = m.sim.USERASN;
    const int keys = asn ? std::min(int(asn->size()), KeyTable::kAssignable) : 0;
    for (int k = 0; k < keys; ++k) {
        // Always four fields: an entry without assignment gives four Tabs.
        QStringList fields = asn->at(k).split(Cell::kLineSep);
        fields.resize(4);
        out.line(QStringLiteral("key(") + NumberText::padded(KeyTable::key(k).KeyCode, 2) +
                 QLatin1Char(')') + kTab + fields.join(kTab));
    }
    if (keys > 0) out.line();
}

void writeTape(Records& out, const Machine& m, const ExportChoices& c) {
    if (!c.paper) return;
    out.line(QStringLiteral("Paper Tape Content:"));
    for (const TapeModel::Row& row : m.tape.rows())
        out.line(QStringLiteral("Tape.Line") + kTab + row.left + kTab + row.right);
}

}  // namespace

QString headerLine(const QDateTime& when, const QLocale& locale) {
    return QLatin1String(kHeader) + locale.toString(when.date(), QLocale::LongFormat) +
           QStringLiteral(" : ") + locale.toString(when.time(), QLocale::LongFormat) +
           QLatin1Char(')');
}

QString text(const Machine& m, const ExportChoices& choices, const QDateTime& when,
             const QLocale& locale) {
    Records out;
    out.line(headerLine(when, locale));
    out.line();
    writeMain(out, m, choices);
    writeRegisters(out, m, choices);
    writeFlags(out, m, choices);
    writePrograms(out, m, choices);
    writeUser(out, m, choices);
    writeTape(out, m, choices);
    return out.take();
}

bool write(QIODevice& device, const Machine& m, const ExportChoices& choices, const QDateTime& when,
           const QLocale& locale) {
    const QByteArray bytes = text(m, choices, when, locale).toUtf8();
    return device.write(bytes) == bytes.size();
}

FileResult Export(Machine& m, const ExportChoices& choices) {
    const QString path =
        SaveChooser::choose(m.dialogs(), FileTypes::Text(), QStringLiteral("Export to Text File"),
                            QStringLiteral("Untitled.txt"));
    if (path.isEmpty()) return FileResult::Cancelled;
    const QDateTime now = QDateTime::currentDateTime();
    const auto outcome =
        AtomicSave::write(path, [&](QIODevice& device) { return write(device, m, choices, now); });
    if (outcome != AtomicSave::Outcome::Written) {
        m.dialogs().message(QStringLiteral("Memory Content could not be Exported"));
        return FileResult::Failed;
    }
    return FileResult::Done;
}

}  // namespace TextExport
