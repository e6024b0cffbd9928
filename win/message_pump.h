#pragma once
// Letting pending messages be processed, and waiting with messages processed, on the
// user-interface thread. Keyboard navigation of our top-level windows (Tab, Esc) is
// handled here as in the main loop, so a wait inside a handler behaves like the loop.
#include <windows.h>

#include <functional>

namespace radar {

// Top-level windows whose keys go through IsDialogMessage (Tab between controls, Esc).
void EnableDialogKeys(HWND topLevel);

// Translates and dispatches one message as the main loop does.
void DispatchUiMessage(MSG& msg);

// Dispatches every message waiting on this thread and returns. A WM_QUIT met here is
// posted again so that the main loop still ends.
void ProcessPendingMessages();

// For the message points of work that a wait follows closely (a tracking run between an answer
// and its next request): what the user or another thread sent or posted is dispatched as
// ProcessPendingMessages would, painting and timers are left for that wait, where they cost the
// work nothing. The queue is asked at most once in kInputCheckMicroseconds: under Wine every
// asking is a round trip to the server, and such work has many points in a row.
void ProcessPendingInput();
inline constexpr int kInputCheckMicroseconds = 1000;

// Work that this thread does in short steps while it waits (for a request's answer, or in
// WaitWithMessages), between rounds of messages: each call of 'step' does one step and says
// whether steps remain. One piece of work at a time; an empty function removes it.
void SetWaitingWork(std::function<bool()> step);
bool HasWaitingWork();
// Runs one step of the waiting work, if there is any.
void RunWaitingWorkStep();

// Waits for the given time, processing messages and running waiting work meanwhile.
void WaitWithMessages(DWORD milliseconds);

// Processes messages until the condition holds or the time is up; true when it held.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs);

// The main loop: runs until WM_QUIT and returns its exit code.
int RunMessageLoop();

// A modal loop: runs until the window is gone. A WM_QUIT met meanwhile ends it too and is
// posted again for the main loop.
void RunLoopWhileWindowExists(HWND window);

} // namespace radar
