#include "printer/WPrinting.h"

#include "controls/CommandGate.h"
#include "controls/FieldMask.h"
#include "controls/ScreenFit.h"
#include "core/Machine.h"
#include "engine/Display.h"
#include "engine/Entry.h"
#include "face/FaceArt.h"
#include "printer/model/StateReport.h"
#include "printer/model/TextExport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <functional>
#include <utility>

namespace {

constexpr int kLastFlag = 29;

// Places a control by its window coordinates, whatever its parent.
template <typename W>
W* placed(W* w, QWidget* window, const char* name, const QRect& at) {
    w->setObjectName(QLatin1String(name));
    const QPoint origin =
        w->parentWidget() == window ? QPoint() : w->parentWidget()->mapTo(window, QPoint());
    w->setGeometry(at.translated(-origin));
    w->setFont(FaceArt::font(QStringLiteral("Verdana"), 12));
    return w;
}

// Runs an action once, after the next release of a mouse button anywhere in
// the application: it sees the release before the control it goes to, and
// the action waits for the event loop, so the click has acted by then.
class ReleaseWatch : public QObject {
  public:
    ReleaseWatch(QObject* parent, std::function<void()> action)
        : QObject(parent), action_(std::move(action)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && action_) {
            qApp->removeEventFilter(this);
            action_();
            action_ = nullptr;
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> action_;
};

void setTextColour(QLineEdit* field, const QColor& colour) {
    QPalette p = field->palette();
    p.setColor(QPalette::Text, colour);
    field->setPalette(p);
}

}  // namespace

WPrinting::WPrinting(Machine& m, WorkbenchSettings& settings, FaceResources& resources,
                     PrintingMode mode, QWidget* parent)
    : GuardedDialog(parent), m_(m), printer_(settings, resources) {
    setObjectName(QStringLiteral("WPrinting"));
    setFixedSize(390, 290);
    setModal(true);
    ScreenFit::centreWhenShown(*this);
    CreateControls();
    printer_.showDialogsOver(this);
    const PrintingSetup setup = printingSetup(mode);
    setWindowTitle(setup.title);
    buPageSetUp_->setVisible(setup.pageSetupVisible);
    buDoIt_->setText(setup.doItCaption);
}

QLineEdit* WPrinting::rangeField(QWidget* parent, const char* name, const QRect& at,
                                 const QString& text) {
    auto* field = placed(new QLineEdit(parent), this, name, at);
    // The mask holds the field to three digits. A length limit of the line
    // edit's own would cut a longer text set through assistive technology
    // and tell the reader the text uncut: refused whole by the mask, the
    // text is put back and the reader told so.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), field));
    field->setText(text);
    // A screen reader's text passes the mask too.
    FieldMask::keep(*field);
    CommandGate::hold(*field);
    field->setEnabled(false);
    field->installEventFilter(this);
    return field;
}

void WPrinting::CreateControls() {
    const auto checkBox = [this](QWidget* parent, const char* name, const QRect& at,
                                 const char* caption, bool ticked) {
        auto* box = placed(new QCheckBox(QLatin1String(caption), parent), this, name, at);
        box->setChecked(ticked);
        // What is exported is what the window shows once its chooser or the
        // page setup is answered: nothing changes under them.
        CommandGate::hold(*box);
        return box;
    };
    const auto radio = [this](QWidget* parent, const char* name, const QRect& at,
                              const char* caption, bool selected) {
        auto* button = placed(new QRadioButton(QLatin1String(caption), parent), this, name, at);
        button->setChecked(selected);
        CommandGate::hold(*button);
        return button;
    };
    const auto label = [this](QWidget* parent, const char* name, const QRect& at) {
        auto* text = placed(new QLabel(QStringLiteral("To"), parent), this, name, at);
        text->setEnabled(false);
        return text;
    };
    const auto group = [this](const char* name, const QRect& at, bool enabled) {
        auto* box = placed(new QGroupBox(this), this, name, at);
        box->setEnabled(enabled);
        return box;
    };

    grMemory_ = group("grMemory", QRect(175, 35, 195, 70), false);
    rbMemory_[0] = radio(grMemory_, "rbMemory", QRect(190, 45, 165, 20), "All Registers", true);
    rbMemory_[1] = radio(grMemory_, "rbMemory", QRect(190, 70, 64, 20), "From", false);
    efMemFrom_ = rangeField(grMemory_, "efMemFrom", QRect(250, 70, 40, 20), QStringLiteral("0"));
    efMemTo_ = rangeField(grMemory_, "efMemTo", QRect(315, 70, 40, 20),
                          QString::number(int(m_.calc.MREG.size()) - 1));
    stMemory_ = label(grMemory_, "stMemory", QRect(295, 70, 20, 20));

    grStack_ = group("grStack", QRect(20, 35, 140, 170), true);
    cbA_ = checkBox(grStack_, "cbA", QRect(35, 170, 110, 20), "Alpha Register", true);
    cbStack_[0] = checkBox(grStack_, "cbStack", QRect(35, 145, 110, 20), "Last X", true);
    cbStack_[4] = checkBox(grStack_, "cbStack", QRect(35, 120, 110, 20), "Stack T", true);
    cbStack_[3] = checkBox(grStack_, "cbStack", QRect(35, 96, 110, 20), "Stack Z", true);
    cbStack_[2] = checkBox(grStack_, "cbStack", QRect(35, 70, 110, 20), "Stack Y", true);
    cbStack_[1] = checkBox(grStack_, "cbStack", QRect(35, 45, 110, 20), "Stack X", true);

    buPageSetUp_ = placed(new QPushButton(QStringLiteral("Page SetUp..."), this), this,
                          "buPageSetUp", QRect(20, 250, 120, 20));
    buCancel_ = placed(new QPushButton(QStringLiteral("Cancel"), this), this, "buCancel",
                       QRect(180, 250, 80, 20));
    buDoIt_ = placed(new QPushButton(QStringLiteral("Print"), this), this, "buDoIt",
                     QRect(280, 250, 90, 20));
    buPageSetUp_->setAutoDefault(false);
    buCancel_->setAutoDefault(false);
    buDoIt_->setDefault(true);

    grFlag_ = group("grFlag", QRect(175, 135, 195, 70), false);
    efFlagFrom_ = rangeField(grFlag_, "efFlagFrom", QRect(250, 170, 40, 20), QStringLiteral("0"));
    rbFlag_[1] = radio(grFlag_, "rbFlag", QRect(190, 170, 64, 20), "From", false);
    rbFlag_[0] = radio(grFlag_, "rbFlag", QRect(190, 145, 100, 20), "All Flags", true);
    efFlagTo_ = rangeField(grFlag_, "efFlagTo", QRect(315, 170, 40, 20), QStringLiteral("29"));
    stFlag_ = label(grFlag_, "stFlag", QRect(300, 170, 20, 20));

    cbFlag_ = checkBox(this, "cbFlag", QRect(175, 110, 195, 20), "Print Flags Status", false);
    cbMemory_ =
        checkBox(this, "cbMemory", QRect(175, 10, 195, 20), "Print Memory Registers", false);
    cbMain_ = checkBox(this, "cbMain", QRect(20, 10, 150, 20), "Main Registers", true);
    cbProgram_ = checkBox(this, "cbProgram", QRect(20, 213, 100, 20), "Programs", false);
    cbUser_ = checkBox(this, "cbUser", QRect(145, 213, 100, 20), "User Assign", false);
    cbPaper_ = checkBox(this, "cbPaper", QRect(270, 213, 100, 20), "Paper Tape", false);

    // The fields and boxes have no caption of their own: name them for
    // screen readers by what they hold.
    grStack_->setAccessibleName(QStringLiteral("Main Registers"));
    grMemory_->setAccessibleName(QStringLiteral("Memory Registers"));
    grFlag_->setAccessibleName(QStringLiteral("Flags"));
    efMemFrom_->setAccessibleName(QStringLiteral("First Register"));
    efMemTo_->setAccessibleName(QStringLiteral("Last Register"));
    efFlagFrom_->setAccessibleName(QStringLiteral("First Flag"));
    efFlagTo_->setAccessibleName(QStringLiteral("Last Flag"));

    // A group box disabled greys every control in it; enabled again, each
    // shows its own state. A tick put back under the page setup or the file
    // chooser takes its group back with it.
    for (auto [box, group] : {std::pair(cbMain_, grStack_), std::pair(cbMemory_, grMemory_),
                              std::pair(cbFlag_, grFlag_)})
        CommandGate::follow(box, group, [group = group](bool on) { group->setEnabled(on); });
    // The range fields follow the choice however it is made: a click,
    // the arrow keys or assistive technology's toggle action, which sends
    // no click.
    for (QRadioButton* b : rbMemory_)
        CommandGate::toggle(b, this, [this] { rbMemory_Action(); });
    for (QRadioButton* b : rbFlag_)
        CommandGate::toggle(b, this, [this] { rbFlag_Action(); });
    CommandGate::click(buPageSetUp_, this, [this] { buPageSetUp_Action(); });
    CommandGate::click(buCancel_, this, [this] { reject(); });
    CommandGate::click(buDoIt_, this, [this] { buDoIt_Action(); });
}

ExportChoices WPrinting::choices() const {
    ExportChoices c;
    c.main = cbMain_->isChecked();
    c.alpha = cbA_->isChecked();
    for (size_t i = 0; i < c.stack.size(); ++i)
        c.stack[i] = cbStack_[i]->isChecked();
    c.registers = cbMemory_->isChecked();
    c.allRegisters = rbMemory_[0]->isChecked();
    c.registerFrom = ExportChoices::fieldValue(efMemFrom_->text());
    c.registerTo = ExportChoices::fieldValue(efMemTo_->text());
    c.flags = cbFlag_->isChecked();
    c.allFlags = rbFlag_[0]->isChecked();
    c.flagFrom = ExportChoices::fieldValue(efFlagFrom_->text());
    c.flagTo = ExportChoices::fieldValue(efFlagTo_->text());
    c.programs = cbProgram_->isChecked();
    c.user = cbUser_->isChecked();
    c.paper = cbPaper_->isChecked();
    return c;
}

void WPrinting::rbMemory_Action() {
    const bool range = !rbMemory_[0]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(efMemFrom_), static_cast<QWidget*>(efMemTo_),
                       static_cast<QWidget*>(stMemory_)})
        w->setEnabled(range);
}

