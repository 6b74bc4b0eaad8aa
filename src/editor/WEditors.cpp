#include "editor/WEditors.h"

#include "controls/CellText.h"
#include "controls/CommandGate.h"
#include "controls/ControlFeedback.h"
#include "controls/CustomBevel.h"
#include "controls/EditMenu.h"
#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "controls/MenuAction.h"
#include "controls/ScreenFit.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "controls/WindowMenuBar.h"
#include "core/Clipboard.h"
#include "core/Machine.h"
#include "editor/EditorTabPanel.h"
#include "editor/EditorWidgets.h"
#include "editor/model/EditorControls.h"
#include "editor/model/EditorEnabling.h"
#include "editor/model/EditorPages.h"
#include "editor/model/EditorTemplates.h"
#include "editor/model/InsertMenus.h"
#include "engine/Display.h"
#include "engine/ScriptFunction.h"
#include "face/FaceResources.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <tuple>

namespace {

using EditorControls::Container;
using EditorControls::Control;
using EditorControls::Kind;
using EditorPages::Page;
using Ctl = EditorControls::Id;

const QString kSound1 = QStringLiteral("Sound1");
const QString kSound3 = QStringLiteral("Sound3");

// The fields end lines with LF, records and scripts store CR
// (EditorPages::shownLines the other way).
QString stored(const QString& fieldText) {
    QString text = fieldText;
    return text.replace(QLatin1Char('\n'), ScriptFunction::kLineEnd);
}

// A page's field given the text of its record. A field that shows that text
// already, with no edit to undo, is left as it is: set anew, it would tell a
// screen reader the text was removed and typed again at every refill of the
// page (Save To Memory, a program added to a module). One with edits to undo
// is set, so that its undo never reaches into another record's text.
void showText(QLineEdit& field, const QString& text) {
    if (field.text() == text && !field.isUndoAvailable() && !field.isRedoAvailable()) return;
    field.setText(text);
}

void showText(QPlainTextEdit& field, const QString& text) {
    const QTextDocument* document = field.document();
    if (field.toPlainText() == text && !document->isUndoAvailable() && !document->isRedoAvailable())
        return;
    field.setPlainText(text);
}

// A key that types into a field (a character, Backspace, Delete), as opposed
// to one that moves, leaves or closes.
bool typesText(const QKeyEvent* e) {
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) return true;
    const QString text = e->text();
    return !text.isEmpty() && text.at(0).isPrint() &&
           !(e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// The printout of a page's sheet; nothing when it has nothing to print.
template <typename Sheet>
std::optional<PrintoutPrinter::Plan> planOf(
    const Sheet& sheet,
    std::vector<EditorPrintout::Item> (*layout)(const Sheet&, const EditorPrintout::Area&,
                                                const EditorPrintout::Measure&)) {
    if (!EditorPrintout::hasSomething(sheet)) return std::nullopt;
    return
        [sheet, layout](const EditorPrintout::Area& area, const EditorPrintout::Measure& measure) {
            return layout(sheet, area, measure);
        };
}

// The cursor and the block on the first row, the block one cell wide.
void resetCursor(ExpandLB* list) {
    GridCursor& c = list->cursor();
    c.rowSel = 0;
    c.rowEnd = 0;
    c.rowStart = 0;
    c.colStart = c.colEnd = c.colSel;
}

void setRows(CustomBevel* b, const std::vector<InsertMenus::Row>& rows) {
    b->DeleteAllRows();
    for (const InsertMenus::Row& r : rows) {
        if (r.separator)
            b->AddSeparator();
        else
            b->AddRow(r.text);
    }
    b->setMenuValue(-1);
}

// A menu that lists them already is left alone, open or not.
void setRows(CustomBevel* b, const QStringList& rows) {
    const auto same = [&] {
        if (b->RowCount() != rows.size()) return false;
        for (int i = 0; i < b->RowCount(); ++i)
            if (b->RowIsSeparator(i) || b->RowText(i) != rows[i]) return false;
        return true;
    };
    if (!same()) {
        b->DeleteAllRows();
        for (const QString& r : rows)
            b->AddRow(r);
    }
    b->setMenuValue(-1);
}

// Brings a module list to rows by removing and inserting only the rows that
// differ, so that a reader is told of the program added or removed and not
// of the whole list again.
void setRows(QTableView* list, const QStringList& rows) {
    auto* model = static_cast<QStandardItemModel*>(list->model());
    const int old = model->rowCount();
    const int count = int(rows.size());
    const auto text = [model](int row) { return model->item(row)->text(); };
    int head = 0;
    while (head < old && head < count && text(head) == rows.at(head))
        ++head;
    int tail = 0;
    while (tail < old - head && tail < count - head &&
           text(old - 1 - tail) == rows.at(count - 1 - tail))
        ++tail;
    if (old - head - tail > 0) model->removeRows(head, old - head - tail);
    for (int r = head; r < count - tail; ++r) {
        auto* item = new QStandardItem(rows.at(r));
        item->setEditable(false);
        model->insertRow(r, item);
    }
}

// Fills a pop-up without telling its handler, the row of tag selected. One
// that shows them already is left alone, open or not.
void setRows(QComboBox* popup, const std::vector<EditorPages::PopupRow>& rows, const QString& tag) {
    const auto same = [&] {
        if (popup->count() != int(rows.size())) return false;
        for (int i = 0; i < popup->count(); ++i) {
            const EditorPages::PopupRow& r = rows[size_t(i)];
            if (popup->itemText(i) != r.text || popup->itemData(i).toString() != r.tag)
                return false;
        }
        return popup->currentIndex() == EditorPages::rowOf(rows, tag);
    };
    if (same()) return;
    const QSignalBlocker quiet(popup);
    popup->clear();
    for (const EditorPages::PopupRow& r : rows)
        popup->addItem(r.text, r.tag);
    popup->setCurrentIndex(EditorPages::rowOf(rows, tag));
}

EditorEnabling::Grid gridState(const ExpandLB* list) {
    return {list->NeedSave(), list->ListCount(), list->cursor().rowSel};
}

}  // namespace

WEditors::WEditors(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                   QWidget* parent)
    : GuardedDialog(parent),
      m_(m),
      resources_(resources),
      session_(m),
      printer_(settings, resources) {
    connect(&session_, &EditorSession::changed, this, &WEditors::draftChanged);
    Layout();
    CreateControls();
    bindControls();
    bindFields();
    setTabOrder();
    Event_Open();
    printer_.showDialogsOver(this);
    // The pages, pop-ups and menus follow what memory holds, wherever it
    // changed (an import, a memory file loaded, a program keyed in).
    connect(&m_.changes(), &MachineChanges::changed, this, [this](Aspects what) {
        if (!(what & (Aspect::Programs | Aspect::Overlays | Aspect::Modules))) return;
        followMemory();
        RefreshPopUPs();
        refreshMemoryMenus();
    });
}

WEditors::~WEditors() {
    // The lists show the session's rows, which go before the lists do.
    for (ExpandLB* list : {lbCode(), lbASN(0), lbASN(1)}) {
        disconnect(list, nullptr, this, nullptr);
        list->setModel(nullptr);
    }
}

void WEditors::Layout() {
    setObjectName(QStringLiteral("WEditors"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // A movable modal window with close and minimize boxes, no zoom box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Modal while shown, but shown, not run: the event loop goes on.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // The controls scroll where the screen is smaller than they are; the
    // scroll bars show only then.
    scroller_ = new QScrollArea(this);
    scroller_->setObjectName(QStringLiteral("scroller"));
    scroller_->setFrameShape(QFrame::NoFrame);
    scroller_->setFocusPolicy(Qt::NoFocus);
    content_ = new QWidget;
    content_->setObjectName(QStringLiteral("content"));
    content_->resize(kSize);
    scroller_->setWidget(content_);
    fitToScreen();
    ScreenFit::centreWhenShown(*this);
}

void WEditors::fitToScreen() {
    const int top = WindowMenuBar::height(bar_);
    QSize size = kSize + QSize(0, top);
    const QWidget* over = parentWidget() ? parentWidget()->window() : nullptr;
    if (const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(
            ScreenFit::room(screen->availableGeometry(), ScreenFit::frameOf(*this, over)));
    if (bar_) bar_->setGeometry(0, 0, size.width(), top);
    scroller_->setGeometry(0, top, size.width(), size.height() - top);
    setFixedSize(size);
}

void WEditors::setMenuBar(QMenuBar* bar) {
    if (WindowMenuBar::replace(bar_, bar, this)) fitToScreen();
}

QMenuBar* WEditors::menuBar() const {
    return bar_.data();
}

void WEditors::CreateControls() {
    // Each container with the window coordinates of its origin.
    std::map<Container, std::pair<QWidget*, QPoint>> containers;
    containers[Container::Window] = {content_, {0, 0}};
    for (const Control& c : EditorControls::all()) {
        const auto& [parent, origin] = containers.at(c.container);
        QWidget* w = EditorWidgets::make(c, m_, resources_, parent);
        if (!w) continue;
        w->setGeometry(c.rect.translated(-origin));
        controls_[{c.id, c.index}] = w;
        const QPoint at = c.rect.topLeft();
        switch (c.kind) {
            case Kind::TabPanel:
                tabPanel_ = static_cast<EditorTabPanel*>(w);
                tabPanel_->place(w->geometry());
                containers[Container::Programs] = {tabPanel_->layer(int(Page::Programs)), at};
                containers[Container::Overlays] = {tabPanel_->layer(int(Page::Overlays)), at};
                containers[Container::Modules] = {tabPanel_->layer(int(Page::Modules)), at};
                break;
            case Kind::PagePanel: {
                auto* panel = static_cast<QStackedWidget*>(w);
                containers[Container::Description] = {panel->widget(0), at};
                containers[Container::Script] = {panel->widget(1), at};
                break;
            }
            case Kind::Group:
                containers[c.container == Container::Script ? Container::ScriptGroup
                                                            : Container::DescGroup] = {w, at};
                break;
            default:
                break;
        }
    }
}

void WEditors::bindControls() {
    // Every command enters through the gate: none runs while a question
    // stands over the window. A tab or a pop-up that a refused press changed
    // names again the page and the item being edited.
    const auto tabBack = [this] {
        const QSignalBlocker quiet(tabPanel_);
        tabPanel_->setCurrentIndex(session_.CurrPage);
    };
    CommandGate::connect(
        tabPanel_, &QTabWidget::currentChanged, this, [this] { TabPanel1_Change(); }, tabBack);
    for (int i = 0; i < EditorTemplates::kMenus; ++i)
        CommandGate::connect(bevel(Ctl::beOper, i), &CustomBevel::rowChosen, this,
                             [this, i] { beOper_Action(i); });
    CommandGate::click(bevel(Ctl::beCheckPRG), this, [this] { beCheckPRG_Action(); });
    CommandGate::toggle(bevel(Ctl::beRBScript), this, [this] { beRBScript_Action(); });
    CommandGate::click(BuClose(), this, [this] { BuClose_Action(); });
    using Handler = void (WEditors::*)(int);
    const std::pair<Ctl, Handler> arrays[] = {
        {Ctl::beNew, &WEditors::beNew_Action},
        {Ctl::beClrAll, &WEditors::beClrAll_Action},
        {Ctl::beDel, &WEditors::beDel_Action},
        {Ctl::beDuplicate, &WEditors::beDuplicate_Action},
        {Ctl::beLoad, &WEditors::beLoad_Action},
        {Ctl::beSave, &WEditors::beSave_Action},
        {Ctl::beSaveMem, &WEditors::beSaveMem_Action},
    };
    // Not a structured binding: clang 14 cannot capture one in a lambda.
    for (const auto& entry : arrays)
        for (int i = 0; i < 3; ++i)
            CommandGate::click(bevel(entry.first, i), this,
                               [this, handler = entry.second, i] { (this->*handler)(i); });
    for (int i = 0; i < 3; ++i) {
        puSelect(i)->setCursor(resources_.HandCursor());
        CommandGate::connect(
            puSelect(i), &QComboBox::activated, this, [this, i] { puSelect_Change(i); },
            [this] { RefreshPopUPs(); });
    }
    using Action = void (WEditors::*)();
    const std::pair<Ctl, Action> menus[] = {
        {Ctl::beInsertFX, &WEditors::beInsertFX_Action},
        {Ctl::beInsModLbl, &WEditors::beInsModLbl_Action},
        {Ctl::beBuildIn, &WEditors::beBuildIn_Action},
        {Ctl::beInsPrgLbl, &WEditors::beInsPrgLbl_Action},
        {Ctl::beModPrgAdd, &WEditors::beModPrgAdd_Action},
        {Ctl::beModOvlAdd, &WEditors::beModOvlAdd_Action},
    };
    const std::pair<Ctl, Action> buttons[] = {
        {Ctl::beDelLine, &WEditors::beDelLine_Action},
        {Ctl::beModPrgDel, &WEditors::beModPrgDel_Action},
        {Ctl::beModOvlDel, &WEditors::beModOvlDel_Action},
        {Ctl::beModClrPrgs, &WEditors::beModClrPrgs_Action},
        {Ctl::beModClrOvls, &WEditors::beModClrOvls_Action},
    };
    for (const auto& entry : menus)
        CommandGate::connect(bevel(entry.first), &CustomBevel::rowChosen, this,
                             [this, handler = entry.second] { (this->*handler)(); });
    for (const auto& entry : buttons)
        CommandGate::click(bevel(entry.first), this,
                           [this, handler = entry.second] { (this->*handler)(); });

    // The lists show the session's working rows.
    lbCode()->setModel(&session_.codeRows());
    session_.codeRows().setHeading(lbCode()->grid().heading());
    for (int i = 0; i < 2; ++i) {
        lbASN(i)->setModel(&session_.keyRows(i));
        session_.keyRows(i).setHeading(lbASN(i)->grid().heading());
    }
    connect(lbCode(), &ExpandLB::cellClicked, this, &WEditors::lbCode_CellClick);
    connect(lbCode(), &ExpandLB::cellGotFocus, this, &WEditors::lbCode_CellGotFocus);
    connect(lbCode(), &ExpandLB::cellLostFocus, this, &WEditors::lbCode_CellLostFocus);
    // A code typed or pasted in place is taken as a program line when the
    // edit ends, and named when the calculator cannot run it as written; the
    // text stays in the cell to be corrected. It is named once the key or
    // click that ended the edit has acted, so that the cursor comes back to
    // the row after it, and not at all when a commit ended the edit: the
    // commit names it.
    connect(lbCode(), &ExpandLB::cellEdited, this, [this](int row, int column) {
        if (column != 1) return;
        session_.takeTypedCode(row);
        if (commitNames_ || !session_.codeFault(row)) return;
        editedFault_ = session_.codeRows().index(row, 1);
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Gone with its row, or named by a commit meanwhile.
                if (!editedFault_.isValid()) return;
                const int faulty = editedFault_.row();
                editedFault_ = QPersistentModelIndex();
                session_.nameFault(faulty);
            },
            Qt::QueuedConnection);
    });
    session_.endCellEdit = [this] {
        const QScopedValueRollback<bool> quiet(commitNames_, true);
        lbCode()->closeCellEditor();
    };
    // A named row gets the cursor and the keyboard, ready to be corrected.
    session_.showFaultyRow = [this](int row) {
        editedFault_ = QPersistentModelIndex();
        pastedRows_ = {};
        ExpandLB* code = lbCode();
        {
            const QScopedValueRollback<bool> quiet(commitNames_, true);
            code->closeCellEditor();
        }
        GridCursor& c = code->cursor();
        c.SecondClick = false;
        c.rowSel = c.rowStart = c.rowEnd = row;
        c.colSel = c.colStart = c.colEnd = 1;
        // A question's Save that the row stopped leaves the keys off the
        // list: typed on, they would replace the row's code. A row typed,
        // pasted or saved from the page is the user's to mend at once.
        if (!session_.refusingAnswer())
            code->setFocus(Qt::OtherFocusReason);
        else if (QWidget* focus = focusWidget();
                 !focus || focus == code || code->isAncestorOf(focus))
            BuClose()->setFocus(Qt::OtherFocusReason);
        code->DrawMe();
        loadLineFields(row);
        refreshEnabling();
    };
    for (ExpandLB* list : {lbCode(), lbASN(0), lbASN(1)}) {
        const bool code = list == lbCode();
        connect(list, &ExpandLB::cellGotFocus, this, [this, code] {
            markAtEdit_ = code ? session_.P()->NeedSave : session_.O()->NeedSave;
        });
        connect(list, &ExpandLB::cellEditCancelled, this, [this, code] {
            (code ? session_.P()->NeedSave : session_.O()->NeedSave) = markAtEdit_;
        });
    }

    // The enabling follows the lists: their cursors, their unsaved marks,
    // their rows and their selections.
    for (ExpandLB* list : {lbCode(), lbASN(0), lbASN(1)}) {
        connect(list, &ExpandLB::changed, this, &WEditors::refreshEnabling);
        QAbstractItemModel* model = list->model();
        connect(model, &QAbstractItemModel::modelReset, this, &WEditors::refreshEnabling);
        connect(model, &QAbstractItemModel::rowsInserted, this, &WEditors::refreshEnabling);
        connect(model, &QAbstractItemModel::rowsRemoved, this, &WEditors::refreshEnabling);
        connect(model, &QAbstractItemModel::dataChanged, this, &WEditors::refreshEnabling);
    }
    for (QTableView* list : {lbModPrg(), lbModOvl()}) {
        // Delete takes the row selected: none is selected under a question.
        CommandGate::hold(*list);
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &WEditors::refreshEnabling);
        connect(list->model(), &QAbstractItemModel::modelReset, this, &WEditors::refreshEnabling);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &WEditors::refreshEnabling);
    }
    for (int i = 0; i < 2; ++i)
        CommandGate::hold(*rbTarget(i));
    connect(rbTarget(0), &QRadioButton::toggled, this, &WEditors::refreshEnabling);
}

