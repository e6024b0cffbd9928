// The notice and the latest version from the author's feed, and the usage counters read from
// the page that 超文本浏览框1 holds.
//
// The feed is fetched on a worker thread, never on the user-interface thread: a slow or
// missing feed host must not hold the window's creation or a query press. The worker posts
// each text to the window, which sets the label; the creation's two readings are fetched one
// after the other by one worker, so the version label is still written before the notice.
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/addresses.h"
#include "app/main_window.h"
#include "app/notice_rules.h"
#include "app/program_globals.h"
#include "web/browser_document.h"
#include "web/http_request.h"
#include "web/page_host.h"
#include "win/controls.h"
#include "win/message_pump.h"
#include "win/messages.h"

namespace radar {

namespace {

// The feed answers within these bounds or counts as failed (an empty label).
constexpr FetchTimeouts kFeedTimeouts{3000, 3000};

// Every reading gets a number of its own, unique in the process, so that an answer meant for an
// earlier reading or an earlier window is recognised as stale.
std::atomic<unsigned> g_lastFeedReading{0};

struct FeedRequest {
    FeedReading kind;
    unsigned number;
};

// wParam of kMsgFeedText: the reading's number, shifted, with its kind in the lowest bit.
WPARAM FeedTag(const FeedRequest& request) {
    return (static_cast<WPARAM>(request.number) << 1) | static_cast<WPARAM>(request.kind);
}

// Fetches the feed once per request, in order, and posts each text to the window. Holds copies
// of all it uses; a window that is gone drops the text.
void FetchFeedOnWorker(HWND window, std::string url, std::vector<FeedRequest> requests) {
    for (const FeedRequest& request : requests) {
        auto text = std::make_unique<std::string>(FeedText(FetchUrl(url, kFeedTimeouts)));
        if (PostMessageW(window, kMsgFeedText, FeedTag(request), reinterpret_cast<LPARAM>(text.get()))) text.release();
    }
}

} // namespace

void MainWindow::StartFeedReadings(std::initializer_list<FeedReading> kinds) {
    std::vector<FeedRequest> requests;
    for (FeedReading kind : kinds) {
        const unsigned number = ++g_lastFeedReading;
        latestFeedReading_[static_cast<size_t>(kind)] = number;
        requests.push_back({kind, number});
    }
    std::thread(FetchFeedOnWorker, Hwnd(), NoticeFeedAddress(), std::move(requests)).detach();
}

// Creation: ReadLatestVersion, then ReadNotice, each with its own fetch.
void MainWindow::ReadLatestVersionThenNotice() {
    StartFeedReadings({FeedReading::LatestVersion, FeedReading::Notice});
}

void MainWindow::ReadNotice() {
    StartFeedReadings({FeedReading::Notice});
}

void MainWindow::OnFeedText(WPARAM tag, LPARAM lParam) {
    std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
    const auto kind = static_cast<FeedReading>(tag & 1);
    const auto number = static_cast<unsigned>(tag >> 1);
    // A newer reading of the same label is under way: its answer decides.
    if (!text || number != latestFeedReading_[static_cast<size_t>(kind)]) return;
    if (kind == FeedReading::LatestVersion)
        SetText(Control(MainId::透明标签5), LatestVersionFromFeed(*text));
    else
        SetText(Control(MainId::透明标签6), NoticeFromFeed(*text));
}

void MainWindow::StartCounterPage() {
    NavigatePage(Control(MainId::超文本浏览框1), CounterPageAddress());
}

void MainWindow::OnCounterTick() {
    if (!GlobalsBuilt() || !Globals().counterDocument || counterTickRunning_) return;
    // Until the reading below, ticks of this timer are skipped.
    counterTickRunning_ = true;
    // 1. Bind; without a document the next tick tries again.
    if (!Globals().counterDocument->Bind(Control(MainId::超文本浏览框1))) {
        counterTickRunning_ = false;
        return;
    }
    // 2. The page settles while messages go on being dispatched: the reading follows on a timer
    // of its own. Waiting here instead would also hold whatever was waiting when the tick came
    // (a tracking run's request among them) for the whole time.
    SetTimer(Hwnd(), kCounterReadTimerId, kCounterSettleMs, nullptr);
}

void MainWindow::OnCounterPageSettled() {
    KillTimer(Hwnd(), kCounterReadTimerId);
    if (!counterTickRunning_ || !GlobalsBuilt() || !Globals().counterDocument) return;
    // 3-4. Division "25", passed through the scratch box.
    HWND scratch = Control(MainId::编辑框1);
    SetText(scratch, Globals().counterDocument->DivInnerHtml("25"));
    const CounterReading reading = ReadCounters(GetText(scratch));
    // 5-6. Both labels, and the slower period from now on.
    if (reading.read) {
        SetText(Control(MainId::标签3), reading.useLabel);
        SetText(Control(MainId::标签4), reading.onlineLabel);
        Timer(MainTimer::时钟5).SetPeriod(kCounterPeriodMs);
    }
    counterTickRunning_ = false;
}

} // namespace radar