void WPrinting::rbFlag_Action() {
    const bool range = !rbFlag_[0]->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(efFlagFrom_), static_cast<QWidget*>(efFlagTo_),
                       static_cast<QWidget*>(stFlag_)})
        w->setEnabled(range);
}

void WPrinting::buPageSetUp_Action() {
    if (m_.sim.bSound) m_.sound().play(QStringLiteral("Sound1"));
    printer_.pageSetup();
}

void WPrinting::buDoIt_Action() {
    // Nothing is printed or exported while the window cannot close.
    if (!closable()) return;
    if (buDoIt_->text() == QLatin1String("Print"))
        Printing();
    else
        Export();
}

void WPrinting::Printing() {
    const ExportChoices c = choices();
    if (!StateReport::hasSomething(c)) {
        m_.beep().beep();
        m_.dialogs().message(QStringLiteral("Select Something to Print"));
        return;
    }
    // The report is planned once the print dialog was answered.
    const bool printed =
        printer_.print([this, c](const Printout::Area& area, const Printout::Measure& measure) {
            endEntry();
            return StateReport::plan(m_, c, area, measure);
        });
    if (printed) accept();
}

void WPrinting::Export() {
    if (TextExport::Export(m_, choices(), [this] { endEntry(); }) == FileResult::Done) accept();
}

