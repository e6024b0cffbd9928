#include "app/run_starter.h"

#include <atomic>

#include "app/program_globals.h"
#include "tracking/courier_query.h"
#include "win/controls.h"

namespace radar {

namespace {

constexpr DWORD kPostRetryMs = 10;

std::atomic<int> g_running{0};

struct RunStarterArguments {
    HWND label = nullptr;
    std::string courierListUrl;
    std::shared_ptr<CourierDirectory> couriers;
};

DWORD WINAPI RunStarter(void* parameter) {
    std::unique_ptr<RunStarterArguments> arguments(static_cast<RunStarterArguments*>(parameter));
    // A full message queue refuses the post for a moment; a lost event would leave the run
    // requested for good, and every later press refused.
    while (!PostFeedback(arguments->label, 0, 0) && IsWindow(arguments->label))
        Sleep(kPostRetryMs);
    try {
        const std::string page = FetchCourierListPage(arguments->courierListUrl);
        // Reading the page uses code with state of its own: not once the program is ending.
        if (ProgramWorkScope work; work) ReadCourierList(page, *arguments->couriers);
    } catch (...) {
        // Out of memory while reading the list: the run goes on without courier names.
    }
    arguments.reset();
    --g_running;
    return 0;
}

} // namespace

HANDLE StartRunStarter(HWND label, std::string courierListUrl, std::shared_ptr<CourierDirectory> couriers) {
    auto* arguments = new RunStarterArguments{label, std::move(courierListUrl), std::move(couriers)};
    ++g_running;
    HANDLE thread = CreateThread(nullptr, 0, RunStarter, arguments, 0, nullptr);
    if (!thread) {
        --g_running;
        delete arguments;
    }
    return thread;
}

bool RunStarterRunning() {
    return g_running.load() > 0;
}

} // namespace radar
