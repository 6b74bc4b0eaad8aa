#include "shell/WPref.h"

#include "controls/CommandGate.h"
#include "controls/ScreenFit.h"
#include "controls/SingleWindow.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "face/FaceArt.h"
#include "keyequiv/Wkeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

#include <variant>

namespace {

// Where a control sits and what its button does on Return.
enum class Kind { Group, Check, Bevel, Push };

constexpr QRect kGroup{10, 10, 220, 170};

}  // namespace

// A row of the control table: the member that keeps the control, whose type
// is the class of the widget made, so that a control renamed or made of
// another class fails to compile. The name is the object name for
// accessibility and the tests; nothing looks a control up by it.
struct WPref::Control {
    std::variant<QGroupBox * WPref::*, QCheckBox * WPref::*, QPushButton * WPref::*> member;
    const char* name;
    Kind kind;
    QRect geometry;
    const char* caption;
    int fontSize;
    // Lines separated by CR, as the layout texts store them.
    const char* help;
};

// The controls in creation order, placed in window coordinates.
const WPref::Control WPref::kControls[] = {
    {&WPref::groupBox1_, "GroupBox1", Kind::Group, kGroup, "General Settings", 10, ""},
    {&WPref::cbSound_, "cbSound", Kind::Check, {25, 30, 200, 20}, "Sounds Enable", 10, ""},
    {&WPref::cbSpeak_,
     "cbSpeak",
     Kind::Check,
     {25, 55, 200, 20},
     "Speaking Feedback Enable",
     10,
     ""},
    {&WPref::cbOn_,
     "cbOn",
     Kind::Check,
     {25, 80, 200, 20},
     "\"ON\" key quits the application",
     10,
     "If checked then application will quit if you press the \"ON\" key else the calculator "
     "will OFF and stays in a stand by mode."},
    {&WPref::beKeys_, "beKeys", Kind::Bevel, {40, 140, 160, 22}, "Keyboard Equivalence", 10, ""},
    {&WPref::cbKey_,
     "cbKey",
     Kind::Check,
     {25, 105, 200, 20},
     "Show Keyboard Equiv. feedback",
     10,
     "With this option set a pop-up message will\rbe shown when the mouse is over the "
     "calculator's\rbuttons informing you the keyboard equivalences\rassigned."},
    {&WPref::buOk_, "buOk", Kind::Push, {130, 200, 70, 20}, "Ok", 12, ""},
    {&WPref::buCancel_, "buCancel", Kind::Push, {40, 200, 70, 20}, "Cancel", 12, ""},
};

WPref::WPref(Machine& m, FaceResources& resources, QWidget* parent)
    : GuardedDialog(parent), m_(m), resources_(resources) {
    Layout();
    CreateControls();
    Event_Open();
}

WPref::~WPref() = default;

Wkeys* WPref::keysWindow() const {
    return keys_;
}

void WPref::Layout() {
    setObjectName(QStringLiteral("WPref"));
    setWindowTitle(QString::fromLatin1(kTitle));
    // Movable, with a title bar but no close, minimize or maximize box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kSize);
    ScreenFit::centreWhenShown(*this);
}

void WPref::CreateControls() {
    for (const Control& c : kControls) {
        const QString caption = QString::fromLatin1(c.caption);
        // The controls inside the group box stand in its coordinates.
        const bool inGroup = c.kind == Kind::Check || c.kind == Kind::Bevel;
        QWidget* parent = inGroup ? static_cast<QWidget*>(groupBox1_) : this;
        // The member's type is the class of the widget made.
        QWidget* w = std::visit(
            [&]<typename W>(W* WPref::*member) -> QWidget* {
                auto* made = new W(caption, parent);
                this->*member = made;
                return made;
            },
            c.member);
        // Return always means Ok, whichever button has the focus.
        if (auto* b = qobject_cast<QPushButton*>(w)) b->setAutoDefault(false);
        w->setObjectName(QString::fromLatin1(c.name));
        w->setGeometry(inGroup ? c.geometry.translated(-kGroup.topLeft()) : c.geometry);
        w->setFont(FaceArt::font(QStringLiteral("Verdana"), c.fontSize));
        w->setAccessibleName(caption);
        if (*c.help) {
            const QString help = QString::fromLatin1(c.help).replace(QLatin1Char('\r'), u'\n');
            w->setToolTip(help);
            w->setAccessibleDescription(help);
        }
    }
    buOk_->setDefault(true);
    // Ok stores what the boxes show: none changes under the key map or a
    // message.
    for (QCheckBox* box : {cbSound_, cbSpeak_, cbOn_, cbKey_})
        CommandGate::hold(*box);
    CommandGate::click(beKeys_, this, [this] { beKeys_Action(); });
    CommandGate::click(buOk_, this, [this] { buOk_Action(); });
    CommandGate::click(buCancel_, this, [this] { buCancel_Action(); });
}

void WPref::Event_Open() {
    cbSound_->setChecked(m_.sim.bSound);
    cbSpeak_->setChecked(m_.flag(Flags::Speech));
    cbOn_->setChecked(m_.sim.bOnMode);
    cbKey_->setChecked(m_.sim.bButHelp);
}

void WPref::beKeys_Action() {
    // The keyboard comes back to the button as the map closes, however the
    // button was pressed (a screen reader's press gives it no focus).
    beKeys_->setFocus(Qt::OtherFocusReason);
    const bool fresh = !keys_;
    Wkeys* keys = SingleWindow::instance(keys_, m_, resources_, this);
    if (fresh) connect(keys, &QDialog::finished, this, &WPref::stored);
    if (keys->isVisible()) keys->raise();
    keys->show();
    keys->activateWindow();
}

void WPref::buOk_Action() {
    // Nothing is stored while the window cannot close.
    if (!closable()) return;
    m_.sim.bSound = cbSound_->isChecked();
    m_.setFlag(Flags::Speech, cbSpeak_->isChecked());
    m_.sim.bOnMode = cbOn_->isChecked();
    m_.sim.bButHelp = cbKey_->isChecked();
    emit stored();
    accept();
}

void WPref::buCancel_Action() {
    reject();
}
