#include "printer/model/TapeFile.h"

#include "core/AtomicSave.h"
#include "core/Bounds.h"
#include "core/DamagedFile.h"
#include "core/FileTypes.h"
#include "core/FolderNames.h"
#include "core/Machine.h"
#include "core/NotAFile.h"
#include "core/NumberText.h"
#include "core/SaveChooser.h"
#include "core/Unreadable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <utility>

namespace TapeFile {

namespace {

bool writeLine(QIODevice& device, const QString& line) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return device.write(bytes) == bytes.size();
}

// Reads a file line by line, no line further than Bounds::kTextLineBytes: a
// file of one endless line (a device, a sparse file of gigabytes) costs no
// more than a line of ours.
class LineReader {
  public:
    explicit LineReader(QIODevice& device) : device_(device) {}

    // The next line's bytes without its line end (LF or CRLF); none at the
    // end, or once a line was too long.
    std::optional<QByteArray> next() {
        if (tooLong_ || device_.atEnd()) return std::nullopt;
        // Room for the line and its CRLF, one byte more that tells a longer
        // line, and the null that ends what is read. Made once: a line costs
        // only what it holds.
        if (buffer_.isEmpty()) buffer_.resize(Bounds::kTextLineBytes + 4);
        const qint64 read = device_.readLine(buffer_.data(), buffer_.size());
        if (read <= 0) return std::nullopt;
        QByteArray bytes(buffer_.constData(), read);
        ++number_;
        const bool ended = bytes.endsWith('\n');
        if (ended) bytes.chop(1);
        if (ended && bytes.endsWith('\r')) bytes.chop(1);
        if (bytes.size() > Bounds::kTextLineBytes || (!ended && !device_.atEnd())) {
            tooLong_ = true;
            return std::nullopt;
        }
        cut_ = !ended;
        return bytes;
    }
    // The line (from 1) that was too long; 0 while none was.
    qint64 tooLong() const { return tooLong_ ? number_ : 0; }
    // The last line read had no line end: every writer of a tape file ends
    // each line, the last one too, so the file was cut inside it.
    bool cut() const { return cut_; }

  private:
    QIODevice& device_;
    QByteArray buffer_;
    qint64 number_ = 0;
    bool tooLong_ = false;
    bool cut_ = false;
};

// The whole number at the start of the count field, 0 when there is none
// (*numeric then false).
qint64 countOf(const QString& line, bool* numeric) {
    *numeric = false;
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) return 0;
    const qsizetype end = line.indexOf(QLatin1Char('\t'), tab + 1);
    const QStringView field = QStringView(line).mid(tab + 1, end < 0 ? -1 : end - tab - 1);
    int consumed = 0;
    const double n = std::trunc(NumberText::read(field, &consumed));
    *numeric = consumed > 0;
    if (!(n > -1e18)) return -1;
    if (n > 1e18) return std::numeric_limits<qint64>::max();
    return qint64(n);
}

// A row's columns, each cut to what a tape row keeps (*cut tells whether
// one was longer: no writer of ours makes such a file).
TapeModel::Row rowOf(const QByteArray& bytes, bool* cut) {
    const QString line = QString::fromUtf8(bytes);
    const QStringView view(line);
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    const qsizetype next = tab < 0 ? -1 : line.indexOf(QLatin1Char('\t'), tab + 1);
    const QStringView left = tab < 0 ? view : view.left(tab);
    const QStringView right = tab < 0    ? QStringView()
                              : next < 0 ? view.mid(tab + 1)
                                         : view.mid(tab + 1, next - tab - 1);
    *cut = *cut || left.size() > Bounds::kLine || right.size() > Bounds::kLine;
    return {Bounds::line(left), Bounds::line(right)};
}

}  // namespace

bool write(QIODevice& device, const TapeModel::Rows& rows, const QDateTime& when) {
    const QLocale locale = QLocale::system();
    bool ok = writeLine(device, QString::fromLatin1(kTitle));
    ok = ok && writeLine(device, locale.toString(when.date(), QLocale::LongFormat) +
                                     QStringLiteral(" / ") +
                                     locale.toString(when.time(), QLocale::LongFormat));
    ok = ok && writeLine(device,
                         QStringLiteral("Number of Lines =\t%1Lines").arg(qint64(rows.size()) - 1));
    for (const TapeModel::Row& row : rows) {
        if (!ok) break;
        // No column longer than a reader keeps: the line stays one that the
        // reader takes.
        ok =
            writeLine(device, Bounds::line(row.left) + QLatin1Char('\t') + Bounds::line(row.right));
    }
    return ok;
}

