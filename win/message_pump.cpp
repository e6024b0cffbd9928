/*
 * Runs the user-interface thread's message loops and waits. Every message goes through
 * DispatchUiMessage, which charges its time to a phase and notes a step for the phase timer, then
 * lets IsDialogMessage take keys for windows marked by EnableDialogKeys. Each loop turn marks a
 * message point, so the timer can find the longest stretch without messages. One piece of waiting
 * work is held in a function-local static, and WaitWithMessages runs one step of it whenever no
 * input is queued. A WM_QUIT met in a nested loop is posted again so that the outer loop still
 * ends.
 */
#include "win/message_pump.h"

#include "win/phase_timer.h"

#include <iterator>

namespace radar {

namespace {

constexpr wchar_t kDialogKeysProperty[] = L"RadarDialogKeys";

bool HandledAsDialogKey(MSG& msg) {
    // Only keyboard messages aimed at a window qualify. They are checked against the window's
    // root, so a key in any child of a marked top-level window counts.
    if (msg.message < WM_KEYFIRST || msg.message > WM_KEYLAST || !msg.hwnd) return false;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    return root && GetPropW(root, kDialogKeysProperty) && IsDialogMessageW(root, &msg);
}

// When this thread last asked its queue (ProcessPendingMessages, ProcessPendingInput).
thread_local int64_t t_lastQueueCheck = 0;

std::function<bool()>& WaitingWork() {
    static std::function<bool()> work;
    return work;
}

} // namespace

void SetWaitingWork(std::function<bool()> step) {
    WaitingWork() = std::move(step);
}

bool HasWaitingWork() {
    return static_cast<bool>(WaitingWork());
}

void RunWaitingWorkStep() {
    std::function<bool()>& work = WaitingWork();
    if (!work) return;
    // The step may replace or remove the work: it runs from a copy.
    const std::function<bool()> step = work;
    if (!step()) WaitingWork() = nullptr;
}

void EnableDialogKeys(HWND topLevel) {
    SetPropW(topLevel, kDialogKeysProperty, reinterpret_cast<HANDLE>(1));
}

void DispatchUiMessage(MSG& msg) {
    const bool painting = msg.message == WM_PAINT || msg.message == WM_NCPAINT || msg.message == WM_ERASEBKGND;
    ScopedPhase phase(painting ? TimePhase::TableAndPainting : TimePhase::Messages);
    static const char* const kTimers[] = {"timer", "timer 1", "timer 2", "timer 3", "timer 4", "timer 5"};
    // A WM_TIMER with id 2 is noted as "timer 2". Id 0 and ids above 5 are noted as plain "timer".
    NoteStep(painting                          ? "paint"
             : msg.message != WM_TIMER         ? "message"
             : msg.wParam < std::size(kTimers) ? kTimers[msg.wParam]
                                               : "timer");
    // IsDialogMessage has already dispatched a key it handled, so that key must not go through
    // TranslateMessage and DispatchMessage again.
    if (HandledAsDialogKey(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

void ProcessPendingMessages() {
    ScopedPhase phase(TimePhase::Messages);
    t_lastQueueCheck = PhaseClockMicroseconds();
    MSG msg;
    for (;;) {
        // Each turn is a message point, including the last one, where the queue is found empty.
        MarkMessagePoint();
        if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) break;
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        DispatchUiMessage(msg);
    }
}

void ProcessPendingInput() {
    const int64_t now = PhaseClockMicroseconds();
    // The first call, with t_lastQueueCheck still 0, always asks. A call 400 µs after the last
    // check returns at once.
    if (t_lastQueueCheck != 0 && now - t_lastQueueCheck < kInputCheckMicroseconds) return;
    t_lastQueueCheck = now;
    constexpr UINT kWanted = QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_HOTKEY;
    // The high word holds only the kinds of message that arrived since the queue was last asked.
    // New input, posts, sends or hot keys lead to a full round, while paint and timers wait.
    if (HIWORD(GetQueueStatus(kWanted)) & kWanted) {
        ProcessPendingMessages();
    } else {
        MarkMessagePoint();
    }
}

void WaitWithMessages(DWORD milliseconds) {
    const DWORD start = GetTickCount();
    for (;;) {
        ProcessPendingMessages();
        // Unsigned subtraction keeps the elapsed time right across a GetTickCount wrap.
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= milliseconds) return;
        // With a zero timeout the call only checks. A step runs just when nothing is waiting;
        // otherwise the next turn dispatches the messages first.
        if (HasWaitingWork() &&
            MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE) == WAIT_TIMEOUT) {
            RunWaitingWorkStep();
            MarkMessagePoint();
            continue;
        }
        // Waiting for input is as good as processing it: no stretch without messages.
        MarkMessagePoint();
        MsgWaitForMultipleObjectsEx(0, nullptr, milliseconds - elapsed, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MarkWaitedForMessages();
    }
}

bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        ProcessPendingMessages();
        if (condition()) return true;
        DWORD elapsed = GetTickCount() - start;
        if (elapsed >= timeoutMs) return false;
        // Wake for messages, or every 10 ms for conditions that other threads change.
        DWORD slice = timeoutMs - elapsed < 10 ? timeoutMs - elapsed : 10;
        MarkMessagePoint();
        MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MarkWaitedForMessages();
    }
}

void RunLoopWhileWindowExists(HWND window) {
    MSG msg;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        // On -1 (a failing GetMessage) the loop ends even though the window still exists.
        if (got == -1) return;
        DispatchUiMessage(msg);
    }
}

int RunMessageLoop() {
    MSG msg;
    // The loop ends on WM_QUIT (0) or on an error (-1). The result is the wParam of the last
    // message got.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchUiMessage(msg);
    return static_cast<int>(msg.wParam);
}

} // namespace radar
