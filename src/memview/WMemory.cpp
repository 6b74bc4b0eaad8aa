#include "memview/WMemory.h"

#include "controls/AccessibleCache.h"
#include "controls/CaptionFit.h"
#include "controls/CommandGate.h"
#include "controls/CustomBevel.h"
#include "controls/ScreenFit.h"
#include "controls/WindowAccessible.h"
#include "core/Machine.h"
#include "core/Timer.h"
#include "core/WorkbenchSettings.h"
#include "face/FaceArt.h"
#include "face/FaceResources.h"
#include "face/model/NinePart.h"
#include "memview/AlphaField.h"
#include "memview/ViewerList.h"
#include "memview/lbProgramMemory.h"
#include "windows/host/Visibility.h"

#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>
#include <QSignalBlocker>

#include <cmath>
#include <vector>

namespace {

struct ModeRow {
    const char* caption;
    const char* help;
};

constexpr std::array<ModeRow, ViewerLayout::kModeButtons> kModes = {{
    {"Recall", "Recall the register to Stack X"},
    {"Store", "Store Stack X in the selected register"},
    {"Swap", "Swap the Stack X with the selected register"},
    {"Clear", "Clear the selected register"},
    {"None", "No action to perform"},
}};
constexpr int kNone = 4;
// The module button's caption the window is made wide enough for.
constexpr char kUserMemory[] = "Program Memory";

// What the viewer shows of the machine.
constexpr Aspects kShown = Aspect::Stack | Aspect::Registers | Aspect::Flags | Aspect::Pointer |
                           Aspect::Programs | Aspect::Modules;

constexpr char kAlphaHelp[] = "Alpha Register content";
constexpr char kStackHelp[] = "Stack Registers content";
constexpr char kMemoryHelp[] = "Registers Memory content";
constexpr char kFlagHelp[] = "Flag state";

// A mode button: one of five of which one is on, which a screen reader reads
// as a radio button. Qt's own object for a checkable button is a check box,
// which says nothing of the others going off.
class ModeButton : public CustomBevel {
  public:
    using CustomBevel::CustomBevel;
};

class ModeButtonAccessible : public QAccessibleWidget {
  public:
    explicit ModeButtonAccessible(ModeButton* button)
        : QAccessibleWidget(button, QAccessible::RadioButton) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
        return QAccessibleWidget::text(t);
    }
    // As Qt's own check box: the toggle flips the button and a press clicks
    // it; the mode follows the button's state, and a modal window over the
    // viewer refuses it and puts the button back (CommandGate::toggle).
    QStringList actionNames() const override { return {toggleAction(), pressAction()}; }
    void doAction(const QString& name) override {
        if (name == toggleAction())
            button()->toggle();
        else if (name == pressAction())
            button()->animateClick();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.checkable = true;
        s.checked = button()->isChecked();
        return s;
    }

  private:
    ModeButton* button() const { return static_cast<ModeButton*>(widget()); }
};

QAccessibleInterface* modeButtonFactory(const QString&, QObject* object) {
    // The mode buttons carry no meta-object of their own.
    if (object && object->isWidgetType())
        if (auto* button = dynamic_cast<ModeButton*>(object))
            return new ModeButtonAccessible(button);
    return nullptr;
}

// The window's frame: the face body's tiles, with edges 20 pixels thick.
constexpr int kFrameEdge = 20;

// The viewer's cell tile behind the list rows.
constexpr QRect kCellTile(42, 42, 40, 40);
const QColor kEmptyRows(113, 126, 99);

QFont designFont() {
    return FaceArt::font(QStringLiteral("Verdana"), 12);
}

int widthOf(const QFontMetricsF& fm, const char* text) {
    return int(std::floor(fm.horizontalAdvance(QString::fromLatin1(text))));
}

// Sets a control's help tag; a list shows the one of its rows' area.
void setHelp(QWidget* control, const QString& text) {
    control->setToolTip(text);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        area->viewport()->setToolTip(text);
}

