#pragma once

#include <QHash>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>

class Machine;
class ManualTimers;

// Drives a cold-started machine on a manual clock from text commands, one per
// line ("#" starts a comment): keys, typed characters, waiting, running, the
// files the application reads (memory, preferences, programs, overlays,
// modules), program lines as the editor inserts them, and the state printed
// in a fixed form. Its sound, beep, speech and dialogs are recorders: the
// beeps and the speech since the last "show" can be printed, and every
// message the calculator shows is printed as a "message=" line after the
// command that showed it. The headless driver program and the golden-script
// tests share it.
class KeyDriver {
  public:
    using Command = std::function<void(KeyDriver& driver, const QString& args, QTextStream& out)>;

    KeyDriver();
    ~KeyDriver();
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;

    Machine& machine() { return *machine_; }
    ManualTimers& clock() { return *clock_; }

    // The commands, one per line, as --help shows them.
    static QString help();

    // The folder relative file names are taken from; the current directory
    // when none is set.
    void setFolder(const QString& folder) { folder_ = folder; }
    QString filePath(const QString& name) const;

    // Runs one command line; blank and comment lines do nothing. An unknown
    // command or a bad argument prints one "error:" line.
    void execute(const QString& line, QTextStream& out);
    // Runs every line of in.
    void run(QTextStream& in, QTextStream& out);
    // Adds a command, or replaces the one of that name.
    void addCommand(const QString& name, Command command);

    // Presses and releases the key with that key code; false when none has it.
    bool key(int keyCode);
    // Types each character as on the computer keyboard, 100 ms apart, so that
    // each key is released before the next one.
    void type(const QString& text);
    // Advances the clock until no program runs (its ending tick and pauses
    // included), at most maxMs.
    void runPrograms(qint64 maxMs = 10 * 60 * 1000);
    // The state lines of "show" and the tape rows printed since the last one.
    void show(QTextStream& out);
    // Every line of every user-memory program as "PRG:LINE TEXT", a comment
    // after the line separator (\x00).
    void list(QTextStream& out) const;
    // Data registers from..to as "Rnnn=tag|payload"; false when there is no
    // register from.
    bool regs(QTextStream& out, int from, int to) const;
    // What the platform was asked since the last "show": system beeps and
    // sounds ("beep", "sound=Tone3"; key clicks counted in one "clicks=" line),
    // and texts spoken ("speech=|text|" and "interrupt" or "queued").
    void beeps(QTextStream& out) const;
    void speech(QTextStream& out) const;
    // Reads a file by its kind (extension): memory, preferences, program,
    // overlay or module, as the application's commands do. False, with a
    // reason, when it could not.
    bool load(const QString& path, QString* reason);

    // What the platform stand-ins recorded (KeyDriver.cpp).
    struct Recorders;

  private:
    void addStandardCommands();
    void addFileCommands();
    void printMessages(QTextStream& out);

    ManualTimers* clock_ = nullptr;
    std::shared_ptr<Recorders> recorders_;
    std::unique_ptr<Machine> machine_;
    QHash<QString, Command> commands_;
    QString folder_;
    qint64 tapeShown_ = 0;  // rows of the roll shown so far
};
