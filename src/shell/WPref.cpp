#include "shell/WPref.h"

#include "controls/SingleWindow.h"
#include "core/Flags.h"
#include "core/Machine.h"
#include "face/FaceArt.h"
#include "keyequiv/Wkeys.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace {

enum class Kind { Group, Check, Bevel, Push };

// The controls in creation order, placed in window coordinates.
struct Control {
    const char* name;
    Kind kind;
    QRect geometry;
    const char* caption;
    int fontSize;
    // Lines separated by CR, as the layout texts store them.
    const char* help;
};

constexpr QRect kGroup{10, 10, 220, 170};

const Control kControls[] = {
    {"GroupBox1", Kind::Group, kGroup, "General Settings", 10, ""},
    {"cbSound", Kind::Check, {25, 30, 200, 20}, "Sounds Enable", 10, ""},
    {"cbSpeak", Kind::Check, {25, 55, 200, 20}, "Speaking Feedback Enable", 10, ""},
    {"cbOn",
     Kind::Check,
     {25, 80, 200, 20},
     "\"ON\" key quits the application",
     10,
     "If checked then application will quit if you press the \"ON\" key else the calculator "
     "will OFF and stays in a stand by mode."},
    {"beKeys", Kind::Bevel, {40, 140, 160, 22}, "Keyboard Equivalence", 10, ""},
    {"cbKey",
     Kind::Check,
     {25, 105, 200, 20},
     "Show Keyboard Equiv. feedback",
     10,
     "With this option set a pop-up message will\rbe shown when the mouse is over the "
     "calculator's\rbuttons informing you the keyboard equivalences\rassigned."},
    {"buOk", Kind::Push, {130, 200, 70, 20}, "Ok", 12, ""},
    {"buCancel", Kind::Push, {40, 200, 70, 20}, "Cancel", 12, ""},
};

}  // namespace

WPref::WPref(Machine& m, FaceResources& resources, QWidget* parent)
    : QDialog(parent), m_(m), resources_(resources) {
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
}

void WPref::CreateControls() {
    for (const Control& c : kControls) {
        const QString caption = QString::fromLatin1(c.caption);
        // The controls inside the group box stand in its coordinates.
        const bool inGroup = c.kind == Kind::Check || c.kind == Kind::Bevel;
        QWidget* parent = inGroup ? static_cast<QWidget*>(groupBox1_) : this;
        QWidget* w = nullptr;
        switch (c.kind) {
            case Kind::Group:
                w = groupBox1_ = new QGroupBox(caption, parent);
                break;
            case Kind::Check:
                w = new QCheckBox(caption, parent);
                break;
            case Kind::Bevel:
            case Kind::Push: {
                auto* b = new QPushButton(caption, parent);
                // Return always means Ok, whichever button has the focus.
                b->setAutoDefault(false);
                w = b;
                break;
            }
        }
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
    cbSound_ = findChild<QCheckBox*>(QStringLiteral("cbSound"));
    cbSpeak_ = findChild<QCheckBox*>(QStringLiteral("cbSpeak"));
    cbOn_ = findChild<QCheckBox*>(QStringLiteral("cbOn"));
    cbKey_ = findChild<QCheckBox*>(QStringLiteral("cbKey"));
    beKeys_ = findChild<QPushButton*>(QStringLiteral("beKeys"));
    buOk_ = findChild<QPushButton*>(QStringLiteral("buOk"));
    buCancel_ = findChild<QPushButton*>(QStringLiteral("buCancel"));
    buOk_->setDefault(true);
    connect(beKeys_, &QPushButton::clicked, this, &WPref::beKeys_Action);
    connect(buOk_, &QPushButton::clicked, this, &WPref::buOk_Action);
    connect(buCancel_, &QPushButton::clicked, this, &WPref::buCancel_Action);
}

void WPref::Event_Open() {
    cbSound_->setChecked(m_.sim.bSound);
    cbSpeak_->setChecked(m_.flag(Flags::Speech));
    cbOn_->setChecked(m_.sim.bOnMode);
    cbKey_->setChecked(m_.sim.bButHelp);
}

void WPref::beKeys_Action() {
    Wkeys* keys = SingleWindow::instance(keys_, m_, resources_, this);
    if (keys->isVisible()) keys->raise();
    keys->show();
    keys->activateWindow();
}

void WPref::buOk_Action() {
    m_.sim.bSound = cbSound_->isChecked();
    m_.setFlag(Flags::Speech, cbSpeak_->isChecked());
    m_.sim.bOnMode = cbOn_->isChecked();
    m_.sim.bButHelp = cbKey_->isChecked();
    accept();
}

void WPref::buCancel_Action() {
    reject();
}
