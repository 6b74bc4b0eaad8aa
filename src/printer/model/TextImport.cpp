#include "printer/model/TextImport.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/CurrentOverlay.h"
#include "core/ErrorCode.h"
#include "core/Flags.h"
#include "core/KeyTable.h"
#include "core/ListNumbers.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/ProgramLine.h"
#include "core/StackOps.h"
#include "core/ValueInput.h"
#include "printer/model/TextExport.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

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

constexpr quint32 lowerAscii(char16_t c) {
    return quint32(c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c);
}

// Each keyword's three characters in lower case, one to a byte.
constexpr auto kFoldedKeywords = [] {
    std::array<quint32, std::size(kKeywords)> words{};
    for (size_t i = 0; i < words.size(); ++i)
        for (int c = 0; c < 3; ++c)
            words[i] = words[i] << 8 | lowerAscii(char16_t(kKeywords[i].key[c]));
    return words;
}();

// The kind of a record, by the first three characters of its first field.
// Every record is classified twice (once to learn the file's shape, once to
// apply it), so the usual ASCII key is matched a word at a time; a key with
// other characters goes through the full case folding.
std::optional<Kind> kindOf(QStringView record) {
    const QStringView key = record.left(3);
    if (key.size() < 3 || key.contains(kTab)) return std::nullopt;
    quint32 word = 0;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u >= 0x80) {
            for (const Keyword& k : kKeywords)
                if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return k.kind;
            return std::nullopt;
        }
        word = word << 8 | lowerAscii(u);
    }
    for (size_t i = 0; i < std::size(kKeywords); ++i)
        if (word == kFoldedKeywords[i]) return kKeywords[i].kind;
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

// What a file's records tell of it as a whole, looked at before any is
// applied: the marks its numbers were written with, those the header tells;
// in an export whose header tells none, the file's own records of flags 28
// and 29, wherever they stand (the export writes them after the values), the
// last of each as it is the one that stays; else the calculator's flags. A
// record that cannot end with a CR of its own but does shows CRLF line ends:
// then every record loses the CR at its end.
class Shape {
  public:
    Shape(const Machine& m, QStringView header)
        : told_(TextExport::headerMarks(header)), marks_(told_.value_or(ValueInput::marksOf(m))) {}

    // Looks at a record after the first two.
    void look(QStringView line) {
        const std::optional<Kind> kind = kindOf(line);
        if (!mayEndWithCr(kind) && line.endsWith(kCr)) {
            line.chop(1);
            crlf_ = true;
        }
        if (!told_ && kind == Kind::Flag) {
            if (const auto flag = flagRecord(line.split(kTab))) {
                if (flag->first == Flags::DecimalPoint) {
                    marks_.point = flag->second;
                    radixTold_ = true;
                }
                if (flag->first == Flags::Grouping) marks_.grouping = flag->second;
            }
        }
    }

    ValueInput::Marks marks() const { return marks_; }

    // The header tells no marks: the marks assumed, and where they come from.
    std::optional<Applied::Assumed> assumed() const {
        if (told_) return std::nullopt;
        return Applied::Assumed{marks_.point, radixTold_};
    }

    // A record after the first two, once every one has been looked at.
    Record record(QStringView line) const {
        Record r{line, kindOf(line)};
        if (r.text.endsWith(kCr) && (crlf_ || !mayEndWithCr(r.kind))) r.text.chop(1);
        return r;
    }

  private:
    std::optional<ValueInput::Marks> told_;
    ValueInput::Marks marks_;
    bool radixTold_ = false;
    bool crlf_ = false;
};

// bytes as UTF-8 text. The byte order mark an editor may have put before the
// header goes; one at the start of a later line is that line's. None when
// they are not UTF-8 text.
std::optional<QString> utf8(QByteArrayView bytes, bool first) {
    QStringDecoder decoder(
        QStringConverter::Utf8,
        first ? QStringConverter::Flag::Stateless
              : QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) return std::nullopt;
    return text;
}

// Reads a text file of ours a line at a time, holding no more of it than the
// longest line an export writes (Bounds::kTextLineBytes): a file of one
// endless line, or of more lines than any export, costs no more memory than
// an export does.
//
// The first line end tells them all: LF, or CRLF (then each line loses the
// CR at its end), or a CR alone, the line end of a legacy export. In a file
// with LF line ends a CR belongs to its line. A last line end ends the last
// line and opens none.
class LineReader {
  public:
    enum class Status { Line, End, TooLong, Failed };

