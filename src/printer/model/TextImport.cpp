#include "printer/model/TextImport.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramLine.h"
#include "core/ValueInput.h"
#include "printer/model/TextExport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>

namespace TextImport {

namespace {

constexpr QChar kTab{9};
constexpr QChar kQuote{34};
constexpr QChar kCr{13};

enum class Kind {
    Alpha,
    X,
    Y,
    Z,
    T,
    LastX,
    Reg,
    Flag,
    Programs,
    Name,
    Line,
    User,
    Key,
    Paper,
    Tape
};

struct Keyword {
    const char* key;
    Kind kind;
};

// In the order in which they are tried; the first that matches decides.
constexpr Keyword kKeywords[] = {
    {"Alp", Kind::Alpha},    {"X =", Kind::X},     {"Y =", Kind::Y},    {"Z =", Kind::Z},
    {"T =", Kind::T},        {"Las", Kind::LastX}, {"Reg", Kind::Reg},  {"Fla", Kind::Flag},
    {"Pro", Kind::Programs}, {"Nam", Kind::Name},  {"Prg", Kind::Line}, {"USE", Kind::User},
    {"key", Kind::Key},      {"Pap", Kind::Paper}, {"Tap", Kind::Tape},
};

// The kind of a record, by the first three characters of its first field.
std::optional<Kind> kindOf(QStringView record) {
    const QStringView key = record.left(record.indexOf(kTab)).left(3);
    for (const Keyword& k : kKeywords)
        if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return k.kind;
    return std::nullopt;
}

// Whether the last field of a record of this kind may end with a CR of its
// own: a program line (a script's or a comment's line break), a name, a key
// assignment's text or a tape row's column may hold the calculator's ∆. At
// the end of any other record a CR is a line end.
bool mayEndWithCr(std::optional<Kind> kind) {
    return kind == Kind::Line || kind == Kind::Name || kind == Kind::Key || kind == Kind::Tape;
}

using Fields = QList<QStringView>;

// Field n (from 1) of a record, empty when the record has fewer.
QStringView field(const Fields& fields, int n) {
    return n <= fields.size() ? fields[n - 1] : QStringView();
}

// Everything after the first Tab of a record: a program line is the record's
// last field, and a Tab in a script or a comment is the line's own.
QStringView rest(QStringView record) {
    const qsizetype tab = record.indexOf(kTab);
    return tab < 0 ? QStringView() : record.mid(tab + 1);
}

// The text between the first double quote of text and the last one (or the
// end, when there is only one). The export writes a text between quotes as
// it is, so the quotes that the text itself holds stand between those two.
QStringView quoted(QStringView text) {
    const qsizetype open = text.indexOf(kQuote);
    if (open < 0) return {};
    const qsizetype close = text.lastIndexOf(kQuote);
    return text.mid(open + 1, close <= open ? -1 : close - open - 1);
}

// The number between the first "(" of field 1 and the next ")", made whole;
// none when it is not a whole number that an int holds (0 when there is no
// number at all, as the plain conversion reads it).
std::optional<int> indexOf(QStringView field1) {
    const qsizetype open = field1.indexOf(QLatin1Char('('));
    if (open < 0) return 0;
    const qsizetype close = field1.indexOf(QLatin1Char(')'), open + 1);
    const QStringView inside = field1.mid(open + 1, close < 0 ? -1 : close - open - 1);
    const double n = std::trunc(NumberText::read(inside));
    if (!(n >= -1e9 && n <= 1e9)) return std::nullopt;
    return int(n);
}

// The flag a flag record names and the state it gives; none for a flag
// beyond 0..55.
std::optional<std::pair<int, bool>> flagRecord(const Fields& fields) {
    const auto n = indexOf(fields[0]);
    if (!n || *n < 0 || *n >= Flags::kCount) return std::nullopt;
    return std::pair(*n, field(fields, 2).compare(QLatin1String("YES"), Qt::CaseInsensitive) == 0);
}

// A record after the header lines, looked at once: its kind, and its text
// without the CR of a CRLF line end.
struct Record {
    QStringView text;
    std::optional<Kind> kind;
};

// The records after the first two, each classified once, and the marks their
// numbers were written with: those the header tells; in an export whose
// header tells none, the file's own records of flags 28 and 29, wherever they
// stand (the export writes them after the values), the last of each as it is
// the one that stays; else the calculator's flags. A record that cannot end
// with a CR of its own but does shows CRLF line ends: then every record
// loses the CR at its end.
struct Classified {
    std::vector<Record> records;
    ValueInput::Marks marks;
};

Classified classify(const Machine& m, const QStringList& lines) {
    Classified out;
    const std::optional<ValueInput::Marks> told =
        lines.isEmpty() ? std::nullopt : TextExport::headerMarks(lines[0]);
    out.marks = told.value_or(ValueInput::marksOf(m));
    if (lines.size() <= 2) return out;
    out.records.reserve(size_t(lines.size() - 2));
    bool crlf = false;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        Record r{lines[i], kindOf(lines[i])};
        if (!mayEndWithCr(r.kind) && r.text.endsWith(kCr)) {
            r.text.chop(1);
            crlf = true;
        }
        if (!told && r.kind == Kind::Flag) {
            if (const auto flag = flagRecord(r.text.split(kTab))) {
                if (flag->first == Flags::DecimalPoint) out.marks.point = flag->second;
                if (flag->first == Flags::Grouping) out.marks.grouping = flag->second;
            }
        }
        out.records.push_back(r);
    }
    if (crlf)
        for (Record& r : out.records)
            if (mayEndWithCr(r.kind) && r.text.endsWith(kCr)) r.text.chop(1);
    return out;
}

// bytes as UTF-8 text, without the byte order mark an editor may have put
// before the header; none when they are not.
std::optional<QString> utf8(QByteArrayView bytes) {
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

class Importer {
  public:
    Importer(Machine& m, ValueInput::Marks marks) : m_(m), marks_(marks), tape_(m.tape.rows()) {}

    // Applies a record of the file's line lineNumber (from 1).
    void record(const Record& record, qsizetype lineNumber) {
        if (!record.kind) return;
        const QStringView line = record.text;
        const Fields fields = line.split(kTab);
        lineNumber_ = lineNumber;
        switch (*record.kind) {
            case Kind::Alpha:
                m_.calc.AlphaReg = ValueInput::cellText(quoted(line), Bounds::kAlpha);
                break;
            case Kind::X:
            case Kind::Y:
            case Kind::Z:
            case Kind::T:
                setCell(m_.calc.Stack[size_t(int(*record.kind) - int(Kind::X) + VarsCalculator::X)],
                        field(fields, 2));
                break;
            case Kind::LastX:
                setCell(m_.calc.Stack[VarsCalculator::L], field(fields, 2));
                break;
            case Kind::Reg:
                reg(fields);
                break;
            case Kind::Flag:
                flag(fields);
                break;
            case Kind::Programs:
                m_.calc.userMemory().Prg.clear();
                m_.calc.currPrg = -1;
                m_.calc.currLine = -1;
                current_ = -1;
                break;
            case Kind::Name:
                name(field(fields, 2));
                break;
            case Kind::Line:
                addLine(rest(line));
                break;
            case Kind::User:
                if (AsnArray& asn = activeAsn()) *asn = QStringList(OverlayClass::kKeys);
                assigned_ = true;
                break;
            case Kind::Key:
                key(fields);
                break;
            case Kind::Paper:
                tape_.clear();
                tapeRows_ = 0;
                tapeChanged_ = true;
                break;
            case Kind::Tape: {
                const QString right = Bounds::line(field(fields, 3));
                tape_.push_back({Bounds::line(field(fields, 2)), right, right.startsWith(kQuote)});
                // The roll keeps the newest rows: the oldest go as they come.
                if (tape_.size() > size_t(TapeModel::kMaxRows)) tape_.pop_front();
                ++tapeRows_;
                tapeChanged_ = true;
                break;
            }
        }
    }

    Applied finish() {
        if (tapeChanged_) m_.tape.setRows(std::move(tape_));
        applied_.leftOut.tapeRows = std::max<qint64>(0, tapeRows_ - TapeModel::kMaxRows);
        m_.calc.currMod = 0;
        m_.calc.currPrg = -1;
        m_.calc.currLine = -1;
        applied_.printerChanged = m_.flag(Flags::Printer) != printerBefore_;
        // A plugged module's overlay written has changes to save.
        if (assigned_) General::MarkOverlayChanged(m_);
        return applied_;
    }

  private:
    // The register takes the value a field holds; one that holds no number the
    // import can read whole is left as it was, and the value is named.
    void setCell(QString& reg, QStringView value) {
        if (value.startsWith(kQuote)) {
            // No more than a cell keeps is cleaned: a long text costs only that.
            reg = Cell::storedText(ValueInput::cellText(quoted(value), Bounds::kCellBytes));
        } else if (const auto x = ValueInput::number(value, marks_)) {
            reg = Cell::number(ValueInput::storable(*x));
        } else {
            if (applied_.unread.size() < Applied::kNamedUnread) {
                QString shown = Bounds::cut(value, kShownUnread);
                if (shown.size() < value.size()) shown += QChar(0x2026);
                applied_.unread.append({lineNumber_, shown});
            }
            ++applied_.unreadCount;
        }
    }

    void reg(const Fields& fields) {
        const auto n = indexOf(fields[0]);
        if (!n || *n < 0) return;
        if (*n > kMaxRegister) {
            applied_.leftOut.registers = true;
            return;
        }
        QStringList& mreg = m_.calc.MREG;
        if (*n >= mreg.size()) mreg.resize(*n + 1);  // the new registers hold empty texts
        setCell(mreg[*n], field(fields, 2));
    }

    void flag(const Fields& fields) {
        if (const auto f = flagRecord(fields)) m_.setFlag(f->first, f->second);
    }

    void name(QStringView text) {
        ModuleClass& memory = m_.calc.userMemory();
        const int index = int(memory.Prg.size());
        if (index >= Bounds::kPrograms) {
            // The lines that follow belong to the program left out.
            applied_.leftOut.programs = true;
            current_ = -1;
            return;
        }
        auto program = std::make_shared<ProgramClass>();
        program->Name =
            text.isEmpty() ? QStringLiteral("Untitled %1").arg(index) : Bounds::name(text);
        memory.Prg.push_back(std::move(program));
        m_.calc.currPrg = index;
        current_ = index;
    }

    void addLine(QStringView text) {
        if (current_ < 0 || current_ > m_.calc.userMemory().lastPrg()) return;
        QStringList& listing = m_.calc.userMemory().Prg[size_t(current_)]->Listing;
        if (listing.size() >= Bounds::kLines) {
            applied_.leftOut.lines = true;
            return;
        }
        listing.append(ProgramLine::kept(text));
    }

    void key(const Fields& fields) {
        const auto code = indexOf(fields[0]);
        AsnArray& asn = activeAsn();
        if (!code || !asn) return;
        QStringList parts;
        for (int n = 2; n <= 5; ++n)
            parts.append(Bounds::name(ValueInput::cellText(field(fields, n), Bounds::kName + 1)));
        const QString entry = parts.join(Cell::kLineSep);
        const int keys = std::min(int(asn->size()), KeyTable::kAssignable);
        for (int i = 0; i < keys; ++i)
            if (KeyTable::key(i).KeyCode == *code) (*asn)[i] = entry;
        assigned_ = true;
    }

    // The current overlay's own array, the one the keys use.
    AsnArray& activeAsn() { return m_.sim.USERASN; }

    Machine& m_;
    const ValueInput::Marks marks_;
    TapeModel::Rows tape_;
    bool tapeChanged_ = false;
    // The file's rows since its last "Paper" record.
    qint64 tapeRows_ = 0;
    // The program the "Prg.Line" records fill: only one this file named.
    int current_ = -1;
    qsizetype lineNumber_ = 0;
    // The USER or key records wrote the active assignments.
    bool assigned_ = false;
    Applied applied_;
    const bool printerBefore_ = m_.flag(Flags::Printer);
};

}  // namespace

std::optional<QStringList> lines(const QByteArray& bytes) {
    const std::optional<QString> decoded = utf8(bytes);
    if (!decoded) return std::nullopt;
    const QString& text = *decoded;
    const qsizetype firstEnd = text.indexOf(QLatin1Char('\n'));
    const bool legacy = firstEnd < 0 && text.contains(QLatin1Char('\r'));
    // A file whose first line ends with CRLF has CRLF line ends throughout;
    // in a file with LF line ends every CR belongs to its field.
    const bool crlf = firstEnd > 0 && text.at(firstEnd - 1) == QLatin1Char('\r');
    QStringList records = text.split(legacy ? QLatin1Char('\r') : QLatin1Char('\n'));
    if (!records.isEmpty() && records.last().isEmpty()) records.removeLast();
    if (crlf)
        for (QString& r : records)
            if (r.endsWith(QLatin1Char('\r'))) r.chop(1);
    return records;
}

qsizetype firstLineNotText(const QByteArray& bytes) {
    const char end = bytes.contains('\n') || !bytes.contains('\r') ? '\n' : '\r';
    qsizetype line = 1;
    for (qsizetype from = 0; from <= bytes.size(); ++line) {
        qsizetype to = bytes.indexOf(end, from);
        if (to < 0) to = bytes.size();
        if (!utf8(QByteArrayView(bytes).sliced(from, to - from))) return line;
        from = to + 1;
    }
    return 0;
}

std::optional<QStringList> read(QIODevice& device, const QString& name, QString* refusal) {
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return std::nullopt;
    };
    const qint64 left = device.isSequential() ? -1 : device.size() - device.pos();
    const QByteArray bytes = device.read(kMaxBytes + 1);
    if (bytes.size() > kMaxBytes)
        return refuse(QStringLiteral("%1 is larger than %2 MB, more than an import reads.")
                          .arg(name)
                          .arg(kMaxBytes / (1024 * 1024)));
    if (bytes.size() < left)
        return refuse(QStringLiteral("%1 could not be read past line %2.")
                          .arg(name)
                          .arg(bytes.count('\n') + 1));
    auto records = lines(bytes);
    if (!records)
        return refuse(
            QStringLiteral("%1 is not an export of this program: line %2 is not UTF-8 text.")
                .arg(name)
                .arg(firstLineNotText(bytes)));
    // No record of an export is longer than a line of ours: its characters
    // are never fewer than its bytes.
    for (qsizetype i = 0; i < records->size(); ++i)
        if ((*records)[i].size() > Bounds::kTextLineBytes)
            return refuse(QStringLiteral("%1 is not an export of this program: line %2 is longer "
                                         "than any line of an export.")
                              .arg(name)
                              .arg(i + 1));
    // Any other text would act on every line that begins like a record.
    if (records->isEmpty() || !records->first().startsWith(QLatin1String(TextExport::kHeader)))
        return refuse(QStringLiteral("%1 is not an export of this program: it does not begin "
                                     "with the header line of an export.")
                          .arg(name));
    return records;
}

