#pragma once
// Where a thread's time goes: the code marks the phase it is in, and the time between two
// marks is added to the phase that was current. Phases nest; the innermost one gets the time.
// Only the thread that runs the tracking run marks phases, so the totals need no lock; the
// cost of a mark is two clock reads. Read by the run's benchmark.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace radar {

enum class TimePhase {
    Other,            // everything unmarked inside a marked stretch
    Requests,         // a request's own work (handles, sending, reading), on the helper thread
    ThreadSetUp,      // starting a request's helper thread and waking up when it is done
    PatternMatching,  // running patterns and reading their matches
    TableAndPainting, // writing cells and colours, and painting windows
    Messages,         // processing other window messages
    Count
};

struct PhaseTotals {
    std::array<int64_t, static_cast<std::size_t>(TimePhase::Count)> microseconds{};
    int64_t Of(TimePhase phase) const { return microseconds[static_cast<std::size_t>(phase)]; }
};

// Marks the calling thread as in 'phase' until the object goes; the time meanwhile is counted
// only on the thread that called StartPhaseTotals.
class ScopedPhase {
public:
    explicit ScopedPhase(TimePhase phase);
    ~ScopedPhase();
    ScopedPhase(const ScopedPhase&) = delete;
    ScopedPhase& operator=(const ScopedPhase&) = delete;

private:
    TimePhase outer_;
    bool counting_;
};

// Zeroes the totals and starts counting on the calling thread, with 'Other' as current phase.
void StartPhaseTotals();
// The totals so far (the current phase included up to now).
PhaseTotals CurrentPhaseTotals();
// Moves time already counted from one phase to another (at most what 'from' holds): for work
// measured on another thread while this one waited for it.
void MovePhaseTime(TimePhase from, TimePhase to, int64_t microseconds);
// The microseconds of a steady clock, for measuring such work.
int64_t PhaseClockMicroseconds();

// The longest stretch on the counting thread between two points where it could process
// messages, with the phases' time in it and the steps noted meanwhile.
struct MessageGap {
    int64_t microseconds = 0;
    PhaseTotals phases;
    std::string steps;
};
// The counting thread is at a point where it processes messages (or waits for them).
void MarkMessagePoint();
// The counting thread was waiting for messages until now (any input would have ended the wait
// at once): the wait is no stretch without messages, a new stretch starts here.
void MarkWaitedForMessages();
// Notes a step (a static text) in the stretch since the last message point.
void NoteStep(const char* step);
MessageGap LongestMessageGap();

} // namespace radar
