/*
 * Builds a chain of three windows. The host and the view both run ContainerProc; the innermost
 * server runs ServerProc and owns a ServerState through GWLP_USERDATA from WM_NCCREATE to
 * WM_NCDESTROY. NavigatePage numbers each load and hands it to a detached thread, which fetches
 * and parses the page. The thread posts the outcome back as kMsgPageLoaded, with the load number
 * in wParam and a heap LoadResult in lParam, and ServerProc takes it over on the window's thread.
 * Readers reach the page through the registered document-request message or CurrentPage.
 */
#include "web/page_host.h"

#include <oleacc.h>

#include <thread>
#include <utility>

#include "web/html_dispatch.h"
#include "web/http_request.h"
#include "win/messages.h"

namespace radar {

const wchar_t kPageHostClass[] = L"RadarPageHost";
const wchar_t kPageServerClass[] = L"Internet Explorer_Server";

namespace {

constexpr wchar_t kPageViewClass[] = L"RadarPageView";

struct ServerState {
    std::shared_ptr<const HtmlDocument> page;
    PageLoadState loads;
};

// What a worker hands to the server window: the parsed page, or nothing when the load failed.
struct LoadResult {
    std::shared_ptr<const HtmlDocument> page;
};

UINT DocumentRequestMessage() {
    static const UINT message = RegisterWindowMessageW(L"WM_HTML_GETOBJECT");
    return message;
}

ServerState* StateOf(HWND server) {
    return server ? reinterpret_cast<ServerState*>(GetWindowLongPtrW(server, GWLP_USERDATA)) : nullptr;
}

// Keeps the one child as large as its parent.
void FitChild(HWND parent) {
    RECT r;
    GetClientRect(parent, &r);
    if (HWND child = GetWindow(parent, GW_CHILD))
        SetWindowPos(child, nullptr, 0, 0, r.right, r.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK ContainerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        FitChild(hwnd);
        break;
    // Kept as a control keeps it; the page itself is drawn by nobody.
    case WM_SETFONT:
        // The HFONT is kept in the window's user data, which ContainerProc uses for nothing else.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, static_cast<LONG_PTR>(wParam));
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT AnswerDocumentRequest(const ServerState& state, WPARAM wParam) {
    if (!state.page) return 0;
    // A new document object is made for each request, around the shared const page.
    ComPtr<IHTMLDocument> document = MakeHtmlDocumentObject(state.page);
    if (!document) return 0;
    const LRESULT result = LresultFromObject(IID_IHTMLDocument, wParam, document.Get());
    // A negative LRESULT from LresultFromObject is a failure code and is reported as 0, the same
    // as having no document.
    return result < 0 ? 0 : result;
}

void TakeLoad(ServerState& state, WPARAM number, LPARAM lParam) {
    // The posted LoadResult is owned from here on, and the unique_ptr frees it whether or not the
    // load is shown.
    std::unique_ptr<LoadResult> result(reinterpret_cast<LoadResult*>(lParam));
    // Stale loads are counted too, so finished catches up with started once every worker has
    // reported. For example, with loads 1 and 2 started, 2 may end first and be shown; when 1 ends
    // later, finished reaches 2 but its page is dropped.
    ++state.loads.finished;
    // An older load that ends after a newer one was started is not shown.
    if (number != state.loads.started) return;
    state.loads.lastFailed = !result || !result->page;
    if (!state.loads.lastFailed) state.page = std::move(result->page);
}

LRESULT CALLBACK ServerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ServerState* state = StateOf(hwnd);
    if (message == WM_NCCREATE) {
        // state, read above, is still null at this point; from here until WM_NCDESTROY every
        // message can reach the new state.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new ServerState));
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        delete state;
    } else if (message == kMsgPageLoaded) {
        if (state)
            TakeLoad(*state, wParam, lParam);
        else
            delete reinterpret_cast<LoadResult*>(lParam);
        return 0;
    } else if (message == DocumentRequestMessage() && DocumentRequestMessage() != 0) {
        return state ? AnswerDocumentRequest(*state, wParam) : 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void RegisterOne(const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    // Later CreatePageHost calls find the class already registered and leave it as it is.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), name, &wc)) return;
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = name;
    RegisterClassExW(&wc);
}

// The worker: holds copies of all it uses; the window may be gone when it ends, and then the
// result is dropped.
void LoadOnWorker(HWND server, unsigned number, std::string url) {
    FetchAnswer answer;
    std::string body = FetchUrl(url, {kPageConnectTimeoutMs, kPageReceiveTimeoutMs}, &answer);
    auto result = std::make_unique<LoadResult>();
    // Any status other than 200 leaves page empty, which TakeLoad records as a failed load.
    if (answer.status == 200)
        result->page = std::make_shared<const HtmlDocument>(HtmlDocument::Parse(body, answer.contentType));
    // When the post succeeds, the window owns the result. When posting fails, as it does once the
    // server is gone, result still owns it and frees it on return.
    if (PostMessageW(server, kMsgPageLoaded, number, reinterpret_cast<LPARAM>(result.get()))) result.release();
}

} // namespace

HWND CreatePageHost(HWND parent, int id, int x, int y, int width, int height, DWORD style) {
    RegisterOne(kPageHostClass, ContainerProc);
    RegisterOne(kPageViewClass, ContainerProc);
    RegisterOne(kPageServerClass, ServerProc);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    HWND host = CreateWindowExW(0, kPageHostClass, L"", style | WS_CLIPCHILDREN, x, y, width, height, parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!host) return nullptr;
    HWND view = CreateWindowExW(0, kPageViewClass, L"", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, width, height,
                                host, nullptr, instance, nullptr);
    // When the view cannot be created the host is still returned, but without a server window, so
    // the other calls find no state and do nothing.
    if (view)
        CreateWindowExW(0, kPageServerClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, view, nullptr, instance,
                        nullptr);
    return host;
}

HWND PageServerWindow(HWND host) {
    HWND view = FindWindowExW(host, nullptr, kPageViewClass, nullptr);
    return view ? FindWindowExW(view, nullptr, kPageServerClass, nullptr) : nullptr;
}

void NavigatePage(HWND host, std::string url) {
    HWND server = PageServerWindow(host);
    ServerState* state = StateOf(server);
    if (!state) return;
    // started is raised before the thread starts, so the number the worker carries stays the
    // latest until the next NavigatePage.
    const unsigned number = ++state->loads.started;
    std::thread(LoadOnWorker, server, number, std::move(url)).detach();
}

void ShowPage(HWND host, std::string_view bytes, std::string_view contentType) {
    if (ServerState* state = StateOf(PageServerWindow(host)))
        state->page = std::make_shared<const HtmlDocument>(HtmlDocument::Parse(bytes, contentType));
}

std::shared_ptr<const HtmlDocument> CurrentPage(HWND host) {
    ServerState* state = StateOf(PageServerWindow(host));
    // The returned copy of the shared pointer keeps the document alive for the caller after a
    // later load replaces it.
    return state ? state->page : nullptr;
}

PageLoadState PageLoads(HWND host) {
    ServerState* state = StateOf(PageServerWindow(host));
    return state ? state->loads : PageLoadState{};
}

} // namespace radar
