/*
 * Turns each record with unsaved changes into an item that carries its notice text, the stem and
 * extension of a file name, and a function that writes the record. keepAll then hands the items to
 * a keep function one after another and builds a note for each from the path it gets back. An item
 * that could not be kept does not stop the rest.
 */
#include "core/UnsavedItem.h"

#include "core/BinaryCodec.h"
#include "core/EndNotes.h"
#include "core/FileTypes.h"
#include "core/FolderNames.h"
#include "core/RecordIO.h"

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

}  // namespace

UnsavedItem UnsavedItem::program(ProgramPtr program) {
    // A copy, so the text does not depend on program, which is moved into the writer below.
    const QString name = program->Name;
    return {QStringLiteral("The editor's program ") + quoted(name) +
                QStringLiteral(" had changes not saved to memory."),
            QStringLiteral("Unsaved Program"), FileTypes::FProgram().extension,
            [program = std::move(program)](BinaryCodec& out) {
                // The writer holds the pointer, not the record's bytes: it writes the program as
                // it stands when the item is kept.
                RecordIO::writeProgram(out, *program);
            }};
}

UnsavedItem UnsavedItem::overlay(OverlayPtr overlay) {
    const QString name = overlay->Name;
    return {QStringLiteral("The editor's overlay ") + quoted(name) +
                QStringLiteral(" had changes not saved to memory."),
            QStringLiteral("Unsaved Overlay"), FileTypes::FOverlay().extension,
            [overlay = std::move(overlay)](BinaryCodec& out) {
                RecordIO::writeOverlay(out, *overlay);
            }};
}

UnsavedItem UnsavedItem::module(ModulePtr module) {
    const QString name = module->Name;
    return {
        QStringLiteral("The application module ") + quoted(name) +
            QStringLiteral(" had changes not saved to its file."),
        QStringLiteral("Unsaved Module"), FileTypes::FModule().extension,
        [module = std::move(module)](BinaryCodec& out) { RecordIO::writeModule(out, *module); }};
}

std::vector<UnsavedItem> UnsavedItem::drafts(const EditorDrafts::Drafts& drafts) {
    std::vector<UnsavedItem> items;
    if (drafts.program) items.push_back(program(drafts.program));
    if (drafts.overlay) items.push_back(overlay(drafts.overlay));
    if (drafts.module) {
        // A module with no place in memory yet: neither memory nor a file
        // holds any of it.
        UnsavedItem item = module(drafts.module);
        // Only the text is replaced, as module() speaks of a file; stem, extension and writer
        // stay.
        item.what = QStringLiteral("The editor's module ") + quoted(drafts.module->Name) +
                    QStringLiteral(" had changes not saved to memory.");
        items.push_back(std::move(item));
    }
    return items;
}

UnsavedItem::Kept UnsavedItem::keepAll(const std::vector<UnsavedItem>& items, const Keeper& keep) {
    Kept kept;
    for (const UnsavedItem& item : items) {
        // The callback borrows item, so keep has to run it before it returns; its result tells
        // keep whether out was still ok after the write.
        const QString path = keep(item.stem, item.extension, [&item](QIODevice& device) {
            BinaryCodec out(&device);
            item.write(out);
            return out.ok();
        });
        // An empty path means not kept: the paths "" and "/k/a" leave any true and all false.
        kept.any = kept.any || !path.isEmpty();
        kept.all = kept.all && !path.isEmpty();
        kept.notes << item.what + (path.isEmpty() ? QStringLiteral(" It could not be kept.")
                                                  : QStringLiteral(" It was kept as:\n") +
                                                        FolderNames::shown(path));
    }
    return kept;
}

UnsavedItem::Kept UnsavedItem::keepAll(const std::vector<UnsavedItem>& items,
                                       const EndNotes& notes) {
    // notes is borrowed for this call only, as keepAll does not store the keeper.
    return keepAll(items, [&notes](const QString& stem, const QString& extension,
                                   const std::function<bool(QIODevice&)>& write) {
        return notes.keep(stem, extension, write);
    });
}

QString UnsavedItem::howBack() {
    return QStringLiteral("The editor's \"Load From File...\" button opens a kept file.");
}
