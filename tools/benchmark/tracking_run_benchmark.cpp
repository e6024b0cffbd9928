// One tracking run of many numbers against the local tracking service, measured from outside
// the run: its wall time against the service's total answer time (the floor a run that asks
// one request after the other can reach), the longest time the window went without processing
// its messages, and the process's peak memory.
//   tracking_run_benchmark.exe --service URL --delay-ms N [--numbers N] [--watch-ms N]
#include <windows.h>
#include <psapi.h>
#include <wininet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "app/addresses.h"
#include "app/command_line.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/startup_worker.h"
#include "tracking/number_list_file.h"
#include "tracking/result_table.h"
#include "tracking/status_rules.h"
#include "web/http_request.h"
#include "web/http_request_waiting.h"
#include "win/code_page.h"
#include "win/controls.h"
#include "win/handle.h"
#include "win/message_pump.h"
#include "win/phase_timer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Every one of these numbers is known to the service: a detection and a history request each.
std::string DemoNumber(int i) {
    const int known = i % 24;
    char number[16];
    if (known < 21)
        std::snprintf(number, sizeof(number), "100000000%02d", known + 1);
    else
        std::snprintf(number, sizeof(number), "2000000000%d", known - 20 == 2 ? 3 : known - 20);
    return number;
}

// Opening and closing a request's three WinInet handles without sending anything: the part of
// every request that is its session set-up.
double HandleSetUpMs(const std::string& service) {
    const std::wstring host = L"127.0.0.1";
    const int port = std::atoi(service.substr(service.rfind(':') + 1).c_str());
    constexpr int kRounds = 20;
    const auto start = Clock::now();
    for (int i = 0; i < kRounds; ++i) {
        HINTERNET internet = InternetOpenW(L"probe", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        HINTERNET connection = InternetConnectW(internet, host.c_str(), static_cast<INTERNET_PORT>(port), nullptr,
                                                nullptr, INTERNET_SERVICE_HTTP, 0, 0);
        HINTERNET request = HttpOpenRequestW(connection, L"POST", L"/autonumber/auto?num=1", L"HTTP/1.1", nullptr,
                                             nullptr, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NEED_FILE, 0);
        if (request) InternetCloseHandle(request);
        if (connection) InternetCloseHandle(connection);
        if (internet) InternetCloseHandle(internet);
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count() / kRounds;
}

void PrintBreakdown(const radar::PhaseTotals& totals, double handleSetUpMs, int count, double wallS) {
    using radar::TimePhase;
    auto perNumber = [&](TimePhase phase) { return totals.Of(phase) / 1000.0 / count; };
    // Two requests a number; their handles' set-up is part of each request's own time.
    const double sessionMs = std::min(2 * handleSetUpMs, perNumber(TimePhase::Requests));
    std::printf("per number (ms):\n");
    std::printf("  requests (sending, answer, reading)  %7.2f\n", perNumber(TimePhase::Requests) - sessionMs);
    std::printf("  session set-up (handles, estimated)  %7.2f\n", sessionMs);
    std::printf("  helper thread set-up and wake-up     %7.2f\n", perNumber(TimePhase::ThreadSetUp));
    std::printf("  pattern matching                     %7.2f\n", perNumber(TimePhase::PatternMatching));
    std::printf("  table writes and painting            %7.2f\n", perNumber(TimePhase::TableAndPainting));
    std::printf("  message processing                   %7.2f\n", perNumber(TimePhase::Messages));
    std::printf("  other                                %7.2f\n", perNumber(TimePhase::Other));
    std::printf("  wall                                 %7.2f\n", wallS * 1000.0 / count);
}

int Run(int argc, wchar_t** argv) {
    std::vector<std::wstring> arguments(argv + 1, argv + argc);
    std::string service;
    int delayMs = 5, count = 1000, watchMs = 0;
    for (size_t i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == L"--service") service = radar::ToGbk(arguments[i + 1]);
        if (arguments[i] == L"--delay-ms") delayMs = _wtoi(arguments[i + 1].c_str());
        if (arguments[i] == L"--numbers") count = _wtoi(arguments[i + 1].c_str());
        if (arguments[i] == L"--watch-ms") watchMs = _wtoi(arguments[i + 1].c_str());
    }
    if (service.empty()) {
        std::fprintf(stderr,
                     "usage: tracking_run_benchmark --service URL [--delay-ms N] [--numbers N] [--watch-ms N]\n");
        return 2;
    }
    radar::PointAtService(service);
    radar::StartProgramServices();
    radar::MainWindow window;
    if (!window.Create()) return 1;
    window.Show();
    radar::WaitUntil([] { return !radar::StartupWorkerRunning(); }, 20000);

    std::string box;
    for (int i = 0; i < count; ++i)
        box += DemoNumber(i) + "\r\n";
    radar::SetText(window.Control(radar::MainId::编辑框_单号), box);
    HWND status = window.Control(radar::MainId::标签_查询状态);
    const std::string finished = radar::RunFinishedStatusText(count);

    // One request on its own, as the run makes them, for comparison.
    const std::string probe = service + "/autonumber/auto?num=10000000001";
    const auto probeStart = Clock::now();
    constexpr int kProbes = 20;
    for (int i = 0; i < kProbes; ++i)
        radar::HttpRequestProcessingMessages(probe, 1);
    const double probeMs = std::chrono::duration<double, std::milli>(Clock::now() - probeStart).count() / kProbes;
    const auto directStart = Clock::now();
    for (int i = 0; i < kProbes; ++i)
        radar::HttpRequest(probe, 1);
    const double directMs = std::chrono::duration<double, std::milli>(Clock::now() - directStart).count() / kProbes;
    const std::string getProbe = service + "/queryDetail.php?com=shunfeng&nu=10000000001";
    const auto getStart = Clock::now();
    for (int i = 0; i < kProbes; ++i)
        radar::HttpRequest(getProbe, 0);
    const double getMs = std::chrono::duration<double, std::milli>(Clock::now() - getStart).count() / kProbes;
    const double handleSetUpMs = HandleSetUpMs(service);
    std::printf("direct POST %.1f ms, direct GET %.1f ms, handles alone %.1f ms\n", directMs, getMs, handleSetUpMs);

    // With --watch-ms N, another thread asks the window for a reply every N ms and keeps the
    // longest wait for one: how long the window went without processing messages, seen from
    // outside. Every asking wakes the window, and under Wine a wake-up costs about a millisecond
    // of the run's time (asking every 5 ms made a run at 50 ms per answer 15% slower), so by
    // default nobody asks: the run's own longest stretch between two message points, printed
    // below, is the exact figure. A stall is seen from outside for all but at most N ms of it.
    std::atomic<bool> stop{false};
    std::atomic<long long> longestUs{0};
    HWND hwnd = window.Hwnd();
    radar::KernelHandle stopWatching(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread watcher;
    if (watchMs > 0)
        watcher = std::thread([&] {
            while (!stop) {
                const auto sent = Clock::now();
                DWORD_PTR result = 0;
                SendMessageTimeoutW(hwnd, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
                const long long us = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count();
                if (us > longestUs) longestUs = us;
                WaitForSingleObject(stopWatching.Get(), static_cast<DWORD>(watchMs));
            }
        });

    const auto start = Clock::now();
    radar::StartPhaseTotals();
    SendMessageW(window.Control(radar::MainId::按钮_查一下), BM_CLICK, 0, 0);
    const bool done =
        radar::WaitUntil([&] { return !window.RunInProgress() && radar::GetText(status) == finished; }, 3600 * 1000);
    const double wallS = std::chrono::duration<double>(Clock::now() - start).count();
    const radar::PhaseTotals totals = radar::CurrentPhaseTotals();
    const radar::MessageGap gap = radar::LongestMessageGap();
    stop = true;
    SetEvent(stopWatching.Get());
    if (watcher.joinable()) {
        std::atomic<bool> watcherDone{false};
        std::thread joiner([&] {
            watcher.join();
            watcherDone = true;
        });
        radar::WaitUntil([&] { return watcherDone.load(); }, 120000); // the watcher's last send needs an answer
        joiner.join();
    }

    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof(memory);
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    const int rows = radar::TableRowCount(window.Control(radar::MainId::超级列表框1));
    const double floorS = 2.0 * count * delayMs / 1000.0; // detection and history per number

    std::printf("numbers: %d, rows: %d, run finished: %s\n", count, rows, done ? "yes" : "no");
    std::printf("service delay per answer: %d ms, total answer time: %.2f s\n", delayMs, floorS);
    std::printf("run wall time: %.2f s, ratio to the total answer time: %.2f\n", wallS, wallS / floorS);
    std::printf("one detection request alone: %.1f ms\n", probeMs);
    if (watchMs > 0)
        std::printf("longest wait for the window's reply, asked every %d ms: %.1f ms\n", watchMs, longestUs / 1000.0);
    std::printf("peak working set: %.1f MiB, peak private bytes: %.1f MiB\n", memory.PeakWorkingSetSize / 1048576.0,
                memory.PeakPagefileUsage / 1048576.0);
    PrintBreakdown(totals, handleSetUpMs, count, wallS);
    std::printf("longest time without processing messages (between two message points of the run's thread): %.1f ms\n",
                gap.microseconds / 1000.0);
    std::printf("  in it (ms): requests %.1f, helper wait %.1f, patterns %.1f, table and painting %.1f, messages %.1f, "
                "other %.1f\n",
                gap.phases.Of(radar::TimePhase::Requests) / 1000.0,
                gap.phases.Of(radar::TimePhase::ThreadSetUp) / 1000.0,
                gap.phases.Of(radar::TimePhase::PatternMatching) / 1000.0,
                gap.phases.Of(radar::TimePhase::TableAndPainting) / 1000.0,
                gap.phases.Of(radar::TimePhase::Messages) / 1000.0, gap.phases.Of(radar::TimePhase::Other) / 1000.0);
    std::printf("  steps: %s\n", gap.steps.c_str());
    DeleteFileW(radar::ToWide(radar::NumberListPath()).c_str());
    return done && rows == count ? 0 : 1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    return Run(argc, argv);
}
