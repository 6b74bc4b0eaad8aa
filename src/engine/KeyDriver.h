#pragma once

#include <QHash>
#include <QString>
#include <QTextStream>

#include <functional>
#include <memory>

class Machine;
class ManualTimers;

// Drives a cold-started machine on a manual clock from text commands, one per
// line ("#" starts a comment): keys, typed characters, waiting, running, and
// the state printed in a fixed form. The headless driver program and the
// golden-script tests share it.
class KeyDriver {
  public:
    using Command = std::function<void(KeyDriver& driver, const QString& args, QTextStream& out)>;

    KeyDriver();
    ~KeyDriver();
    KeyDriver(const KeyDriver&) = delete;
    KeyDriver& operator=(const KeyDriver&) = delete;

    Machine& machine() { return *machine_; }
    ManualTimers& clock() { return *clock_; }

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
    // Every line of every user-memory program as "PRG:LINE TEXT".
    void list(QTextStream& out) const;

  private:
    void addStandardCommands();

    ManualTimers* clock_ = nullptr;
    std::unique_ptr<Machine> machine_;
    QHash<QString, Command> commands_;
    qint64 tapeShown_ = 0;  // rows of the roll shown so far
};