Contents read(QIODevice& device) {
    Contents contents;
    LineReader lines(device);
    // A line longer than any of ours refuses the whole file, whatever came
    // before it.
    const auto refused = [&contents, &lines] {
        contents.longLine = lines.tooLong();
        if (contents.longLine == 0) return false;
        contents.damaged = true;
        return true;
    };
    // Any file with a count line reads, whatever its title and date (another
    // title only marks it damaged).
    const std::optional<QByteArray> title = lines.next();
    contents.empty = !title && lines.tooLong() == 0;
    if (title) {
        QByteArray titleText = *title;
        if (titleText.startsWith("\xEF\xBB\xBF")) titleText.remove(0, 3);
        contents.titled = titleText == kTitle;
    }
    std::optional<QByteArray> countLine;
    if (title && lines.next()) countLine = lines.next();
    if (refused()) return contents;
    if (!countLine) {
        contents.damaged = true;
        return contents;
    }
    bool numeric = false;
    const qint64 last = countOf(QString::fromUtf8(*countLine), &numeric);
    contents.damaged = *title != kTitle || !numeric || lines.cut();
    if (last < 0) {
        contents.damaged = contents.damaged || !device.atEnd();
        return contents;
    }

    // Only the newest rows fit on the roll: the lines are kept as bytes while
    // the file goes by, and only those that stay become rows.
    std::deque<QByteArray> kept;
    qint64 taken = 0;
    for (; taken <= last; ++taken) {
        std::optional<QByteArray> line = lines.next();
        if (!line) break;
        kept.push_back(std::move(*line));
        if (kept.size() > size_t(TapeModel::kMaxRows)) kept.pop_front();
    }
    if (refused()) return contents;
    contents.fewerRows = taken <= last;
    contents.moreRows = !device.atEnd();
    contents.lastRowCut = taken > 0 && lines.cut();
    if (contents.fewerRows || contents.moreRows || lines.cut()) contents.damaged = true;
    contents.leftOut = taken - qint64(kept.size());

    TapeModel::Rows rows;
    for (const QByteArray& line : kept)
        rows.push_back(rowOf(line, &contents.rowCut));
    contents.damaged = contents.damaged || contents.rowCut;
    contents.rows = std::move(rows);
    return contents;
}

QString automaticPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/TVK Software/ZTK/") + QString::fromLatin1(kAutoName);
}