void WEditors::setTabOrder() {
    // Within a container by tab index; equal indexes go by place, top to
    // bottom and left to right. A container's controls follow it.
    std::vector<QWidget*> chain;
    std::function<void(Container)> walk = [&](Container container) {
        std::vector<const Control*> here;
        for (const Control& c : EditorControls::all())
            if (c.container == container && c.kind != Kind::Host) here.push_back(&c);
        std::stable_sort(here.begin(), here.end(), [](const Control* a, const Control* b) {
            return std::tuple(a->tab, a->rect.top(), a->rect.left()) <
                   std::tuple(b->tab, b->rect.top(), b->rect.left());
        });
        for (const Control* c : here) {
            QWidget* w = control(c->id, c->index);
            if (w->focusPolicy() != Qt::NoFocus) chain.push_back(w);
            if (c->kind == Kind::TabPanel) {
                walk(Container::Programs);
                walk(Container::Overlays);
                walk(Container::Modules);
            } else if (c->kind == Kind::PagePanel) {
                walk(Container::Description);
                walk(Container::Script);
            } else if (c->kind == Kind::Group) {
                walk(c->container == Container::Script ? Container::ScriptGroup
                                                       : Container::DescGroup);
            }
        }
    };
    walk(Container::Window);
    for (size_t i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void WEditors::Event_Open() {
    session_.open();
    setRows(bevel(Ctl::beInsertFX), InsertMenus::addLine(m_.sim.BuildInCatalog));
    setRows(bevel(Ctl::beBuildIn), InsertMenus::buildIn(m_.sim.BuildInCatalog));
    tabPanel_->setCurrentIndex(int(Page::Programs));
    UpdPrgTab();
    RefreshPopUPs();
    refreshEnabling();
}

QWidget* WEditors::control(Ctl id, int index) const {
    const auto it = controls_.find({id, index});
    return it == controls_.end() ? nullptr : it->second;
}

QStackedWidget* WEditors::PagePanel1() const {
    return control<QStackedWidget>(Ctl::PagePanel1);
}

QPushButton* WEditors::BuClose() const {
    return control<QPushButton>(Ctl::BuClose);
}

SdEditField* WEditors::efName(int index) const {
    return dynamic_cast<SdEditField*>(control(Ctl::efName, index));
}

SdEditArea* WEditors::efDescPrg() const {
    return dynamic_cast<SdEditArea*>(control(Ctl::efDescPrg));
}

SdEditArea* WEditors::efInstrucPrg() const {
    return dynamic_cast<SdEditArea*>(control(Ctl::efInstrucPrg));
}

SdEditArea* WEditors::efDescMod() const {
    return dynamic_cast<SdEditArea*>(control(Ctl::efDescMod));
}

SdEditArea* WEditors::efBasic() const {
    return dynamic_cast<SdEditArea*>(control(Ctl::efBasic));
}

QPlainTextEdit* WEditors::efComment() const {
    return control<QPlainTextEdit>(Ctl::efComment);
}

ExpandLB* WEditors::lbCode() const {
    return control<ExpandLB>(Ctl::lbCode);
}

ExpandLB* WEditors::lbASN(int index) const {
    return control<ExpandLB>(Ctl::lbASN, index);
}

QTableView* WEditors::lbModPrg() const {
    return control<QTableView>(Ctl::lbModPrg);
}

QTableView* WEditors::lbModOvl() const {
    return control<QTableView>(Ctl::lbModOvl);
}

QComboBox* WEditors::puSelect(int index) const {
    return control<QComboBox>(Ctl::puSelect, index);
}

QRadioButton* WEditors::rbTarget(int index) const {
    return control<QRadioButton>(Ctl::rbTarget, index);
}

CustomBevel* WEditors::bevel(Ctl id, int index) const {
    return control<CustomBevel>(id, index);
}

void WEditors::UpdPrgTab() {
    if (session_.fillPrograms()) resetCursor(lbCode());
    const ProgramClass& P = *session_.P();
    {
        const QScopedValueRollback<bool> quiet(filling_, true);
        showText(*efName(0), P.Name);
        showText(*efDescPrg(), P.Description.isEmpty()
                                   ? QString::fromLatin1(EditorPages::kDescriptionPlaceholder)
                                   : EditorPages::shownLines(P.Description));
        showText(*efInstrucPrg(), P.Instructions.isEmpty()
                                      ? QString::fromLatin1(EditorPages::kInstructionsPlaceholder)
                                      : EditorPages::shownLines(P.Instructions));
    }
    lbCode()->DrawMe();
    // The script and comment fields follow the cursor row into the new rows.
    loadLineFields(lbCode()->cursor().rowSel);
    refreshEnabling();
}

void WEditors::UpdOvlTab() {
    if (session_.fillOverlays()) {
        resetCursor(lbASN(0));
        resetCursor(lbASN(1));
    }
    {
        const QScopedValueRollback<bool> quiet(filling_, true);
        showText(*efName(1), session_.overlayNameShown());
    }
    // The user's own overlay keeps its name, and the field says why.
    const bool fixed = session_.nameFixed(int(Page::Overlays));
    const QString why = fixed ? EditorSession::fixedNameMessage() : QString();
    efName(1)->setReadOnly(fixed);
    efName(1)->setToolTip(why);
    efName(1)->setAccessibleDescription(why);
    lbASN(0)->DrawMe();
    lbASN(1)->DrawMe();
    refreshMemoryMenus();
    refreshEnabling();
}

void WEditors::UpdModTab() {
    session_.fillModule();
    const ModuleClass& Mo = *session_.Mo();
    {
        const QScopedValueRollback<bool> quiet(filling_, true);
        showText(*efName(2), Mo.Name);
        showText(*efDescMod(), EditorPages::shownLines(Mo.Description));
    }
    setRows(lbModPrg(), EditorPages::programNames(Mo));
    setRows(lbModOvl(), EditorPages::overlayNames(Mo));
    refreshMemoryMenus();
    refreshEnabling();
}

void WEditors::fillPage(int page) {
    switch (Page(page)) {
        case Page::Programs:
            UpdPrgTab();
            break;
        case Page::Overlays:
            UpdOvlTab();
            break;
        case Page::Modules:
            UpdModTab();
            break;
        default:
            break;
    }
}

void WEditors::RefreshPopUPs() {
    const auto& modules = m_.calc.CModules;
    const int prg = session_.prgIndex();
    const int ovl = session_.ovlIndex();
    setRows(puSelect(int(Page::Programs)), EditorPages::programPopup(modules),
            prg >= 0 ? EditorPages::tagOf(session_.PrgModId(), prg) : QString());
    setRows(puSelect(int(Page::Overlays)), EditorPages::overlayPopup(modules),
            ovl >= 0 ? EditorPages::tagOf(session_.OvlModId(), ovl) : QString());
    setRows(puSelect(int(Page::Modules)), EditorPages::modulePopup(modules),
            EditorPages::tagOf(session_.modIndex()));
}

void WEditors::refreshMemoryMenus() {
    const auto& modules = m_.calc.CModules;
    setRows(bevel(Ctl::beInsPrgLbl), EditorPages::labelMenu(modules, 0, 0));
    setRows(bevel(Ctl::beInsModLbl), EditorPages::labelMenu(modules, 1, int(modules.size()) - 1));
    setRows(bevel(Ctl::beModPrgAdd), EditorPages::addProgramMenu(modules));
    setRows(bevel(Ctl::beModOvlAdd), EditorPages::addOverlayMenu(modules));
}

void WEditors::refreshEnabling() {
    if (!session_.P()) return;  // not open yet
    followCursor();
    EditorEnabling::Inputs in;
    in.prgIndex = session_.prgIndex();
    in.ovlIndex = session_.ovlIndex();
    in.ovlModId = session_.OvlModId();
    in.modIndex = session_.modIndex();
    in.prgNeedSave = session_.P()->NeedSave;
    in.ovlNeedSave = session_.O()->NeedSave;
    in.modNeedSave = session_.Mo()->NeedSave;
    in.code = gridState(lbCode());
    if (in.code.hasCursorRow()) in.codeCursorInstruction = lbCode()->Cell(in.code.rowSel, 1);
    in.asn = {gridState(lbASN(0)), gridState(lbASN(1))};
    in.targetNormal = rbTarget(0)->isChecked();
    in.modPrgSelected = lbModPrg()->selectionModel()->hasSelection();
    in.modOvlSelected = lbModOvl()->selectionModel()->hasSelection();

    const EditorEnabling::Outcome out = EditorEnabling::rules(in);
    if (out.markProgram) {
        lbCode()->setNeedSave(false);
        session_.markProgram();
    }
    if (out.markOverlay) {
        lbASN(0)->setNeedSave(false);
        lbASN(1)->setNeedSave(false);
        session_.markOverlay();
    }
    const auto buttons = EditorEnabling::buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (QWidget* w = control(buttons[i].id, buttons[i].index)) w->setEnabled(out.enabled[i]);
    for (int page = int(Page::Programs); page <= int(Page::Modules); ++page)
        if (CustomBevel* b = bevel(Ctl::beSaveMem, page); b->isEnabled()) untellStored(*b);
}

void WEditors::fillDiscarded() {
    fillPages(session_.takeDiscarded());
}

void WEditors::followMemory() {
    session_.followMemory();
    const EditorSession::Followed followed = session_.takeFollowed();
    if (followed.refill == 0 && followed.told.isEmpty()) return;
    fillPages(followed.refill);
    refreshEnabling();
    if (!followed.told.isEmpty()) m_.dialogs().message(followed.told.join(QStringLiteral("\n\n")));
}

void WEditors::fillPages(int pages) {
    if (pages == 0) return;
    {
        // A text field writes what it shows as it loses the focus: not into
        // an item just put back.
        const QScopedValueRollback<bool> quiet(filling_, true);
        QWidget* focus = focusWidget();
        if (focus && (focus == efDescPrg() || focus == efInstrucPrg() || focus == efDescMod()))
            focus->clearFocus();
    }
    for (int page = int(Page::Programs); page <= int(Page::Modules); ++page)
        if (pages & (1 << page)) fillPage(page);
}

void WEditors::TabPanel1_Change() {
    ControlFeedback::click(m_, kSound1);
    const int page = tabPanel_->currentIndex();
    const bool left = session_.leavePage(page);
    fillDiscarded();
    if (!left) {
        m_.beep().beep();
        // Back on the page being edited, without filling it again: its
        // rows still hold what the user did not commit.
        const QSignalBlocker quiet(tabPanel_);
        tabPanel_->setCurrentIndex(session_.CurrPage);
        return;
    }
    if (page < int(Page::Programs) || page > int(Page::Modules))
        tabPanel_->setCurrentIndex(int(Page::Programs));
    else if (!session_.rowsUnsettled(page))
        fillPage(page);
}

void WEditors::beOper_Action(int index) {
    CustomBevel* menu = bevel(Ctl::beOper, index);
    if (!menu) return;
    const std::vector<EditorTemplates::Row> rows = EditorTemplates::rows(menu->Labels());
    const int chosen = menu->MenuValue();
    if (chosen < 0 || chosen >= int(rows.size()) || rows[size_t(chosen)].separator) return;
    const EditorTemplates::Row& row = rows[size_t(chosen)];
    ControlFeedback::click(m_, kSound3);
    if (!row.description.isEmpty()) ControlFeedback::say(m_, row.description);
    // The field's change stores the script into its row.
    QTextCursor at = efBasic()->textCursor();
    at.insertText(EditorPages::shownLines(EditorTemplates::insertion(row.insert)));
    efBasic()->setTextCursor(at);
    session_.markProgram();
    bevel(Ctl::beCheckPRG)->setEnabled(true);
    refreshEnabling();
}

void WEditors::beCheckPRG_Action() {
    ControlFeedback::click(m_, kSound3);
    RbTest_.check(stored(efBasic()->toPlainText()));
    m_.dialogs().message(RbTest_.message());
    bevel(Ctl::beCheckPRG)->setEnabled(false);
}

void WEditors::beRBScript_Action() {
    session_.pressScript(bevel(Ctl::beRBScript)->isChecked());
    // The keyboard goes with the page, however the toggle was pressed: a
    // click or a screen reader's action leaves it where it was, and a key
    // meant for the script shown would reach the code list and replace the
    // script's row. The script hidden, its line's list takes the keyboard
    // back before the page goes, which would hand it on along the fields.
    const bool script = session_.scriptPage().down;
    if (!script && efBasic()->hasFocus()) lbCode()->setFocus(Qt::OtherFocusReason);
    refreshEnabling();
    if (script) efBasic()->setFocus(Qt::OtherFocusReason);
}

void WEditors::BuClose_Action() {
    // Refused under a question: the handler that asked it waits there, on
    // the session that the prompts would commit or put back.
    if (!closable()) return;
    if (!closeSteps()) return;
    closing_ = true;
    close();
}

bool WEditors::closeSteps() {
    const bool closed = session_.closePrompts();
    // Staying, the pages show what a Discard put back; closing, no field
    // writes into it on the way.
    fillDiscarded();
    if (!closed) return false;
    Calculator::Display(m_);
    for (QAction* a : actions())
        if (MenuAction::idOf(a) == MenuId::MFilePrint) a->setText(QStringLiteral("Print..."));
    return true;
}

bool WEditors::closeForQuit(ModulePtr* asked) {
    if (!closable()) return false;
    const bool closed = session_.pagePrompts(asked);
    fillDiscarded();
    if (!closed) return false;
    closing_ = true;
    close();
    return true;
}

EditorSession::Uncommitted WEditors::uncommitted() {
    // The lists hand their unsaved marks to the items here.
    refreshEnabling();
    return session_.uncommitted();
}

void WEditors::closeEvent(QCloseEvent* event) {
    // The close box asks what "Close Editor" asks.
    if (closable() && (closing_ || closeSteps())) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void WEditors::reject() {
    BuClose_Action();
}

bool WEditors::menuCommand(MenuId item, int /*index*/) {
    if (item == MenuId::MFilePrint) return MFilePrint_Action();
    // The comment field is a plain field: the Edit items do there what the
    // platform's field does, never the calculator's commands.
    QPlainTextEdit* comment = efComment();
    if (focusWidget() != comment) return false;
    if (item == EditMenu::kCut) {
        comment->cut();
    } else if (item == EditMenu::kCopy) {
        comment->copy();
    } else if (item == EditMenu::kPaste) {
        comment->paste();
    } else if (item == EditMenu::kClear) {
        comment->textCursor().removeSelectedText();
    } else if (item == EditMenu::kSelectAll) {
        comment->selectAll();
    } else {
        return false;
    }
    return true;
}

void WEditors::enableMenuItems(MenuItems& items) {
    for (MenuId item : EditorEnabling::itemsOff())
        items.setEnabled(item, false);
    items.setEnabled(MenuId::MFilePrint, true);
    items.setCaption(MenuId::MFilePrint, EditorEnabling::printCaption(tabPanel_->currentIndex()));
    QPlainTextEdit* comment = efComment();
    if (focusWidget() != comment) return;
    const bool selection = comment->textCursor().hasSelection();
    items.setEnabled(EditMenu::kCut, selection);
    items.setEnabled(EditMenu::kCopy, selection);
    items.setEnabled(EditMenu::kClear, selection);
    items.setEnabled(EditMenu::kPaste, comment->canPaste());
    items.setEnabled(EditMenu::kSelectAll, !comment->document()->isEmpty());
}

void WEditors::bindFields() {
    for (int i = 0; i < 3; ++i) {
        SdEditField* name = efName(i);
        // Every typing key counts, also one that leaves the text as it is;
        // the change after it (or one made through the Edit menu) brings the
        // name up to date.
        name->KeyDown = [this, i, name](QKeyEvent* e) {
            if (!typesText(e)) return false;
            if (session_.nameFixed(i)) {
                m_.beep().beep();
                m_.dialogs().message(EditorSession::fixedNameMessage());
                return true;
            }
            session_.setName(i, name->text());
            return false;
        };
        // The name a save writes is the one shown: none is typed under its
        // file chooser, or any other question.
        CommandGate::edit(name, this, [this, i](const QString& text) {
            if (filling_) return;
            session_.setName(i, text);
            refreshEnabling();
        });
    }
    const std::pair<SdEditArea*, void (EditorSession::*)(const QString&)> texts[] = {
        {efDescPrg(), &EditorSession::setDescription},
        {efInstrucPrg(), &EditorSession::setInstructions},
        {efDescMod(), &EditorSession::setModuleDescription},
    };
    for (const auto& text : texts) {
        SdEditArea* const field = text.first;
        const auto store = text.second;
        const bool module = field == efDescMod();
        const auto mark = [this, module] {
            module ? session_.markModule() : session_.markProgram();
            refreshEnabling();
        };
        field->KeyDown = [mark](QKeyEvent* e) {
            if (typesText(e)) mark();
            return false;
        };
        CommandGate::edit(field, this, [this, field, store, mark] {
            if (filling_) return;
            (session_.*store)(stored(field->toPlainText()));
            mark();
        });
        // Leaving the field keeps what it shows, a placeholder included.
        field->installEventFilter(this);
    }
    // A list takes every key but Escape with no cell open, which is the
    // window's, as in every other control of it.
    for (ExpandLB* list : {lbCode(), lbASN(0), lbASN(1)})
        list->installEventFilter(this);
    // A listing pasted into the code column becomes lines of their own;
    // rows copied there come back with their comments.
    lbCode()->PasteText = [this](const QString& text) {
        GridCursor& c = lbCode()->cursor();
        if (c.colSel != 1 || !session_.isListing(text)) return false;
        const std::optional<QStringList> lines =
            text == m_.clipboard().text() ? m_.clipboard().programLines() : std::nullopt;
        // The listing ends an edit in progress, which keeps what was typed.
        lbCode()->closeCellEditor();
        c.SecondClick = false;
        pasteProgress_ = std::make_unique<WorkProgress>(this, progressAfterMs);
        const EditorSession::RowSpan pasted = lines ? session_.pasteProgramLines(c.rowSel, *lines)
                                                    : session_.pasteLines(c.rowSel, text);
        // A listing refused (told) goes into no cell either.
        if (pasted.isEmpty()) {
            pasteProgress_.reset();
            return pasted.refused;
        }
        c.rowSel = c.rowStart = pasted.first;
        c.rowEnd = pasted.last;
        c.colStart = c.colEnd = c.colSel;
        loadLineFields(c.rowSel);
        // Each line that cannot run is named, once the paste is done.
        pastedRows_ = {session_.codeRows().index(pasted.first, 1),
                       session_.codeRows().index(pasted.last, 1)};
        QMetaObject::invokeMethod(
            this,
            [this] {
                const auto [first, last] = std::exchange(pastedRows_, {});
                if (first.isValid() && last.isValid()) session_.nameFaults(first.row(), last.row());
                pasteProgress_.reset();
            },
            Qt::QueuedConnection);
        return true;
    };
    session_.progress = [this](const QString& what, qint64 done, qint64 total) {
        if (pasteProgress_) pasteProgress_->step(what, done, total);
    };
    lbCode()->CopiedLines = [this](int first, int last) -> std::optional<QStringList> {
        const GridCursor& c = lbCode()->cursor();
        if (c.colStart > 1 || c.colEnd < 1) return std::nullopt;
        return session_.copiedLines(first, last);
    };
    // A program line keeps what its file keeps, its comment and script
    // beside its code; a key's function and text each what a name keeps. The
    // cells and the two fields take no more, and a paste cut says so.
    lbCode()->CellLength = [this](int row, int column) { return session_.codeRoom(row, column); };
    for (int i = 0; i < 2; ++i)
        lbASN(i)->CellLength = [](int, int) { return Bounds::kName; };
    const auto lineCut = [this](bool several) {
        if (!several) {
            m_.beep().beep();
            return;
        }
        // Told once the change that brought the text is over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_.dialogs().message(
                    CellText::cutMessage(Bounds::kLine, u"A program line with its comment"));
            },
            Qt::QueuedConnection);
    };
    // A row's text loaded into the fields stays whole.
    const auto room = [this](int (EditorSession::*of)(int) const) {
        return [this, of] {
            return filling_ ? std::numeric_limits<int>::max() : (session_.*of)(session_.boundRow());
        };
    };
    CellText::keepWithin(efComment(), room(&EditorSession::commentRoom), lineCut);
    CellText::keepWithin(efBasic(), room(&EditorSession::scriptRoom), lineCut);
    CommandGate::edit(efComment(), this, [this] {
        if (filling_) return;
        session_.storeComment(stored(efComment()->toPlainText()));
        refreshEnabling();
    });
    efBasic()->KeyDown = [this](QKeyEvent* e) {
        SdEditArea* source = efBasic();
        if (e->key() == Qt::Key_Tab) {
            const QTextCursor c = source->textCursor();
            const EditorTemplates::Selection next = EditorTemplates::nextPlaceholder(
                source->toPlainText(), {c.selectionStart(), c.selectionEnd() - c.selectionStart()});
            QTextCursor at(source->document());
            at.setPosition(next.start);
            at.setPosition(next.start + next.length, QTextCursor::KeepAnchor);
            source->setTextCursor(at);
            return true;
        }
        if (typesText(e)) {
            session_.markProgram();
            bevel(Ctl::beCheckPRG)->setEnabled(true);
            refreshEnabling();
        }
        return false;
    };
    CommandGate::edit(efBasic(), this, [this] {
        if (filling_) return;
        session_.storeScript(stored(efBasic()->toPlainText()));
        bevel(Ctl::beCheckPRG)->setEnabled(true);
        refreshEnabling();
    });
}

