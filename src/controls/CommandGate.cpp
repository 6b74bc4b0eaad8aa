#include "controls/CommandGate.h"

#include "controls/FieldMask.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

#include <memory>

namespace CommandGate {

namespace {

constexpr char kHeld[] = "commandGateHeld";
constexpr char kPuttingBack[] = "commandGatePuttingBack";
// How many questions' loops that began over a window still run.
constexpr char kUnderQuestion[] = "commandGateUnderQuestion";

// Marks a control held; false when it was already.
bool markHeld(QObject& control) {
    if (control.property(kHeld).toBool()) return false;
    control.setProperty(kHeld, true);
    return true;
}

// While it lives, a put-back runs in the control's window: the changes it
// makes, to that control or to the others of its group, are not refused
// again.
class PuttingBack {
  public:
    explicit PuttingBack(const QWidget& control)
        : window_(control.window()), was_(active(control)) {
        window_->setProperty(kPuttingBack, true);
    }
    ~PuttingBack() {
        if (window_) window_->setProperty(kPuttingBack, was_);
    }
    PuttingBack(const PuttingBack&) = delete;
    PuttingBack& operator=(const PuttingBack&) = delete;

    static bool active(const QWidget& control) {
        return control.window()->property(kPuttingBack).toBool();
    }

  private:
    QPointer<QWidget> window_;
    bool was_;
};

// Turns back a checkable button whose state a refused change set to checked.
void putBack(QAbstractButton& button, bool checked) {
    // Already back: it went on as another of its exclusive group went off,
    // and that one, put back first, put it off.
    if (button.isChecked() != checked) return;
    const PuttingBack scope(button);
    // Off as another of its group came on: on again puts that one off.
    if (!checked) {
        button.setChecked(true);
        return;
    }
    // On, none of its radios on before: radios never let the one that is on
    // go off by itself.
    const bool exclusive = button.autoExclusive();
    button.setAutoExclusive(false);
    button.setChecked(false);
    button.setAutoExclusive(exclusive);
}

// Holds a field's text: the one last shown while the window took commands
// is put back.
template <typename Field, typename Changed, typename Set>
void holdText(Field& field, Changed changed, QString (Field::*get)() const, Set set) {
    if (!markHeld(field)) return;
    auto kept = std::make_shared<QString>((field.*get)());
    QObject::connect(&field, changed, &field, [&field, kept, get, set] {
        if (PuttingBack::active(field)) return;
        if (open(field)) {
            *kept = (field.*get)();
            return;
        }
        const PuttingBack scope(field);
        set(field, *kept);
    });
}

}  // namespace

Question::Question() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->setProperty(kUnderQuestion, window->property(kUnderQuestion).toInt() + 1);
        under_.append(window);
    }
}

Question::~Question() {
    for (const QPointer<QWidget>& window : std::as_const(under_))
        if (window)
            window->setProperty(kUnderQuestion, window->property(kUnderQuestion).toInt() - 1);
}

bool open(const QWidget& control) {
    if (control.window()->property(kUnderQuestion).toInt() > 0) return false;
    const QWindow* own = control.window()->windowHandle();
    const QWindow* top = QGuiApplication::modalWindow();
    // Every modal window of the application blocks all the others: the one
    // shown last decides, unless it is the window itself or one of its own
    // children.
    return !own || !top || top == own || top->isAncestorOf(own, QWindow::IncludeTransients);
}

void hold(QAbstractButton& button) {
    if (!markHeld(button)) return;
    QObject::connect(&button, &QAbstractButton::toggled, &button, [&button](bool checked) {
        if (!PuttingBack::active(button) && !open(button)) putBack(button, checked);
    });
}

void hold(QLineEdit& field) {
    holdText(field, &QLineEdit::textChanged, &QLineEdit::text, &FieldMask::putBack);
}

void hold(QPlainTextEdit& area) {
    // An area tells a change as its text changes, before textChanged().
    holdText(area, &QPlainTextEdit::textChanged, &QPlainTextEdit::toPlainText,
             [](QPlainTextEdit& a, const QString& text) { a.setPlainText(text); });
}

void hold(QAbstractItemView& view) {
    QItemSelectionModel* selection = view.selectionModel();
    // A view given another model has another selection to hold.
    if (!selection || !markHeld(*selection)) return;
    QObject::connect(
        selection, &QItemSelectionModel::selectionChanged, &view,
        [&view, selection](const QItemSelection& selected, const QItemSelection& deselected) {
            if (PuttingBack::active(view) || open(view)) return;
            const PuttingBack scope(view);
            selection->select(selected, QItemSelectionModel::Deselect);
            selection->select(deselected, QItemSelectionModel::Select);
        });
}

}  // namespace CommandGate
