#include "core/DamagedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include "core/FolderNames.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdio>
#endif

#include <algorithm>
#include <vector>

namespace DamagedFile {

namespace {

QString markOf(Reason reason) {
    return reason == Reason::TooLong ? QStringLiteral(".long-") : QStringLiteral(".damaged-");
}

struct Copy {
    QString stamp;  // yyyyMMdd-HHmmss
    int n;          // 1 for the first copy of a second, then 2, 3, ...
    QString file;
    QDateTime modified;
    qint64 size;
};

// The kept copies of the file name in its folder that carry mark, in the
// order of their names: by the time in them, then by the number that tells
// apart copies of one second.
std::vector<Copy> keptCopies(const QDir& folder, const QString& name, const QString& mark) {
    const QRegularExpression pattern(QStringLiteral("^") + QRegularExpression::escape(name + mark) +
                                     QStringLiteral("(\\d{8}-\\d{6})(?:-(\\d+))?$"));
    std::vector<Copy> copies;
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch match = pattern.match(entry.fileName());
        if (entry.isSymLink() || !match.hasMatch()) continue;
        const int n = match.captured(2).isEmpty() ? 1 : match.captured(2).toInt();
        copies.push_back(
            {match.captured(1), n, entry.fileName(), entry.lastModified(), entry.size()});
    }
    std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n;
    });
    return copies;
}

// A second name for the file at from, to, which is not there: no byte of
// it is written again. Not across file systems, nor on one without such
// names.
bool linkAside(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
    return ::link(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    Q_UNUSED(from);
    Q_UNUSED(to);
    return false;
#endif
}

// Renames from to to, which is not there. Never a copy in the rename's
// stead, however the rename fails: that is what it is for.
bool moveAside(const QString& from, const QString& to) {
#ifdef Q_OS_UNIX
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#else
    return QFile::rename(from, to);
#endif
}

// Makes now the modification time of a copy just kept (of the link itself,
// for a link): a file renamed aside keeps the time it was last written.
void markKeptNow(const QString& path) {
#ifdef Q_OS_UNIX
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), nullptr, AT_SYMLINK_NOFOLLOW);
#else
    Q_UNUSED(path);
#endif
}

}  // namespace

Kept keepAside(const QString& path, const QDateTime& when, Reason reason) {
    const QString mark = markOf(reason);
    const QFileInfo info(path);
    if (!info.isFile()) return {};
    const QDir folder = info.absoluteDir();
    const QString name = info.fileName();
    const QString stamp = when.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A copy of this second gets the next number, never one an older copy
    // had before it went.
    int n = 1;
    for (const Copy& c : keptCopies(folder, name, mark)) {
        if (c.stamp == stamp) n = std::max(n, c.n + 1);
    }
    QString kept;
    do {
        kept = folder.filePath(name + mark + stamp +
                               (n > 1 ? QLatin1Char('-') + QString::number(n) : QString()));
        ++n;
    } while (QFileInfo::exists(kept) || QFileInfo(kept).isSymLink());

    // The file stays where it is until a whole save replaces it, so that a
    // start ended at any moment (killed while its message is open) leaves it
    // for the next start to read and tell of again: a copy of a small file
    // (also the newest by its time), a second name for a large one. Only
    // where neither can be made is the file itself moved, as is a link to a
    // large file, which a save would otherwise write through.
    if (info.size() <= kCopyBytes && QFile::copy(path, kept)) return {kept, false};
    if (!info.isSymLink() && linkAside(path, kept)) return {kept, false};
    if (!moveAside(path, kept)) return {};
    return {kept, true};
}

void prune(const QString& path, Reason reason, const QStringList& fresh) {
    const QFileInfo info(path);
    const QDir folder = info.absoluteDir();
    QStringList freshNames;
    for (const QString& f : fresh) {
        freshNames << QFileInfo(f).fileName();
        markKeptNow(f);
    }
    std::vector<Copy> others;
    for (Copy& c : keptCopies(folder, info.fileName(), markOf(reason))) {
        if (!freshNames.contains(c.file)) others.push_back(std::move(c));
    }
    // Newest first; copies of one time by their names, the latest first.
    std::reverse(others.begin(), others.end());
    std::stable_sort(others.begin(), others.end(),
                     [](const Copy& a, const Copy& b) { return a.modified > b.modified; });
    qsizetype count = fresh.size();
    qint64 bytes = 0;
    for (const QString& f : fresh) {
        const QFileInfo copy(f);
        if (!copy.isSymLink()) bytes += copy.size();
    }
    // Once one copy does not fit, it goes, and every older one with it.
    bool full = false;
    for (const Copy& c : others) {
        full = full || count >= kKept || bytes + c.size > kKeptBytes;
        if (full) {
            QFile::remove(folder.filePath(c.file));
            continue;
        }
        ++count;
        bytes += c.size;
    }
}

QString keptMessage(const QString& what, const QString& path, const QString& kept) {
    if (kept.isEmpty())
        return what + QStringLiteral(" could not be read, nor kept aside:\n") +
               FolderNames::shown(path) + QLatin1Char('\n') + leftAsItIs();
    return what + QStringLiteral(" could not be read. It was kept as:\n") +
           FolderNames::shown(kept);
}

QString leftAsItIs() {
    return QStringLiteral(
        "It is left as it is: nothing is saved over it while the calculator runs.");
}

}  // namespace DamagedFile