bool WEditors::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        for (ExpandLB* list : {lbCode(), lbASN(0), lbASN(1)})
            if (watched == list && !list->isEditing()) {
                reject();
                return true;
            }
    if (event->type() == QEvent::FocusOut && !filling_) {
        if (watched == efDescPrg())
            session_.setDescription(stored(efDescPrg()->toPlainText()));
        else if (watched == efInstrucPrg())
            session_.setInstructions(stored(efInstrucPrg()->toPlainText()));
        else if (watched == efDescMod())
            session_.setModuleDescription(stored(efDescMod()->toPlainText()));
    }
    return GuardedDialog::eventFilter(watched, event);
}

namespace {

// A field given the text of another line. An empty field given no text is
// left as it is, its undo history aside: set anew, it would tell a screen
// reader of a deletion at every move of the cursor.
void showLine(QPlainTextEdit& field, const QString& text) {
    if (text.isEmpty() && field.document()->isEmpty()) {
        field.document()->clearUndoRedoStacks();
        return;
    }
    field.setPlainText(text);
}

}  // namespace

void WEditors::loadLineFields(int row) {
    session_.bindRow(row);
    const int bound = session_.boundRow();
    const QScopedValueRollback<bool> quiet(filling_, true);
    showLine(*efComment(), EditorPages::shownLines(session_.codeRows().cell(bound, 2)));
    showLine(*efBasic(), EditorPages::shownLines(session_.scriptOf(bound)));
}

