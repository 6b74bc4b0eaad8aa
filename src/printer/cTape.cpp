#include "printer/cTape.h"

#include "controls/CommandGate.h"
#include "controls/ExpandLB.h"
#include "controls/GridSettings.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "core/WorkbenchSettings.h"
#include "face/FaceResources.h"
#include "face/model/FaceAtlas.h"
#include "face/model/FaceScale.h"
#include "printer/model/TapeFile.h"
#include "printer/model/TapeItemModel.h"

#include <QAccessibleWidget>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kButtons = 4;
constexpr int kMargin = 30;     // at scale 100
constexpr int kLeftShare = 60;  // per cent of the list's width

// The captions the buttons' pictures show, which name them for screen
// readers; the help texts describe them.
const char* const kCaption[kButtons] = {"TRACE", "SAVE", "APPEND", "CLEAR"};
const char* const kHelp[kButtons] = {
    "Prints all actions in the tape", "Save the Tape content to a text file",
    "Append a Tape text file to the current tape", "Clear the tape content"};

// A tape button as a push button whose press action clicks it. The trace
// button turns trace mode on and off: screen readers have no toggle button
// to hear from Qt, so it reads as a check box, checked while trace mode is
// on, which they speak with its state. Qt's own object for a checkable
// button would be a check box whose toggle action only flips the state,
// leaving trace mode as it was; here both actions click.
class TapeButtonAccessible : public QAccessibleWidget {
  public:
    explicit TapeButtonAccessible(TapeButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    // Asked each time: the object may be made before the button is
    // checkable.
    QAccessible::Role role() const override {
        return button()->isCheckable() ? QAccessible::CheckBox : QAccessible::Button;
    }

    QStringList actionNames() const override {
        if (button()->isCheckable()) return {toggleAction(), pressAction()};
        return {pressAction()};
    }
    // Refused while a modal window stands over the tape, as the mouse's
    // press is (the tape's own file chooser, a question, the editor).
    void doAction(const QString& name) override {
        if (!actionNames().contains(name)) return;
        if (CommandGate::open(*button())) button()->animateClick();
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.pressed = button()->isDown();
        s.checkable = button()->isCheckable();
        s.checked = button()->isChecked();
        return s;
    }

  private:
    TapeButton* button() const { return static_cast<TapeButton*>(widget()); }
};

QAccessibleInterface* tapeButtonFactory(const QString&, QObject* object) {
    // The buttons carry no meta-object of their own.
    if (object && object->isWidgetType())
        if (auto* button = dynamic_cast<TapeButton*>(object))
            return new TapeButtonAccessible(button);
    return nullptr;
}

}  // namespace

TapeButton::TapeButton(int index, QWidget* parent) : QAbstractButton(parent), index_(index) {
    setObjectName(QStringLiteral("buTape"));
    setFocusPolicy(Qt::NoFocus);
    resize(50, 22);
    // A click that comes from no mouse (assistive technology's press action)
    // presses and releases the button as the mouse does. The mouse's own
    // presses never reach these signals.
    connect(this, &QAbstractButton::pressed, this, [this] {
        if (mouseDown) mouseDown(index_);
    });
    connect(this, &QAbstractButton::released, this, [this] {
        if (mouseUp) mouseUp(index_);
    });
}

void TapeButton::nextCheckState() {}

void TapeButton::setPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TapeButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(rect(), picture_);
}

void TapeButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractButton::mousePressEvent(event);
    event->accept();
    if (mouseDown) mouseDown(index_);
}

void TapeButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QAbstractButton::mouseReleaseEvent(event);
    event->accept();
    if (mouseUp) mouseUp(index_);
}

