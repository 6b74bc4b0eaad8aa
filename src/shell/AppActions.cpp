/*
 * Holds the menu bar as a constant table and turns its rows into QActions that all run their
 * command the same way. The constructor makes the actions of the plain items and of the arrays
 * whose size is fixed; newArrayItem() makes those of the refilled arrays through the same make().
 * A triggered action calls dispatch(), which offers the command to the menu targets and falls back
 * on the App member named in the row. The local functions read the same table to decide whether a
 * line being keyed must be recorded before that member runs.
 */
#include "shell/AppActions.h"

#include "controls/MenuAction.h"
#include "controls/MenuTarget.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "engine/Keys.h"
#include "shell/App.h"
#include "shell/MenuRouting.h"

#include <QKeySequence>

namespace {

using Kind = AppActions::Kind;
using Row = AppActions::Row;
using enum MenuIds::Id;

constexpr const char* kIndex = "index";

constexpr Row menu(MenuId id, const char16_t* caption) {
    return {.kind = Kind::Menu, .parent = std::nullopt, .id = id, .caption = caption};
}

constexpr Row submenu(MenuId parent, MenuId id, const char16_t* caption) {
    return {.kind = Kind::Submenu, .parent = parent, .id = id, .caption = caption};
}

// A separator has no id, so row() can never find one. Its null caption is never turned into text,
// because the constructor makes actions for items and arrays only.
constexpr Row separator(MenuId parent) {
    return {.kind = Kind::Separator, .parent = parent, .id = std::nullopt, .caption = nullptr};
}

// shortcut must point to a string, since make() reads its first character; an empty one means no
// shortcut. With a null handler the command can only be run by a menu target.
constexpr Row item(MenuId parent, MenuId id, const char16_t* caption, const char* shortcut,
                   AppActions::Handler handler, QAction::MenuRole role = QAction::NoRole) {
    return {.kind = Kind::Item,
            .parent = parent,
            .id = id,
            .caption = caption,
            .shortcut = shortcut,
            .role = role,
            .handler = handler};
}

// With a null caption the items are numbered: MFontSize, 16 items from 9, reads 9 to 24, and
// MDecimals, 10 items from 0, reads 0 to 9. A null handler leaves the items to the menu targets.
constexpr Row array(MenuId parent, MenuId id, const char16_t* caption, int count,
                    AppActions::IndexedHandler handler, int firstNumber = 0) {
    return {.kind = Kind::Array,
            .parent = parent,
            .id = id,
            .caption = caption,
            .indexed = handler,
            .count = count,
            .firstNumber = firstNumber};
}

// The Select submenus: their items are made from program memory (MBMain).
constexpr Row rebuilt(MenuId parent, MenuId id, const char16_t* caption,
                      AppActions::IndexedHandler handler) {
    // The constructor passes over rebuilt rows, so this count of 1 makes no action there.
    Row r = array(parent, id, caption, 1, handler);
    r.rebuilt = true;
    return r;
}

// Cut and Copy are enabled only where a rule enables them.
constexpr Row ruledOnly(Row r) {
    r.autoEnabled = false;
    return r;
}

// Each id may stand in one row only, since row() returns the first match. A parent must have a row
// of its own, because topMenu() climbs from row to row by id. The order here is also the order in
// which the constructor makes the actions.
const Row kRows[] = {
    menu(MenuFile, u"File"),
    item(MenuFile, MFileLoadMem, u"Load Memory File...", "Ctrl+O", &App::MFileLoadMem_Action),
    submenu(MenuFile, MFileSave, u"Save Memory File"),
    item(MFileSave, MFileSaveMem, u"Storage Registerd", "", &App::MFileSaveMem_Action),
    item(MFileSave, MFileSavePrg, u"Program memory", "", &App::MFileSavePrg_Action),
    item(MFileSave, MFileSaveAll, u"All", "", &App::MFileSaveAll_Action),
    separator(MenuFile),
    item(MenuFile, MFileExport, u"Export To Text File", "", &App::MFileExport_Action),
    item(MenuFile, MFileImport, u"Import From Text File", "", &App::MFileImport_Action),
    separator(MenuFile),
    item(MenuFile, MFilePrint, u"Print...", "Ctrl+P", &App::MFilePrint_Action),
    separator(MenuFile),
    item(MenuFile, MFileQuit, u"Quit", "Ctrl+Q", &App::MFileQuit_Action, QAction::QuitRole),

    menu(MenuEdit, u"Edit"),
    ruledOnly(item(MenuEdit, MEditCut, u"Cut", "Ctrl+X", &App::MEditCut_Action)),
    ruledOnly(item(MenuEdit, MEditCopy, u"Copy", "Ctrl+C", &App::MEditCopy_Action)),
    item(MenuEdit, MEditPaste, u"Paste", "Ctrl+V", &App::MEditPaste_Action),
    item(MenuEdit, MEditClear, u"Clear", "", &App::MEditClear_Action),
    // Only a focused control takes it.
    item(MenuEdit, MEditSelectAll, u"Select All", "Ctrl+A", nullptr),
    separator(MenuEdit),
    item(MenuEdit, MEditReset, u"Reset Calculator", "", &App::MEditReset_Action),
    separator(MenuEdit),
    item(MenuEdit, MEditPref, u"Preferences...", "", &App::MEditPref_Action,
         QAction::PreferencesRole),
    item(MenuEdit, MEditAbout, u"About...", "", &App::MEditAbout_Action, QAction::AboutRole),

    menu(FormatMenu, u"Format"),
    submenu(FormatMenu, MForTypeSelect, u"Font Type"),
    array(MForTypeSelect, MFontType, u"Untitled", 1, nullptr),
    submenu(FormatMenu, MForSizeSelect, u"Font Size"),
    array(MForSizeSelect, MFontSize, nullptr, 16, nullptr, 9),
    separator(FormatMenu),
    item(FormatMenu, MForFix, u"Fix", "", &App::MForFix_Action),
    item(FormatMenu, MForSci, u"Sci", "", &App::MForSci_Action),
    item(FormatMenu, MForEng, u"Eng", "", &App::MForEng_Action),
    separator(FormatMenu),
    submenu(FormatMenu, MForDecSel, u"Decimals"),
    array(MForDecSel, MDecimals, nullptr, 10, &App::MDecimals_Action),

    menu(MenuProgram, u"Programs"),
    item(MenuProgram, MPrgEditor, u"Show Editor", "", &App::MPrgEditor_Action),
    separator(MenuProgram),
    item(MenuProgram, MPrgLoad, u"Load Program File...", "", &App::MPrgLoad_Action),
    item(MenuProgram, MPrgSave, u"Save Program File...", "", &App::MPrgSave_Action),
    separator(MenuProgram),
    submenu(MenuProgram, MPrgSelect, u"Select Program"),
    rebuilt(MPrgSelect, MPrograms, u"None", &App::MPrograms_Action),
    separator(MenuProgram),
    item(MenuProgram, MPrgDelSel, u"Remove Current Program", "", &App::MPrgDelSel_Action),
    item(MenuProgram, MPrgClearAll, u"Clear All Programs", "", &App::MPrgClearAll_Action),

    menu(MenuOverlays, u"Overlays"),
    item(MenuOverlays, MOvlEditor, u"Show Editor", "", &App::MOvlEditor_Action),
    separator(MenuOverlays),
    item(MenuOverlays, MOvlLoad, u"Load Overlay File...", "", &App::MOvlLoad_Action),
    item(MenuOverlays, MOvlSave, u"Save Overlay File...", "", &App::MOvlSave_Action),
    separator(MenuOverlays),
    submenu(MenuOverlays, MOvlSelect, u"Select Overlay"),
    rebuilt(MOvlSelect, MOverlays, u"Untitled", &App::MOverlays_Action),
    separator(MenuOverlays),
    item(MenuOverlays, MOvlDelSel, u"Remove Current Overlay", "", &App::MOvlDelSel_Action),
    item(MenuOverlays, MOvlClearAll, u"Remove All Overlays", "", &App::MOvlClearAll_Action),
    separator(MenuOverlays),
    item(MenuOverlays, MOvlClrASN, u"Clear Current Assignments", "", &App::MOvlClrASN_Action),

    menu(MenuModules, u"Modules"),
    item(MenuModules, MModEditor, u"Show Editor", "", &App::MModEditor_Action),
    separator(MenuModules),
    item(MenuModules, MModLoad, u"Load Module File (Plug In)...", "", &App::MModLoad_Action),
    separator(MenuModules),
    submenu(MenuModules, MModSelect, u"Select Module"),
    rebuilt(MModSelect, MModules, u"Untitled", &App::MModules_Action),
    separator(MenuModules),
    item(MenuModules, MModDelSel, u"Unplug Current Module", "", &App::MModDelSel_Action),
    item(MenuModules, MModClearAll, u"Unplug All Modules", "", &App::MModClearAll_Action),

    menu(MenuView, u"View"),
    item(MenuView, MViewSmall, u"Smallest Size", "Ctrl+1", &App::MViewSmall_Action),
    item(MenuView, MViewNormal, u"Normal Size", "Ctrl+2", &App::MViewNormal_Action),
    item(MenuView, MViewFull, u"Full Size", "Ctrl+3", &App::MViewFull_Action),
    separator(MenuView),
    item(MenuView, MViewIncrease, u"Increase Size (+5%)", "Ctrl+I", &App::MViewIncrease_Action),
    item(MenuView, MViewDecrease, u"Decrease Size (-5%)", "Ctrl+D", &App::MViewDecrease_Action),
    separator(MenuView),
    item(MenuView, MViewShowKey, u"Show Keyboard Equivalences", "", &App::MViewShowKey_Action),
    separator(MenuView),
    item(MenuView, MViewLayOut, u"Horizontal Layout", "Ctrl+L", &App::MViewLayOut_Action),
    separator(MenuView),
    item(MenuView, MViewDefault, u"Normal Window Mode", "", &App::MViewDefault_Action),
    item(MenuView, MViewFloating, u"Global Floating Window Mode", "Ctrl+W",
         &App::MViewFloating_Action),
    item(MenuView, MViewFrame, u"No Frame Window Mode", "Ctrl+M", &App::MViewFrame_Action),
    separator(MenuView),
    item(MenuView, MViewPrinter, u"Show Paper Tape", "Ctrl+T", &App::MViewPrinter_Action),
    item(MenuView, MViewRegisters, u"Show Memory Content", "Ctrl+R", &App::MViewRegisters_Action),
};

// The menu a row sits in at the bar's top level.
MenuId topMenu(MenuId id) {
    const Row* r = AppActions::row(id);
    // For MFileSavePrg this goes to MFileSave and then to MenuFile, whose row has no parent. An id
    // that has no row is returned as it came. The parents must not form a loop, or the climb would
    // not end.
    while (r && r->parent) {
        id = *r->parent;
        r = AppActions::row(id);
    }
    return id;
}

// The commands that ask first (a file chooser, the print window) or only show
// the memory (the editor) and can end with nothing changed: they record a
// line being keyed themselves once they go ahead, so that a cancel leaves it
// being keyed.
bool asksFirst(MenuId id) {
    switch (id) {
        case MFileLoadMem:
        case MFileSaveMem:
        case MFileSavePrg:
        case MFileSaveAll:
        case MFileImport:
        case MFileExport:
        case MFilePrint:
        case MPrgLoad:
        case MOvlLoad:
        case MModLoad:
        case MPrgEditor:
        case MOvlEditor:
        case MModEditor:
            return true;
        // An id that is not listed counts as a command that goes ahead at once. A new command in
        // these menus that can be cancelled has to be added above, or the line being keyed would
        // be recorded even when the user cancels.
        default:
            return false;
    }
}

// The commands of these menus act on the calculator's memory and then reset
// its state: a line being keyed in PRGM mode is recorded before they act, so
// that it is saved, kept in its program and never dropped. (The Edit
// commands keep or take it themselves; View and Format leave the entry open.)
bool actsOnMemory(MenuId id) {
    // The test is on the top menu, so items in submenus count too: MPrograms leads through
    // MPrgSelect to MenuProgram and gives true. MFilePrint leads to MenuFile but asks first, so it
    // gives false.
    const MenuId menu = topMenu(id);
    return (menu == MenuFile || menu == MenuProgram || menu == MenuOverlays ||
            menu == MenuModules) &&
           !asksFirst(id);
}

// index matters only for numbered items; a row with a caption gives that same text for each index.
QString captionOf(const Row& row, int index) {
    if (row.caption) return QString::fromUtf16(row.caption);
    return QString::number(row.firstNumber + index);
}

}  // namespace

