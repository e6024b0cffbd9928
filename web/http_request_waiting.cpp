#include "web/http_request_waiting.h"

#include <windows.h>

#include <algorithm>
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

DWORD WINAPI RequestThread(void* parameter) {
    auto* held = static_cast<std::shared_ptr<PendingRequest>*>(parameter);
    std::shared_ptr<PendingRequest> request = std::move(*held);
    delete held;
    const int64_t start = PhaseClockMicroseconds();
    try {
        request->body = HttpRequest(request->url, request->method);
    } catch (...) {
        request->body.clear(); // out of memory: an unusable answer, as a failed request
    }
    request->requestMicroseconds = PhaseClockMicroseconds() - start;
    SetEvent(request->done.Get());
    return 0;
}

} // namespace

std::string HttpRequestProcessingMessages(std::string_view url, int method, const std::function<bool()>& keepWaiting) {
    // The waiting counts as the helper's set-up until the helper's own request time is known.
    ScopedPhase phase(TimePhase::ThreadSetUp);
    const int64_t setUpBefore = CurrentPhaseTotals().Of(TimePhase::ThreadSetUp);
    auto request = std::make_shared<PendingRequest>();
    auto answer = [&] {
        const int64_t waited = CurrentPhaseTotals().Of(TimePhase::ThreadSetUp) - setUpBefore;
        MovePhaseTime(TimePhase::ThreadSetUp, TimePhase::Requests, std::min(waited, request->requestMicroseconds));
        return std::move(request->body);
    };
    request->url = std::string(url);
    request->method = method;
    request->done.Reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!request->done) return HttpRequest(url, method);

    auto* handedOver = new std::shared_ptr<PendingRequest>(request);
    KernelHandle thread(CreateThread(nullptr, 0, RequestThread, handedOver, 0, nullptr));
    if (!thread) {
        delete handedOver;
        return HttpRequest(url, method);
    }
    HANDLE done = request->done.Get();
    for (;;) {
        DWORD woke = MsgWaitForMultipleObjectsEx(1, &done, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_OBJECT_0) return answer();
        ProcessPendingMessages();
        if (WaitForSingleObject(done, 0) == WAIT_OBJECT_0) return answer();
        if (keepWaiting && !keepWaiting()) return {};
    }
}

} // namespace radar
