#pragma once
// Subclassing of the program's busiest controls through their window procedure, in the form of
// the common controls' SetWindowSubclass. Those keep a window's list in a window property and read
// it several times for every message the window gets, and under Wine each read is a round trip
// to the window server: the status line alone gets a dozen messages a number. Here the list
// of each window is kept in the process. A subclass procedure passes a message on with
// CallNextSubclass; the list goes with the window's last message (WM_NCDESTROY), after every
// procedure in it has seen that message.
#include <windows.h>

namespace radar {

using SubclassProcedure = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                             DWORD_PTR data);

// Puts 'procedure' in front of the window's procedures (its data replaced when the same
// procedure and id are there already). False when the window's procedure cannot be replaced
// or the window has too many.
bool AddSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data);
// Takes the procedure out of the window's list; a message it is handling goes on as it was.
void RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id);
// From inside a subclass procedure: the next procedure in the window's list, the window's own
// procedure after the last.
LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace radar
