/*
 * Keeps items and notes by trying folders_ in order, moving on when a folder cannot be made or the
 * save there fails. keep() and add() stop at the first success, while pending(), forget() and the
 * searches in keepOnce() and withdraw() look in the later folders too, since another run may have
 * ended up there. The notes file is rewritten whole on each change, with kBetween as the separator
 * that withdraw() later searches for. dropIfEmpty() clears up after failed saves and removals.
 */
#include "core/EndNotes.h"

#include "core/AtomicSave.h"
#include "core/FolderNames.h"
#include "core/Preferences.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kBetween = QStringLiteral("\n\n");

QString notesIn(const QString& folder) {
    return folder + QLatin1Char('/') + QString::fromLatin1(EndNotes::kFileName);
}

// The notes a folder holds, "" when none. Only a plain file is read, and no
// further than EndNotes::kMaxBytes: a device or a pipe could block or never
// end.
QString read(const QString& path) {
    if (!QFileInfo(path).isFile()) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // One byte past the limit is requested, so a file of exactly kMaxBytes is still accepted and a
    // longer one is recognised without reading the rest.
    const QByteArray bytes = file.read(EndNotes::kMaxBytes + 1);
    if (bytes.size() > EndNotes::kMaxBytes)
        return QStringLiteral("%1 is longer than any notes of this program: it was not read.")
            .arg(FolderNames::shown(path));
    return QString::fromUtf8(bytes).trimmed();
}

bool writeNotes(const QString& path, const QString& notes) {
    const QByteArray bytes = (notes + QLatin1Char('\n')).toUtf8();
    // A short write makes the callback return false, so a partly written text does not count as
    // saved.
    return AtomicSave::write(path, [&](QIODevice& device) {
               return device.write(bytes) == bytes.size();
           }) == AtomicSave::Outcome::Written;
}

}  // namespace

EndNotes::EndNotes(QStringList folders, QString standIns)
    : folders_(std::move(folders)), standIns_(std::move(standIns)) {}

EndNotes EndNotes::standard() {
    const QString config = QFileInfo(General::PrefPath()).absolutePath();
    QStringList folders{config};
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty()) {
        // One stand-in per configuration folder: two of them never mix their
        // notes.
        const QByteArray id =
            QCryptographicHash::hash(FolderNames::systemPath(config), QCryptographicHash::Sha256)
                .toHex()
                .left(16);
        folders << data + QStringLiteral("/TVK Software/ZTK/for-") + QString::fromLatin1(id);
    }
    // The data folder is passed as the limit at which dropIfEmpty() stops climbing.
    return EndNotes(folders, data);
}

QString EndNotes::keep(const QString& stem, const QString& extension,
                       const std::function<bool(QIODevice&)>& write, const QDateTime& when) const {
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (const QString& folder : folders_) {
        if (!QDir().mkpath(folder)) continue;
        QString path;
        for (int n = 1;; ++n) {
            path = folder + QLatin1Char('/') + stem + QLatin1Char(' ') + stamp +
                   (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()) + QLatin1Char('.') +
                   extension;
            // exists() follows links and is false for one whose target is gone, so the link itself
            // is tested too; otherwise its name would pass for a free one.
            if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) break;
        }
        if (AtomicSave::write(path, write) == AtomicSave::Outcome::Written) return path;
        // mkpath() may have made the folder just for this attempt.
        dropIfEmpty(folder);
    }
    return {};
}

// Runs write once, into memory, so the bytes compared with the existing files are the same ones
// keep() then stores. If write fails, no folder is touched.
QString EndNotes::keepOnce(const QString& stem, const QString& extension,
                           const std::function<bool(QIODevice&)>& write,
                           const QDateTime& when) const {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer)) return {};
    const QByteArray bytes = buffer.data();
    const QString pattern = stem + QStringLiteral(" *.") + extension;
    for (const QString& folder : folders_) {
        // Plain files only, read no further than the bytes compared.
        for (const QFileInfo& info : QDir(folder).entryInfoList({pattern}, QDir::Files)) {
            if (info.isSymLink() || info.size() != bytes.size()) continue;
            QFile file(info.absoluteFilePath());
            // Asking for one byte more than needed makes a file that has grown since its size was
            // taken compare unequal.
            if (file.open(QIODevice::ReadOnly) && file.read(bytes.size() + 1) == bytes)
                return info.absoluteFilePath();
        }
    }
    return keep(
        stem, extension,
        [&bytes](QIODevice& device) { return device.write(bytes) == bytes.size(); }, when);
}

