/*
 * Turns text lines into calls on a simulated calculator and prints its state as plain lines. The
 * constructor builds the machine with a hand-driven clock and with sound, beep, speech and dialog
 * services that write into one shared record, then fills the command table. execute splits a line
 * into name and arguments, calls the function found under the name and then prints the messages
 * that piled up. The type, wait and run commands move the clock. show empties the sound and speech
 * records and remembers how far the tape was printed, so where it stands in a script decides what
 * later beeps, speech and show commands print.
 */
#include "qxztk-drive/KeyDriver.h"

#include "core/Bounds.h"
#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/FileTypes.h"
#include "core/KeyEquivalences.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "core/MemFile.h"
#include "core/NamedTexts.h"
#include "core/Preferences.h"
#include "core/ProgramEditing.h"
#include "core/ProgramLine.h"
#include "core/RecordLoad.h"
#include "core/WorkbenchSettings.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/Errors.h"
#include "engine/Keys.h"
#include "engine/TypedLine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <iterator>

// Shared by the driver, which reads and empties it, and the four services below, which append to
// it. The services are moved into the machine, so shared ownership keeps the record alive for
// whichever side is destroyed last.
struct KeyDriver::Recorders {
    // System beeps (as empty names) and sounds, in the order asked for.
    QStringList sounds;
    // The text, and whether it was to interrupt the speech before it.
    std::vector<std::pair<QString, bool>> said;
    // Messages and prompts not yet printed.
    QStringList messages;
};

namespace {

using Recorders = KeyDriver::Recorders;

class DriverSound : public SoundPlayer {
  public:
    explicit DriverSound(std::shared_ptr<Recorders> r) : r_(std::move(r)) {}
    void play(const QString& name) override { r_->sounds.append(name); }

  private:
    std::shared_ptr<Recorders> r_;
};

// A beep goes into the same list as the sounds, so the order between the two survives; the empty
// name is what tells it apart when beeps prints the list.
class DriverBeep : public SystemBeep {
  public:
    explicit DriverBeep(std::shared_ptr<Recorders> r) : r_(std::move(r)) {}
    void beep() override { r_->sounds.append(QString()); }

  private:
    std::shared_ptr<Recorders> r_;
};

class DriverSpeaker : public Speaker {
  public:
    explicit DriverSpeaker(std::shared_ptr<Recorders> r) : r_(std::move(r)) {}
    void say(const QString& text, bool interrupt) override {
        r_->said.emplace_back(text, interrupt);
    }

  private:
    std::shared_ptr<Recorders> r_;
};

// Messages are printed; a prompt is printed and dismissed;
// no file is ever chosen: the commands name their files.
class DriverDialogs : public Dialogs {
  public:
    explicit DriverDialogs(std::shared_ptr<Recorders> r) : r_(std::move(r)) {}
    void message(const QString& text) override { r_->messages.append(text); }
    using Dialogs::ask;
    // The choices offered are ignored: the caller gets the answer it named for a dismissed prompt,
    // so a script never waits for input here.
    int ask(const QString& text, const QStringList&, int dismissed, Icon) override {
        r_->messages.append(text);
        return dismissed;
    }
    using Dialogs::openFile;
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override {
        return {};
    }

