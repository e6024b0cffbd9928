#pragma once
// Our own page control: a window that loads one page and offers its document the way a browser
// control does to a reader that reaches through its windows. It renders nothing; it is meant to
// sit outside the visible area.
//
// Windows: the host (kPageHostClass) holds a view, which holds the server window of the class
// "Internet Explorer_Server". The server answers the registered message "WM_HTML_GETOBJECT"
// with LresultFromObject of its document (an IHTMLDocument, see html_dispatch.h), or 0 while it
// has none.
//
// Loading: NavigatePage fetches the address with WinInet and parses the page on a worker thread;
// the user-interface thread only takes the finished tree. A load that fails (no connection,
// a time-out, a status other than 200, a broken transfer) keeps the last good page; of loads
// that overlap, the latest started wins.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "web/html_document.h"

namespace radar {

extern const wchar_t kPageHostClass[];
extern const wchar_t kPageServerClass[];

// Creates the host with its view and server window as a child control of parent.
HWND CreatePageHost(HWND parent, int id, int x, int y, int width, int height, DWORD style = WS_CHILD | WS_VISIBLE);

// The server window below a host; 0 when there is none.
HWND PageServerWindow(HWND host);

// Starts loading url; returns at once.
void NavigatePage(HWND host, std::string url);

// Shows a page given as its bytes at once, as a finished load of it would.
void ShowPage(HWND host, std::string_view bytes, std::string_view contentType = {});

// The page shown now; empty before the first good load.
std::shared_ptr<const HtmlDocument> CurrentPage(HWND host);

struct PageLoadState {
    unsigned started = 0;  // loads started by NavigatePage
    unsigned finished = 0; // of those, loads whose outcome has arrived (good or failed)
    bool lastFailed = false;
};
PageLoadState PageLoads(HWND host);

// Bounds of one load: WinInet's connect and receive time-outs.
inline constexpr unsigned kPageConnectTimeoutMs = 10000;
inline constexpr unsigned kPageReceiveTimeoutMs = 20000;

} // namespace radar