// Menu texts take "&" as a mnemonic mark.
QString menuText(QString text) {
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace

WMemory::WMemory(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                 QAction* editorItem, QWidget* parent)
    : QWidget(parent),
      m_(m),
      settings_(settings),
      resources_(resources),
      fields_(m),
      refresh_(m.timers().createTimer()) {
    refresh_->action = [this] { ShowFields(); };
    connect(&m.changes(), &MachineChanges::changed, this, [this](Aspects what) {
        if (what & kShown) ShowFields();
    });
    Layout();
    CreateControls();
    lbProgram_->setEditorItem(editorItem);
    Event_Open();
    ScreenFit::keepInsideWhenFramed(*this, [this](const QRect& content) {
        fitted_.fit(*this, content, [&] { ScreenFit::moveInside(*this, content); });
    });
}

WMemory::~WMemory() {
    // What assistive technology was handed of the lists and the tree goes
    // first, while they and the models they show (members, which go before
    // the lists) exist: the tree's cells would otherwise outlive both.
    AccessibleCache::removeUnder(this);
}

void WMemory::Layout() {
    setObjectName(QStringLiteral("WMemory"));
    WindowAccessible::installFor<WMemory>();
    setWindowTitle(QString::fromLatin1(kTitle));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Opened from the calculator, it does not take the keyboard from it; its
    // tips show all the same, while the user types there.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    setMinimumSize(ViewerLayout::kMinimumSize);
    setMaximumSize(ViewerLayout::kMaximumSize);
    resize(ViewerLayout::kDesignSize);
}

void WMemory::CreateControls() {
    const QImage tile = resources_.Graph().copy(kCellTile);

    efAlpha_ = new AlphaField(this);
    efAlpha_->setObjectName(QStringLiteral("efAlpha"));
    efAlpha_->setAccessibleName(QStringLiteral("Alpha Register"));
    // The fields act on the calculator: not under a question.
    CommandGate::connect(efAlpha_, &AlphaField::mouseDown, this,
                         [this] { MemoryEditing::alphaPressed(m_); });
    CommandGate::connect(efAlpha_, &AlphaField::mouseUp, this,
                         [this] { MemoryEditing::alphaReleased(m_, editMode()); });

    auto list = [&](const char* name, const char* accessible, ViewerListModel& model) {
        auto* l = new ViewerList(tile, kEmptyRows, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setAccessibleName(QString::fromLatin1(accessible));
        l->setModel(&model);
        return l;
    };
    lbMemory_ = list("lbMemory", "Memory Registers", fields_.registers());
    lbMemory_->setHeading(QStringLiteral("Memory Registers"));
    lbMemory_->setGridLines(true);
    CommandGate::connect(lbMemory_, &ViewerList::cellClicked, this,
                         [this](int row) { MemoryEditing::registerClicked(m_, editMode(), row); });

    lbProgram_ = new lbProgramMemory(m_, resources_, this);
    connect(lbProgram_, &lbProgramMemory::clicked, this, &WMemory::DrawMe);
    CommandGate::connect(lbProgram_, &lbProgramMemory::editorRequested, this,
                         [this] { emit editorRequested(); });

    lbFlag_ = list("lbFlag", "Flags", fields_.flags());
    lbFlag_->setHeading(QStringLiteral("Flags"));
    lbFlag_->setGridLines(true);
    CommandGate::connect(lbFlag_, &ViewerList::cellClicked, this,
                         [this](int row) { MemoryEditing::flagClicked(m_, row); });

    lbStack_ = list("lbStack", "Stack Registers", fields_.stack());
    lbStack_->setGridLines(true);
    lbStack_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    CommandGate::connect(lbStack_, &ViewerList::cellClicked, this,
                         [this](int row) { MemoryEditing::stackClicked(m_, editMode(), row); });

    setTabOrder(efAlpha_, lbMemory_);
    setTabOrder(lbMemory_, lbProgram_);
    setTabOrder(lbProgram_, lbFlag_);
    setTabOrder(lbFlag_, lbStack_);

    static const bool accessible = (QAccessible::installFactory(modeButtonFactory), true);
    (void)accessible;
    for (int i = 0; i < ViewerLayout::kModeButtons; ++i) {
        auto* b =
            new ModeButton(resources_, QString::fromLatin1(kModes[size_t(i)].caption), {}, this);
        b->setObjectName(QStringLiteral("beAction%1").arg(i));
        b->setFont(designFont());
        b->setCheckable(true);
        b->setChecked(i == kNone);
        b->setFocusPolicy(Qt::NoFocus);
        b->setGeometry(QRect(QPoint(200, 130 + 20 * i), ViewerLayout::kModeButtonSize));
        // The mode follows the button's state, however it changed: a click,
        // or a Toggle action of assistive technology, which clicks nothing.
        CommandGate::toggle(b, this, [this, i] { beAction_Action(i); });
        b->installEventFilter(this);
        beAction_[size_t(i)] = b;
    }

    moduleCaption_ = QString::fromLatin1(kUserMemory);
    beBlock_ = new CustomBevel(resources_, moduleCaption_, {}, this);
    beBlock_->setObjectName(QStringLiteral("beBlock"));
    beBlock_->setFont(designFont());
    beBlock_->setFocusPolicy(Qt::NoFocus);
    beBlock_->setGeometry(300, 17, 170, ViewerLayout::kModuleButtonHeight);
    CommandGate::connect(beBlock_, &CustomBevel::rowChosen, this,
                         [this](int row) { beBlock_Action(row); });

    for (QWidget* w : {static_cast<QWidget*>(efAlpha_), static_cast<QWidget*>(lbStack_),
                       static_cast<QWidget*>(lbMemory_), static_cast<QWidget*>(lbFlag_)})
        w->installEventFilter(this);
}

void WMemory::Event_Open() {
    settings_.bMemView = true;
    const std::array<int, 10>& w = settings_.WCoord;
    // Places are those of the window's content, as the host windows keep them.
    // A place kept from a larger screen, or one whose corner alone is still
    // on screen, comes back whole inside the screen under that corner; one
    // off the screens at hand opens at the default corner.
    const QPoint corner = General::OpeningCorner(w[2], w[3], QPoint(50, 50));
    // What the screen at hand makes of them stays apart from the user's.
    const QRect asked(QPoint(w[2], w[3]), QSize(w[4], w[5]).expandedTo(minimumSize()));
    fitted_.fit(*this, asked, [&] {
        ScreenFit::moveInside(*this, QRect(corner, ScreenFit::fitted(*this, asked.size(),
                                                                     ScreenFit::screenAt(corner))));
    });
    DrawMe();
    update();
}

QFont WMemory::listFont() const {
    return FaceArt::font(settings_.FontType, settings_.FontSize);
}

ViewerLayout::Measures WMemory::measures() const {
    const QFont font = listFont();
    const QFontMetricsF fm(font);
    const QRectF wrapped =
        fm.boundingRect(QRectF(0, 0, ViewerLayout::kHeightWrap, 10000), Qt::TextWordWrap,
                        QString::fromLatin1(ViewerLayout::kHeightText));
    // A set flag's row is bold: the widest.
    QFont bold = font;
    bold.setBold(true);
    return {widthOf(fm, ViewerLayout::kWideText),
            int(std::ceil(QFontMetricsF(bold).horizontalAdvance(
                QString::fromLatin1(ViewerLayout::kFlagText)))),
            int(std::floor(wrapped.height())), lbFlag_->textChrome()};
}

int WMemory::modeButtonWidth() const {
    int width = beAction_[0]->width();
    for (size_t i = 0; i < beAction_.size(); ++i)
        width = std::max(
            width, CaptionFit::neededWidth(*beAction_[i], QString::fromLatin1(kModes[i].caption)));
    return width;
}

QSize WMemory::leastSize() const {
    // What the font needs, as stored for the next opening, and room for the
    // module button to show the user memory's name whole.
    const ViewerLayout::Places p = ViewerLayout::place({}, measures(), modeButtonWidth());
    const int module = p.module.left() +
                       CaptionFit::neededWidth(*beBlock_, QString::fromLatin1(kUserMemory), true) +
                       20;
    return ViewerLayout::kMinimumSize.expandedTo(storedMinimum()).expandedTo(QSize(module, 0));
}

QSize WMemory::storedMinimum() const {
    const QFontMetricsF fm(listFont());
    return ViewerLayout::storedMinimum(widthOf(fm, ViewerLayout::kMinWideText),
                                       widthOf(fm, ViewerLayout::kMinFlagText),
                                       measures().textHeight);
}

void WMemory::DrawMe() {
    const QFont font = listFont();
    layoutFont_ = settings_.FontType;
    layoutSize_ = settings_.FontSize;
    const ViewerLayout::Places p = ViewerLayout::place(size(), measures(), modeButtonWidth());
    for (QWidget* w : {static_cast<QWidget*>(efAlpha_), static_cast<QWidget*>(lbStack_),
                       static_cast<QWidget*>(lbMemory_), static_cast<QWidget*>(lbFlag_),
                       static_cast<QWidget*>(lbProgram_)})
        w->setFont(font);
    efAlpha_->setGeometry(p.alpha);
    lbStack_->setGeometry(p.stack);
    lbStack_->setRowHeight(p.rowHeight);
    lbMemory_->setGeometry(p.registers);
    lbMemory_->setRowHeight(p.rowHeight);
    lbFlag_->setGeometry(p.flags);
    lbFlag_->setRowHeight(p.rowHeight);
    for (int i = 0; i < ViewerLayout::kModeButtons; ++i)
        beAction_[size_t(i)]->setGeometry(p.modes[size_t(i)]);
    beBlock_->setGeometry(p.module);
    showModuleCaption();
    lbProgram_->setGeometry(p.program);
    lbProgram_->setRowHeight(p.rowHeight);
}

void WMemory::showLeavingKeyboard() {
    if (isVisible()) return;
    QWidget* typing = QApplication::activeWindow();
    show();
    // A window manager that activates a new window all the same: the keyboard
    // goes back to the window the user typed in. The viewer stays in sight in
    // front of it where the screen has no room beside it.
    if (typing && typing != this) typing->activateWindow();
    raise();
}

void WMemory::ShowFields() {
    refresh_->stop();
    // Only a reader needs a new format told row by row.
    fields_.refresh(QAccessible::isActive());
    if (efAlpha_->text() != fields_.alphaText()) {
        efAlpha_->setText(fields_.alphaText());
        efAlpha_->setCursorPosition(0);
    }
    showModules();
    // A new list font (the Format menu) lays the window out anew, in a
    // window grown to what the font needs.
    if (layoutFont_ != settings_.FontType || layoutSize_ != settings_.FontSize) {
        resize(size().expandedTo(leastSize()));
        DrawMe();
    }
    lbProgram_->DrawMe();
}

void WMemory::showModules() {
    const QStringList& names = fields_.moduleNames();
    if (names != moduleRows_) {
        beBlock_->DeleteAllRows();
        for (const QString& name : names)
            beBlock_->AddRow(menuText(name));
        moduleRows_ = names;
    }
    const int value = fields_.moduleValue();
    if (QMenu* menu = beBlock_->menu()) {
        const QList<QAction*> rows = menu->actions();
        for (int i = 0; i < rows.size(); ++i) {
            rows[i]->setCheckable(true);
            rows[i]->setChecked(i == value);
        }
    }
    beBlock_->setMenuValue(value);
    if (!names.isEmpty()) moduleCaption_ = menuText(fields_.moduleCaption());
    showModuleCaption();
}

void WMemory::showModuleCaption() {
    // A module's name is the user's: one too long for the button is elided,
    // and read whole by assistive technology.
    const QString shown = CaptionFit::elided(*beBlock_, moduleCaption_);
    if (beBlock_->text() != shown) beBlock_->setText(shown);
    const QString name = QString(moduleCaption_).replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (beBlock_->accessibleName() != name) beBlock_->setAccessibleName(name);
}

void WMemory::scheduleRefresh() {
    if (!refresh_->isActive()) refresh_->start(0, Timer::Mode::Single);
}

bool WMemory::refreshPending() const {
    return refresh_->isActive() || (m_.changes().pending() & kShown);
}

EditMode WMemory::editMode() const {
    static constexpr EditMode kOrder[] = {EditMode::Recall, EditMode::Store, EditMode::Swap,
                                          EditMode::Clear};
    for (int i = 0; i < 4; ++i)
        if (beAction_[size_t(i)]->isChecked()) return kOrder[i];
    return EditMode::None;
}

void WMemory::beAction_Action(int index) {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound3"));
    // One mode at a time, the one chosen even when its button was on: the
    // buttons set here choose nothing themselves.
    for (int i = 0; i < ViewerLayout::kModeButtons; ++i) {
        const QSignalBlocker quiet(beAction_[size_t(i)]);
        beAction_[size_t(i)]->setChecked(i == index);
    }
}

void WMemory::beBlock_Action(int row) {
    if (fields_.chooseModule(row)) ShowFields();
}

QString WMemory::helpTag(const QObject* control) const {
    if (control == efAlpha_) return QString::fromLatin1(kAlphaHelp);
    if (control == lbStack_) return QString::fromLatin1(kStackHelp);
    if (control == lbMemory_) return QString::fromLatin1(kMemoryHelp);
    if (control == lbFlag_) return QString::fromLatin1(kFlagHelp);
    for (int i = 0; i < ViewerLayout::kModeButtons; ++i)
        if (control == beAction_[size_t(i)]) return QString::fromLatin1(kModes[size_t(i)].help);
    return {};
}

bool WMemory::eventFilter(QObject* watched, QEvent* event) {
    // The help tags follow the preference at every entry of the pointer.
    if (event->type() == QEvent::Enter && watched->isWidgetType())
        setHelp(static_cast<QWidget*>(watched), m_.sim.bButHelp ? helpTag(watched) : QString());
    return QWidget::eventFilter(watched, event);
}

void WMemory::paintEvent(QPaintEvent* event) {
    // The frame is drawn once per size: a repaint of a few list rows must
    // not scale the tiles again.
    if (frame_.size() != size()) {
        frame_ = QPixmap(size());
        QPainter p(&frame_);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        std::vector<NinePart::TileDraw> draws;
        NinePart::add(draws, NinePart::kBody, NinePart::Piece::Centre, rect(), kFrameEdge);
        NinePart::addFrame(draws, NinePart::kBody, rect(), kFrameEdge, NinePart::kSidesFirst);
        const QImage& graph = resources_.Graph();
        for (const NinePart::TileDraw& d : draws)
            p.drawImage(d.dest, graph, d.tile);
    }
    QPainter p(this);
    for (const QRect& r : event->region())
        p.drawPixmap(r, frame_, r);
}

void WMemory::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (fitted_.movedByFit(*this)) return;
    settings_.WCoord[2] = geometry().x();
    settings_.WCoord[3] = geometry().y();
    emit placeChanged();
}

void WMemory::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    Event_Resized();
}

void WMemory::Event_Resized() {
    // The window may stay smaller than its font needs; the size kept for
    // the next opening never is. Nor is one a smaller screen gave it.
    if (!fitted_.sizedByFit(*this)) {
        const QSize least = storedMinimum();
        settings_.WCoord[4] = std::max(least.width(), width());
        settings_.WCoord[5] = std::max(least.height(), height());
        emit placeChanged();
    }
    DrawMe();
}

// The viewer opens without the keyboard, so no reader hears of it through the
// focus: it is told as a new window of the application.
void WMemory::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || !QAccessible::isActive()) return;
    QAccessibleEvent opened(this, QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&opened);
}

void WMemory::closeEvent(QCloseEvent* event) {
    settings_.bMemView = false;
    QWidget::closeEvent(event);
    emit placeChanged();
}