void WEditors::followCursor() {
    // Whatever moved the cursor (a click, a key, an insertion, a deletion,
    // a fill), the fields edit the cursor row and the toggle and the page
    // follow it.
    const int row = lbCode()->cursor().rowSel;
    if (session_.bindRow(row)) loadLineFields(row);
    const EditorSession::ScriptPage script = session_.scriptPage();
    CustomBevel* toggle = bevel(Ctl::beRBScript);
    if (toggle->isChecked() != script.down) {
        const QSignalBlocker quiet(toggle);
        toggle->setChecked(script.down);
    }
    PagePanel1()->setCurrentIndex(script.page());
}

void WEditors::lbCode_CellClick(int row, int /*column*/) {
    loadLineFields(row);
    refreshEnabling();
}

void WEditors::lbCode_CellGotFocus(int row, int /*column*/) {
    loadLineFields(row);
    refreshEnabling();
}

void WEditors::lbCode_CellLostFocus(int row, int /*column*/) {
    // The fields wrote their changes at once; the cell editor may have
    // changed the line under them.
    if (row == session_.boundRow()) loadLineFields(row);
    refreshEnabling();
}

void WEditors::puSelect_Change(int index) {
    ControlFeedback::click(m_, kSound1);
    const QString tag = puSelect(index)->currentData().toString();
    const bool chosen = !tag.isEmpty() && session_.choose(index, tag);
    fillDiscarded();
    if (!chosen) {
        // Nothing was chosen (a cancelled prompt, a stale row): the pop-up
        // names the item the page still edits.
        RefreshPopUPs();
        return;
    }
    // Choosing an overlay fills the Programs page again from its record,
    // unless its rows still wait for a question.
    if (Page(index) == Page::Overlays && !session_.rowsUnsettled(int(Page::Programs))) UpdPrgTab();
    fillPage(index);
}

