#include "shell/AppActions.h"

#include "controls/MenuTarget.h"
#include "shell/App.h"
#include "shell/MenuRouting.h"

#include <QKeySequence>

namespace {

using Kind = AppActions::Kind;
using Row = AppActions::Row;

constexpr const char* kIndex = "index";

constexpr Row menu(const char16_t* name, const char16_t* caption) {
    return {.kind = Kind::Menu, .parent = nullptr, .name = name, .caption = caption};
}

constexpr Row submenu(const char16_t* parent, const char16_t* name, const char16_t* caption) {
    return {.kind = Kind::Submenu, .parent = parent, .name = name, .caption = caption};
}

constexpr Row separator(const char16_t* parent) {
    return {.kind = Kind::Separator, .parent = parent, .name = nullptr, .caption = nullptr};
}

constexpr Row item(const char16_t* parent, const char16_t* name, const char16_t* caption,
                   const char* shortcut, AppActions::Handler handler,
                   QAction::MenuRole role = QAction::NoRole) {
    return {.kind = Kind::Item,
            .parent = parent,
            .name = name,
            .caption = caption,
            .shortcut = shortcut,
            .role = role,
            .handler = handler};
}

constexpr Row array(const char16_t* parent, const char16_t* name, const char16_t* caption,
                    int count, AppActions::IndexedHandler handler, int firstNumber = 0) {
    return {.kind = Kind::Array,
            .parent = parent,
            .name = name,
            .caption = caption,
            .indexed = handler,
            .count = count,
            .firstNumber = firstNumber};
}

// The Select submenus: one placeholder each until the first rebuild.
constexpr Row rebuilt(const char16_t* parent, const char16_t* name, const char16_t* caption,
                      AppActions::IndexedHandler handler) {
    Row r = array(parent, name, caption, 1, handler);
    r.rebuilt = true;
    return r;
}

// Cut and Copy are enabled only where a rule enables them.
constexpr Row ruledOnly(Row r) {
    r.autoEnabled = false;
    return r;
}

const Row kRows[] = {
    menu(u"MenuFile", u"File"),
    item(u"MenuFile", u"MFileLoadMem", u"Load Memory File...", "Ctrl+O", &App::MFileLoadMem_Action),
    submenu(u"MenuFile", u"MFileSave", u"Save Memory File"),
    item(u"MFileSave", u"MFileSaveMem", u"Storage Registerd", "", &App::MFileSaveMem_Action),
    item(u"MFileSave", u"MFileSavePrg", u"Program memory", "", &App::MFileSavePrg_Action),
    item(u"MFileSave", u"MFileSaveAll", u"All", "", &App::MFileSaveAll_Action),
    separator(u"MenuFile"),
    item(u"MenuFile", u"MFileExport", u"Export To Text File", "", &App::MFileExport_Action),
    item(u"MenuFile", u"MFileImport", u"Import From Text File", "", &App::MFileImport_Action),
    separator(u"MenuFile"),
    item(u"MenuFile", u"MFilePrint", u"Print...", "Ctrl+P", &App::MFilePrint_Action),
    separator(u"MenuFile"),
    item(u"MenuFile", u"MFileQuit", u"Quit", "Ctrl+Q", &App::MFileQuit_Action, QAction::QuitRole),

    menu(u"MenuEdit", u"Edit"),
    ruledOnly(item(u"MenuEdit", u"MEditCut", u"Cut", "Ctrl+X", &App::MEditCut_Action)),
    ruledOnly(item(u"MenuEdit", u"MEditCopy", u"Copy", "Ctrl+C", &App::MEditCopy_Action)),
    item(u"MenuEdit", u"MEditPaste", u"Paste", "Ctrl+V", &App::MEditPaste_Action),
    item(u"MenuEdit", u"MEditClear", u"Clear", "", &App::MEditClear_Action),
    // Only a focused control takes it.
    item(u"MenuEdit", u"MEditSelectAll", u"Select All", "Ctrl+A", nullptr),
    separator(u"MenuEdit"),
    item(u"MenuEdit", u"MEditReset", u"Reset Calculator", "", &App::MEditReset_Action),
    separator(u"MenuEdit"),
    item(u"MenuEdit", u"MEditPref", u"Preferences...", "", &App::MEditPref_Action,
         QAction::PreferencesRole),
    item(u"MenuEdit", u"MEditAbout", u"About...", "", &App::MEditAbout_Action, QAction::AboutRole),

    menu(u"FormatMenu", u"Format"),
    submenu(u"FormatMenu", u"MForTypeSelect", u"Font Type"),
    array(u"MForTypeSelect", u"MFontType", u"Untitled", 1, nullptr),
    submenu(u"FormatMenu", u"MForSizeSelect", u"Font Size"),
    array(u"MForSizeSelect", u"MFontSize", nullptr, 16, nullptr, 9),
    separator(u"FormatMenu"),
    item(u"FormatMenu", u"MForFix", u"Fix", "", &App::MForFix_Action),
    item(u"FormatMenu", u"MForSci", u"Sci", "", &App::MForSci_Action),
    item(u"FormatMenu", u"MForEng", u"Eng", "", &App::MForEng_Action),
    separator(u"FormatMenu"),
    submenu(u"FormatMenu", u"MForDecSel", u"Decimals"),
    array(u"MForDecSel", u"MDecimals", nullptr, 10, &App::MDecimals_Action),

    menu(u"MenuProgram", u"Programs"),
    item(u"MenuProgram", u"MPrgEditor", u"Show Editor", "", &App::MPrgEditor_Action),
    separator(u"MenuProgram"),
    item(u"MenuProgram", u"MPrgLoad", u"Load Program File...", "", &App::MPrgLoad_Action),
    item(u"MenuProgram", u"MPrgSave", u"Save Program File...", "", &App::MPrgSave_Action),
    separator(u"MenuProgram"),
    submenu(u"MenuProgram", u"MPrgSelect", u"Select Program"),
    rebuilt(u"MPrgSelect", u"MPrograms", u"None", &App::MPrograms_Action),
    separator(u"MenuProgram"),
    item(u"MenuProgram", u"MPrgDelSel", u"Remove Current Program", "", &App::MPrgDelSel_Action),
    item(u"MenuProgram", u"MPrgClearAll", u"Clear All Programs", "", &App::MPrgClearAll_Action),

    menu(u"MenuOverlays", u"Overlays"),
    item(u"MenuOverlays", u"MOvlEditor", u"Show Editor", "", &App::MOvlEditor_Action),
    separator(u"MenuOverlays"),
    item(u"MenuOverlays", u"MOvlLoad", u"Load Overlay File...", "", &App::MOvlLoad_Action),
    item(u"MenuOverlays", u"MOvlSave", u"Save Overlay File...", "", &App::MOvlSave_Action),
    separator(u"MenuOverlays"),
    submenu(u"MenuOverlays", u"MOvlSelect", u"Select Overlay"),
    rebuilt(u"MOvlSelect", u"MOverlays", u"Untitled", &App::MOverlays_Action),
    separator(u"MenuOverlays"),
    item(u"MenuOverlays", u"MOvlDelSel", u"Remove Current Overlay", "", &App::MOvlDelSel_Action),
    item(u"MenuOverlays", u"MOvlClearAll", u"Remove All Overlays", "", &App::MOvlClearAll_Action),
    separator(u"MenuOverlays"),
    item(u"MenuOverlays", u"MOvlClrASN", u"Clear Current Assignments", "", &App::MOvlClrASN_Action),

    menu(u"MenuModules", u"Modules"),
    item(u"MenuModules", u"MModEditor", u"Show Editor", "", &App::MModEditor_Action),
    separator(u"MenuModules"),
    item(u"MenuModules", u"MModLoad", u"Load Module File (Plug In)...", "", &App::MModLoad_Action),
    separator(u"MenuModules"),
    submenu(u"MenuModules", u"MModSelect", u"Select Module"),
    rebuilt(u"MModSelect", u"MModules", u"Untitled", &App::MModules_Action),
    separator(u"MenuModules"),
    item(u"MenuModules", u"MModDelSel", u"Unplug Current Module", "", &App::MModDelSel_Action),
    item(u"MenuModules", u"MModClearAll", u"Unplug All Modules", "", &App::MModClearAll_Action),

    menu(u"MenuView", u"View"),
    item(u"MenuView", u"MViewSmall", u"Smallest Size", "Ctrl+1", &App::MViewSmall_Action),
    item(u"MenuView", u"MViewNormal", u"Normal Size", "Ctrl+2", &App::MViewNormal_Action),
    item(u"MenuView", u"MViewFull", u"Full Size", "Ctrl+3", &App::MViewFull_Action),
    separator(u"MenuView"),
    item(u"MenuView", u"MViewIncrease", u"Increase Size (+5%)", "Ctrl+I",
         &App::MViewIncrease_Action),
    item(u"MenuView", u"MViewDecrease", u"Decrease Size (-5%)", "Ctrl+D",
         &App::MViewDecrease_Action),
    separator(u"MenuView"),
    item(u"MenuView", u"MViewShowKey", u"Show Keyboard Equivalences", "",
         &App::MViewShowKey_Action),
    separator(u"MenuView"),
    item(u"MenuView", u"MViewLayOut", u"Horizontal Layout", "Ctrl+L", &App::MViewLayOut_Action),
    separator(u"MenuView"),
    item(u"MenuView", u"MViewDefault", u"Normal Window Mode", "", &App::MViewDefault_Action),
    item(u"MenuView", u"MViewFloating", u"Global Floating Window Mode", "Ctrl+W",
         &App::MViewFloating_Action),
    item(u"MenuView", u"MViewFrame", u"No Frame Window Mode", "Ctrl+M", &App::MViewFrame_Action),
    separator(u"MenuView"),
    item(u"MenuView", u"MViewPrinter", u"Show Paper Tape", "Ctrl+T", &App::MViewPrinter_Action),
    item(u"MenuView", u"MViewRegisters", u"Show Memory Content", "Ctrl+R",
         &App::MViewRegisters_Action),
};

QString captionOf(const Row& row, int index) {
    if (row.caption) return QString::fromUtf16(row.caption);
    return QString::number(row.firstNumber + index);
}

}  // namespace

