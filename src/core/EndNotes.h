#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class QIODevice;

// A run that ends with no one there to answer (a signal, the end of the
// desktop session) can neither ask where to save what is not saved yet nor
// tell the user that a save failed. It keeps such items in files of their own
// and leaves notes, which the next start shows once.
//
// Both go to the first of the folders that takes them: the configuration
// folder beside the preferences, else a folder in the user's data folder kept
// for that configuration folder, so that a configuration folder that cannot
// be written (the usual reason a save fails) still lets the notes reach the
// user. A stand-in folder is made when something goes there, and goes again
// with the folders made for it once nothing is left in it.
class EndNotes {
  public:
    // standIns: the folder the stand-ins (the folders after the first) were
    // made in, which stays; none: only a stand-in itself goes.
    explicit EndNotes(QStringList folders, QString standIns = {});
    // The configuration folder, then its stand-in in the data folder.
    static EndNotes standard();

    const QStringList& folders() const { return folders_; }

    // Writes a new file "<stem> <yyyyMMdd-HHmmss>.<extension>" through write,
    // with "-2", "-3", ... after the time when a file of that name stands
    // there already. The file's path, or "" when no folder took it.
    QString keep(const QString& stem, const QString& extension,
                 const std::function<bool(QIODevice&)>& write,
                 const QDateTime& when = QDateTime::currentDateTime()) const;
    // As keep, but bytes that a file of that stem and extension holds
    // already in one of the folders are not kept twice: that file's path is
    // the answer. A start that keeps what the last run left, killed before
    // it could say that it had, keeps it again at the next start.
    QString keepOnce(const QString& stem, const QString& extension,
                     const std::function<bool(QIODevice&)>& write,
                     const QDateTime& when = QDateTime::currentDateTime()) const;
    // Adds a note after those not shown yet; false when no folder took it.
    bool add(const QString& note) const;
    // Takes back a note added before, which the run no longer needs: the
    // others stay.
    void withdraw(const QString& note) const;
    // The notes not shown yet, those of the configuration folder first, a
    // blank line between two; "" when there are none.
    QString pending() const;
    // Removes the notes, once shown.
    void forget() const;
    // Removes a file keep() wrote, which is not needed after all (the
    // application runs on).
    void discard(const QString& kept) const;
    // The folder of the first file that keep() wrote there which notes name
    // on a line of its own, its name beginning with stem and the file still
    // there; "" when they name none.
    QString keptFolder(const QString& notes, const QString& stem) const;

    static constexpr char kFileName[] = "EndNotes-ZTK.txt";
    // Far more than the notes of any run: a longer file is none of ours and
    // is not read (its notes say so instead).
    static constexpr qint64 kMaxBytes = 1024 * 1024;

  private:
    // A stand-in folder left empty goes, with the folders above it made for
    // it that are left empty too.
    void dropIfEmpty(const QString& folder) const;

    QStringList folders_;
    QString standIns_;
};