  private:
    std::shared_ptr<Recorders> r_;
};

// Control characters would break the line-based output: they are written as
// \xNN.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // A Return, code 13, becomes \x0d: two hex digits, padded with a zero.
        if (c.unicode() < 32 || c.unicode() == 127)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Prints a cell as tag|payload, cut at the first separator. A cell without one is all payload and
// gets an empty tag, so "ABC" prints as "|ABC" and the bar is there in both cases.
QString cellText(const QString& cell) {
    const qsizetype sep = cell.indexOf(Cell::kSep);
    if (sep < 0) return QLatin1Char('|') + printable(cell);
    return printable(cell.left(sep)) + QLatin1Char('|') + printable(cell.mid(sep + 1));
}

// The text of a type or line command: \r is Return (a script's line end),
// \s a blank, \0 the separator before a line's comment, \h "#", \\ a
// backslash.
QString unescape(const QString& text) {
    static const std::pair<QChar, QChar> kEscapes[] = {{QLatin1Char('r'), QChar(13)},
                                                       {QLatin1Char('s'), QLatin1Char(' ')},
                                                       {QLatin1Char('0'), Cell::kLineSep},
                                                       {QLatin1Char('h'), QLatin1Char('#')},
                                                       {QLatin1Char('\\'), QLatin1Char('\\')}};
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end, or before a letter not in the table, stays as written, and
        // the letter after it is then read as ordinary text.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const auto* e = std::find_if(std::begin(kEscapes), std::end(kEscapes),
                                         [&](const auto& k) { return k.first == text.at(i + 1); });
            if (e != std::end(kEscapes)) {
                out += e->second;
                // Steps over the escaped letter too. Without this, \\s would give a backslash and
                // then be read again as a blank, instead of a backslash followed by "s".
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

// The line without its comment: "#" at the start or after a blank.
QString withoutComment(const QString& line) {
    // "type A#B" keeps its "#", since no blank stands before it, while "type A #B" is cut to "type
    // A ". To type a "#" after a blank, a script writes \h, which is turned into "#" after this
    // step.
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    }
    return line;
}

// The whole text must be a decimal integer that fits an int; empty text fails. On failure *value
// is overwritten with 0, so callers have to test the result before they use it.
bool readInt(const QString& text, int* value) {
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

}  // namespace

// The order matters: the services must exist before the machine that takes them over, and the
// machine must be initialized before the keyboard is set up on it.
KeyDriver::KeyDriver() : recorders_(std::make_shared<Recorders>()) {
    auto timers = std::make_unique<ManualTimers>();
    // The plain pointer is taken before ownership moves into the services, and through them to the
    // machine. It is not to be deleted here, and it is of use only while machine_ lives.
    clock_ = timers.get();
    Services services;
    services.timers = std::move(timers);
    services.sound = std::make_unique<DriverSound>(recorders_);
    services.beep = std::make_unique<DriverBeep>(recorders_);
    services.speech = std::make_unique<DriverSpeaker>(recorders_);
    services.dialogs = std::make_unique<DriverDialogs>(recorders_);
    machine_ = std::make_unique<Machine>(std::move(services));
    General::Initialize(*machine_);
    Calculator::Attach(*machine_);
    General::DefaultKeyboard(*machine_);
    addStandardCommands();
    addFileCommands();
}

QString KeyDriver::help() {
    return QStringLiteral(
        "Commands, one per line on standard input (\"#\" after a blank starts a comment):\n"
        "  key CODE...      press and release the keys with these key codes (11..84, 1..4)\n"
        "  keys CODE...     the same\n"
        "  down CODE...     press the keys only\n"
        "  up CODE...       release them\n"
        "  type TEXT        type TEXT on the computer keyboard, 100 ms a key\n"
        "  wait MS          let MS milliseconds pass\n"
        "  run              let a running program run to its end (10 minutes at most)\n"
        "  sf N, cf N       set or clear flag N\n"
        "  show             display, stack, ALPHA, flags, program pointer, error, new tape rows\n"
        "  list             every line of every program in program memory (a comment\n"
        "                   after \\x00)\n"
        "  regs [FROM [TO]] data registers FROM to TO (all; FROM alone: to the last)\n"
        "  beeps            system beeps and sounds since the last show\n"
        "  speech           texts spoken since the last show\n"
        "  load PATH        read a memory (.mzt), preferences (.prf), program (.pzt),\n"
        "                   overlay (.ozt) or module (.azt) file, as the menus do\n"
        "  plug PATH        plug in an application module (.azt)\n"
        "  module NAME      plug in an empty application module named NAME\n"
        "  view             where the display's window on a line wider than the\n"
        "                   display begins, in pixels (it moves while a message scrolls)\n"
        "  line TEXT        insert a program line as the program editor does, after\n"
        "                   the current line of program memory: the line the keys make\n"
        "                   of TEXT, or an error naming why they make none\n"
        "In TEXT: \\r is Return (a line end in a script), \\s a blank, \\0 the separator\n"
        "before a line's comment, \\h \"#\", \\\\ a backslash. Messages the calculator\n"
        "shows are printed as \"message=\" lines.\n");
}

// Absolute names, and every name while no folder is set, come back unchanged.
QString KeyDriver::filePath(const QString& name) const {
    if (folder_.isEmpty() || QFileInfo(name).isAbsolute()) return name;
    return QDir(folder_).filePath(name);
}

// Defined here and not in the header because destroying the unique_ptr needs the complete Machine
// type, which the header only declares.
KeyDriver::~KeyDriver() = default;

// Inserting under a name already in the table replaces the earlier function, so a caller can
// override a built-in command after construction.
void KeyDriver::addCommand(const QString& name, Command command) {
    commands_.insert(name, std::move(command));
}

void KeyDriver::execute(const QString& rawLine, QTextStream& out) {
    // The comment goes first, then the blanks it leaves at the end. Blanks at either end of the
    // arguments are lost as well, which is why a script writes \s for one that has to be typed.
    const QString line = withoutComment(rawLine).trimmed();
    if (line.isEmpty()) return;
    // Only a blank ends the name; a tab inside the line stays part of it. "sf  5" gives the name
    // "sf" and, after trimming, the argument "5".
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? line : line.left(blank);
    const QString args = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    auto it = commands_.constFind(name);
    if (it == commands_.constEnd()) {
        out << "error: unknown command: " << name << '\n';
        return;
    }
    it.value()(*this, args, out);
    // Messages follow the command's own output. Functions that call load, key or type directly,
    // without execute, leave their messages in the record until the next command is executed.
    printMessages(out);
}

void KeyDriver::printMessages(QTextStream& out) {
    for (const QString& text : std::as_const(recorders_->messages))
        out << "message=|" << printable(text) << "|\n";
    // Emptied here and not by show, so a message is printed once, after the command that caused
    // it.
    recorders_->messages.clear();
}

void KeyDriver::run(QTextStream& in, QTextStream& out) {
    QString line;
    while (in.readLineInto(&line)) {
        execute(line, out);
        // Flushed line by line so that a program feeding commands through a pipe can read the
        // answer before it sends the next one.
        out.flush();
    }
}

// An unknown code leaves the machine untouched. The clock does not move between press and release.
bool KeyDriver::key(int keyCode) {
    const int index = KeyTable::indexOfCode(keyCode);
    if (index < 0) return false;
    Calculator::ButDown(*machine_, index);
    Calculator::ButUp(*machine_, index);
    return true;
}

void KeyDriver::type(const QString& text) {
    for (QChar c : text) {
        Calculator::Event_KeyDown(*machine_, QString(c));
        clock_->advance(100);
    }
}

// Fires one timer at a time and tests the state again after each, so the clock stops at the tick
// that ended the run and not at the limit.
void KeyDriver::runPrograms(qint64 maxMs) {
    const qint64 end = clock_->nowMs() + maxMs;
    // A run ends at the tick after bRun went false: that tick shows the end.
    const VarsSimulator& s = machine_->sim;
    while (s.bRun || s.TRun->isActive()) {
        const qint64 due = clock_->nextDue();
        // Nothing is due, or only after the limit: the clock goes just to the limit and the run is
        // left as it is. Started at 5000 with 600000 allowed, the limit is 605000; a timer due at
        // 605000 still fires, one due at 605001 does not.
        if (due < 0 || due > end) {
            clock_->advance(end - clock_->nowMs());
            return;
        }
        clock_->fireNext();
    }
}

// Not a plain query: it moves the tape position on and empties the sound and speech records, so
// beeps and speech must be asked for before it.
void KeyDriver::show(QTextStream& out) {
    const Machine& m = *machine_;
    const VarsCalculator& c = m.calc;
    out << "display=|" << printable(Calculator::DisplayText(m)) << "|\n";
    static const struct {
        const char* label;
        int index;
    } cells[] = {{"X", VarsCalculator::X},
                 {"Y", VarsCalculator::Y},
                 {"Z", VarsCalculator::Z},
                 {"T", VarsCalculator::T},
                 {"L", VarsCalculator::L}};
    for (const auto& cell : cells)
        out << cell.label << '=' << cellText(c.Stack[size_t(cell.index)]) << '\n';
    out << "alpha=|" << printable(c.AlphaReg) << "|\n";
    QString flags;
    // One digit per flag with flag 0 leftmost, so the position in the text is the flag's number.
    for (bool f : c.Flag)
        flags += f ? QLatin1Char('1') : QLatin1Char('0');
    out << "flags=" << flags << '\n';
    out << "pc=" << c.currMod << ',' << c.currPrg << ',' << c.currLine << '\n';
    out << "err=" << c.errCode << '\n';
    // Rows count from the start of the roll, those pushed off the top included.
    const auto& rows = m.tape.rows();
    const qint64 dropped = m.tape.dropped();
    // With 10 rows dropped and 5 kept, the roll ends at 15. If 12 were shown before, rows 12 to 14
    // are printed, from places 2 to 4 of the kept rows. If only 8 were shown, printing starts at
    // 10, as rows 8 and 9 are gone.
    const qint64 end = dropped + qint64(rows.size());
    if (tapeShown_ > end) tapeShown_ = 0;  // the tape was cleared
    for (qint64 i = std::max(tapeShown_, dropped); i < end; ++i) {
        const TapeModel::Row& row = rows[size_t(i - dropped)];
        out << "tape=" << printable(row.left) << '|' << printable(row.right) << '\n';
    }
    tapeShown_ = end;
    recorders_->sounds.clear();
    recorders_->said.clear();
}

// Programs and lines are both numbered from 0, by their place in user memory and in the listing.
void KeyDriver::list(QTextStream& out) const {
    const auto& programs = machine_->calc.userMemory().Prg;
    for (size_t p = 0; p < programs.size(); ++p) {
        const QStringList& listing = programs[p]->Listing;
        for (qsizetype l = 0; l < listing.size(); ++l)
            out << p << ':' << l << ' ' << printable(listing[l]) << '\n';
    }
}

// An end past the last register is cut back: with 100 registers, 98 to 200 prints R098 and R099.
// Only a bad start gives false; an end before the start prints nothing and still gives true, so
// the regs command tests for that itself.
bool KeyDriver::regs(QTextStream& out, int from, int to) const {
    const QStringList& r = machine_->calc.MREG;
    if (from < 0 || from >= r.size()) return false;
    for (int i = from; i <= std::min(to, int(r.size()) - 1); ++i)
        out << 'R' << QString::number(i).rightJustified(3, QLatin1Char('0')) << '='
            << cellText(r[i]) << '\n';
    return true;
}

// Reads without emptying, so asking twice prints the same. Beeps and other sounds keep their
// order; the two click sounds are only counted, and their line comes last, even when the count is
// 0.
void KeyDriver::beeps(QTextStream& out) const {
    int clicks = 0;
    for (const QString& name : std::as_const(recorders_->sounds)) {
        if (name.isEmpty())
            out << "beep\n";
        else if (name == QLatin1String("Sound1") || name == QLatin1String("Sound3"))
            ++clicks;
        else
            out << "sound=" << name << '\n';
    }
    out << "clicks=" << clicks << '\n';
}

void KeyDriver::speech(QTextStream& out) const {
    for (const auto& [text, interrupt] : recorders_->said)
        out << "speech=|" << printable(text) << '|' << (interrupt ? "interrupt" : "queued") << '\n';
}

// The extension alone, in either case, selects the reader. An unknown one returns before anything
// in the machine is touched, while a known kind that fails to load still goes through the reset at
// the end. *reason is written only on failure.
bool KeyDriver::load(const QString& name, QString* reason) {
    Machine& m = *machine_;
    const QString path = filePath(name);
    const QString kind = QFileInfo(path).suffix().toLower();
    bool done = false;
    // The programs the file brought, whose lines a run cannot enter are
    // named as the menus name them.
    std::vector<ProgramPtr> loaded;
    if (kind == FileTypes::Memory().extension) {
        // Holding the old user memory module keeps it alive through the load, so a new module
        // cannot take its address and pass for the old one in the comparison below.
        const ModulePtr memory = m.calc.CModules[0];
        done = General::LoadMemFile(m, path);
        if (done && m.calc.CModules[0] != memory) loaded = m.calc.userMemory().Prg;
    } else if (kind == FileTypes::Preference().extension) {
        // The driver has no windows: the workbench's settings are read and left.
        WorkbenchSettings workbench;
        QFile file(path);
        QString unread;
        // The tests run left to right: a folder or a file that will not open never reaches
        // PrefRead. A result other than Whole counts as not read.
        done = QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly) &&
               General::PrefRead(m, workbench, file, {}, nullptr, &unread) ==
                   General::PrefReadResult::Whole;
        // Shown whether or not the read counted as done, since it is the reader's own account of
        // what it left out.
        if (!unread.isEmpty()) m.dialogs().message(unread);
        // As the start reads it.
        if (done)
            for (const ModulePtr& module : m.calc.CModules)
                loaded.insert(loaded.end(), module->Prg.begin(), module->Prg.end());
    } else if (kind == FileTypes::FProgram().extension) {
        done = RecordLoad::LoadProgram(m, path);
        // The program just loaded is taken to be the last one in user memory.
        if (done) loaded = {m.calc.userMemory().Prg.back()};
    } else if (kind == FileTypes::FOverlay().extension) {
        done = RecordLoad::LoadOverlay(m, path);
    } else if (kind == FileTypes::FModule().extension) {
        done = RecordLoad::PlugModule(m, path) == RecordLoad::Plug::Plugged;
        // The module just plugged in is the last in the list.
        if (done) loaded = m.calc.CModules.back()->Prg;
    } else {
        *reason = QStringLiteral("not a kind of file the calculator reads: ") + name;
        return false;
    }
    // The list is empty when the load failed or the file brought no programs.
    Calculator::NameFaultyLines(m, loaded);
    // As after every File, Programs, Overlays and Modules command.
    General::ResetCalcState(m);
    if (!done) *reason = QStringLiteral("not read: ") + name;
    return done;
}

