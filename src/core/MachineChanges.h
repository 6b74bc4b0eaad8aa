#pragma once

#include <QFlags>
#include <QObject>

#include <memory>

class Timer;
class TimerFactory;

// What changed in a machine, for the views that show it.
enum class Aspect : unsigned {
    // The display line was redrawn: a key, a function or a command ended.
    Display = 1u << 0,
    // X, Y, Z, T, LAST X and the ALPHA register.
    Stack = 1u << 1,
    // The data registers.
    Registers = 1u << 2,
    // The flags: the display format, the printer and its trace mode among them.
    Flags = 1u << 3,
    // The program pointer: the current module, program, line and overlay.
    Pointer = 1u << 4,
    // The programs held anywhere, their names, lines and order.
    Programs = 1u << 5,
    // The keyboard overlays and their assignments.
    Overlays = 1u << 6,
    // The plugged application modules and their names.
    Modules = 1u << 7,
    // The face's scale, its layout or the attached printer: the face is laid
    // out again and its window fitted to it.
    FaceShape = 1u << 8,
    // The calculator was switched off or on (VarsSimulator::bOFF).
    Power = 1u << 9,
    // POWER switched the calculator off with the ON-key preference set: the
    // application is to end. A request rather than a state, delivered with
    // the changes so that the quit runs after the key's event.
    Quit = 1u << 10,
};
Q_DECLARE_FLAGS(Aspects, Aspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(Aspects)

// The machine's one change notice. Whatever changes the machine marks what it
// changed; the views connect to changed() and look at the aspects they show.
// The marks of one event-loop turn reach them as one notice after the event
// that made them, however many came (a key redraws the display twice, a
// running program up to a hundred times a second).
//
// The engine does not record which registers or flags a key or a function
// wrote; the end of each (the display redrawn, the state reset while the
// calculator is off) marks the whole calculator state (kCalculatorState).
// A change that ends in no redraw (the editor's commit, a module plugged in
// from a menu, a program moved in the memory viewer) marks its own aspects.
//
// The notice runs from one of the machine's timers, so it waits, like every
// other action of the machine, while a dialog is open; a manual clock
// delivers it at its next advance.
class MachineChanges : public QObject {
    Q_OBJECT

  public:
    static constexpr Aspects kCalculatorState = Aspect::Stack | Aspect::Registers | Aspect::Flags |
                                                Aspect::Pointer | Aspect::Programs |
                                                Aspect::Overlays | Aspect::Modules;

    // The timers must outlive this object.
    explicit MachineChanges(TimerFactory& timers);
    ~MachineChanges() override;

    void mark(Aspects what);
    // What the next notice will carry; none when no notice waits.
    Aspects pending() const { return pending_; }
    // How many marks were made so far: a view that keeps a picture of the
    // machine knows by it whether anything was marked since it took one.
    quint64 marks() const { return marks_; }
    // Sends the waiting notice now (the timer's action).
    void flush();

  signals:
    void changed(Aspects what);

  private:
    std::unique_ptr<Timer> timer_;
    Aspects pending_;
    quint64 marks_ = 0;
};
