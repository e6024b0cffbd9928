#pragma once
// The short thread that starts each tracking run: it queues the run to the user-interface
// thread at once (the label's feedback event) and reads the courier list meanwhile. It owns
// copies of all it reads, and reads the list into the directory only while the program is not
// ending (ProgramWorkScope), so it may outlive the program's entry.
#include <windows.h>

#include <memory>
#include <string>

#include "tracking/courier_directory.h"

namespace radar {

// Starts the thread; its handle, or null when no thread could be made.
HANDLE StartRunStarter(HWND label, std::string courierListUrl, std::shared_ptr<CourierDirectory> couriers);
// True while a run starter has not finished (tests wait for it).
bool RunStarterRunning();

} // namespace radar
