#include "app/program_globals.h"

#include <atomic>

namespace radar {

namespace {
std::atomic<bool> g_built{false};
std::atomic<bool> g_exited{false};
// Statically initialised and never destroyed, so usable at any point of the process's end.
SRWLOCK g_workGate = SRWLOCK_INIT;
bool g_workClosed = false; // under g_workGate
} // namespace

ProgramWorkScope::ProgramWorkScope() {
    AcquireSRWLockShared(&g_workGate);
    entered_ = !g_workClosed;
    if (!entered_) ReleaseSRWLockShared(&g_workGate);
}

ProgramWorkScope::~ProgramWorkScope() {
    if (entered_) ReleaseSRWLockShared(&g_workGate);
}

void CloseProgramWork() {
    AcquireSRWLockExclusive(&g_workGate);
    g_workClosed = true;
    ReleaseSRWLockExclusive(&g_workGate);
}

void ReopenProgramWorkForTests() {
    AcquireSRWLockExclusive(&g_workGate);
    g_workClosed = false;
    ReleaseSRWLockExclusive(&g_workGate);
}

ProgramGlobals& Globals() {
    static ProgramGlobals globals;
    return globals;
}

bool GlobalsBuilt() {
    return g_built;
}

void BuildGlobals() {
    if (g_built.exchange(true)) return;
    ProgramGlobals& g = Globals();
    g.skinLibrary = std::make_unique<MemoryLibrary>();
    BuildSkinEngineLists();
    g.appTray = std::make_unique<TrayIcon>();
    g.courierDirectory = std::make_shared<CourierDirectory>();
    g.rowCourierCodes = std::make_unique<TextList>();
    g.rowHistories = std::make_unique<TextList>();
    g.cellColours = std::make_unique<std::vector<CellColour>>();
    g.counterDocument = std::make_unique<BrowserDocument>();
}

void ExitRoutine() {
    if (!g_built || g_exited.exchange(true)) return;
    CloseProgramWork();
    ProgramGlobals& g = Globals();
    g.skinLibrary.reset(); // releases its records; a mapped image stays until the process ends
    ClearSkinEngineLists();
    g.appTray.reset(); // the icon was removed before, by the main window's destruction
    g.courierDirectory.reset();
    g.rowCourierCodes.reset();
    g.rowHistories.reset();
    g.cellColours.reset();
    g.counterDocument.reset();
    FreeBrowserTextBuffer();
}

} // namespace radar
