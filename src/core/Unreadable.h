#pragma once

#include <QString>

// What stands at a path, or the folder it stands in, cannot be read: the
// system's words for why (its permissions, most often). A file of ours that
// this run could not read is one it knows nothing of: it is left where it
// is, and no save of the run replaces it.
struct Unreadable {
    QString why;
    bool folder = false;

    explicit operator bool() const { return !why.isEmpty(); }

    // "<what> cannot be read (<why>):" and the file's path, or its folder's
    // where that is what cannot be read; what is the file's name for the
    // user ("The preferences file"), which this gives as "The folder of the
    // preferences file" for its folder.
    QString sentence(const QString& what, const QString& path) const;

    // None when a file can be read at path, nothing stands there, or what
    // stands there is no file (NotAFile tells of that).
    static Unreadable at(const QString& path);
};