std::span<const Row> AppActions::rows() {
    return kRows;
}

const Row* AppActions::row(MenuId id) {
    // The pointer returned leads into kRows, which lasts as long as the program, so callers may
    // keep it. The empty id of a separator equals no MenuId.
    for (const Row& r : kRows)
        if (r.id == id) return &r;
    return nullptr;
}

// Menus, submenus and separators get no action. The actions are children of this object and are
// appended in table order, an array's items by rising index.
AppActions::AppActions(App& app) : app_(app) {
    for (const Row& r : kRows) {
        if (r.kind == Kind::Item) {
            // The index -1 marks an item outside the arrays. It is what indexOf() answers for such
            // an item and the default of action() and dispatch().
            actions_.append(make(r, -1, captionOf(r, 0), this));
        } else if (r.kind == Kind::Array && !r.rebuilt) {
            for (int i = 0; i < r.count; ++i)
                actions_.append(make(r, i, captionOf(r, i), this));
        }
    }
}

// The actions need no deleting here: they were made with this object as their owner, and a QObject
// deletes its children.
AppActions::~AppActions() = default;

// The one place where a command's action is made, so the id mark, the shortcut, the menu role and
// the way to dispatch() are the same for the shared actions and for those of the refilled arrays.
QAction* AppActions::make(const Row& row, int index, const QString& caption, QObject* owner) {
    auto* a = new QAction(caption, owner);
    // The row must have an id; a separator's row may not be passed here.
    const MenuId id = *row.id;
    MenuAction::mark(a, id);
    // Only array items carry this property. Its absence is how indexOf() recognises a plain item.
    if (row.kind == Kind::Array) a->setProperty(kIndex, index);
    if (*row.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    a->setMenuRole(row.role);
    // id and index are captured by value, so the action does not depend on the row reference after
    // this call. The receiver is this object and not the owner, so the connection ends when either
    // the action or this object is destroyed.
    connect(a, &QAction::triggered, this, [this, id, index] { dispatch(id, index); });
    return a;
}

// The new action is not added to actions_, so action() and all() do not know it. Its owner can
// therefore delete it when the array is refilled without leaving a dead pointer in that list.
QAction* AppActions::newArrayItem(const Row& row, int index, const QString& caption,
                                  QObject* owner) {
    return make(row, index, caption, owner);
}

QAction* AppActions::action(MenuId id, int index) const {
    // Both the id and the index must match. action(MDecimals, 3) finds the item captioned 3, while
    // action(MDecimals) finds nothing, because the array's items have the indexes 0 to 9.
    for (QAction* a : actions_)
        if (MenuAction::idOf(a) == id && indexOf(a) == index) return a;
    return nullptr;
}

int AppActions::indexOf(const QAction* a) {
    // A property that was never set comes back as an invalid QVariant, which keeps a plain item
    // apart from an array's item 0.
    const QVariant index = a->property(kIndex);
    return index.isValid() ? index.toInt() : -1;
}

void AppActions::dispatch(MenuId id, int index) {
    // Nothing acts behind a modal window, however the command came (an item
    // left enabled in a menu, assistive technology's press action); an item
    // that ticked or unticked itself as it was chosen shows again what it
    // showed.
    if (app_.modalOpen()) {
        app_.EnableMenuItems();
        return;
    }
    // A key typed just before the shortcut or the click acts first.
    Calculator::FinishTypedKey(app_.machine());
    bool handled = false;
    // The order of the targets decides: the first one that answers true takes the command, and the
    // later ones are not asked. The application's handler then does not run and commandRun is not
    // emitted.
    for (MenuTarget* t : MenuRouting::targets()) {
        if (t->menuCommand(id, index)) {
            handled = true;
            break;
        }
    }
    if (!handled) {
        // An id without a row, or a row without a handler, runs nothing here, but the menu items
        // are still updated below.
        if (const Row* r = row(id)) {
            // RecordOpenLine changes the machine, so it has to stand last: it is reached only for
            // a command that has a handler and acts on memory. The display is refreshed only when
            // it answers true, and before the handler starts.
            if ((r->handler || r->indexed) && actsOnMemory(id) &&
                Calculator::RecordOpenLine(app_.machine()))
                Calculator::Display(app_.machine());
            if (r->handler) {
                (app_.*r->handler)();
                // The handler's bool result is not looked at, so the signal tells that the handler
                // ran and not how it ended.
                emit commandRun(id, index);
            } else if (r->indexed) {
                (app_.*r->indexed)(index);
                emit commandRun(id, index);
            }
        }
    }
    // This runs whether a target, the handler or nobody took the command, so that the items show
    // the state it left behind.
    app_.EnableMenuItems();
}
