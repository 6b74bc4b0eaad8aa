#include "keyequiv/Wkeys.h"

#include "controls/CommandGate.h"
#include "controls/ElidedField.h"
#include "controls/FocusRing.h"
#include "controls/ScreenFit.h"
#include "core/KeyTable.h"
#include "face/FaceArt.h"
#include "keyequiv/KeyCapture.h"
#include "keyequiv/WkeysKey.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace {

// Where each key and its label stand, by face key index. The left block
// repeats the calculator's upper part (the top row, then four rows with SHIFT
// and ENTER in their places); the right block holds keys 17 to 32, four by four.
struct Place {
    QRect key;
    QRect label;
};

constexpr QRect leftKey(int x, int y) {
    return {x, y, 50, 40};
}
constexpr QRect leftLabel(int x, int y) {
    return {x, y, 60, 16};
}
constexpr Place rightKey(int column, int row) {
    constexpr int xs[] = {370, 463, 556, 650};
    constexpr int ys[] = {16, 87, 158, 229};
    return {{xs[column], ys[row], 60, 50}, {xs[column], ys[row] + 50, 60, 16}};
}

// clang-format off
constexpr std::array<Place, KeyTable::kCount> kPlaces = {{
    {leftKey(15, 60), leftLabel(10, 100)},   {leftKey(85, 60), leftLabel(80, 100)},
    {leftKey(155, 60), leftLabel(150, 100)}, {leftKey(225, 60), leftLabel(220, 100)},
    {leftKey(295, 60), leftLabel(290, 100)},
    {leftKey(15, 120), leftLabel(10, 160)},  {leftKey(85, 120), leftLabel(80, 160)},
    {leftKey(155, 120), leftLabel(150, 160)}, {leftKey(225, 120), leftLabel(220, 160)},
    {leftKey(295, 120), leftLabel(290, 160)},
    {leftKey(85, 180), leftLabel(80, 220)},  {leftKey(155, 180), leftLabel(150, 220)},
    {leftKey(225, 180), leftLabel(220, 220)}, {leftKey(295, 180), leftLabel(290, 220)},
    {leftKey(155, 240), leftLabel(150, 280)}, {leftKey(225, 240), leftLabel(220, 280)},
    {leftKey(295, 240), leftLabel(290, 280)},
    rightKey(0, 0), rightKey(1, 0), rightKey(2, 0), rightKey(3, 0),
    rightKey(0, 1), rightKey(1, 1), rightKey(2, 1), rightKey(3, 1),
    rightKey(0, 2), rightKey(1, 2), rightKey(2, 2), rightKey(3, 2),
    rightKey(0, 3), rightKey(1, 3), rightKey(2, 3), rightKey(3, 3),
    {{15, 240, 120, 40}, {10, 280, 130, 16}},                      // ENTER
    {{15, 15, 75, 25}, {20, 40, 65, 16}},  {{90, 15, 75, 25}, {95, 40, 65, 16}},     // ON USER
    {{195, 15, 75, 25}, {200, 40, 65, 16}}, {{270, 15, 75, 25}, {275, 40, 65, 16}},  // PRGM ALPHA
    {leftKey(15, 180), leftLabel(10, 220)},                                           // SHIFT
}};
// clang-format on

constexpr QSize kShiftSize{50, 40};
constexpr QSize kTopRowSize{75, 25};
constexpr int kButtonTop = 310;
constexpr QSize kButtonSize{70, 20};
const QColor kBackground(50, 50, 50);

constexpr int kLabelPixels = 12;
// The smallest a label's font gets, still read without effort.
constexpr int kLeastLabelPixels = 9;

QFont verdana(int pixels = kLabelPixels) {
    return FaceArt::font(QStringLiteral("Verdana"), pixels);
}

// The label's font: the design's, or a smaller one where the text would not
// stand whole in the field (the decimal point key's list of keyboard keys).
// A list too long even so ends in "…" and shows whole in its tooltip.
QFont labelFont(const ElidedField& label, const QString& text) {
    for (int pixels = kLabelPixels;; --pixels) {
        const QFont font = verdana(pixels);
        if (pixels <= kLeastLabelPixels || label.fits(text, font)) return font;
    }
}

}  // namespace

