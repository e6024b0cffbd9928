/*
 * Keeps one process-wide set of phase totals, charged only from the thread that last called
 * StartPhaseTotals; marks made from other threads return at once. Each switch adds the time since
 * the previous switch to the phase that was current, so nested ScopedPhase objects hand time back
 * to their outer phase when they go. A message point closes a stretch. If that stretch is longer
 * than the one recorded, its length, its per-phase times and the steps noted in it replace the
 * record.
 */
#include "win/phase_timer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace radar {

namespace {

struct PhaseState {
    // Atomic so any thread can ask whether it is the counting thread. Every other field is touched
    // only by that thread.
    std::atomic<std::thread::id> thread{};
    TimePhase current = TimePhase::Other;
    int64_t since = 0;
    PhaseTotals totals;
    // The clock and the totals at the last message point, from which the current stretch and its
    // per-phase share are measured.
    int64_t lastPoint = 0;
    PhaseTotals atLastPoint;
    std::string steps;
    MessageGap longest;
};

PhaseState& State() {
    static PhaseState state;
    return state;
}

bool OnCountingThread() {
    return State().thread.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

// Adds the time since the last switch to the current phase and makes 'next' current.
void SwitchTo(TimePhase next) {
    PhaseState& s = State();
    const int64_t now = PhaseClockMicroseconds();
    // The time is added before the switch, so every microsecond is charged to exactly one phase.
    s.totals.microseconds[static_cast<size_t>(s.current)] += now - s.since;
    s.since = now;
    s.current = next;
}

} // namespace

int64_t PhaseClockMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Off the counting thread nothing is saved, and the destructor does nothing either.
ScopedPhase::ScopedPhase(TimePhase phase) : outer_(TimePhase::Other), counting_(OnCountingThread()) {
    if (!counting_) return;
    outer_ = State().current;
    SwitchTo(phase);
}

ScopedPhase::~ScopedPhase() {
    if (counting_) SwitchTo(outer_);
}

void StartPhaseTotals() {
    PhaseState& s = State();
    s.totals = PhaseTotals{};
    s.current = TimePhase::Other;
    s.since = PhaseClockMicroseconds();
    s.lastPoint = s.since;
    s.atLastPoint = PhaseTotals{};
    s.steps.clear();
    s.longest = MessageGap{};
    s.thread = std::this_thread::get_id();
}

void MarkMessagePoint() {
    if (!OnCountingThread()) return;
    PhaseState& s = State();
    // Switching to the phase that is already current only brings the totals and 'since' up to now.
    SwitchTo(s.current);
    const int64_t gap = s.since - s.lastPoint;
    if (gap > s.longest.microseconds) {
        s.longest.microseconds = gap;
        for (size_t i = 0; i < s.totals.microseconds.size(); ++i)
            s.longest.phases.microseconds[i] = s.totals.microseconds[i] - s.atLastPoint.microseconds[i];
        s.longest.steps = s.steps;
    }
    s.lastPoint = s.since;
    s.atLastPoint = s.totals;
    s.steps.clear();
}

void MarkWaitedForMessages() {
    if (!OnCountingThread()) return;
    PhaseState& s = State();
    SwitchTo(s.current);
    // The wait itself is not compared as a gap; a new stretch simply starts here.
    s.lastPoint = s.since;
    s.atLastPoint = s.totals;
    s.steps.clear();
}

void NoteStep(const char* step) {
    if (!OnCountingThread()) return;
    std::string& steps = State().steps;
    // Once the text passes 400 characters, further steps are dropped, which bounds its size per
    // stretch.
    if (steps.size() > 400) return;
    if (!steps.empty()) steps += ' ';
    steps += step;
}

MessageGap LongestMessageGap() {
    return State().longest;
}

PhaseTotals CurrentPhaseTotals() {
    if (OnCountingThread()) SwitchTo(State().current);
    return State().totals;
}

void MovePhaseTime(TimePhase from, TimePhase to, int64_t microseconds) {
    if (!OnCountingThread()) return;
    SwitchTo(State().current);
    auto& totals = State().totals.microseconds;
    // Asking to move 500 µs when 'from' holds 300 moves only 300. A negative amount moves nothing.
    const int64_t moved = std::clamp<int64_t>(microseconds, 0, totals[static_cast<size_t>(from)]);
    totals[static_cast<size_t>(from)] -= moved;
    totals[static_cast<size_t>(to)] += moved;
}

} // namespace radar
