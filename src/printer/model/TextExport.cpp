#include "printer/model/TextExport.h"

#include "core/AtomicSave.h"
#include "core/Bounds.h"
#include "core/FileTypes.h"
#include "core/Machine.h"
#include "core/NumberFormat.h"
#include "core/NumberText.h"
#include "core/ProgramLine.h"
#include "core/SaveChooser.h"
#include "printer/model/ExportChoices.h"
#include "printer/model/StateSections.h"

#include <QIODevice>

#include <algorithm>
#include <iterator>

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

// A field as the reader takes it back: an LF would end the record and a Tab
// the field. The readers and the fields that take a text keep both out of
// every text, so this only makes sure.
QString field(QString text) {
    text.remove(QLatin1Char('\n'));
    text.remove(kTab);
    return text;
}

QString valueText(const Machine& m, const QString& cell) {
    return field(General::NumBuild(m, cell, false));
}

// The export's records of each cell the walk reads; every part but the
// tape is closed by an empty line.
class ExportReader : public StateSections::Reader {
  public:
    ExportReader(Records& out, const Machine& m) : out_(out), m_(m) {}

    void alpha(const QString& text) override {
        out_.line(QStringLiteral("Alpha Register =") + kTab + QLatin1Char('"') + field(text) +
                  QLatin1Char('"'));
        out_.line();
    }

    void stackBegin() override { out_.line(QStringLiteral("Stack Registers:")); }
    void stackRegister(int, const QString& name, const QString& cell) override {
        out_.line(name + QStringLiteral(" =") + kTab + valueText(m_, cell));
    }
    void stackEnd() override { out_.line(); }
    void lastX(const QString& cell) override {
        out_.line(QStringLiteral("Last X =") + kTab + valueText(m_, cell));
        out_.line();
    }

    void registersBegin() override {}
    void dataRegister(int n, const QString& cell) override {
        out_.line(QStringLiteral("Reg(") + NumberText::padded(n, 2) + QStringLiteral(") =") + kTab +
                  valueText(m_, cell));
    }
    void registersEnd() override { out_.line(); }

    void flagsBegin() override {}
    void flag(int n, bool set) override {
        out_.line(QStringLiteral("Flag(") + NumberText::padded(n, 2) + QStringLiteral(") =") +
                  kTab + (set ? QStringLiteral("YES") : QStringLiteral("NO")));
    }
    void flagsEnd() override { out_.line(); }

    void programsBegin() override { out_.line(QStringLiteral("Program Memory:")); }
    void programBegin(const ProgramClass& program) override {
        out_.line(QStringLiteral("Name") + kTab + field(program.Name));
    }
    void programLine(int n, const QString& line) override {
        // The record's last field: the reader takes the rest of the record,
        // Tabs included, and a line's own line breaks are CRs.
        out_.line(QStringLiteral("Prg.Line(") + NumberText::padded(n, 4) + QLatin1Char(')') + kTab +
                  ProgramLine::kept(line));
    }
    void programEnd() override { out_.line(); }

    void userBegin() override {
        out_.line(QStringLiteral("Current USER Keyboard :"));
        out_.line(
            QStringLiteral("Key Code\tNormal Command\tNormal Text\tShift Command\tShift Text"));
    }
    void userKey(int keyCode, const QStringList& assigned) override {
        // Always four fields: an entry without assignment gives four Tabs.
        QStringList fields;
        for (const QString& text : assigned)
            fields << field(text);
        fields.resize(4);
        out_.line(QStringLiteral("key(") + NumberText::padded(keyCode, 2) + QLatin1Char(')') +
                  kTab + fields.join(kTab));
    }
    void userEnd(int keys) override {
        if (keys > 0) out_.line();
    }

    void tapeBegin(bool) override { out_.line(QStringLiteral("Paper Tape Content:")); }
    void tapeRow(const TapeModel::Row& row) override {
        // No column longer than a reader keeps: the record stays one that
        // the import takes.
        out_.line(QStringLiteral("Tape.Line") + kTab + field(Bounds::line(row.left)) + kTab +
                  field(Bounds::line(row.right)));
    }

  private:
    Records& out_;
    const Machine& m_;
};

}  // namespace

namespace {

// What stands at the end of a header for each of the four marks.
struct MarksSample {
    const char* text;
    ValueInput::Marks marks;
};
constexpr MarksSample kMarksSamples[] = {
    {"; numbers as 1,234.5)", {true, true}},
    {"; numbers as 1.234,5)", {false, true}},
    {"; numbers as 1234.5)", {true, false}},
    {"; numbers as 1234,5)", {false, false}},
};

}  // namespace

QString headerLine(const QDateTime& when, const QLocale& locale, ValueInput::Marks marks) {
    const auto sample =
        std::find_if(std::begin(kMarksSamples), std::end(kMarksSamples), [&](const MarksSample& s) {
            return s.marks.point == marks.point && s.marks.grouping == marks.grouping;
        });
    return QLatin1String(kHeader) + locale.toString(when.date(), QLocale::LongFormat) +
           QStringLiteral(" : ") + locale.toString(when.time(), QLocale::LongFormat) +
           QLatin1String(sample->text);
}

std::optional<ValueInput::Marks> headerMarks(QStringView header) {
    // A file edited elsewhere may end its lines with blanks or CRLF.
    const QStringView h = header.trimmed();
    if (!h.startsWith(QLatin1String(kHeader))) return std::nullopt;
    for (const MarksSample& s : kMarksSamples)
        if (h.endsWith(QLatin1String(s.text))) return s.marks;
    return std::nullopt;
}

QString text(const Machine& m, const ExportChoices& choices, const QDateTime& when,
             const QLocale& locale) {
    Records out;
    out.line(headerLine(when, locale, ValueInput::marksOf(m)));
    out.line();
    ExportReader reader(out, m);
    StateSections::walk(m, choices, reader);
    return out.take();
}

bool write(QIODevice& device, const Machine& m, const ExportChoices& choices, const QDateTime& when,
           const QLocale& locale) {
    const QByteArray bytes = text(m, choices, when, locale).toUtf8();
    return device.write(bytes) == bytes.size();
}

FileResult Export(Machine& m, const ExportChoices& choices,
                  const std::function<void()>& beforeWrite) {
    const QString path =
        SaveChooser::choose(m.dialogs(), FileTypes::Text(), QStringLiteral("Export to Text File"),
                            QStringLiteral("Untitled.txt"));
    if (path.isEmpty()) return FileResult::Cancelled;
    if (beforeWrite) beforeWrite();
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