void WEditors::beNew_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    const bool made = session_.newItem(index);
    fillDiscarded();
    if (!made) return;
    if (Page(index) == Page::Programs) resetCursor(lbCode());
    fillPage(index);
}

void WEditors::beClrAll_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    session_.clearAll(index);
    // The program's and the overlay's rows were emptied, not their records:
    // the page shows the rows as they are now.
    switch (Page(index)) {
        case Page::Programs:
            resetCursor(lbCode());
            lbCode()->DrawMe();
            loadLineFields(0);
            break;
        case Page::Overlays:
            for (int i = 0; i < 2; ++i) {
                resetCursor(lbASN(i));
                lbASN(i)->DrawMe();
            }
            break;
        default:
            UpdModTab();
            break;
    }
    refreshEnabling();
}

void WEditors::beDel_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    const EditorSession::Deleted deleted = session_.deleteItem(index);
    if (deleted == EditorSession::Deleted::Cancelled) return;
    if (deleted == EditorSession::Deleted::Kept) {
        m_.beep().beep();
        return;
    }
    if (deleted == EditorSession::Deleted::Refused) m_.beep().beep();
    if (Page(index) == Page::Programs) resetCursor(lbCode());
    if (Page(index) == Page::Overlays) {
        resetCursor(lbASN(0));
        resetCursor(lbASN(1));
    }
    RefreshPopUPs();
    fillPage(index);
}