    explicit LineReader(QIODevice& device) : device_(device) {}

    // Reads the next line.
    Status next() {
        ++number_;
        qsizetype scanned = 0;
        while (true) {
            const QByteArrayView left = QByteArrayView(buffer_).sliced(at_);
            qsizetype stop = -1;
            if (end_ != 0) {
                stop = left.indexOf(end_, scanned);
            } else {
                for (qsizetype i = scanned; i < left.size() && stop < 0; ++i)
                    if (left[i] == '\n' || left[i] == '\r') stop = i;
                if (stop >= 0 && left[stop] == '\r' && stop + 1 == left.size() && !ended_) {
                    // A CR tells its kind of line end only with the byte after it.
                    if (!more() && failed_) return Status::Failed;
                    continue;
                }
                if (stop >= 0) {
                    crlf_ = left[stop] == '\r' && stop + 1 < left.size() && left[stop + 1] == '\n';
                    end_ = crlf_ ? '\n' : left[stop];
                    if (crlf_) ++stop;
                }
            }
            if (stop >= 0) return take(stop, stop + 1);
            // A CR that a CRLF line end will take off comes on top.
            if (left.size() > Bounds::kTextLineBytes + 1) return Status::TooLong;
            scanned = left.size();
            if (!more()) {
                if (failed_) return Status::Failed;
                // The last line, without a line end.
                const qsizetype rest = buffer_.size() - at_;
                return rest == 0 ? Status::End : take(rest, rest);
            }
        }
    }

    // The line next() read, without its line end.
    const QByteArray& line() const { return line_; }
    // The line last read or refused, from 1.
    qsizetype number() const { return number_; }

  private:
    static constexpr qint64 kChunk = 64 * 1024;

    // The line is the first length bytes left; used of them: with its end.
    Status take(qsizetype length, qsizetype used) {
        line_ = QByteArrayView(buffer_).sliced(at_, length).toByteArray();
        at_ += used;
        if (crlf_ && line_.endsWith('\r')) line_.chop(1);
        return line_.size() > Bounds::kTextLineBytes ? Status::TooLong : Status::Line;
    }

    // Reads on; false at the end, or when the read failed.
    bool more() {
        if (failed_ || ended_) return false;
        buffer_.remove(0, at_);
        at_ = 0;
        const qsizetype had = buffer_.size();
        buffer_.resize(had + kChunk);
        const qint64 n = device_.read(buffer_.data() + had, kChunk);
        buffer_.resize(had + std::max<qint64>(n, 0));
        if (n > 0) return true;
        ended_ = true;
        // A file that ends before its size was read could not be read whole.
        failed_ = n < 0 || (!device_.isSequential() && device_.pos() < device_.size());
        return false;
    }

    QIODevice& device_;
    QByteArray buffer_;
    qsizetype at_ = 0;
    char end_ = 0;
    bool crlf_ = false;
    bool ended_ = false;
    bool failed_ = false;
    qsizetype number_ = 0;
    QByteArray line_;
};

// Applies the records to a copy of what they may change, and that copy to
// the machine at the end (finish()): a file that is refused part way
// through its reading changes nothing.
class Importer {
  public:
    Importer(Machine& m, ValueInput::Marks marks, std::optional<Applied::Assumed> assumed,
             LineFaultText faultOf)
        : m_(m),
          marks_(marks),
          assumed_(assumed),
          faultOf_(std::move(faultOf)),
          alpha_(m.calc.AlphaReg),
          stack_(m.calc.Stack),
          mreg_(m.calc.MREG),
          flags_(m.calc.Flag),
          programs_(m.calc.userMemory().Prg),
          tape_(m.tape.rows()) {
        if (m.sim.USERASN) asn_ = *m.sim.USERASN;
    }