Wkeys::Wkeys(Machine& m, FaceResources& resources, QWidget* parent)
    : GuardedDialog(parent), renderer_(resources), editor_(m) {
    Layout();
    CreateControls();
    Event_Open();
}

Wkeys::~Wkeys() = default;

void Wkeys::Layout() {
    setObjectName(QStringLiteral("Wkeys"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);
    // Modal over the calculator, but shown, not run: the event loop goes on.
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    // The controls stand on a page of the design's size, shown whole where
    // the screen has room for it; a smaller screen (640 x 480) shows it in a
    // window that fits, which scrolls to the keys beyond its edge.
    page_ = new QWidget;
    page_->setFixedSize(kSize);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scKeys"));
    scroll->setFrameShape(QFrame::NoFrame);
    // Every key typed belongs to the capture field.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(page_);
    // It opens on the main screen (centreOver).
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize room =
        screen ? ScreenFit::room(screen->availableGeometry(), ScreenFit::frameOf(*this)) : kSize;
    QSize size = kSize;
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll);
    if (size.width() > room.width()) size.rheight() += bar;
    if (size.height() > room.height()) size.rwidth() += bar;
    setFixedSize(size.boundedTo(room));
    scroll->setGeometry(rect());
    ScreenFit::centreOver(*this, nullptr);
}

void Wkeys::CreateControls() {
    for (int i = 0; i < KeyTable::kCount; ++i) {
        const Place& place = kPlaces[size_t(i)];
        const QString name = KeyEquivEditor::keyName(i);

        auto* key = new WkeysKey(i, page_);
        key->setGeometry(place.key);
        key->setAccessibleName(name);
        connect(key, &WkeysKey::mouseDown, this, &Wkeys::k_MouseDown);
        connect(key, &WkeysKey::mouseUp, this, &Wkeys::k_MouseUp);
        k_[size_t(i)] = key;

        auto* label = new ElidedField(page_);
        label->setObjectName(QStringLiteral("efT"));
        label->setGeometry(place.label);
        label->setAccessibleName(name + QStringLiteral(" equivalences"));
        label->setFrame(false);
        label->setFocusPolicy(Qt::NoFocus);
        label->setContextMenuPolicy(Qt::NoContextMenu);
        label->setAlignment(Qt::AlignCenter);
        label->setFont(verdana());
        label->setAutoFillBackground(true);
        efT_[size_t(i)] = label;
    }

    efKeyDown_ = new KeyCapture(page_);
    efKeyDown_->setGeometry(5, 5, 1, 1);
    // The field is too small to see: while it has the keyboard, the ring
    // stands around the key that typing binds to, or around all the keys
    // while none is chosen.
    captureRing_ = new FocusRing(efKeyDown_, [this] { return boundArea(); });
    connect(efKeyDown_, &KeyCapture::typed, this, &Wkeys::efKeyDown_KeyDown);
    // It stays empty, under a question too.
    CommandGate::hold(*efKeyDown_);

    default_ = button(QStringLiteral("Default"), 170, &Wkeys::Default_Action);
    clrClear_ = button(QStringLiteral("Clear"), 260, &Wkeys::ClrClear_Action);
    butCancel_ = button(QStringLiteral("Cancel"), 370, &Wkeys::ButCancel_Action);
    butSave_ = button(QStringLiteral("Save"), 460, &Wkeys::ButSave_Action);
    butSave_->setDefault(true);
    drawKeys();
}

void Wkeys::drawKeys() {
    renderer_.setDevicePixelRatio(devicePixelRatioF());
    for (WkeysKey* key : k_)
        key->setPictures(
            QPixmap::fromImage(GetKeyPicture(key->index(), false, key->width(), key->height())),
            QPixmap::fromImage(GetKeyPicture(key->index(), true, key->width(), key->height())));
}