PrintingDone WPrinting::done() const {
    if (result() != QDialog::Accepted) return PrintingDone::Unused;
    return entryRefused_ ? PrintingDone::EntryRefused : PrintingDone::Done;
}

// The window opens over an entry, which stays open when it is closed unused
// or its chooser cancelled. Before anything is printed or exported the entry
// ends as at any command, through the range test: a line keyed in PRGM mode
// is in the program, a number in X as ENTER would enter it (X 0 and OUT OF
// RANGE when refused).
void WPrinting::endEntry() {
    if (Calculator::EndEntryFirst(m_)) entryRefused_ = true;
}

void WPrinting::rangeFieldLeft(QLineEdit* field, Qt::FocusReason reason) {
    const bool registers = field == efMemFrom_ || field == efMemTo_;
    QLineEdit* from = registers ? efMemFrom_ : efFlagFrom_;
    QLineEdit* to = registers ? efMemTo_ : efFlagTo_;
    const int upper = registers ? int(m_.calc.MREG.size()) - 1 : kLastFlag;
    const int f = ExportChoices::fieldValue(from->text());
    const int t = ExportChoices::fieldValue(to->text());
    const bool accepted = field == from ? ExportChoices::fromAccepted(f, t, upper)
                                        : ExportChoices::toAccepted(f, t, upper);
    if (accepted) {
        setTextColour(field, Qt::black);
        return;
    }
    m_.beep().beep();
    setTextColour(field, QColor(255, 0, 0));
    if (reason == Qt::MouseFocusReason) {
        // The focus went with a press on another control. Taken back before
        // the release, it would lift that button and swallow its click.
        qApp->installEventFilter(new ReleaseWatch(field, [this, field] { refocus(field); }));
        return;
    }
    refocus(field);
}

void WPrinting::refocus(QLineEdit* field) {
    QTimer::singleShot(0, field, [this, field] {
        refocusing_ = true;
        field->setFocus(Qt::OtherFocusReason);
        refocusing_ = false;
        field->selectAll();
    });
}

void WPrinting::keyPressEvent(QKeyEvent* event) {
    // A dialog takes Escape as its Cancel; this window has no cancel key.
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    GuardedDialog::keyPressEvent(event);
}

bool WPrinting::eventFilter(QObject* watched, QEvent* event) {
    // Only a move to another control of the window is a leave: not the
    // window losing the focus to another one, nor a menu popping up.
    if (event->type() == QEvent::FocusOut && !refocusing_) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return GuardedDialog::eventFilter(watched, event);
        for (QLineEdit* field : {efMemFrom_, efMemTo_, efFlagFrom_, efFlagTo_})
            if (watched == field) rangeFieldLeft(field, reason);
    }
    return GuardedDialog::eventFilter(watched, event);
}