std::span<const Row> AppActions::rows() {
    return kRows;
}

const Row* AppActions::row(QStringView name) {
    for (const Row& r : kRows)
        if (r.name && name == QStringView(r.name)) return &r;
    return nullptr;
}

AppActions::AppActions(App& app) : app_(app) {
    for (const Row& r : kRows) {
        if (r.kind == Kind::Item) {
            actions_.append(make(r, -1, captionOf(r, 0), this));
        } else if (r.kind == Kind::Array && !r.rebuilt) {
            for (int i = 0; i < r.count; ++i)
                actions_.append(make(r, i, captionOf(r, i), this));
        }
    }
}

AppActions::~AppActions() = default;

QAction* AppActions::make(const Row& row, int index, const QString& caption, QObject* owner) {
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromUtf16(row.name));
    if (row.kind == Kind::Array) a->setProperty(kIndex, index);
    if (*row.shortcut) a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    a->setMenuRole(row.role);
    connect(a, &QAction::triggered, this, [this, a] { dispatch(*a); });
    return a;
}

QAction* AppActions::newArrayItem(const Row& row, int index, const QString& caption,
                                  QObject* owner) {
    return make(row, index, caption, owner);
}

QAction* AppActions::action(QStringView name, int index) const {
    for (QAction* a : actions_)
        if (a->objectName() == name && indexOf(a) == index) return a;
    return nullptr;
}

int AppActions::indexOf(const QAction* a) {
    const QVariant index = a->property(kIndex);
    return index.isValid() ? index.toInt() : -1;
}

void AppActions::dispatch(const QAction& a) {
    // Copied first: a command may replace the item that runs it.
    const QString name = a.objectName();
    const int index = indexOf(&a);
    bool handled = false;
    for (MenuTarget* t : MenuRouting::targets()) {
        if (t->menuCommand(name, index)) {
            handled = true;
            break;
        }
    }
    if (!handled) {
        if (const Row* r = row(name)) {
            if (r->handler) {
                (app_.*r->handler)();
                emit commandRun(name, index);
            } else if (r->indexed) {
                (app_.*r->indexed)(index);
                emit commandRun(name, index);
            }
        }
    }
    app_.EnableMenuItems();
}
