#include "editor/EditorWidgets.h"

#include "controls/CellText.h"
#include "controls/CustomBevel.h"
#include "controls/ElidedPopup.h"
#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "controls/ItemViewParts.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "controls/TableEvents.h"
#include "editor/EditorTabPanel.h"
#include "editor/model/EditorTemplates.h"
#include "face/FaceArt.h"
#include "face/FaceResources.h"

#include <QApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>

namespace EditorWidgets {

namespace {

using EditorControls::Control;
using EditorControls::Id;
using EditorControls::Kind;
using EditorControls::Setting;

// What assistive technology calls a control that shows no caption, or one
// that another on its page shows too: the text that labels it on the page.
struct Spoken {
    EditorControls::Id id;
    int index;
    const char16_t* label;
};
constexpr Spoken kSpoken[] = {
    {Id::efName, 0, u"Program Name"},
    {Id::efName, 1, u"Overlay Name"},
    {Id::efName, 2, u"Module Name"},
    {Id::efDescPrg, -1, u"Program Description"},
    {Id::efInstrucPrg, -1, u"Program Instructions"},
    {Id::efComment, -1, u"Current Selected Line Comment"},
    {Id::efBasic, -1, u"Basic Script"},
    {Id::efDescMod, -1, u"Module General Description"},
    {Id::lbCode, -1, u"Program Code"},
    {Id::lbASN, 0, u"Normal Key"},
    {Id::lbASN, 1, u"Shift Key"},
    {Id::puSelect, 0, u"Select Program"},
    {Id::puSelect, 1, u"Select Overlay"},
    {Id::puSelect, 2, u"Select Module"},
    // The module page's two "Add" and two "Delete" buttons, told apart by the
    // list each works on.
    {Id::beModPrgAdd, -1, u"Add Program to Module"},
    {Id::beModPrgDel, -1, u"Delete Program from Module"},
    {Id::beModOvlAdd, -1, u"Add Overlay to Module"},
    {Id::beModOvlDel, -1, u"Delete Overlay from Module"},
    {Id::PagePanel1, -1, u"Program Details"},
};

QString spokenName(const Control& c) {
    for (const Spoken& s : kSpoken)
        if (s.index == c.index && s.id == c.id) return QString::fromUtf16(s.label);
    return c.Caption().trimmed();
}

QFont fontOf(const Control& c) {
    if (c.textSize <= 0) return QApplication::font();
    return FaceArt::font(QStringLiteral("Verdana"), c.textSize, c.has(EditorControls::Bold));
}

Qt::Alignment alignmentOf(const Control& c) {
    if (c.has(EditorControls::AlignRight)) return Qt::AlignRight | Qt::AlignVCenter;
    if (c.has(EditorControls::AlignCenter)) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

void scrollBars(QAbstractScrollArea* area, const Control& c) {
    area->setVerticalScrollBarPolicy(c.has(EditorControls::VScroll) ? Qt::ScrollBarAsNeeded
                                                                    : Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(c.has(EditorControls::HScroll) ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
}

QWidget* area(const Control& c, QPlainTextEdit* edit) {
    scrollBars(edit, c);
    edit->setLineWrapMode(c.has(EditorControls::HScroll) ? QPlainTextEdit::NoWrap
                                                         : QPlainTextEdit::WidgetWidth);
    edit->setTabChangesFocus(!c.has(EditorControls::TypesTab));
    edit->setPlainText(c.Caption());
    return edit;
}

QWidget* grid(const Control& c, Machine& m, FaceResources& resources, QWidget* parent) {
    const bool code = c.index < 0;
    const GridSettings settings =
        code ? GridPresets::programCode
             : GridPresets::keyAssignments(c.index == 0 ? KeyLabels::Normal : KeyLabels::Shifted);
    auto* list = new ExpandLB(m, resources, settings, parent);
    const QStringList heading = c.parts();
    list->grid().setColumnCount(int(heading.size()));
    list->grid().setHeading(heading);
    list->setHeadingVisible(true);
    list->setRowHeight(16);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Column widths of the whole list: the code list gives the line number
    // 30 % and the code the rest (its comment column gets none), the key
    // lists give the key 50 pixels and share the rest. The rest is what the
    // vertical scroll bar leaves, so that the columns never reach past the
    // visible area.
    const int width = c.rect.width() - 2 * list->frameWidth();
    if (code) {
        list->setColumnWidths({width * 30 / 100, 0, 0});
        list->setSharedColumns({1});
    } else {
        list->setColumnWidths({50, 0, 0});
        list->setSharedColumns({1, 2});
    }
    return list;
}

QWidget* plainList(const Control& c, QWidget* parent) {
    auto* view = new QTableView(parent);
    auto* model = new QStandardItemModel(0, 1, view);
    model->setHorizontalHeaderLabels({c.Caption()});
    view->setModel(model);
    ItemViewParts::install();
    new TableEvents(view, model);
    view->verticalHeader()->hide();
    // One line per item, as in the other lists: the header's default row
    // would leave a line's room empty under each name.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    view->verticalHeader()->setMinimumSectionSize(1);
    view->horizontalHeader()->setStretchLastSection(true);
    view->horizontalHeader()->setSectionsClickable(false);
    view->horizontalHeader()->setHighlightSections(false);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return view;
}

QWidget* bevel(const Control& c, FaceResources& resources, QWidget* parent) {
    const QString labels = c.id == Id::beOper ? EditorTemplates::Labels(c.index) : QString();
    auto* b = new CustomBevel(resources, c.Caption(), labels, parent);
    // A plain bevel has the arrow; the shared class shows the hand.
    if (c.kind == Kind::Bevel) b->unsetCursor();
    // A click leaves the keyboard where it was. A toggle's state is the
    // user's to set from the keyboard too: Tab reaches it and Space flips it.
    const bool toggle = c.has(EditorControls::Toggle);
    b->setFocusPolicy(toggle ? Qt::TabFocus : Qt::NoFocus);
    b->setAutoDefault(false);
    b->setCheckable(toggle);
    // A large bevel stands out from the small ones in a deeper shade.
    if (c.has(EditorControls::LargeBevel)) {
        QPalette p = b->palette();
        p.setColor(QPalette::Button, p.color(QPalette::Button).darker(115));
        b->setPalette(p);
    }
    return b;
}

QWidget* build(const Control& c, Machine& m, FaceResources& resources, QWidget* parent) {
    switch (c.kind) {
        case Kind::TabPanel:
            return new EditorTabPanel(c.parts(), parent);
        case Kind::PagePanel: {
            auto* panel = new QStackedWidget(parent);
            panel->addWidget(new QWidget);
            panel->addWidget(new QWidget);
            return panel;
        }
        case Kind::Group:
            return new QGroupBox(c.Caption(), parent);
        case Kind::Static: {
            auto* label = new QLabel(c.Caption(), parent);
            label->setAlignment(alignmentOf(c));
            return label;
        }
        case Kind::Field: {
            auto* field = new SdEditField(m, parent);
            field->setText(c.Caption());
            return field;
        }
        case Kind::Area:
            return area(c, new SdEditArea(m, parent));
        case Kind::PlainArea: {
            auto* edit = new QPlainTextEdit(parent);
            // A line's comment: a separator would split the line.
            CellText::keepSeparatorsOut(edit);
            QPalette p = edit->palette();
            p.setColor(QPalette::Base, QColor(0xFF, 0xFF, 0xB3));
            edit->setPalette(p);
            return area(c, edit);
        }
        case Kind::Grid:
            return grid(c, m, resources, parent);
        case Kind::List:
            return plainList(c, parent);
        case Kind::Popup:
            return new ElidedPopup(parent);
        case Kind::Bevel:
        case Kind::CustomBevel:
            return bevel(c, resources, parent);
        case Kind::Radio: {
            auto* radio = new QRadioButton(c.Caption(), parent);
            radio->setChecked(c.has(EditorControls::Selected));
            return radio;
        }
        case Kind::Push: {
            auto* push = new QPushButton(c.Caption(), parent);
            push->setDefault(c.has(EditorControls::DefaultCancel));
            return push;
        }
        case Kind::Separator: {
            auto* line = new QFrame(parent);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            return line;
        }
        case Kind::Host:
            return nullptr;
    }
    return nullptr;
}

}  // namespace

QWidget* make(const Control& c, Machine& m, FaceResources& resources, QWidget* parent) {
    QWidget* w = build(c, m, resources, parent);
    if (!w) return nullptr;
    w->setObjectName(c.Name());
    if (c.index >= 0) w->setProperty("Index", c.index);
    w->setFont(fontOf(c));
    w->setEnabled(!c.has(EditorControls::Disabled));
    const QString help = c.helpTag();
    if (!help.isEmpty()) {
        w->setToolTip(help);
        w->setAccessibleDescription(help);
    }
    const QString spoken = spokenName(c);
    if (!spoken.isEmpty()) w->setAccessibleName(spoken);
    return w;
}

}  // namespace EditorWidgets
