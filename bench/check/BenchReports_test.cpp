#include "save/SyscallCount.h"
#include "startup/StartupReport.h"

#include <gtest/gtest.h>

#include <optional>

// What strace -f -ttt wrote of a calculator at rest from 100.0 s, the counted
// window ending at 110.0 s, and the SIGTERM that ended it after the window.
TEST(SyscallCount, CountsTheCallsStartedInTheWindowOnlyWhenTheTraceShowsTheEnd) {
    const QByteArray before =
        "7001  99.500000 ppoll([{fd=3, events=POLLIN}], 1, NULL, NULL, 8 <unfinished ...>\n";
    const QByteArray inside =
        "7002  101.000000 futex(0x55, FUTEX_WAIT_PRIVATE, 2, NULL <unfinished ...>\n"
        "7001  101.500000 <... ppoll resumed>) = 1 ([{fd=3, revents=POLLIN}])\n"
        "7001  101.600000 read(3, \"\\1\", 16) = 1\n"
        "7002  102.000000 <... futex resumed>) = 0\n";
    const QByteArray signal =
        "7001  111.000000 --- SIGTERM {si_signo=SIGTERM, si_code=SI_USER, si_pid=7000} ---\n"
        "7001  111.000100 write(5, \"\\17\", 1) = 1\n"
        "7001  111.200000 exit_group(0) = ?\n"
        "7001  111.300000 +++ exited with 0 +++\n";
    const struct {
        const char* name;
        QByteArray trace;
        std::optional<qint64> calls;
    } cases[] = {
        {"calls in the window, the end seen", before + inside + signal, 2},
        {"no call in the window, the end seen", before + signal, 0},
        {"killed without a word", before + "7001  111.300000 +++ killed by SIGKILL +++\n", 0},
        // strace attached and was shown nothing: not even the signal.
        {"nothing recorded", QByteArray(), std::nullopt},
        {"calls but no end", before + inside, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SyscallCount::inWindow(c.trace, 100.0, 110.0), c.calls) << c.name;
}

// With --program the report is about another build: a figure taken by this
// build's probes is never shown as its figure.
TEST(StartupReport, AFigureIsShownOnlyInTheReportOfTheBuildItWasTakenOn) {
    using StartupReport::Build;
    const struct {
        const char* name;
        StartupReport::Figure figure;
        Build reported;
        const char* shown;
    } cases[] = {
        {"this build's, of this build", {Build::This, 54.7}, Build::This, "54.7 MiB"},
        {"the named build's, of it", {Build::Named, 55.4}, Build::Named, "55.4 MiB"},
        {"this build's, of the named", {Build::This, 54.7}, Build::Named, "not measured"},
        {"not taken, of the named", {Build::This, std::nullopt}, Build::Named, "not measured"},
        {"none came", {Build::Named, std::nullopt}, Build::Named, "no figure"},
        {"a difference of this build's",
         StartupReport::difference({Build::This, 3.5}, {Build::This, 4.0}), Build::This,
         "-0.5 MiB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StartupReport::shown(c.figure, c.reported, "%.1f MiB").toStdString(), c.shown)
            << c.name;
}
