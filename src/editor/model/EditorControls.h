#pragma once

#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <span>

// The editor window's controls as data: one row per control in the order the
// window makes them, each with its kind, its container, its place in window
// coordinates (whatever the container), its caption, help tag, tab index, text
// size and settings. The window builds every widget from these rows and
// nothing else places a control; the enabling rules, the handlers and the tests
// reach a control by its id and, for a member of a control array, its index.
// The id's own name (beNew ...) is the widget's object name, which
// accessibility and the tests read; nothing is looked up by it, so a control
// misspelt or removed fails to compile wherever it is named.
//
// Containers nest: the tab panel's three pages hold the page controls, the
// page panel on the Programs page holds a description page and a script page,
// and the two group boxes on those pages hold their fields. A container always
// comes before what it holds. The one row of kind Host is the non-visual
// syntax-check host, made in its place among the others.
namespace EditorControls {
Q_NAMESPACE

// Every control of the window, a control array once for all its members.
enum class Id {
    TabPanel1,
    PagePanel1,
    grBasic,
    grDescPrg,
    Separator1,
    RbTest,
    BuClose,

    efName,
    puSelect,
    beNew,
    beClrAll,
    beDel,
    beDuplicate,
    beLoad,
    beSave,
    beSaveMem,

    stNamPrg,
    stPrg,
    stPrgEdit,
    stPrgFile,
    stPrgLine,
    lbCode,
    beInsertFX,
    beDelLine,
    beRBScript,
    beOper,
    beCheckPRG,
    efBasic,
    stDesPrg,
    efDescPrg,
    stInstruc,
    efInstrucPrg,
    stInstruc1,
    efComment,

    stNamOvl,
    stOvl,
    stOvlEdit,
    stOvlFile,
    stOvlLine,
    stNorOvl,
    stShiftOvl,
    lbASN,
    beBuildIn,
    beInsPrgLbl,
    beInsModLbl,
    rbTarget,

    stNamMod,
    stMod,
    stModEdit,
    stModFile,
    stModLine,
    stDescMod,
    efDescMod,
    lbModPrg,
    lbModOvl,
    beModPrgAdd,
    beModPrgDel,
    beModOvlAdd,
    beModOvlDel,
    beModClrPrgs,
    beModClrOvls,
};
Q_ENUM_NS(Id)

// The id's name: the control's object name.
QString nameOf(Id id);

enum class Kind {
    TabPanel,
    PagePanel,
    Group,
    Static,
    Field,      // SdEditField: one line
    Area,       // SdEditArea: several lines
    PlainArea,  // a plain edit field of several lines (the platform's Edit menu)
    Grid,       // ExpandLB
    List,       // a plain one-column list with a heading
    Popup,
    Bevel,        // a plain bevel button
    CustomBevel,  // the shared bevel button (hand cursor, Labels)
    Radio,
    Push,
    Separator,
    Host,
};

// Where a control sits. The Programs, Overlays and Modules pages are the tab
// panel's pages 0, 1 and 2; Description and Script are the page panel's pages
// 0 and 1; DescGroup and ScriptGroup the group boxes on them.
enum class Container {
    Window,
    Programs,
    Overlays,
    Modules,
    Description,
    Script,
    DescGroup,
    ScriptGroup,
};

// Settings beyond the shared ones (font "Verdana", visible, enabled, black
// static text, bordered fields, small bevels that never take the focus).
enum Setting : unsigned {
    None = 0,
    Bold = 1u << 0,
    AlignRight = 1u << 1,
    AlignCenter = 1u << 2,
    Disabled = 1u << 3,
    Selected = 1u << 4,  // the radio button that is on at start
    LargeBevel = 1u << 5,
    Toggle = 1u << 6,  // stays pressed until clicked again
    Menu = 1u << 7,    // a bevel with a pop-up menu
    VScroll = 1u << 8,
    HScroll = 1u << 9,
    TypesTab = 1u << 10,       // the Tab key is typed into the field
    DefaultCancel = 1u << 11,  // Return and Escape press it
};

struct Control {
    Id id;
    int index;  // the member's index in its control array, -1 for a single control
    Kind kind;
    Container container;
    QRect rect;  // window coordinates
    // Caption or initial text. Headings of a list and pages of a tab panel are
    // separated by a tab character.
    const char16_t* caption;
    // Lines separated by CR, as the layout texts store them.
    const char16_t* help;
    int tab;
    int textSize;  // 0: the platform's default size
    unsigned settings;

    bool has(Setting s) const { return (settings & s) != 0; }
    QString Name() const { return nameOf(id); }
    QString Caption() const { return QString::fromUtf16(caption); }
    // The help tag with its line breaks as the platform shows them.
    QString helpTag() const;
    // A list's headings or a tab panel's pages.
    QStringList parts() const;
    // "beNew(1)" for a member, the bare name otherwise.
    QString label() const;
};

// Every control, in the order the window makes them (84 rows).
std::span<const Control> all();

// The control of that id and index (-1 for a single control), or null.
const Control* find(Id id, int index = -1);

// The tab page a container lies on: 0, 1 or 2, or -1 for the window itself.
int pageOf(Container c);
// The container a container sits in (the window for the tab pages, which sit
// in the tab panel).
Container parentOf(Container c);

}  // namespace EditorControls