Applied apply(Machine& m, const QStringList& records) {
    const Classified file = classify(m, records);
    Importer importer(m, file.marks);
    // The records stand from the file's third line on.
    for (size_t i = 0; i < file.records.size(); ++i)
        importer.record(file.records[i], qsizetype(i) + 3);
    return importer.finish();
}

QString leftOutMessage(const Applied& applied) {
    const Applied::LeftOut& out = applied.leftOut;
    if (!out.programs && !out.lines && !out.registers && out.tapeRows == 0 &&
        applied.unreadCount == 0)
        return {};
    QString text = QStringLiteral("Text File Imported in part");
    if (out.programs)
        text +=
            QStringLiteral("\nThe memory keeps %1 programs: the further programs were left out.")
                .arg(Bounds::kPrograms);
    if (out.lines)
        text += QStringLiteral("\nA program keeps %1 lines: the further lines were left out.")
                    .arg(Bounds::kLines);
    if (out.registers)
        text += QStringLiteral("\nThe registers end at %1: the registers beyond were left out.")
                    .arg(kMaxRegister);
    if (out.tapeRows > 0)
        text += QStringLiteral(
                    "\nThe paper tape keeps %1 rows: the oldest %2 rows of the file "
                    "were left out.")
                    .arg(TapeModel::kMaxRows)
                    .arg(out.tapeRows);
    if (applied.unreadCount > 0) {
        text += QStringLiteral(
            "\nThese values could not be read as numbers; their registers were left as they "
            "were:");
        for (const Applied::Unread& u : applied.unread)
            text += QStringLiteral("\nLine %1: \"%2\"").arg(QString::number(u.line), u.text);
        if (const qsizetype more = applied.unreadCount - applied.unread.size(); more > 0)
            text += QStringLiteral("\nand %1 more.").arg(more);
    }
    return text;
}

std::optional<Applied> importFile(Machine& m, const QString& path, QString* refusal) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    // Only plain files: a device or a pipe could block or never end.
    if (!QFileInfo(path).isFile()) {
        if (refusal) *refusal = QStringLiteral("%1 is not a file.").arg(name);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (refusal) *refusal = QStringLiteral("%1 cannot be opened.").arg(name);
        return std::nullopt;
    }
    const auto records = read(file, name, refusal);
    if (!records) return std::nullopt;
    return apply(m, *records);
}

}  // namespace TextImport
