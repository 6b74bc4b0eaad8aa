#pragma once

#include <QObject>
#include <QString>

// Every item of the shared menu bar, its menus and submenus included, in bar
// order. The menu bar's table, the application's rules, the windows and the
// controls that take menu commands all name an item by its id, so that an
// item renamed or removed fails to compile wherever it is named. The id's
// name (MFileQuit ...) is the item's object name, which accessibility and
// the tests read; nothing is looked up by it. The enum lies this low because
// the editor's GUI-free rules switch items as well.
namespace MenuIds {
Q_NAMESPACE

enum class Id {
    MenuFile,
    MFileLoadMem,
    MFileSave,
    MFileSaveMem,
    MFileSavePrg,
    MFileSaveAll,
    MFileExport,
    MFileImport,
    MFilePrint,
    MFileQuit,

    MenuEdit,
    MEditCut,
    MEditCopy,
    MEditPaste,
    MEditClear,
    MEditSelectAll,
    MEditReset,
    MEditPref,
    MEditAbout,

    FormatMenu,
    MForTypeSelect,
    MFontType,
    MForSizeSelect,
    MFontSize,
    MForFix,
    MForSci,
    MForEng,
    MForDecSel,
    MDecimals,

    MenuProgram,
    MPrgEditor,
    MPrgLoad,
    MPrgSave,
    MPrgSelect,
    MPrograms,
    MPrgDelSel,
    MPrgClearAll,

    MenuOverlays,
    MOvlEditor,
    MOvlLoad,
    MOvlSave,
    MOvlSelect,
    MOverlays,
    MOvlDelSel,
    MOvlClearAll,
    MOvlClrASN,

    MenuModules,
    MModEditor,
    MModLoad,
    MModSelect,
    MModules,
    MModDelSel,
    MModClearAll,

    MenuView,
    MViewSmall,
    MViewNormal,
    MViewFull,
    MViewIncrease,
    MViewDecrease,
    MViewShowKey,
    MViewLayOut,
    MViewDefault,
    MViewFloating,
    MViewFrame,
    MViewPrinter,
    MViewRegisters,
};
Q_ENUM_NS(Id)

// The item's object name: the id's own name.
QString name(Id id);

}  // namespace MenuIds

using MenuId = MenuIds::Id;
