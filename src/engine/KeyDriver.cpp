/*
 * Drives a calculator from lines of text. The constructor builds a machine on a manual clock,
 * attaches the engine and fills a table of named commands. run reads the input, and execute strips
 * the comment, splits off the first word and hands the rest to the command of that name. Key
 * commands go through the engine's press and release calls, while wait, type and run move the
 * clock so that timers can act. show and list print the state in a fixed line format, and show
 * remembers how far the tape has been printed.
 */
#include "engine/KeyDriver.h"

#include "core/Cell.h"
#include "core/ColdStart.h"
#include "core/KeyTable.h"
#include "core/Machine.h"
#include "core/ManualTimers.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/KeyEquivalences.h"
#include "engine/Keys.h"

#include <algorithm>

namespace {

// Control characters would break the line-based output: they are written as
// \xNN.
QString printable(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // Two hexadecimal digits, padded with a zero: Return (13) is written \x0d and code 127 is
        // \x7f.
        if (c.unicode() < 32 || c.unicode() == 127)
            out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QString cellText(const QString& cell) {
    // The cell is split before it is escaped, so escaping cannot hide the separator. A cell
    // without one prints with nothing before the bar.
    const qsizetype sep = cell.indexOf(Cell::kSep);
    if (sep < 0) return QLatin1Char('|') + printable(cell);
    return printable(cell.left(sep)) + QLatin1Char('|') + printable(cell.mid(sep + 1));
}

// The text of a type command: \r is Return, \s a blank, \\ a backslash.
QString unescape(const QString& text) {
    // Arguments arrive trimmed, so a blank at either end has to be written \s. The same escape
    // lets a blank stand before a # without starting a comment.
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end, or before any other character, is kept as typed. A double
        // backslash is consumed as a pair, so \\r gives a backslash and an r, not a Return.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('r')) {
                out += QChar(13);
                ++i;
                continue;
            }
            if (next == QLatin1Char('s')) {
                out += QLatin1Char(' ');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                out += next;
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
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A # inside a word belongs to the text: "type A#B" is kept whole, while "type A #B" ends
        // after the A.
        if (line.at(i) == QLatin1Char('#') && (i == 0 || line.at(i - 1).isSpace()))
            return line.left(i);
    }
    return line;
}

bool readInt(const QString& text, int* value) {
    bool ok = false;
    *value = text.toInt(&ok);
    return ok;
}

}  // namespace

KeyDriver::KeyDriver() {
    auto timers = std::make_unique<ManualTimers>();
    // The pointer is taken before ownership moves into the services and on to the machine. It does
    // not own the clock and is valid only as long as the machine is.
    clock_ = timers.get();
    Services services;
    services.timers = std::move(timers);
    machine_ = std::make_unique<Machine>(std::move(services));
    General::Initialize(*machine_);
    Calculator::Attach(*machine_);
    General::DefaultKeyboard(*machine_);
    addStandardCommands();
}

KeyDriver::~KeyDriver() = default;

void KeyDriver::addCommand(const QString& name, Command command) {
    // A name registered again replaces the earlier command. A name containing a blank could not be
    // called, since execute looks up only the text before the first blank.
    commands_.insert(name, std::move(command));
}

void KeyDriver::execute(const QString& rawLine, QTextStream& out) {
    const QString line = withoutComment(rawLine).trimmed();
    if (line.isEmpty()) return;
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString name = blank < 0 ? line : line.left(blank);
    const QString args = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
    auto it = commands_.constFind(name);
    if (it == commands_.constEnd()) {
        out << "error: unknown command: " << name << '\n';
        return;
    }
    it.value()(*this, args, out);
}

void KeyDriver::run(QTextStream& in, QTextStream& out) {
    QString line;
    while (in.readLineInto(&line)) {
        execute(line, out);
        // Flushed after each line, so a program talking to this one through a pipe can read the
        // answer before it sends the next command.
        out.flush();
    }
}

bool KeyDriver::key(int keyCode) {
    const int index = KeyTable::indexOfCode(keyCode);
    if (index < 0) return false;
    // No time is advanced between press and release. A key that has to be held needs the separate
    // down, wait and up commands.
    Calculator::ButDown(*machine_, index);
    Calculator::ButUp(*machine_, index);
    return true;
}

void KeyDriver::type(const QString& text) {
    for (QChar c : text) {
        Calculator::Event_KeyDown(*machine_, QString(c));
        // Timers due within these 100 ms can act before the next character arrives; ten characters
        // take one second of the manual clock.
        clock_->advance(100);
    }
}

