#include "web/http_request_waiting.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>

#include "web/http_request.h"
#include "win/handle.h"
#include "win/message_pump.h"
#include "win/phase_timer.h"

namespace radar {

namespace {

// Shared by the waiting thread and the helper: whichever lets go last frees it.
struct PendingRequest {
    std::string url;
    int method = 0;
    std::string body;
    int64_t requestMicroseconds = 0; // the request's own time on the helper thread
    KernelHandle done;
};

void Serve(PendingRequest& request) {
    const int64_t start = PhaseClockMicroseconds();
    try {
        request.body = HttpRequest(request.url, request.method);
    } catch (...) {
        request.body.clear(); // out of memory: an unusable answer, as a failed request
    }
    request.requestMicroseconds = PhaseClockMicroseconds() - start;
    SetEvent(request.done.Get());
}

// The helper thread and its queue. Started with the first request and kept: starting a thread
// for every request costs about as much as a request to a near server. Every request still
// opens and closes its own handles. The helper holds nothing but the queue, which it shares,
// so it may outlive everything else when the program ends.
struct Helper {
    SRWLOCK lock = SRWLOCK_INIT;
    std::deque<std::shared_ptr<PendingRequest>> queue;
    KernelHandle wake{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    bool running = false;
};

DWORD WINAPI HelperThread(void* parameter) {
    auto* held = static_cast<std::shared_ptr<Helper>*>(parameter);
    std::shared_ptr<Helper> helper = std::move(*held);
    delete held;
    for (;;) {
        WaitForSingleObject(helper->wake.Get(), INFINITE);
        for (;;) {
            std::shared_ptr<PendingRequest> request;
            AcquireSRWLockExclusive(&helper->lock);
            if (!helper->queue.empty()) {
                request = std::move(helper->queue.front());
                helper->queue.pop_front();
            }
            ReleaseSRWLockExclusive(&helper->lock);
            if (!request) break;
            Serve(*request);
        }
    }
}

// Hands the request to the helper (started when needed); false when there is no helper.
bool HandOver(const std::shared_ptr<PendingRequest>& request) {
    // Never destroyed: the helper may still be waiting on it while the program ends.
    static std::shared_ptr<Helper>* const helper = new std::shared_ptr<Helper>(std::make_shared<Helper>());
    Helper& h = **helper;
    if (!h.wake) return false;
    AcquireSRWLockExclusive(&h.lock);
    bool ok = h.running;
    if (!ok) {
        auto* handedOver = new std::shared_ptr<Helper>(*helper);
        KernelHandle thread(CreateThread(nullptr, 0, HelperThread, handedOver, 0, nullptr));
        if (thread)
            ok = h.running = true;
        else
            delete handedOver;
    }
    if (ok) h.queue.push_back(request);
    ReleaseSRWLockExclusive(&h.lock);
    if (ok) SetEvent(h.wake.Get());
    return ok;
}

// How long the last answers took on the helper, and how long the last step of waiting work
// took. Used on the waiting thread only.
struct WaitingWorkPacing {
    std::array<int64_t, 8> answers{};
    size_t recorded = 0;
    int64_t lastStep = 0;

    void Record(int64_t microseconds) { answers[recorded++ % answers.size()] = microseconds; }
    // Unknown before the first answer: no limit then.
    int64_t ShortestRecentAnswer() const {
        if (recorded == 0) return INT64_MAX;
        const size_t n = std::min(recorded, answers.size());
        return *std::min_element(answers.begin(), answers.begin() + static_cast<std::ptrdiff_t>(n));
    }
};

WaitingWorkPacing& Pacing() {
    thread_local WaitingWorkPacing pacing;
    return pacing;
}

} // namespace

std::string HttpRequestProcessingMessages(std::string_view url, int method, const std::function<bool()>& keepWaiting) {
    // The waiting counts as the helper's set-up until the helper's own request time is known.
    ScopedPhase phase(TimePhase::ThreadSetUp);
    const int64_t setUpBefore = CurrentPhaseTotals().Of(TimePhase::ThreadSetUp);
    auto request = std::make_shared<PendingRequest>();
    WaitingWorkPacing& pacing = Pacing();
    auto answer = [&] {
        pacing.Record(request->requestMicroseconds);
        const int64_t waited = CurrentPhaseTotals().Of(TimePhase::ThreadSetUp) - setUpBefore;
        MovePhaseTime(TimePhase::ThreadSetUp, TimePhase::Requests, std::min(waited, request->requestMicroseconds));
        return std::move(request->body);
    };
    request->url = std::string(url);
    request->method = method;
    request->done.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!request->done) return HttpRequest(url, method);

    if (!HandOver(request)) return HttpRequest(url, method);
    HANDLE done = request->done.Get();
    // Waiting work (painting, for one) goes on while the answer is awaited: one step as soon as
    // the request is handed over, so that it keeps up however fast the answers come, and further
    // steps only while they should be done before the answer is: a step that is still running
    // when the answer comes holds up the run.
    const int64_t handedOver = PhaseClockMicroseconds();
    bool stepped = false;
    for (;;) {
        MarkMessagePoint();
        const bool fits =
            !stepped || PhaseClockMicroseconds() - handedOver + pacing.lastStep < pacing.ShortestRecentAnswer();
        const bool working = fits && HasWaitingWork();
        DWORD woke = MsgWaitForMultipleObjectsEx(1, &done, working ? 0 : INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MarkWaitedForMessages();
        if (working && (woke == WAIT_TIMEOUT || (woke == WAIT_OBJECT_0 && !stepped))) {
            const int64_t stepStart = PhaseClockMicroseconds();
            RunWaitingWorkStep();
            pacing.lastStep = PhaseClockMicroseconds() - stepStart;
            stepped = true;
            continue;
        }
        if (woke == WAIT_OBJECT_0) return answer();
        ProcessPendingMessages();
        if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) return answer();
        if (keepWaiting && !keepWaiting()) return {};
    }
}

} // namespace radar