void WEditors::beDuplicate_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    const bool made = session_.duplicate(index);
    fillDiscarded();
    if (!made) return;
    if (Page(index) == Page::Programs) resetCursor(lbCode());
    if (Page(index) == Page::Overlays) {
        resetCursor(lbASN(0));
        resetCursor(lbASN(1));
    }
    fillPage(index);
}

void WEditors::beLoad_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    const bool loaded = session_.load(index);
    fillDiscarded();
    if (!loaded) {
        // The page keeps its item and rows; a Save answered before the
        // chooser has settled them.
        refreshEnabling();
        return;
    }
    RefreshPopUPs();
    fillPage(index);
}

void WEditors::beSave_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    if (session_.save(index) != FileResult::Done) {
        refreshEnabling();
        return;
    }
    // The module page shows what it showed.
    if (Page(index) != Page::Modules) fillPage(index);
    RefreshPopUPs();
    refreshEnabling();
}

void WEditors::beSaveMem_Action(int index) {
    ControlFeedback::click(m_, kSound1);
    if (!session_.saveToMemory(index)) {
        refreshEnabling();
        return;
    }
    if (Page(index) != Page::Modules) fillPage(index);
    RefreshPopUPs();
    refreshEnabling();
    tellStored(index);
}

namespace {

// The help a Save To Memory button gave before it told what it stored.
const char* const kHelpKept = "helpKept";

}  // namespace

