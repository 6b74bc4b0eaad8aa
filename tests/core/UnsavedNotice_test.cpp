#include "core/UnsavedNotice.h"
#include "core/ManualTimers.h"
#include "core/Timer.h"
#include "support/QtPrint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using State = UnsavedNotice::State;

QString nameOf(State state) {
    switch (state) {
        case State::None:
            return QStringLiteral("None");
        case State::Unsaved:
            return QStringLiteral("Unsaved");
        case State::SavedAgain:
            return QStringLiteral("SavedAgain");
    }
    return {};
}

}  // namespace

// The saves of the memory, written or not, at their times on a manual clock,
// and what the window is told when: only failures that last are said, once,
// and the save that ends them is said too, for a while.
TEST(UnsavedNotice, OnlyFailuresThatLastAreSaidAndTheirEndToo) {
    struct Try {
        qint64 at;
        bool written;
    };
    const struct {
        const char* name;
        std::vector<Try> tries;
        QStringList shown;
    } cases[] = {
        {"saves that succeed", {{1000, true}, {2000, true}}, {}},
        {"a failure that a save follows within the wait", {{1000, false}, {5900, true}}, {}},
        {"failures on end, said once from the first",
         {{1000, false}, {31000, false}, {91000, false}},
         {"Unsaved@6000"}},
        {"failures, then a save",
         {{1000, false}, {31000, true}},
         {"Unsaved@6000", "SavedAgain@31000", "None@41000"}},
        {"a failure again while the save is said",
         {{1000, false}, {31000, true}, {33000, false}},
         {"Unsaved@6000", "SavedAgain@31000", "Unsaved@38000"}},
        {"a save again while the save is said",
         {{1000, false}, {31000, true}, {33000, false}, {34000, true}},
         {"Unsaved@6000", "SavedAgain@31000", "None@38000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ManualTimers clock;
        QStringList shown;
        UnsavedNotice notice(clock.createTimer(), [&](State s) {
            shown << QStringLiteral("%1@%2").arg(nameOf(s)).arg(clock.nowMs());
        });
        for (const Try& t : c.tries) {
            clock.advance(t.at - clock.nowMs());
            notice.tried(t.written);
        }
        clock.advance(600000);
        EXPECT_EQ(shown, c.shown);
    }
}

// The title tells of both files at once; a file not saved comes before one
// saved again, whichever it is.
TEST(UnsavedNotice, TheTitleTellsOfTheMemoryAndTheTape) {
    const struct {
        State memory, tape;
        const char* text;
    } cases[] = {
        {State::None, State::None, ""},
        {State::Unsaved, State::None, "Memory not saved"},
        {State::None, State::Unsaved, "Tape not saved"},
        {State::Unsaved, State::Unsaved, "Memory, tape not saved"},
        {State::SavedAgain, State::Unsaved, "Tape not saved"},
        {State::Unsaved, State::SavedAgain, "Memory not saved"},
        {State::SavedAgain, State::None, "Memory saved again"},
        {State::None, State::SavedAgain, "Tape saved again"},
        {State::SavedAgain, State::SavedAgain, "Memory, tape saved again"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UnsavedNotice::text(c.memory, c.tape), QString::fromLatin1(c.text))
            << nameOf(c.memory).toStdString() << ", " << nameOf(c.tape).toStdString();
}
