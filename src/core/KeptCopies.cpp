#include "core/KeptCopies.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

QString KeptCopies::keepAside(const QString& path, DamagedFile::Reason reason,
                              const QDateTime& when) {
    const DamagedFile::Kept kept = DamagedFile::keepAside(path, when, reason);
    if (!kept.path.isEmpty()) copies_.push_back({path, reason, kept});
    return kept.path;
}

bool KeptCopies::keptAside(const QString& path) const {
    return std::any_of(copies_.begin(), copies_.end(),
                       [&path](const Copy& c) { return c.original == path; });
}

bool KeptCopies::movedAside(const QString& path) const {
    return std::any_of(copies_.begin(), copies_.end(),
                       [&path](const Copy& c) { return c.kept.moved && c.original == path; });
}

void KeptCopies::leaveUnread(const QString& path) {
    if (!unread_.contains(path)) unread_ << path;
}

bool KeptCopies::leftUnread(const QString& path) const {
    return unread_.contains(path);
}

void KeptCopies::keep() {
    for (auto c = copies_.begin(); c != copies_.end(); ++c) {
        const auto ofTheSame = [&c](const Copy& other) {
            return other.original == c->original && other.reason == c->reason;
        };
        // Each file's copies of a kind are pruned once, with all of this
        // start's staying.
        if (std::any_of(copies_.begin(), c, ofTheSame)) continue;
        QStringList fresh;
        for (const Copy& other : copies_) {
            if (ofTheSame(other)) fresh << other.kept.path;
        }
        DamagedFile::prune(c->original, c->reason, fresh);
    }
    copies_.clear();
}

void KeptCopies::undo() {
    for (const Copy& c : copies_) {
        // Only ever the copy of a file that is still in its place, or the
        // file itself back into a place nothing has taken since.
        const bool there = QFileInfo::exists(c.original) || QFileInfo(c.original).isSymLink();
        if (!c.kept.moved && there)
            QFile::remove(c.kept.path);
        else if (c.kept.moved && !there)
            QFile::rename(c.kept.path, c.original);
    }
    copies_.clear();
}