    // Applies a record of the file's line lineNumber (from 1).
    void record(const Record& record, qsizetype lineNumber) {
        if (!record.kind) return;
        const QStringView line = record.text;
        const Fields fields = line.split(kTab);
        lineNumber_ = lineNumber;
        switch (*record.kind) {
            case Kind::Alpha: {
                // One more character tells a text longer than ALPHA.
                const QStringView text = quoted(line);
                alpha_ = ValueInput::cellText(text, Bounds::kAlpha + 2);
                if (alpha_.size() > Bounds::kAlpha) {
                    noteCut(text, Bounds::kAlpha, QStringLiteral("the ALPHA register"));
                    alpha_ = Bounds::cut(alpha_, Bounds::kAlpha);
                }
                break;
            }
            case Kind::X:
            case Kind::Y:
            case Kind::Z:
            case Kind::T:
                setCell(stack_[size_t(int(*record.kind) - int(Kind::X) + VarsCalculator::X)],
                        field(fields, 2));
                break;
            case Kind::LastX:
                setCell(stack_[VarsCalculator::L], field(fields, 2));
                break;
            case Kind::Reg:
                reg(fields);
                break;
            case Kind::Flag:
                flag(fields);
                break;
            case Kind::Programs:
                programs_.clear();
                current_ = -1;
                break;
            case Kind::Name:
                name(field(fields, 2));
                break;
            case Kind::Line:
                addLine(rest(line));
                break;
            case Kind::User:
                if (asn_) *asn_ = QStringList(OverlayClass::kKeys);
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
                const QString row = QStringLiteral("a tape row");
                const QString right = keep(field(fields, 3), Bounds::kLine, row);
                tape_.push_back(
                    {keep(field(fields, 2), Bounds::kLine, row), right, right.startsWith(kQuote)});
                // The roll keeps the newest rows: the oldest go as they come.
                if (tape_.size() > size_t(TapeModel::kMaxRows)) tape_.pop_front();
                ++tapeRows_;
                tapeChanged_ = true;
                break;
            }
        }
    }

    // The machine takes what the records changed.
    Applied finish() {
        VarsCalculator& c = m_.calc;
        c.AlphaReg = std::move(alpha_);
        c.Stack = std::move(stack_);
        c.MREG = std::move(mreg_);
        c.Flag = flags_;
        c.userMemory().Prg = std::move(programs_);
        // The active assignments stay the array the overlay shares.
        if (asn_ && m_.sim.USERASN) *m_.sim.USERASN = std::move(*asn_);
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
    // text cut to length, and named with its line when that cuts it.
    QString keep(QStringView text, qsizetype length, const QString& place) {
        if (text.size() <= length) return text.toString();
        noteCut(text, length, place);
        return Bounds::cut(text, length);
    }
    void noteCut(QStringView text, qsizetype length, const QString& place) {
        applied_.cut.add(
            QStringLiteral("Line %1").arg(lineNumber_), text,
            QStringLiteral(", cut to the %1 characters %2 keeps").arg(length).arg(place));
    }

    // The register takes the value a field holds; one that holds no number the
    // import can read whole, or one beyond the range, is left as it was, and
    // the value is named.
    void setCell(QString& reg, QStringView value) {
        if (value.startsWith(kQuote)) {
            // No more than a cell keeps is cleaned: a long text costs only that.
            // One more character tells a text longer than the cell.
            const QString text = ValueInput::cellText(quoted(value), Bounds::kCellBytes + 2);
            reg = Cell::storedText(text);
            if (Cell::payload(reg) != text)
                applied_.cut.add(QStringLiteral("Line %1").arg(lineNumber_), quoted(value),
                                 QStringLiteral(", cut to the %1 bytes a register keeps")
                                     .arg(Bounds::kCellBytes - 3));
            return;
        }
        const auto x = ValueInput::number(value, marks_);
        if (assumed_ && !applied_.assumed) {
            // The marks assumed decided how a value was read ("12,345"): the
            // user is told which they were.
            ValueInput::Marks other = marks_;
            other.point = !other.point;
            if (ValueInput::number(value, other) != x) applied_.assumed = assumed_;
        }
        // Beyond the range no register can hold the number: it is no value.
        const bool beyond = x && General::OverUnderFlow(*x) == ErrorCode::OutOfRange;
        if (x && !beyond) {
            reg = Cell::number(ValueInput::storable(*x));
            return;
        }
        applied_.unread.add(QStringLiteral("Line %1").arg(lineNumber_), value,
                            beyond ? QStringLiteral(" (beyond the range)") : QString());
    }

    void reg(const Fields& fields) {
        const auto n = indexOf(fields[0]);
        if (!n || *n < 0) return;
        if (*n > kMaxRegister) {
            applied_.leftOut.registers = true;
            return;
        }
        if (*n >= mreg_.size()) mreg_.resize(*n + 1);  // the new registers hold empty texts
        setCell(mreg_[*n], field(fields, 2));
    }

    void flag(const Fields& fields) {
        if (const auto f = flagRecord(fields)) flags_[size_t(f->first)] = f->second;
    }

    void name(QStringView text) {
        const int index = int(programs_.size());
        if (index >= Bounds::kPrograms) {
            // The lines that follow belong to the program left out.
            applied_.leftOut.programs = true;
            current_ = -1;
            return;
        }
        auto program = std::make_shared<ProgramClass>();
        bool cut = false;
        program->Name =
            text.isEmpty() ? QStringLiteral("Untitled %1").arg(index) : Bounds::name(text, &cut);
        if (cut) noteCut(text, Bounds::kName, QStringLiteral("a name"));
        programs_.push_back(std::move(program));
        current_ = index;
        numbers_ = {};
    }

    void addLine(QStringView text) {
        if (current_ < 0 || size_t(current_) >= programs_.size()) return;
        // Always a program this import made: one the memory holds stays as it is.
        QStringList& listing = programs_[size_t(current_)]->Listing;
        if (listing.size() >= Bounds::kLines) {
            applied_.leftOut.lines = true;
            return;
        }
        bool cut = false;
        listing.append(ProgramLine::kept(text, &cut));
        if (cut) noteCut(text, Bounds::kLine, QStringLiteral("a program line"));
        // Held as the keys make it; one they do not make is kept as written,
        // and named with what is wrong with it, by the number the program
        // editor's list gives it, as a load names it.
        const QString fault = faultOf_ ? faultOf_(listing.back()) : QString();
        numbers_.next(ProgramLine::instruction(listing.back()));
        if (!fault.isEmpty())
            applied_.faultyLines.add(numbers_.where(programs_[size_t(current_)]->Name),
                                     ProgramLine::instruction(listing.back()),
                                     QStringLiteral(": ") + fault);
    }

    void key(const Fields& fields) {
        const auto code = indexOf(fields[0]);
        if (!code || !asn_) return;
        QStringList parts;
        for (int n = 2; n <= 5; ++n) {
            // One more character tells a field longer than a key keeps.
            bool cut = false;
            parts.append(
                Bounds::name(ValueInput::cellText(field(fields, n), Bounds::kName + 2), &cut));
            if (cut) noteCut(field(fields, n), Bounds::kName, QStringLiteral("a key"));
        }
        const QString entry = parts.join(Cell::kLineSep);
        const int keys = std::min(int(asn_->size()), KeyTable::kAssignable);
        for (int i = 0; i < keys; ++i)
            if (KeyTable::key(i).KeyCode == *code) (*asn_)[i] = entry;
        assigned_ = true;
    }

    Machine& m_;
    const ValueInput::Marks marks_;
    const std::optional<Applied::Assumed> assumed_;
    const LineFaultText faultOf_;
    // What the records may change, as they left it.
    QString alpha_;
    std::array<QString, 5> stack_;
    QStringList mreg_;
    std::array<bool, Flags::kCount> flags_;
    std::vector<ProgramPtr> programs_;
    // The active USER assignments; none when no array is active.
    std::optional<QStringList> asn_;
    TapeModel::Rows tape_;
    bool tapeChanged_ = false;
    // The file's rows since its last "Paper" record.
    qint64 tapeRows_ = 0;
    // The program the "Prg.Line" records fill: only one this file named.
    int current_ = -1;
    // The numbers of the current program's lines.
    ListNumbers numbers_;
    qsizetype lineNumber_ = 0;
    // The USER or key records wrote the active assignments.
    bool assigned_ = false;
    Applied applied_;
    const bool printerBefore_ = m_.flag(Flags::Printer);
};

}  // namespace