void KeyDriver::runPrograms(qint64 maxMs) {
    const qint64 end = clock_->nowMs() + maxMs;
    // A run ends at the tick after bRun went false: that tick shows the end.
    const VarsSimulator& s = machine_->sim;
    while (s.bRun || s.TRun->isActive()) {
        // Goes from one due timer to the next until the run ends or the limit is reached. Started
        // at 5000 with a limit of 1000, a timer due at 6200 is not fired: the clock moves to 6000
        // and the run is left unfinished. The same happens when no timer is pending, which keeps
        // the loop from spinning.
        const qint64 due = clock_->nextDue();
        if (due < 0 || due > end) {
            clock_->advance(end - clock_->nowMs());
            return;
        }
        clock_->fireNext();
    }
}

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
    // The position in the string is the flag number, starting at 0.
    for (bool f : c.Flag)
        flags += f ? QLatin1Char('1') : QLatin1Char('0');
    out << "flags=" << flags << '\n';
    out << "pc=" << c.currMod << ',' << c.currPrg << ',' << c.currLine << '\n';
    out << "err=" << c.errCode << '\n';
    // Rows count from the start of the roll, those pushed off the top included.
    const auto& rows = m.tape.rows();
    const qint64 dropped = m.tape.dropped();
    const qint64 end = dropped + qint64(rows.size());
    if (tapeShown_ > end) tapeShown_ = 0;  // the tape was cleared
    // Prints only rows not shown before. With 10 rows dropped and 50 held, end is 60; if 55 were
    // shown, rows 55 to 59 are printed from indexes 45 to 49. Starting at dropped or later keeps
    // the index from going negative when unseen rows have already left the roll.
    for (qint64 i = std::max(tapeShown_, dropped); i < end; ++i) {
        const TapeModel::Row& row = rows[size_t(i - dropped)];
        out << "tape=" << printable(row.left) << '|' << printable(row.right) << '\n';
    }
    tapeShown_ = end;
}

void KeyDriver::list(QTextStream& out) const {
    const auto& programs = machine_->calc.userMemory().Prg;
    for (size_t p = 0; p < programs.size(); ++p) {
        const QStringList& listing = programs[p]->Listing;
        // A listing entry may carry more after a null character; only the part before it is
        // printed.
        for (qsizetype l = 0; l < listing.size(); ++l)
            out << p << ':' << l << ' ' << printable(listing[l].section(QChar(0), 0, 0)) << '\n';
    }
}

void KeyDriver::addStandardCommands() {
    auto keyCodes = [](KeyDriver& d, const QString& args, QTextStream& out, const char* command,
                       const std::function<void(int index)>& act) {
        const QStringList words = args.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) out << "error: " << command << ": no key code\n";
        for (const QString& word : words) {
            int code = 0;
            // Text that is no number and a number that no key has both end up as -1 and share one
            // error. Codes are handled one at a time, so keys before a bad one have already acted
            // and those after it are skipped.
            const int index = readInt(word, &code) ? KeyTable::indexOfCode(code) : -1;
            if (index < 0) {
                out << "error: " << command << ": no key has the code " << word << '\n';
                return;
            }
            act(index);
        }
        (void)d;
    };
    auto press = [keyCodes](const char* command, bool down, bool up) {
        // keyCodes is captured by value because the stored command outlives this method. The inner
        // function may hold the driver by reference, as it is used only during the call.
        return [keyCodes, command, down, up](KeyDriver& d, const QString& args, QTextStream& out) {
            keyCodes(d, args, out, command, [&d, down, up](int index) {
                if (down) Calculator::ButDown(d.machine(), index);
                if (up) Calculator::ButUp(d.machine(), index);
            });
        };
    };
    addCommand(QStringLiteral("key"), press("key", true, true));
    addCommand(QStringLiteral("keys"), press("keys", true, true));
    addCommand(QStringLiteral("down"), press("down", true, false));
    addCommand(QStringLiteral("up"), press("up", false, true));
    addCommand(QStringLiteral("type"),
               [](KeyDriver& d, const QString& args, QTextStream&) { d.type(unescape(args)); });
    addCommand(QStringLiteral("wait"), [](KeyDriver& d, const QString& args, QTextStream& out) {
        int ms = 0;
        // The whole argument must be one number that is not negative; otherwise the clock stays
        // where it is.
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
    // Flags the keyboard cannot reach directly, such as the printer (55).
    auto setFlag = [](const char* command, bool on) {
        return [command, on](KeyDriver& d, const QString& args, QTextStream& out) {
            int n = 0;
            // Flag numbers run from 0 to one below kCount; anything else is reported and changes
            // nothing.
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