cTape::cTape(Machine& m, WorkbenchSettings& settings, FaceResources& resources, QWidget* parent)
    : QWidget(parent),
      m_(m),
      settings_(settings),
      resources_(resources),
      model_(new TapeItemModel(m.tape, this)) {
    setObjectName(QStringLiteral("cPaperTape"));
    setFocusPolicy(Qt::NoFocus);
    static const bool accessible = (QAccessible::installFactory(tapeButtonFactory), true);
    (void)accessible;

    list_ = new ExpandLB(m, resources, GridPresets::paperTape, this);
    list_->setObjectName(QStringLiteral("lbTape"));
    list_->setAccessibleName(QStringLiteral("Paper Tape"));
    list_->setModel(model_);
    list_->setHeadingVisible(false);
    // A number beside a short instruction, or a message beside no number,
    // shows whole where the row has room for it.
    list_->setTextsIntoFreeRoom(true);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A steady scroll bar keeps the columns' widths steady.
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setGeometry(10, 20, 230, 61);

    for (int i = 0; i < kButtons; ++i) {
        auto* b = new TapeButton(i, this);
        b->setGeometry(10 + 60 * i, 85, 50, 22);
        b->setToolTip(QLatin1String(kHelp[i]));
        b->setAccessibleName(QLatin1String(kCaption[i]));
        b->setAccessibleDescription(QLatin1String(kHelp[i]));
        b->setCursor(resources.HandCursor());
        b->mouseDown = [this](int index) { buTape_MouseDown(index); };
        b->mouseUp = [this](int index) { buTape_MouseUp(index); };
        buttons_[size_t(i)] = b;
    }
    buttons_[0]->setCheckable(true);
    buttons_[0]->setChecked(m.flag(Flags::PrinterEnable));

    connect(model_, &TapeItemModel::currentRowMoved, this, &cTape::cursorTo);
    // The rows a running program prints are told to screen readers as a page
    // once it has stopped, after the stop itself: told at each step, they
    // kept a reader so busy that it heard the stop seconds late.
    list_->holdNewRowsWhile([this] { return m_.sim.bRun; });
    // Nor does its scroll bar move for each of them.
    list_->setScrolledFromEnd(true);
    connect(&m.changes(), &MachineChanges::changed, this, [this](Aspects what) {
        // The trace button shows flag 21 however it changed (NORM, MAN, CF 21).
        if (what & Aspect::Flags) showTraceMode();
        if (!m_.sim.bRun) list_->tellHeldRows();
    });
    // The rows were printed or loaded before this tape was made.
    cursorTo(m_.tape.currentRow());
    // The list's rows in view change with its size (a new layout, a new
    // scale, the list shown at last) and with its rows: the newest stays in
    // view.
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { follow(m_.tape.currentRow()); });
    // The columns share the viewport, whose width a list that is not shown
    // yet does not have: they are fitted again whenever it changes.
    list_->viewport()->installEventFilter(this);
}

cTape::~cTape() {
    list_->viewport()->removeEventFilter(this);
    list_->setModel(nullptr);
}