bool Wkeys::event(QEvent* event) {
    const bool done = GuardedDialog::event(event);
    // The window's native window is made (and made anew) by Qt: each one is
    // followed to the screens it moves to.
    if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show) {
        if (const QWindow* handle = windowHandle())
            connect(handle, &QWindow::screenChanged, this, &Wkeys::redrawForScreen,
                    Qt::UniqueConnection);
    }
    if (event->type() == QEvent::Show) redrawForScreen();
    return done;
}

void Wkeys::redrawForScreen() {
    // The pictures were drawn before the window had a screen of its own, and
    // a screen of another pixel density needs them drawn anew: sharp, and no
    // larger than shown.
    if (!qFuzzyCompare(std::max<qreal>(devicePixelRatioF(), 1.0), renderer_.devicePixelRatio()))
        drawKeys();
}

QPushButton* Wkeys::button(const QString& caption, int left, void (Wkeys::*action)()) {
    auto* b = new QPushButton(caption, page_);
    b->setObjectName(caption);
    b->setGeometry(QRect(QPoint(left, kButtonTop), kButtonSize));
    b->setFont(verdana());
    // Every key typed belongs to the capture field, Return and Space too: a
    // click leaves the focus there. F6 leaves the field for the buttons, and
    // Tab goes round them and back to the field.
    b->setFocusPolicy(Qt::TabFocus);
    // Return presses the button that has the focus, Save while none has it.
    b->setAutoDefault(true);
    // The style shows a button's focus as a faint tint: a ring shows it
    // plainly on the dark window.
    new FocusRing(b);
    CommandGate::click(b, this, [this, action] { (this->*action)(); });
    return b;
}

void Wkeys::Event_Open() {
    editor_.select(KeyEquivEditor::kNone);
    Keynormal();
}

QColor Wkeys::labelColour(bool unbound) {
    return unbound ? QColor(255, 0, 0) : QColor(0, 0, 255);
}

void Wkeys::Keynormal() {
    for (int i = 0; i < KeyTable::kCount; ++i) {
        ElidedField* label = efT(i);
        // A label set to the text it shows would tell a reader its text again.
        if (const QString text = editor_.label(i); text != label->text()) {
            label->setFont(labelFont(*label, text));
            label->setText(text);
        }
        QPalette pal = label->palette();
        const QColor colour = labelColour(editor_.isUnbound(i));
        for (QPalette::ColorRole role : {QPalette::Base, QPalette::Window})
            pal.setColor(role, colour);
        pal.setColor(QPalette::Text, Qt::white);
        label->setPalette(pal);
        k(i)->setSelected(i == editor_.kid());
    }
    efKeyDown_->setFocus();
    captureRing_->follow();
}

QRect Wkeys::boundArea() const {
    const int kid = editor_.kid();
    if (kid >= 0 && kid < KeyTable::kCount) return k(kid)->geometry().united(efT(kid)->geometry());
    QRect all;
    for (int i = 0; i < KeyTable::kCount; ++i)
        all = all.united(k(i)->geometry()).united(efT(i)->geometry());
    return all;
}

QImage Wkeys::GetKeyPicture(int index, bool pressed, int width, int height) const {
    QSize size(width, height);
    if (index == KeyTable::kShift)
        size = kShiftSize;
    else if (index >= KeyTable::kPower && index <= KeyTable::kAlpha)
        size = kTopRowSize;
    // The face's keys in their plain state: no prompt, no SHIFT, ALPHA or USER.
    return renderer_.GetKeyPicture(KeyFaces::KeyboardState{}, index, pressed, size, kShiftSize);
}

void Wkeys::k_MouseDown(int index) {
    editor_.select(index);
}

void Wkeys::k_MouseUp(int) {
    Keynormal();
}

void Wkeys::efKeyDown_KeyDown(const QString& text) {
    if (editor_.typed(text)) Keynormal();
}

void Wkeys::ClrClear_Action() {
    editor_.clear();
    Keynormal();
}

void Wkeys::Default_Action() {
    editor_.restoreDefaults();
    Keynormal();
}

void Wkeys::ButCancel_Action() {
    close();
}

void Wkeys::ButSave_Action() {
    // Nothing is stored while the window cannot close.
    if (!closable()) return;
    editor_.save();
    close();
}
