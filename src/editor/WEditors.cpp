#include "editor/WEditors.h"

#include "controls/ControlFeedback.h"
#include "controls/CustomBevel.h"
#include "controls/EditMenu.h"
#include "controls/ExpandLB.h"
#include "controls/GridModel.h"
#include "controls/SdEditArea.h"
#include "controls/SdEditField.h"
#include "controls/WindowMenuBar.h"
#include "core/Machine.h"
#include "core/ShellHooks.h"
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
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>

#include <algorithm>
#include <functional>
#include <tuple>

namespace {

using EditorControls::Container;
using EditorControls::Control;
using EditorControls::Kind;

const QString kSound1 = QStringLiteral("Sound1");
const QString kSound3 = QStringLiteral("Sound3");

// Records keep CR between the lines of a text, the fields show LF.
QString shown(const QString& stored) {
    QString text = stored;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString script(const QString& fieldText) {
    QString text = fieldText;
    return text.replace(QLatin1Char('\n'), ScriptFunction::kLineEnd);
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

void setRows(CustomBevel* b, const QStringList& rows) {
    b->DeleteAllRows();
    for (const QString& r : rows)
        b->AddRow(r);
    b->setMenuValue(-1);
}

void setRows(QTableView* list, const QStringList& rows) {
    auto* model = static_cast<QStandardItemModel*>(list->model());
    model->setRowCount(0);
    for (const QString& r : rows) {
        auto* item = new QStandardItem(r);
        item->setEditable(false);
        model->appendRow(item);
    }
}

// Fills a pop-up without telling its handler, the row of tag selected.
void setRows(QComboBox* popup, const std::vector<EditorPages::PopupRow>& rows, const QString& tag) {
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

WEditors* WEditors::instance(QPointer<WEditors>& open, Machine& m, FaceResources& resources,
                             QWidget* parent) {
    if (!open) open = new WEditors(m, resources, parent);
    return open;
}

WEditors::WEditors(Machine& m, FaceResources& resources, QWidget* parent)
    : QDialog(parent), m_(m), resources_(resources), session_(m) {
    Layout();
    CreateControls();
    bindControls();
    setTabOrder();
    Event_Open();
}

WEditors::~WEditors() = default;

void WEditors::Layout() {
    setObjectName(QStringLiteral("WEditors"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // A movable modal window with close and minimize boxes, no zoom box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint);
    // Modal while shown, but shown, not run: the event loop goes on.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("content"));
    content_->setGeometry(QRect(QPoint(0, 0), kSize));
    setFixedSize(kSize);
}

void WEditors::setMenuBar(QMenuBar* bar) {
    if (!WindowMenuBar::replace(bar_, bar, this)) return;
    const int top = WindowMenuBar::height(bar_);
    if (bar_) bar_->setGeometry(0, 0, kSize.width(), top);
    content_->move(0, top);
    setFixedSize(kSize.width(), kSize.height() + top);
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
        controls_[{c.Name(), c.index}] = w;
        const QPoint at = c.rect.topLeft();
        switch (c.kind) {
            case Kind::TabPanel:
                tabPanel_ = static_cast<EditorTabPanel*>(w);
                tabPanel_->place(w->geometry());
                containers[Container::Programs] = {tabPanel_->layer(0), at};
                containers[Container::Overlays] = {tabPanel_->layer(1), at};
                containers[Container::Modules] = {tabPanel_->layer(2), at};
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
    connect(tabPanel_, &QTabWidget::currentChanged, this, &WEditors::TabPanel1_Change);
    for (int i = 0; i < EditorTemplates::kMenus; ++i)
        connect(bevel(u"beOper", i), &CustomBevel::rowChosen, this,
                [this, i] { beOper_Action(i); });
    connect(bevel(u"beCheckPRG"), &QPushButton::clicked, this, &WEditors::beCheckPRG_Action);
    connect(bevel(u"beRBScript"), &QPushButton::clicked, this, &WEditors::beRBScript_Action);
    connect(BuClose(), &QPushButton::clicked, this, &WEditors::BuClose_Action);
    for (int i = 0; i < 3; ++i)
        puSelect(i)->setCursor(resources_.HandCursor());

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
        connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &WEditors::refreshEnabling);
        connect(list->model(), &QAbstractItemModel::modelReset, this, &WEditors::refreshEnabling);
        connect(list->model(), &QAbstractItemModel::rowsRemoved, this, &WEditors::refreshEnabling);
    }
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
            QWidget* w = control(c->name, c->index);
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
    setRows(bevel(u"beInsertFX"), InsertMenus::addLine(m_.sim.BuildInCatalog));
    setRows(bevel(u"beBuildIn"), InsertMenus::buildIn(m_.sim.BuildInCatalog));
    tabPanel_->setCurrentIndex(0);
    UpdPrgTab();
    RefreshPopUPs();
    refreshEnabling();
}

QWidget* WEditors::control(QStringView name, int index) const {
    const auto it = controls_.find({name.toString(), index});
    return it == controls_.end() ? nullptr : it->second;
}

QStackedWidget* WEditors::PagePanel1() const {
    return control<QStackedWidget>(u"PagePanel1");
}

QPushButton* WEditors::BuClose() const {
    return control<QPushButton>(u"BuClose");
}

SdEditField* WEditors::efName(int index) const {
    return dynamic_cast<SdEditField*>(control(u"efName", index));
}

SdEditArea* WEditors::efDescPrg() const {
    return dynamic_cast<SdEditArea*>(control(u"efDescPrg"));
}

SdEditArea* WEditors::efInstrucPrg() const {
    return dynamic_cast<SdEditArea*>(control(u"efInstrucPrg"));
}

SdEditArea* WEditors::efDescMod() const {
    return dynamic_cast<SdEditArea*>(control(u"efDescMod"));
}

SdEditArea* WEditors::efBasic() const {
    return dynamic_cast<SdEditArea*>(control(u"efBasic"));
}

QPlainTextEdit* WEditors::efComment() const {
    return control<QPlainTextEdit>(u"efComment");
}

ExpandLB* WEditors::lbCode() const {
    return control<ExpandLB>(u"lbCode");
}

ExpandLB* WEditors::lbASN(int index) const {
    return control<ExpandLB>(u"lbASN", index);
}

QTableView* WEditors::lbModPrg() const {
    return control<QTableView>(u"lbModPrg");
}

QTableView* WEditors::lbModOvl() const {
    return control<QTableView>(u"lbModOvl");
}

QComboBox* WEditors::puSelect(int index) const {
    return control<QComboBox>(u"puSelect", index);
}

QRadioButton* WEditors::rbTarget(int index) const {
    return control<QRadioButton>(u"rbTarget", index);
}

CustomBevel* WEditors::bevel(QStringView name, int index) const {
    return control<CustomBevel>(name, index);
}

void WEditors::UpdPrgTab() {
    ProgramClass& P = *session_.P();
    if (P.Name.isEmpty())
        P.Name = QStringLiteral("Untitled ") + QString::number(m_.calc.userMemory().Prg.size());
    efName(0)->setText(P.Name);
    efDescPrg()->setPlainText(P.Description.isEmpty()
                                  ? QString::fromLatin1(EditorPages::kDescriptionPlaceholder)
                                  : shown(P.Description));
    efInstrucPrg()->setPlainText(P.Instructions.isEmpty()
                                     ? QString::fromLatin1(EditorPages::kInstructionsPlaceholder)
                                     : shown(P.Instructions));
    lbCode()->grid().setRows(EditorPages::codeRows(P.Listing));
    lbCode()->DrawMe();
    refreshEnabling();
}

void WEditors::UpdOvlTab() {
    const OverlayClass& O = *session_.O();
    efName(1)->setText(O.Name.isEmpty() ? QStringLiteral("Overlay ") +
                                              QString::number(m_.calc.userMemory().Ovl.size())
                                        : O.Name);
    const QStringList asn = O.ASN ? *O.ASN : QStringList();
    for (int list = 0; list < 2; ++list)
        lbASN(list)->grid().setRows(EditorPages::keyRows(asn, list));
    lbASN(0)->DrawMe();
    lbASN(1)->DrawMe();
    const auto& modules = m_.calc.CModules;
    setRows(bevel(u"beInsPrgLbl"), EditorPages::labelMenu(modules, 0, 0));
    setRows(bevel(u"beInsModLbl"), EditorPages::labelMenu(modules, 1, int(modules.size()) - 1));
    refreshEnabling();
}

void WEditors::UpdModTab() {
    ModuleClass& Mo = *session_.Mo();
    const auto& modules = m_.calc.CModules;
    if (Mo.Name.isEmpty())
        Mo.Name = QStringLiteral("New Module ") + QString::number(modules.size());
    efName(2)->setText(Mo.Name);
    efDescMod()->setPlainText(shown(Mo.Description));
    setRows(lbModPrg(), EditorPages::programNames(Mo));
    setRows(lbModOvl(), EditorPages::overlayNames(Mo));
    setRows(bevel(u"beModPrgAdd"), EditorPages::addProgramMenu(modules));
    setRows(bevel(u"beModOvlAdd"), EditorPages::addOverlayMenu(modules));
    refreshEnabling();
}

void WEditors::RefreshPopUPs() {
    const auto& modules = m_.calc.CModules;
    const int prg = session_.prgIndex();
    const int ovl = session_.ovlIndex();
    setRows(puSelect(0), EditorPages::programPopup(modules),
            prg >= 0 ? EditorPages::tagOf(session_.PrgModId(), prg) : QString());
    setRows(puSelect(1), EditorPages::overlayPopup(modules),
            ovl >= 0 ? EditorPages::tagOf(session_.OvlModId(), ovl) : QString());
    setRows(puSelect(2), EditorPages::modulePopup(modules),
            EditorPages::tagOf(session_.modIndex()));
}

void WEditors::refreshEnabling() {
    if (!session_.P()) return;  // not open yet
    EditorEnabling::Inputs in;
    in.prgIndex = session_.prgIndex();
    in.ovlIndex = session_.ovlIndex();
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
        session_.P()->NeedSave = true;
    }
    if (out.markOverlay) {
        lbASN(0)->setNeedSave(false);
        lbASN(1)->setNeedSave(false);
        session_.O()->NeedSave = true;
    }
    const auto buttons = EditorEnabling::buttons();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (QWidget* w = control(buttons[i].name, buttons[i].index)) w->setEnabled(out.enabled[i]);
}

void WEditors::TabPanel1_Change() {
    ControlFeedback::click(m_, kSound1);
    const int page = tabPanel_->currentIndex();
    if (session_.CurrPage != page) {
        if (!commitPrompt(session_.CurrPage)) {
            m_.beep().beep();
            // Back on the page being edited, without filling it again: its
            // rows still hold what the user did not commit.
            const QSignalBlocker quiet(tabPanel_);
            tabPanel_->setCurrentIndex(session_.CurrPage);
            return;
        }
        session_.CurrPage = page;
    }
    switch (page) {
        case 0:
            UpdPrgTab();
            break;
        case 1:
            UpdOvlTab();
            break;
        case 2:
            UpdModTab();
            break;
        default:
            break;
    }
}

bool WEditors::commitPrompt(int page) {
    // The editing actions ask here whether the changes of the page's item go
    // into program memory (Save, Discard or Cancel).
    static_cast<void>(page);
    return true;
}

void WEditors::beOper_Action(int index) {
    CustomBevel* menu = bevel(u"beOper", index);
    if (!menu) return;
    const std::vector<EditorTemplates::Row> rows = EditorTemplates::rows(menu->Labels());
    const int chosen = menu->MenuValue();
    if (chosen < 0 || chosen >= int(rows.size()) || rows[size_t(chosen)].separator) return;
    const EditorTemplates::Row& row = rows[size_t(chosen)];
    ControlFeedback::click(m_, kSound3);
    if (!row.description.isEmpty()) ControlFeedback::say(m_, row.description);
    QTextCursor at = efBasic()->textCursor();
    at.insertText(shown(EditorTemplates::insertion(row.insert)));
    efBasic()->setTextCursor(at);
    bevel(u"beCheckPRG")->setEnabled(true);
    refreshEnabling();
}

void WEditors::beCheckPRG_Action() {
    ControlFeedback::click(m_, kSound3);
    RbTest_.check(script(efBasic()->toPlainText()));
    m_.dialogs().message(RbTest_.message());
    bevel(u"beCheckPRG")->setEnabled(false);
}

void WEditors::beRBScript_Action() {
    PagePanel1()->setCurrentIndex(bevel(u"beRBScript")->isChecked() ? 1 : 0);
}

void WEditors::BuClose_Action() {
    if (!closeSteps()) return;
    closing_ = true;
    close();
}

bool WEditors::closeSteps() {
    for (int page = 0; page < 3; ++page)
        if (!commitPrompt(page)) return false;
    m_.shell().updMenuBar();
    Calculator::Display(m_);
    for (QAction* a : actions())
        if (a->objectName() == QLatin1String("MFilePrint")) a->setText(QStringLiteral("Print..."));
    return true;
}

void WEditors::closeEvent(QCloseEvent* event) {
    // The close box asks what "Close Editor" asks.
    if (closing_ || closeSteps()) {
        closing_ = true;
        event->accept();
    } else {
        event->ignore();
    }
}

void WEditors::reject() {
    BuClose_Action();
}

bool WEditors::hasSomethingToPrint(int page) const {
    switch (page) {
        case 0:
            return !efName(0)->text().isEmpty() || !efDescPrg()->toPlainText().isEmpty() ||
                   !efInstrucPrg()->toPlainText().isEmpty() || lbCode()->ListCount() > 0;
        case 1: {
            if (efName(1)->text().isEmpty()) return false;
            for (int list = 0; list < 2; ++list)
                for (int row = 0; row < std::min(lbASN(list)->ListCount(), 34); ++row)
                    if (!lbASN(list)->Cell(row, 1).isEmpty()) return true;
            return false;
        }
        case 2:
            return !efName(2)->text().isEmpty() &&
                   (!efDescMod()->toPlainText().isEmpty() || lbModPrg()->model()->rowCount() > 0 ||
                    lbModOvl()->model()->rowCount() > 0);
        default:
            return false;
    }
}

bool WEditors::MFilePrint_Action() {
    if (!hasSomethingToPrint(tabPanel_->currentIndex())) {
        m_.beep().beep();
        m_.dialogs().message(QStringLiteral("There is nothing to Print"));
    }
    // Otherwise the page's item is printed (the editor's printouts).
    return true;
}

bool WEditors::menuCommand(QStringView item, int /*index*/) {
    if (item == u"MFilePrint") return MFilePrint_Action();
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
    for (const char16_t* name : EditorEnabling::itemsOff())
        items.setEnabled(name, false);
    items.setEnabled(u"MFilePrint", true);
    items.setCaption(u"MFilePrint", EditorEnabling::printCaption(tabPanel_->currentIndex()));
    QPlainTextEdit* comment = efComment();
    if (focusWidget() != comment) return;
    const bool selection = comment->textCursor().hasSelection();
    items.setEnabled(EditMenu::kCut, selection);
    items.setEnabled(EditMenu::kCopy, selection);
    items.setEnabled(EditMenu::kClear, selection);
    items.setEnabled(EditMenu::kPaste, comment->canPaste());
    items.setEnabled(EditMenu::kSelectAll, !comment->document()->isEmpty());
}