// The store makes no sound and shows nothing but its button disabled: a
// reader hears it from the button, whose description says what was stored,
// told as a change, until the next change of the record enables it again.
void WEditors::tellStored(int page) {
    static const char* const kStored[] = {"Program saved to memory", "Overlay saved to memory",
                                          "Module saved to memory"};
    if (page < 0 || page > int(Page::Modules)) return;
    CustomBevel* b = bevel(Ctl::beSaveMem, page);
    if (!b->property(kHelpKept).isValid()) b->setProperty(kHelpKept, b->accessibleDescription());
    b->setAccessibleDescription(QString::fromLatin1(kStored[page]));
}

void WEditors::untellStored(CustomBevel& b) {
    const QVariant help = b.property(kHelpKept);
    if (!help.isValid()) return;
    b.setProperty(kHelpKept, QVariant());
    b.setAccessibleDescription(help.toString());
}

void WEditors::beInsertFX_Action() {
    CustomBevel* menu = bevel(Ctl::beInsertFX);
    ExpandLB* code = lbCode();
    GridCursor& c = code->cursor();
    const int chosen = menu->MenuValue();
    menu->setMenuValue(-1);
    ControlFeedback::click(m_, kSound3);
    code->closeCellEditor();
    c.SecondClick = false;
    if (chosen < 0 || chosen >= menu->RowCount() || menu->RowIsSeparator(chosen)) return;
    const QString line =
        chosen == 0 ? QStringLiteral("ROM RB:") : InsertMenus::functionOf(menu->RowText(chosen));
    // None at a program that holds what a file keeps (told).
    const int added = session_.addLine(c.rowSel, line);
    if (added < 0) return;
    // A function that takes an operand opens the new line for typing it,
    // the caret after its blank.
    const std::optional<int> operand = EditorSession::operandEntry(line);
    c.SecondClick = operand.has_value();
    c.rowSel = added;
    c.rowStart = c.rowEnd = c.rowSel;
    loadLineFields(c.rowSel);
    code->setNeedSave(true);
    // The work goes on at the new line: the keyboard, and a screen reader's
    // focus, go there rather than back to what had them before the menu.
    code->setFocus(Qt::OtherFocusReason);
    code->DrawMe();
    if (operand && code->isEditing()) {
        code->cellEditor()->deselect();
        code->cellEditor()->setCursorPosition(*operand);
    }
    refreshEnabling();
}

