#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <type_traits>
#include <utility>

class QAbstractItemView;

// Qt keeps the mouse and the keyboard from a window while a modal window
// opened after it stands over it: a question one of its handlers asked and
// waits inside for, a file chooser, another window of the workbench. It does
// not keep out assistive technology: a screen reader's press still reaches the
// window's buttons, tabs, pop-ups and keys, and their command would run inside
// the handler that waits, on the state that handler goes on with once the
// question is answered (a second Remove Module under the first one's question
// removes the next module as well; a key of the face runs the calculator
// inside a dialog's event loop, or behind the editor).
//
// So a command of a control enters through this gate, which refuses it, as Qt
// refuses the click, while a modal window stands over the control's window;
// nothing greys out. Every window wires its controls' commands through
// click() and connect() below; a control that changed itself as it was
// pressed (a tab, a pop-up's choice) shows again, at the refusal, what its
// window holds. The controls whose objects for assistive technology are the
// application's own (the face's keys, the tape's buttons) ask open() in their
// press action; the menu commands are gated where they are dispatched
// (AppActions).
//
// A control that keeps a state the window reads later (a check box, a radio
// or mode button, a text field, a list's selection) is held as well: the tree
// sets that state without any command (a Toggle action, an editable text, a
// row selected), and the window would read it once the question is answered
// (Ok would store a check box toggled under the key map; a save would write
// the name typed into the editor under its file chooser). A change made to a
// held control under a question is put back at once (a line edit's text as
// soon as its change has been told, FieldMask::putBack), and the control
// tells its change and the put-back as it tells any other (views, followers
// and assistive technology all end where they were); the window's commands
// wired here are refused for both. A window's own code changes a held control only
// while no question stands over the window.
//
// A question is answered before its event loop ends: the box goes as the
// answer is given, but the handler that asked still waits inside the loop
// while a loop begun under it (a pop-up's rows, a second question) runs. So
// the windows that stood when a question's loop began take no command until
// that loop has ended (Question), whether or not its box still shows: a
// command then would run inside the handler that waits, and a window closed
// then would be freed under the handler and its question.
namespace CommandGate {

// Whether control's window takes commands: no modal window stands over it,
// other than the window itself or one of its own, and no question's loop
// that began over it still runs.
bool open(const QWidget& control);

// Held while a question's event loop runs, made before the question's own
// window: every window that stands then takes no command until it goes.
class Question {
  public:
    Question();
    ~Question();
    Question(const Question&) = delete;
    Question& operator=(const Question&) = delete;

  private:
    QList<QPointer<QWidget>> under_;
};

// Holds what the control shows while its window takes no commands: a
// checkable button's state (an exclusive group's with it), a field's text, a
// view's selection. Holding a control twice holds it once.
void hold(QAbstractButton& button);
void hold(QLineEdit& field);
void hold(QPlainTextEdit& area);
void hold(QAbstractItemView& view);

// Connects a command signal of control to command (called with the signal's
// arguments, or with none when it takes none), which runs only while
// control's window takes commands; refused, when given, runs instead.
template <typename Control, typename Signal, typename Command>
QMetaObject::Connection connect(Control* control, Signal signal, const QObject* context,
                                Command command, std::function<void()> refused = {}) {
    return QObject::connect(
        control, signal, context,
        [control, command = std::move(command), refused = std::move(refused)](auto... args) {
            if (!open(*control)) {
                if (refused) refused();
            } else if constexpr (std::is_invocable_v<const Command&, decltype(args)...>) {
                std::invoke(command, args...);
            } else if constexpr (std::is_invocable_v<const Command&>) {
                std::invoke(command);
            }
        });
}

// Connects button's clicked() to command, as connect() does; the button is
// held, so that a refused press of a checkable one leaves it as it was.
template <typename Command>
QMetaObject::Connection click(QAbstractButton* button, const QObject* context, Command command) {
    hold(*button);
    return connect(button, &QAbstractButton::clicked, context, std::move(command));
}

// Connects a checkable button's toggled() to command, as connect() does, the
// button held: a command that follows the state, whichever way it changed (a
// click, a Toggle action of assistive technology).
template <typename Command>
QMetaObject::Connection toggle(QAbstractButton* button, const QObject* context, Command command) {
    hold(*button);
    return connect(button, &QAbstractButton::toggled, context, std::move(command));
}

// Connects a control that follows a checkable button's state (a group
// enabled while the box that heads it is ticked) to the button's toggled(),
// the button held; unlike a command, a follower runs under a question too.
// It is given the state the button shows, never the one the signal carried:
// a put-back happens inside the signal of the change it undoes, so the
// receivers after the gate's are told the put-back first and the refused
// change after it.
template <typename Follow>
QMetaObject::Connection follow(QAbstractButton* button, const QObject* context, Follow follow) {
    hold(*button);
    return QObject::connect(button, &QAbstractButton::toggled, context,
                            [button, follow = std::move(follow)] { follow(button->isChecked()); });
}

// Connects a text field's or area's textChanged() to command, as connect()
// does, the field held.
template <typename Field, typename Command>
QMetaObject::Connection edit(Field* field, const QObject* context, Command command) {
    hold(*field);
    return connect(field, &Field::textChanged, context, std::move(command));
}

}  // namespace CommandGate
