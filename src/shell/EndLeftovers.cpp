#include "shell/EndLeftovers.h"

#include "core/FileTypes.h"
#include "core/FolderNames.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "printer/model/TapeFile.h"
#include "shell/Persistence.h"

#include <QDateTime>

#include <algorithm>

namespace {

// The rows a tape that could not be saved loses: those its automatic file
// does not hold already. A tape never used, or one read from the file and not
// changed since, loses none; one that only grew since loses the rows it grew
// by, which the file's rows and an append of them give back.
TapeModel::Rows lostRows(const TapeModel& tape) {
    const TapeModel::Rows& rows = tape.rows();
    if (rows.empty()) return {};
    TapeModel onDisk;
    const QString path = TapeFile::automaticPath();
    if (path.isEmpty() || !TapeFile::load(onDisk, path)) return rows;
    const TapeModel::Rows& held = onDisk.rows();
    const auto same = [](const TapeModel::Row& a, const TapeModel::Row& b) {
        return a.left == b.left && a.right == b.right;
    };
    if (held.size() <= rows.size() && std::equal(held.begin(), held.end(), rows.begin(), same))
        return TapeModel::Rows(rows.begin() + qsizetype(held.size()), rows.end());
    return rows;
}

}  // namespace

QString EndLeftovers::keepBeside(const Persistence& files, const QString& stem,
                                 const QString& extension,
                                 const std::function<bool(QIODevice&)>& write) {
    return files.endNotes ? files.endNotes->keep(stem, extension, write) : QString();
}

EndLeftovers EndLeftovers::keep(Machine& m, const WorkbenchSettings& w, const Persistence& files,
                                bool prefSaved, const QString& because) {
    EndLeftovers kept;
    kept.notes_ = files.endNotes;
    kept.prefSaved_ = prefSaved;
    kept.because_ = because;
    // A folder that became unwritable after the last continuous save may
    // hold all there is: only what its file lacks is lost.
    kept.memory_ = prefSaved ? General::PrefLoss::None
                             : (files.prefLost ? files.prefLost(m, w) : General::PrefLoss::Memory);
    // The memory goes where the notes go, as a memory file that holds all the
    // preferences file keeps of the calculator (its flags and USER
    // assignments too): the file that failed is most often one of a folder
    // that cannot be written.
    if (kept.memory_ == General::PrefLoss::Memory)
        kept.memoryKept_ =
            keepBeside(files, QStringLiteral("Unsaved Memory"), FileTypes::Memory().extension,
                       [&m](QIODevice& device) { return General::WriteWholeMemory(m, &device); });
    if (files.tapeSave && !files.tapeSave(m)) {
        // The rows lost go where the memory goes, as a tape file.
        if (const TapeModel::Rows lost = lostRows(m.tape); !lost.empty()) {
            kept.rowsLost_ = true;
            kept.rowsKept_ =
                keepBeside(files, QStringLiteral("Unsaved Tape"), FileTypes::Text().extension,
                           [&lost](QIODevice& device) {
                               return TapeFile::write(device, lost, QDateTime::currentDateTime());
                           });
        }
    }
    return kept;
}

QStringList EndLeftovers::notes(Told when) const {
    const bool before = when == Told::BeforeTheEnd;
    QStringList notes;
    switch (memory_) {
        case General::PrefLoss::None:
            // Asked whether to go on all the same: the answer loses nothing.
            if (!prefSaved_ && before)
                notes << QStringLiteral("The preferences could not be saved") + because_ +
                             QStringLiteral(
                                 "\nTheir file holds the continuous memory and the settings as "
                                 "they stand: nothing is lost.");
            break;
        case General::PrefLoss::Settings:
            notes << QStringLiteral("The preferences could not be saved") + because_ +
                         QStringLiteral(
                             "\nThe continuous memory they hold is current: only the settings "
                             "and window places changed since ") +
                         (before ? QStringLiteral("are lost when the application closes.")
                                 : QStringLiteral("were lost."));
            break;
        case General::PrefLoss::Memory:
            notes << QStringLiteral("The continuous memory could not be saved") + because_ +
                         (!memoryKept_.isEmpty() ? QStringLiteral("\nIt was kept as:\n") +
                                                       FolderNames::shown(memoryKept_)
                          : before ? QStringLiteral(
                                         "\nIt could not be kept elsewhere either: it is lost "
                                         "when the application closes.")
                                   : QStringLiteral("\nIt could not be kept."));
            break;
    }
    if (rowsLost_)
        notes << QStringLiteral("The paper tape could not be saved.") +
                     (!rowsKept_.isEmpty()
                          ? QStringLiteral("\nThe rows its file lacks were kept as:\n") +
                                FolderNames::shown(rowsKept_)
                      : before
                          ? QStringLiteral("\nThe rows its file lacks could not be kept elsewhere "
                                           "either: they are lost when the application closes.")
                          : QStringLiteral("\nThe rows its file lacks could not be kept."));
    return notes;
}

QStringList EndLeftovers::howBack() const {
    QStringList howBack;
    if (!memoryKept_.isEmpty())
        howBack << QStringLiteral(
            "File > \"Load Memory File...\" brings the kept memory back, with its flags and "
            "USER key assignments.");
    if (!rowsKept_.isEmpty())
        howBack << QStringLiteral("The paper tape's APPEND button brings the kept rows back.");
    return howBack;
}

void EndLeftovers::discard() const {
    for (const QString& path : {memoryKept_, rowsKept_})
        if (!path.isEmpty() && notes_) notes_->discard(path);
}
