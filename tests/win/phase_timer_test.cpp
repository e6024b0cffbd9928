// The run's longest stretch without processing messages, as the benchmark reads it: work between
// two message points counts, a wait for messages does not.
#include "win/phase_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace radar {
namespace {

// Busy for at least 'ms' milliseconds of the phase clock.
void Work(int ms) {
    const int64_t until = PhaseClockMicroseconds() + ms * 1000;
    while (PhaseClockMicroseconds() < until) {
    }
}

TEST(MessageGap, WorkBetweenPointsCountsAndAWaitForMessagesDoesNot) {
    StartPhaseTotals();
    MarkMessagePoint();
    NoteStep("work");
    Work(20);
    MarkMessagePoint();
    // A long wait for messages, then a short stretch of work.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    MarkWaitedForMessages();
    Work(1);
    MarkMessagePoint();

    const MessageGap gap = LongestMessageGap();
    EXPECT_GE(gap.microseconds, 20000);
    EXPECT_LT(gap.microseconds, 300000);
    EXPECT_EQ(gap.steps, "work");
}

} // namespace
} // namespace radar
