#pragma once

// The system calls a process at rest makes, read from what strace wrote of it
// (strace -f -ttt -o FILE -p PID: one line per call, each thread's lines
// starting with its id and the call's wall-clock time in seconds).
//
// A count of 0 must mean that the process made no call, never that strace
// saw nothing: on some machines strace attaches to a running process and is
// shown none of its calls. So the benchmark ends the process with a signal
// while strace still traces it, after the time counted; a trace that holds
// neither that signal nor the process's end shows that strace recorded
// nothing, and no count is taken from it.

#include <QByteArray>
#include <QList>

#include <optional>

namespace SyscallCount {

// The calls the traced threads started from from up to to (wall-clock
// seconds); nothing when the trace does not show the end of the process.
inline std::optional<qint64> inWindow(const QByteArray& trace, double from, double to) {
    qint64 calls = 0;
    bool endSeen = false;
    for (const QByteArray& line : trace.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() < 3) continue;
        bool timed = false;
        const double at = words[1].toDouble(&timed);
        if (!timed) continue;
        const QByteArray& what = words[2];
        // A signal delivered, or a thread's end.
        if (what == "---" || what == "+++") {
            endSeen = endSeen || line.contains("--- SIG") || line.contains("+++ exited") ||
                      line.contains("+++ killed");
            continue;
        }
        // The end of a call whose start has its own line, or that began
        // before strace came.
        if (what.startsWith("<...")) continue;
        if (at >= from && at < to) ++calls;
    }
    if (!endSeen) return std::nullopt;
    return calls;
}

}  // namespace SyscallCount