void KeyDriver::addFileCommands() {
    addCommand(QStringLiteral("load"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        QString reason;
        if (args.isEmpty())
            out << "error: load: no file\n";
        else if (!d.load(args, &reason))
            out << "error: load: " << reason << '\n';
    });
    addCommand(QStringLiteral("plug"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        if (args.isEmpty()) {
            out << "error: plug: no file\n";
            return;
        }
        // Goes straight to the module reader whatever the extension, where load would choose by
        // it. The reset follows on failure too.
        const RecordLoad::Plug plugged = RecordLoad::PlugModule(d.machine(), d.filePath(args));
        General::ResetCalcState(d.machine());
        if (plugged != RecordLoad::Plug::Plugged)
            out << "error: plug: not plugged: " << args << '\n';
    });
    addCommand(QStringLiteral("line"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        // The instruction as the keys make it, as the editor takes a typed
        // one; the comment as it stands. A text the keys make no line of goes
        // in not at all, named as the editor names it; an empty one is an
        // empty row, as in the editor. A program that is full takes no line,
        // and a line longer than a program line keeps, with its comment, goes
        // in cut: the message says either, as Paste and the keys say it.
        Machine& m = d.machine();
        // Unescaped before the split, so that a \0 in the script has become the separator searched
        // for next. Without one, the index is -1 and left(-1) returns the whole text.
        const QString line = unescape(args);
        const qsizetype comment = line.indexOf(Cell::kLineSep);
        const QString text = line.left(comment);
        const Calculator::TypedText typed = Calculator::TypedLine(m, text);
        // This test and the one for room both return before PlaceLine, so a refused line leaves
        // the program as it was.
        if (typed.fault) {
            out << "error: line: \"" << text.trimmed()
                << "\": " << Calculator::FaultText(text.trimmed(), *typed.fault) << '\n';
            return;
        }
        if (const std::optional<QString> full = ProgramEditing::NoRoomFor(m.calc, 1)) {
            m.dialogs().message(*full + QStringLiteral("\nThe line was not recorded."));
            return;
        }
        bool cut = false;
        // The comment is put back with its separator in front, and the length limit applies to the
        // two together.
        const QString kept = ProgramLine::copied(
            typed.line.value_or(QString()) + (comment < 0 ? QString() : line.mid(comment)), &cut);
        ProgramEditing::PlaceLine(m, kept);
        // Either the instruction was cut when it was made, or the whole was cut when the comment
        // was added.
        if (cut || typed.cut) {
            NamedTexts named;
            named.add(QStringLiteral("Line 1"), text,
                      QStringLiteral(" was cut to the %1 characters a program line keeps")
                          .arg(Bounds::kLine));
            m.dialogs().message(QStringLiteral("The line did not go in as written:\n") +
                                named.lines());
        }
    });
    addCommand(QStringLiteral("regs"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        const QStringList words = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The defaults cover all registers and readInt replaces those given: "regs 5" runs from 5
        // to the last, "regs 5 7" prints three.
        int from = 0;
        int to = int(d.machine().calc.MREG.size()) - 1;
        bool ok = words.size() <= 2 && (words.isEmpty() || readInt(words[0], &from)) &&
                  (words.size() < 2 || readInt(words[1], &to));
        if (ok && words.isEmpty() && to < 0) return;  // SIZE 000: nothing to print
        if (!ok || to < from || !d.regs(out, from, to))
            out << "error: regs: no registers " << args << '\n';
    });
    addCommand(QStringLiteral("beeps"),
               [](KeyDriver& d, const QString&, QTextStream& out) { d.beeps(out); });
    addCommand(QStringLiteral("speech"),
               [](KeyDriver& d, const QString&, QTextStream& out) { d.speech(out); });
}