bool save(const TapeModel& tape, const QString& path, bool automatic) {
    if (automatic && !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    const QDateTime now = QDateTime::currentDateTime();
    return AtomicSave::write(path, [&](QIODevice& device) {
               return write(device, tape.rows(), now);
           }) == AtomicSave::Outcome::Written;
}

namespace {

// The contents of the plain file at path; none when it is not there or is no
// plain file (*notFile, optional, then tells whether something else stands
// there). *damaged tells whether it was there but could not be opened or read
// whole; *unopened (optional) whether it could not be opened.
std::optional<Contents> readFile(const QString& path, bool* damaged, bool* unopened = nullptr,
                                 bool* notFile = nullptr) {
    *damaged = false;
    // Only plain files: a device or a pipe could block or never end.
    if (const QFileInfo info(path); !info.isFile()) {
        if (notFile) *notFile = info.exists();
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *damaged = true;
        if (unopened) *unopened = true;
        return std::nullopt;
    }
    Contents contents = read(file);
    *damaged = contents.damaged;
    return contents;
}

// What becomes of the rows printed while the automatic file is left alone.
const QString kRowsKeptAtTheEnd = QStringLiteral(
    "The rows printed will be kept in a file of their own when the calculator ends, which it "
    "names then.");

// Why a file is no tape file, which does not begin with the title line.
QString untitled(const Contents& contents) {
    if (contents.longLine == 1)
        return QStringLiteral("its first line is longer than any line of a paper tape file.");
    if (contents.empty) return QStringLiteral("it is empty.");
    return QStringLiteral("it does not begin with the line \"%1\" of a paper tape file.")
        .arg(QLatin1String(kTitle));
}

}  // namespace

bool load(TapeModel& tape, const QString& path, bool* damaged, qint64* leftOut) {
    bool unwhole = false;
    std::optional<Contents> contents = readFile(path, &unwhole);
    if (damaged) *damaged = unwhole;
    if (leftOut) *leftOut = 0;
    if (!contents || !contents->rows) return false;
    if (leftOut) *leftOut = contents->leftOut;
    tape.setRows(std::move(*contents->rows));
    return true;
}

qint64 append(TapeModel& tape, const QString& path, QString* refusal, QString* damage) {
    bool damaged = false;
    bool unopened = false;
    bool notFile = false;
    std::optional<Contents> contents = readFile(path, &damaged, &unopened, &notFile);
    const bool empty = !contents || !contents->rows || contents->rows->empty();
    QString why;
    if (notFile)
        why = QStringLiteral("%1 is not a file.");
    else if (unopened)
        why = QStringLiteral("%1 cannot be opened.");
    else if (contents && !contents->titled)
        // Any other file would add whatever its fourth line holds as a row.
        why = QStringLiteral("%1 is not a paper tape file: ") + untitled(*contents);
    else if (contents && contents->longLine > 0)
        why = QStringLiteral(
                  "%1 is damaged: its line %2 is longer than any line of a paper tape "
                  "file.")
                  .arg(QStringLiteral("%1"), QString::number(contents->longLine));
    else if (damaged && empty)
        why = QStringLiteral("%1 is damaged: it holds no row that could be read.");
    if (!why.isEmpty() && refusal) *refusal = why.arg(QFileInfo(path).fileName());
    if (!why.isEmpty() || empty) return -1;
    const qint64 rows = contents->leftOut + qint64(contents->rows->size());
    // Rows of a damaged file are taken as the automatic file's are, but the
    // user, who chose the file, is told what of it they are.
    if (damage && damaged) {
        const QString file = QFileInfo(path).fileName();
        const QString taken =
            rows == 1 ? QStringLiteral("The row read from it was added.")
                      : QStringLiteral("The %1 rows read from it were added.").arg(rows);
        if (contents->lastRowCut)
            *damage = QStringLiteral(
                          "%1 is damaged: it ends inside its last row, which was "
                          "added as far as it goes. ")
                          .arg(file) +
                      taken;
        else if (contents->fewerRows)
            *damage =
                QStringLiteral("%1 is damaged: fewer rows follow than its count line announces. ")
                    .arg(file) +
                taken;
        else if (contents->rowCut)
            *damage = QStringLiteral(
                          "%1 is damaged: a row of it is longer than the %2 characters "
                          "a column of the paper tape keeps, and was cut to fit. ")
                          .arg(file, QString::number(Bounds::kLine)) +
                      taken;
        else if (contents->moreRows)
            *damage = QStringLiteral(
                          "%1 is damaged: more rows follow than its count line "
                          "announces, and only those it announces were read. ")
                          .arg(file) +
                      taken;
    }
    tape.append(std::move(*contents->rows), contents->leftOut);
    return rows;
}

bool FileTapeText(Machine& m, bool save, bool ask) {
    QString path;
    if (!ask) {
        path = automaticPath();
        if (path.isEmpty()) return false;
        // A tape file, or a folder, the start could not read holds rows this
        // run knows nothing of: it is left where it is, and no save of the
        // run replaces it, even once it can be read; the quit keeps the rows
        // printed apart.
        if (save && m.kept.leftUnread(path)) return false;
        if (const Unreadable u = Unreadable::at(path)) {
            if (!save) {
                m.kept.leaveUnread(path);
                m.dialogs().message(
                    u.sentence(QStringLiteral("The paper tape file"), path) +
                    QStringLiteral("\nThe paper tape starts empty, and the file is left as it is: "
                                   "nothing is saved over it while the calculator runs. ") +
                    kRowsKeptAtTheEnd);
            }
            return false;
        }
        if (!save && !QFileInfo(path).isFile()) {
            // Never opened: a pipe or a device could block or never end. No
            // save reaches it either, and the quit keeps the rows elsewhere.
            if (const QString what = NotAFile::what(path); !what.isEmpty())
                m.dialogs().message(
                    QStringLiteral("The paper tape file cannot be used:\n%1\nis %2, not a file. ")
                        .arg(FolderNames::shown(path), what) +
                    kRowsKeptAtTheEnd);
            return false;
        }
    } else if (save) {
        path =
            SaveChooser::choose(m.dialogs(), FileTypes::Text(), QStringLiteral("Save Paper Tape"),
                                QString::fromLatin1(kAutoName));
    } else {
        // Opens where the tape of a run ended from outside was kept, the
        // first time after the notes that say so.
        path = m.dialogs().openFile(QStringLiteral("Open Paper Tape"), FileTypes::Text().filter(),
                                    std::exchange(m.sim.KeptFolder, QString()));
    }
    if (path.isEmpty()) return false;
    if (save) {
        const bool saved = TapeFile::save(m.tape, path, !ask);
        // The automatic file's saves are the continuous save's to tell; a
        // file the user chose is told at once.
        if (!saved && ask)
            m.dialogs().message(QStringLiteral("Paper Tape could not be Saved\n\n") +
                                AtomicSave::whyNot(path));
        return saved;
    }
    QStringList said;
    const auto tooLong = [&](qint64 rows, qint64 shown) {
        said << QStringLiteral(
                    "%1 holds %2 rows, more than the paper tape keeps: its newest %3 are "
                    "shown, and the oldest %4 were left out.")
                    .arg(QFileInfo(path).fileName())
                    .arg(rows)
                    .arg(shown)
                    .arg(rows - shown);
    };
    if (ask) {
        // The rows come after the tape's own, as if printed one by one. A
        // file the user chose is never written over by us, damaged or not.
        QString refusal;
        QString damage;
        const qint64 rows = append(m.tape, path, &refusal, &damage);
        if (!refusal.isEmpty())
            said << QStringLiteral("Paper Tape could not be Appended\n\n") + refusal;
        if (!damage.isEmpty()) said << QStringLiteral("Paper Tape Appended in part\n\n") + damage;
        // Only the file's own rows are left on a roll it alone overfills.
        if (rows > TapeModel::kMaxRows) tooLong(rows, m.tape.rowCount());
        if (!said.isEmpty()) m.dialogs().message(said.join(QLatin1Char('\n')));
        return rows >= 0;
    }
    bool damaged = false;
    qint64 leftOut = 0;
    const bool loaded = load(m.tape, path, &damaged, &leftOut);
    if (leftOut > 0) tooLong(leftOut + TapeModel::kMaxRows, TapeModel::kMaxRows);
    // The automatic file is written over at the next quit, with the rows the
    // tape holds: a file that could not be read whole, or whose oldest rows
    // were left out, is kept whole first, and the same message says where.
    if (damaged || leftOut > 0) {
        const QString kept = m.kept.keepAside(
            path, damaged ? DamagedFile::Reason::Damaged : DamagedFile::Reason::TooLong);
        // Not kept, the file is the only one that holds all its rows: no save
        // of this run replaces it, and the quit keeps the rows printed apart.
        if (kept.isEmpty()) m.kept.leaveUnread(path);
        if (damaged) {
            said << DamagedFile::keptMessage(QStringLiteral("The paper tape file"), path, kept);
            // What of it is on the tape, as the preferences' message says of
            // the memory (a file too long has said it).
            if (loaded && leftOut == 0 && m.tape.rowCount() > 0)
                said << (m.tape.rowCount() == 1
                             ? QStringLiteral("The paper tape shows the row read from it.")
                             : QStringLiteral("The paper tape shows the %1 rows read from it.")
                                   .arg(m.tape.rowCount()));
        } else if (kept.isEmpty())
            said << QStringLiteral("The whole file could not be kept aside:\n") +
                        FolderNames::shown(path) + QLatin1Char('\n') + DamagedFile::leftAsItIs();
        else
            said << QStringLiteral("The whole file was kept as:\n") + FolderNames::shown(kept);
        if (kept.isEmpty()) said << kRowsKeptAtTheEnd;
    }
    if (!said.isEmpty()) m.dialogs().message(said.join(QLatin1Char('\n')));
    return loaded;
}

}  // namespace TapeFile