void WEditors::beDelLine_Action() {
    ExpandLB* code = lbCode();
    GridCursor& c = code->cursor();
    ControlFeedback::click(m_, kSound3);
    code->closeCellEditor();
    c.SecondClick = false;
    const EditorSession::LineRemoval removal = session_.deleteLine(c.rowSel);
    if (!removal.removed) m_.beep().beep();
    c.rowSel = c.rowStart = c.rowEnd = removal.rowSel;
    if (removal.removed) loadLineFields(c.rowSel);
    code->setNeedSave(true);
    code->DrawMe();
    refreshEnabling();
}

void WEditors::insertKey(CustomBevel* menu, bool operators) {
    const int chosen = menu->MenuValue();
    menu->setMenuValue(-1);
    ControlFeedback::click(m_, kSound3);
    for (int i = 0; i < 2; ++i) {
        lbASN(i)->closeCellEditor();
        lbASN(i)->cursor().SecondClick = false;
    }
    if (chosen < 0 || chosen >= menu->RowCount() || menu->RowIsSeparator(chosen)) return;
    const QString text = menu->RowText(chosen);
    const int list = rbTarget(0)->isChecked() ? 0 : 1;
    ExpandLB* target = lbASN(list);
    GridCursor& c = target->cursor();
    if (!session_.keyRows(list).hasRow(c.rowSel)) return;
    session_.setKey(list, c.rowSel, operators ? InsertMenus::functionOf(text) : text, text);
    c.rowStart = c.rowEnd = c.rowSel;
    target->DrawMe();
    refreshEnabling();
}

void WEditors::beInsModLbl_Action() {
    insertKey(bevel(Ctl::beInsModLbl), false);
}

void WEditors::beBuildIn_Action() {
    insertKey(bevel(Ctl::beBuildIn), true);
}

void WEditors::beInsPrgLbl_Action() {
    insertKey(bevel(Ctl::beInsPrgLbl), false);
}

QTableView* WEditors::moduleList(bool overlays) const {
    return overlays ? lbModOvl() : lbModPrg();
}

void WEditors::addToModule(bool overlays) {
    CustomBevel* menu = bevel(overlays ? Ctl::beModOvlAdd : Ctl::beModPrgAdd);
    const int chosen = menu->MenuValue();
    ControlFeedback::click(m_, kSound1);
    if (chosen >= 0 && session_.addToModule(overlays, menu->RowText(chosen))) UpdModTab();
    menu->setMenuValue(-1);
}

void WEditors::removeFromModule(bool overlays) {
    ControlFeedback::click(m_, kSound1);
    QTableView* list = moduleList(overlays);
    if (list->model()->rowCount() == 0) return;
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows())
        rows.push_back(i.row());
    session_.removeFromModule(overlays, rows);
    UpdModTab();
}

void WEditors::beModPrgAdd_Action() {
    addToModule(false);
}

void WEditors::beModOvlAdd_Action() {
    addToModule(true);
}

void WEditors::beModPrgDel_Action() {
    removeFromModule(false);
}

void WEditors::beModOvlDel_Action() {
    removeFromModule(true);
}

void WEditors::beModClrPrgs_Action() {
    ControlFeedback::click(m_, kSound1);
    session_.clearModule(false);
    UpdModTab();
}

void WEditors::beModClrOvls_Action() {
    ControlFeedback::click(m_, kSound1);
    session_.clearModule(true);
    UpdModTab();
}

EditorPrintout::ProgramSheet WEditors::programSheet() const {
    EditorPrintout::ProgramSheet sheet{
        efName(0)->text(), efDescPrg()->toPlainText(), efInstrucPrg()->toPlainText(), {}};
    const EditorRows& rows = session_.codeRows();
    for (int r = 0; r < rows.count(); ++r)
        sheet.rows.push_back(rows.shownRow(r));
    return sheet;
}

EditorPrintout::OverlaySheet WEditors::overlaySheet() const {
    EditorPrintout::OverlaySheet sheet{efName(1)->text(), {}};
    const EditorRows& normal = session_.keyRows(0);
    const EditorRows& shifted = session_.keyRows(1);
    for (int r = 0; r < normal.count(); ++r)
        sheet.keys.push_back(
            {normal.cell(r, 1), normal.cell(r, 2), shifted.cell(r, 1), shifted.cell(r, 2)});
    return sheet;
}

EditorPrintout::ModuleSheet WEditors::moduleSheet() const {
    EditorPrintout::ModuleSheet sheet{efName(2)->text(), efDescMod()->toPlainText(), {}, {}};
    for (bool overlays : {false, true}) {
        QAbstractItemModel* model = moduleList(overlays)->model();
        QStringList& names = overlays ? sheet.overlays : sheet.programs;
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
    }
    return sheet;
}

bool WEditors::MFilePrint_Action() {
    std::optional<PrintoutPrinter::Plan> plan;
    switch (Page(tabPanel_->currentIndex())) {
        case Page::Programs:
            plan = planOf(programSheet(), &EditorPrintout::program);
            break;
        case Page::Overlays:
            plan = planOf(overlaySheet(), &EditorPrintout::overlay);
            break;
        case Page::Modules:
            plan = planOf(moduleSheet(), &EditorPrintout::module);
            break;
        default:
            break;
    }
    if (!plan) {
        m_.beep().beep();
        m_.dialogs().message(QStringLiteral("There is nothing to Print"));
        return true;
    }
    printer_.print(*plan);
    return true;
}