void KeyDriver::addStandardCommands() {
    // Acts on the codes as it reads them, so those before a bad one have already taken effect: in
    // "key 11 x 12", 11 is pressed, x is reported and 12 is never reached.
    auto keyCodes = [](KeyDriver& d, const QString& args, QTextStream& out, const char* command,
                       const std::function<void(int index)>& act) {
        const QStringList words = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) out << "error: " << command << ": no key code\n";
        for (const QString& word : words) {
            int code = 0;
            const int index = readInt(word, &code) ? KeyTable::indexOfCode(code) : -1;
            if (index < 0) {
                out << "error: " << command << ": no key has the code " << word << '\n';
                return;
            }
            act(index);
        }
        (void)d;
    };
    // Builds the function for one command. It outlives this method in the command table, so it
    // holds copies; the name may stay a plain pointer because the callers pass string literals.
    auto press = [keyCodes](const char* command, bool down, bool up) {
        return [keyCodes, command, down, up](KeyDriver& d, const QString& args, QTextStream& out) {
            keyCodes(d, args, out, command, [&d, down, up](int index) {
                if (down) Calculator::ButDown(d.machine(), index);
                if (up) Calculator::ButUp(d.machine(), index);
            });
        };
    };
    addCommand(QStringLiteral("key"), press("key", true, true));
    addCommand(QStringLiteral("keys"), press("keys", true, true));
    // With down and up apart, a script can put a wait between them and so hold a key for a chosen
    // time.
    addCommand(QStringLiteral("down"), press("down", true, false));
    addCommand(QStringLiteral("up"), press("up", false, true));
    addCommand(QStringLiteral("type"),
               [](KeyDriver& d, const QString& args, QTextStream&) { d.type(unescape(args)); });
    addCommand(QStringLiteral("wait"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        int ms = 0;
        // A missing number fails in readInt; 0 is accepted.
        if (!readInt(args, &ms) || ms < 0) {
            out << "error: wait: not a number of milliseconds: " << args << '\n';
            return;
        }
        d.clock().advance(ms);
    });
    addCommand(QStringLiteral("run"),
               [](KeyDriver& d, const QString&, QTextStream&) { d.runPrograms(); });
    addCommand(QStringLiteral("show"),
               [](KeyDriver& d, const QString&, QTextStream& out) { d.show(out); });
    addCommand(QStringLiteral("list"),
               [](KeyDriver& d, const QString&, QTextStream& out) { d.list(out); });
    // Where the display's window on a line wider than the display begins:
    // it moves while a message scrolls.
    addCommand(QStringLiteral("view"), [](KeyDriver& d, const QString&, QTextStream& out) {
        out << "view=" << Calculator::DisplayOffset(d.machine()) << '\n';
    });
    // An empty application module of that name, for the catalog of modules.
    addCommand(QStringLiteral("module"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        // The rest of the line is the name, blanks included and escapes left as typed.
        if (args.isEmpty()) {
            out << "error: module: no module name\n";
            return;
        }
        auto module = std::make_shared<ModuleClass>();
        module->Name = args;
        // Added at the end, so the places of the modules already plugged in do not shift.
        d.machine().calc.CModules.push_back(std::move(module));
    });
    // Flags the keyboard cannot reach directly, such as the printer (55).
    auto setFlag = [](const char* command, bool on) {
        return [command, on](KeyDriver& d, const QString& args, QTextStream& out) {
            int n = 0;
            // Valid flags run from 0 to kCount - 1; a missing or unreadable number is reported the
            // same way as one out of range.
            if (!readInt(args, &n) || n < 0 || n >= Flags::kCount) {
                out << "error: " << command << ": no flag " << args << '\n';
                return;
            }
            d.machine().setFlag(n, on);
        };
    };
    addCommand(QStringLiteral("sf"), setFlag("sf", true));
    addCommand(QStringLiteral("cf"), setFlag("cf", false));
}