bool EndNotes::add(const QString& note) const {
    for (const QString& folder : folders_) {
        if (!QDir().mkpath(folder)) continue;
        const QString path = notesIn(folder);
        const QString before = read(path);
        if (writeNotes(path, (before.isEmpty() ? QString() : before + kBetween) + note.trimmed()))
            return true;
        dropIfEmpty(folder);
    }
    return false;
}

void EndNotes::withdraw(const QString& note) const {
    const QString text = note.trimmed();
    // An empty text would search for two separators in a row, which a folder without notes yields
    // once wrapped, and the search would end there.
    if (text.isEmpty()) return;
    for (const QString& folder : folders_) {
        const QString path = notesIn(folder);
        // The note whole, between the blank lines that join it to the others
        // (the last one when it was added twice, as add() puts it last).
        const QString notes = kBetween + read(path) + kBetween;
        // Wrapping the notes in separators lets the first and last note match like the others.
        // With notes A and B, the wrapped text has B's leading separator at 3; cutting from there
        // through B leaves A and a trailing separator, which trimmed() removes. A note cut from
        // the middle leaves its trailing separator to join its neighbours.
        const qsizetype at = notes.lastIndexOf(kBetween + text + kBetween);
        if (at < 0) continue;
        const QString rest =
            (notes.left(at) + notes.mid(at + kBetween.size() + text.size())).trimmed();
        if (rest.isEmpty())
            QFile::remove(path);
        else
            writeNotes(path, rest);
        return;
    }
}

QString EndNotes::pending() const {
    QStringList notes;
    for (const QString& folder : folders_) {
        const QString text = read(notesIn(folder));
        if (!text.isEmpty()) notes << text;
    }
    return notes.join(kBetween);
}

// Only the notes file goes; files written by keep() stay, and their folder with them, because
// rmdir refuses a folder that is not empty.
void EndNotes::forget() const {
    for (const QString& folder : folders_) {
        QFile::remove(notesIn(folder));
        dropIfEmpty(folder);
    }
}

void EndNotes::discard(const QString& kept) const {
    QFile::remove(kept);
    dropIfEmpty(QFileInfo(kept).absolutePath());
}

void EndNotes::dropIfEmpty(const QString& folder) const {
    // The configuration folder is never a stand-in's to remove, nor is what
    // holds it.
    const QString config = folders_.value(0);
    // The slash ends the comparison at a folder boundary, so "/a/conf" is not taken for a parent
    // of "/a/config".
    const auto holdsConfig = [&config](const QString& at) {
        return at == config || config.startsWith(at + QLatin1Char('/'));
    };
    // indexOf gives 0 for the configuration folder and -1 for a path that is not in the list;
    // neither may be removed.
    if (folders_.indexOf(folder) < 1 || holdsConfig(folder)) return;
    QString at = folder;
    // rmdir removes a folder only when it is empty.
    while (QDir().rmdir(at)) {
        at = QFileInfo(at).absolutePath();
        // The climb goes on only strictly below standIns_, so that folder itself stays. With
        // standIns_ empty it ends after the first folder.
        if (standIns_.isEmpty() || !at.startsWith(standIns_ + QLatin1Char('/')) || holdsConfig(at))
            return;
    }
}

// Lines are the outer loop, so the file named first in the notes decides, not the order of
// folders_. The result is the folder's real path, not its shown form.
QString EndNotes::keptFolder(const QString& notes, const QString& stem) const {
    for (const QString& line : notes.split(QLatin1Char('\n'))) {
        for (const QString& folder : folders_) {
            // The notes name the files as the user is shown them.
            const QString prefix = FolderNames::shown(folder) + QLatin1Char('/');
            if (!line.startsWith(prefix)) continue;
            const QString name = line.mid(prefix.size());
            // A slash in the rest of the line would mean a file in a deeper folder, which keep()
            // does not write.
            if (name.startsWith(stem) && !name.contains(QLatin1Char('/')) &&
                QFileInfo(folder + QLatin1Char('/') + name).isFile())
                return folder;
        }
    }
    return {};
}