namespace {

// Reads the lines of device in order, each one once, and gives each one
// (from 1) to take as text; false when the file is no export, and then
// *refusal (optional) says why, in a sentence about name. The lines given
// before it was found out are no records of an export.
bool readLines(QIODevice& device, const QString& name, QString* refusal,
               const std::function<void(qsizetype, const QString&)>& take) {
    const auto refuse = [refusal](const QString& why) {
        if (refusal) *refusal = why;
        return false;
    };
    const auto notExport = [&](const QString& why) {
        return refuse(QStringLiteral("%1 is not an export of this program: %2.").arg(name, why));
    };
    LineReader reader(device);
    while (true) {
        const LineReader::Status status = reader.next();
        const QString line = QString::number(reader.number());
        if (status == LineReader::Status::Failed)
            return refuse(QStringLiteral("%1 could not be read past line %2.").arg(name, line));
        if (status == LineReader::Status::TooLong)
            return notExport(
                QStringLiteral("line %1 is longer than any line of an export").arg(line));
        // Any other text would act on every line that begins like a record.
        const auto noHeader = [&] {
            return notExport(QStringLiteral("it does not begin with the header line of an export"));
        };
        if (status == LineReader::Status::End) return reader.number() > 1 || noHeader();
        const bool first = reader.number() == 1;
        const std::optional<QString> text = utf8(reader.line(), first);
        if (!text) return notExport(QStringLiteral("line %1 is not UTF-8 text").arg(line));
        if (first && !text->startsWith(QLatin1String(TextExport::kHeader))) return noHeader();
        take(reader.number(), *text);
    }
}

}  // namespace