QImage cTape::buttonPicture(FaceResources& resources, int index, bool lit, qreal ratio) {
    ratio = std::max<qreal>(ratio, 1.0);
    // While a start's pictures are served (the tape is made then, hidden),
    // the buttons come from there too: drawing them takes the art of the
    // keys' tops, which a start that copies the face's pictures never draws.
    FaceCache& cache = resources.faceCache();
    const QString name =
        cache.serving()
            ? QStringLiteral("t/%1/%2/%3").arg(index).arg(int(lit)).arg(qRound(ratio * 1000))
            : QString();
    if (!name.isEmpty())
        if (std::optional<QImage> kept = cache.find(name)) return std::move(*kept);
    const int r = std::clamp(int(std::ceil(ratio - 1e-9)), 1, 4);
    const QRect region = FaceAtlas::tapeButton(index, lit);
    QImage picture = resources.atlas(FaceResources::Picture::KTop, r)
                         .copy(QRect(region.topLeft() * r, region.size() * r));
    const QSize shown(qRound(region.width() * ratio), qRound(region.height() * ratio));
    if (picture.size() != shown)
        picture = picture.scaled(shown, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    picture.setDevicePixelRatio(ratio);
    if (!name.isEmpty()) cache.put(name, picture);
    return picture;
}

QImage cTape::buttonPicture(int index, bool lit) const {
    return buttonPicture(resources_, index, lit, devicePixelRatioF());
}

void cTape::DrawMe() {
    // The font size counts pixels, as the face's own measures do, so the tape
    // keeps its proportion to the face on screens of any resolution.
    QFont font(settings_.FontType);
    font.setPixelSize(std::max(6, settings_.FontSize));
    list_->setFont(font);
    list_->setRowHeight(QFontMetrics(font).height() + 2);

    const int margin = int(FaceScale::shown(m_) / 100.0 * kMargin);
    const int inner = width() - 2 * margin;
    const int b = buttons_[0]->width();
    const int step = int((inner - 4.0 * b) / 3 + b);
    for (int i = 0; i < kButtons; ++i) {
        TapeButton* button = buttons_[size_t(i)];
        button->move(margin + step * i, height() - button->height() - margin);
        button->setPicture(buttonPicture(i, i == 0 && m_.flag(Flags::PrinterEnable)));
    }
    traceLit_ = m_.flag(Flags::PrinterEnable);
    buttons_[0]->setChecked(traceLit_);
    const int top = buttons_[0]->y();
    list_->setGeometry(margin, margin, std::max(1, inner), std::max(1, top - 2 * margin));
    fitColumns();
    follow(m_.tape.currentRow());
}

void cTape::showTraceMode() {
    const bool lit = m_.flag(Flags::PrinterEnable);
    buttons_[0]->setChecked(lit);
    // A hidden tape draws nothing: showing it draws every button (DrawMe).
    if (isHidden()) return;
    // A held button keeps its pressed picture until it is released.
    if (held_ == 0 || lit == traceLit_) return;
    traceLit_ = lit;
    buttons_[0]->setPicture(buttonPicture(0, lit));
}

void cTape::buTape_MouseDown(int index) {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound3"));
    held_ = index;
    buttons_[size_t(index)]->setPicture(buttonPicture(index, true));
}

void cTape::buTape_MouseUp(int index) {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound1"));
    QString message;
    switch (index) {
        case 0: {
            const bool on = !m_.flag(Flags::PrinterEnable);
            m_.setFlag(Flags::PrinterEnable, on);
            m_.changes().mark(Aspect::Flags);
            message = QStringLiteral("trace mode set to ") +
                      (on ? QStringLiteral("ON") : QStringLiteral("OFF"));
            break;
        }
        case 1:
            TapeFile::FileTapeText(m_, true, true);
            break;
        case 2:
            TapeFile::FileTapeText(m_, false, true);
            break;
        case 3:
            m_.tape.clear();
            message = QStringLiteral("Clear Tape");
            break;
        default:
            break;
    }
    if (m_.flag(Flags::Speech) && !message.isEmpty()) m_.speech().say(message, true);
    held_ = -1;
    buttons_[size_t(index)]->setPicture(
        buttonPicture(index, index == 0 && m_.flag(Flags::PrinterEnable)));
    if (index == 0) {
        traceLit_ = m_.flag(Flags::PrinterEnable);
        buttons_[0]->setChecked(traceLit_);
    }
}

bool cTape::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::Resize) fitColumns();
    return QWidget::eventFilter(watched, event);
}

void cTape::fitColumns() {
    // The columns keep their shares whatever the rows hold: one long text
    // must not squeeze the other column of every row. A text too long for
    // its column runs on into the room its neighbour leaves, and where the
    // row has none left ends in an ellipsis and shows whole in its tooltip.
    const int rows = list_->viewport()->width();
    const int left = rows * kLeftShare / 100;
    list_->setColumnWidths({std::max(1, left), std::max(1, rows - left)});
}

void cTape::cursorTo(int row) {
    GridCursor& cursor = list_->cursor();
    cursor.rowSel = cursor.rowStart = cursor.rowEnd = row;
    list_->DrawMe();
    follow(row);
}

void cTape::follow(int row) {
    if (row < 0) return;
    const int shown = list_->visibleRows();
    const int top = list_->scrollPosition();
    if (row < top)
        list_->setScrollPosition(row);
    else if (row > top + shown - 1)
        list_->setScrollPosition(row - shown + 1);
}
