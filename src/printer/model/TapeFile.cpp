#include "printer/model/TapeFile.h"

#include "core/Machine.h"
#include "core/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
#include <limits>

namespace TapeFile {

namespace {

const QString kFilter = QStringLiteral("Text files (*.txt)");

bool writeLine(QIODevice& device, const QString& line) {
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return device.write(bytes) == bytes.size();
}

// The next line without its line end (LF or CRLF), or none at the end.
std::optional<QString> readLine(QIODevice& device) {
    if (device.atEnd()) return std::nullopt;
    QByteArray bytes = device.readLine();
    if (bytes.isEmpty() && device.atEnd()) return std::nullopt;
    if (bytes.endsWith('\n')) bytes.chop(1);
    if (bytes.endsWith('\r')) bytes.chop(1);
    return QString::fromUtf8(bytes);
}

// The whole number at the start of the count field, 0 when there is none.
qint64 countOf(const QString& line) {
    const qsizetype tab = line.indexOf(QLatin1Char('\t'));
    if (tab < 0) return 0;
    const qsizetype end = line.indexOf(QLatin1Char('\t'), tab + 1);
    const QStringView field = QStringView(line).mid(tab + 1, end < 0 ? -1 : end - tab - 1);
    const double n = std::trunc(NumberText::read(field));
    if (!(n > -1e18)) return -1;
    if (n > 1e18) return std::numeric_limits<qint64>::max();
    return qint64(n);
}

}  // namespace

bool write(QIODevice& device, const std::vector<TapeModel::Row>& rows, const QDateTime& when) {
    const QLocale locale = QLocale::system();
    bool ok = writeLine(device, QString::fromLatin1(kTitle));
    ok = ok && writeLine(device, locale.toString(when.date(), QLocale::LongFormat) +
                                     QStringLiteral(" / ") +
                                     locale.toString(when.time(), QLocale::LongFormat));
    ok = ok && writeLine(device,
                         QStringLiteral("Number of Lines =\t%1Lines").arg(qint64(rows.size()) - 1));
    for (const TapeModel::Row& row : rows) {
        if (!ok) break;
        ok = writeLine(device, row.left + QLatin1Char('\t') + row.right);
    }
    return ok;
}

std::optional<std::vector<TapeModel::Row>> read(QIODevice& device) {
    // The title and the date are not checked: any file with a count line reads.
    if (!readLine(device) || !readLine(device)) return std::nullopt;
    const std::optional<QString> countLine = readLine(device);
    if (!countLine) return std::nullopt;
    const qint64 last = countOf(*countLine);
    if (last < 0) return std::nullopt;

    std::vector<TapeModel::Row> rows;
    for (qint64 i = 0; i <= last; ++i) {
        const std::optional<QString> line = readLine(device);
        if (!line) break;
        const qsizetype tab = line->indexOf(QLatin1Char('\t'));
        TapeModel::Row row;
        if (tab < 0) {
            row.left = *line;
        } else {
            row.left = line->left(tab);
            const qsizetype next = line->indexOf(QLatin1Char('\t'), tab + 1);
            row.right = next < 0 ? line->mid(tab + 1) : line->mid(tab + 1, next - tab - 1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QString automaticPath() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (folder.isEmpty()) return {};
    return folder + QStringLiteral("/TVK Software/ZTK/") + QString::fromLatin1(kAutoName);
}

bool save(const TapeModel& tape, const QString& path, bool automatic) {
    if (automatic && !QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    if (!write(file, tape.rows(), QDateTime::currentDateTime())) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) return false;
    // Readable by all, writable by the owner only.
    if (automatic)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    return true;
}

bool load(TapeModel& tape, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    std::optional<std::vector<TapeModel::Row>> rows = read(file);
    if (!rows) return false;
    tape.setRows(std::move(*rows));
    return true;
}

bool FileTapeText(Machine& m, bool save, bool ask) {
    QString path;
    if (!ask) {
        path = automaticPath();
        if (path.isEmpty() || (!save && !QFileInfo(path).isFile())) return false;
    } else if (save) {
        path = m.dialogs().saveFile(QStringLiteral("Save Paper Tape"), kFilter,
                                    QString::fromLatin1(kAutoName));
    } else {
        path = m.dialogs().openFile(QStringLiteral("Open Paper Tape"), kFilter);
    }
    if (path.isEmpty()) return false;
    return save ? TapeFile::save(m.tape, path, !ask) : load(m.tape, path);
}

}  // namespace TapeFile