std::optional<QStringList> lines(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    LineReader reader(buffer);
    QStringList records;
    auto status = reader.next();
    for (; status == LineReader::Status::Line; status = reader.next()) {
        auto text = utf8(reader.line(), records.isEmpty());
        if (!text) return std::nullopt;
        records.append(std::move(*text));
    }
    if (status != LineReader::Status::End) return std::nullopt;
    return records;
}

Applied apply(Machine& m, const QStringList& records, const LineFaultText& faultOf) {
    Shape shape(m, records.value(0));
    for (qsizetype i = 2; i < records.size(); ++i)
        shape.look(records[i]);
    Importer importer(m, shape.marks(), shape.assumed(), faultOf);
    // The records stand from the file's third line on.
    for (qsizetype i = 2; i < records.size(); ++i)
        importer.record(shape.record(records[i]), i + 1);
    return importer.finish();
}

std::optional<Applied> importFrom(Machine& m, QIODevice& device, const QString& name,
                                  QString* refusal, const LineFaultText& faultOf) {
    const qint64 start = device.pos();
    if (!device.isSequential() && device.size() - start > kMaxBytes) {
        if (refusal)
            *refusal =
                QStringLiteral("%1 is not an export of this program: it is larger than any export.")
                    .arg(name);
        return std::nullopt;
    }
    // Once to know that the file is an export and what its records tell of
    // it as a whole, holding one line at a time; then again to apply them.
    std::optional<Shape> shape;
    const bool whole = readLines(device, name, refusal, [&](qsizetype n, const QString& line) {
        if (n == 1) shape.emplace(m, line);
        if (n > 2) shape->look(line);
    });
    if (!whole) return std::nullopt;
    if (!device.seek(start)) {
        if (refusal) *refusal = QStringLiteral("%1 could not be read again.").arg(name);
        return std::nullopt;
    }
    Importer importer(m, shape->marks(), shape->assumed(), faultOf);
    const bool again = readLines(device, name, refusal, [&](qsizetype n, const QString& line) {
        if (n > 2) importer.record(shape->record(line), n);
    });
    // A file changed or gone since the first reading changes nothing.
    if (!again) return std::nullopt;
    return importer.finish();
}

QString leftOutMessage(const Applied& applied) {
    const Applied::LeftOut& out = applied.leftOut;
    const bool inPart = out.programs || out.lines || out.registers || out.tapeRows != 0 ||
                        !applied.unread.isEmpty() || !applied.cut.isEmpty();
    if (!inPart && !applied.assumed && applied.faultyLines.isEmpty()) return {};
    QString text = inPart ? QStringLiteral("Text File Imported in part")
                          : QStringLiteral("Text File Imported");
    if (const auto& a = applied.assumed) {
        const QString radix = a->point ? QStringLiteral("\".\"") : QStringLiteral("\",\"");
        const QString group = a->point ? QStringLiteral("\",\"") : QStringLiteral("\".\"");
        text += QStringLiteral(
                    "\nThe file's header names no number marks: its numbers were read "
                    "with %1 as the radix mark and %2 as the grouping mark, %3.")
                    .arg(radix, group,
                         a->fromFile ? QStringLiteral("as the file's flag 28 says")
                                     : QStringLiteral("the calculator's own"));
    }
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
    if (!applied.unread.isEmpty())
        text += QStringLiteral(
                    "\nThese values could not be read as numbers; their registers were left as "
                    "they were:\n") +
                applied.unread.lines();
    if (!applied.cut.isEmpty())
        text += QStringLiteral("\nThese texts are longer than their places keep:\n") +
                applied.cut.lines();
    if (!applied.faultyLines.isEmpty())
        text += QLatin1Char('\n') + FaultyLinesText(applied.faultyLines);
    return text;
}

std::optional<Applied> importFile(Machine& m, const QString& path, QString* refusal,
                                  const LineFaultText& faultOf) {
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
    return importFrom(m, file, name, refusal, faultOf);
}

}  // namespace TextImport
