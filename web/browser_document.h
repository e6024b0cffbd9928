#pragma once
// Reads the document of an embedded browser control over COM: reaches through the control's
// windows to its "Internet Explorer_Server" window, asks it for its document with the registered
// message "WM_HTML_GETOBJECT", and reads elements late-bound through IDispatch.
//
// COM is initialised on the creating thread for the object's whole life; Release (or the
// destructor) clears the document and un-initialises it once. Used on the thread that owns the
// browser control only. A failed read gives the empty text, an empty object or false.
#include <windows.h>
#include <mshtml.h>

#include <string>
#include <string_view>

#include "win/com.h"

namespace radar {

// The operations' slots, in the order of the class's method table; the core that the program
// uses is real, the rest of the table is listed by family (see kBrowserDocumentSlotCount).
enum class BrowserSlot : int {
    Release = 0,
    Clone = 1,
    Bind = 2,
    DocumentCopy = 3,
    ClearDocument = 4,
    FindServerWindow = 5,
    GetDocument = 6,
    FindDiv = 14,
    DivInnerHtml = 171,
};
inline constexpr int kBrowserDocumentSlotCount = 206;

class BrowserDocument {
public:
    BrowserDocument();
    ~BrowserDocument();
    BrowserDocument(const BrowserDocument&) = delete;
    BrowserDocument& operator=(const BrowserDocument&) = delete;

    // 0: clears the document and un-initialises COM (once).
    void Release();
    // 2: true when the document of the browser hosted in 'window' was obtained and is held.
    // A handle that is not a window changes nothing.
    bool Bind(HWND window);
    // 3, 4: a new reference to the document held; dropping it.
    ComPtr<IHTMLDocument> DocumentCopy() const { return document_; }
    void ClearDocument() { document_.Reset(); }
    // 5: depth-first search below 'parent', in FindWindowExA's order, for the first window of the
    // class "Internet Explorer_Server"; pending messages are processed between siblings.
    HWND FindServerWindow(HWND parent);
    // 6: the document of the server window at or below 'window'. False, and 'document' left
    // alone, when there is no server window; otherwise 'document' receives what the request gave.
    bool GetDocument(HWND window, ComPtr<IHTMLDocument>& document);
    // 14: the division that 'identifier' selects: the first, in document order, whose className,
    // innerText, name, id or title equals it (skipping 'skipCount' such), or else whose 1-based
    // position equals the identifier's number. 'position' receives that position or -1. The tag
    // is not consulted.
    ComPtr<IDispatch> FindDiv(std::string_view tag, std::string_view identifier, int skipCount = 0,
                              int* position = nullptr);
    // 171: the inner HTML of that division as GBK text; empty when there is none.
    std::string DivInnerHtml(std::string_view identifier, int skipCount = 0);

    HWND Window() const { return window_; }

private:
    ComPtr<IHTMLDocument> document_;
    HWND window_ = nullptr;
    bool comInitialised_ = false;
    // The browser hands its document over through the type-library marshaler, which loads the
    // MSHTML library for every hand-over unless someone holds it: held while the object exists,
    // a Bind takes about a millisecond instead of tens.
    ComPtr<ITypeLib> mshtmlLibrary_;
};

// The text buffer the reader keeps for the whole run; freed once at the end.
void FreeBrowserTextBuffer();

} // namespace radar
