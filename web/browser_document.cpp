/*
 * Binds to an embedded browser control on the calling thread. Bind records the window, finds its
 * "Internet Explorer_Server" descendant depth-first, sends that window the registered document
 * request and unmarshals the answer into document_. FindDiv then walks body.all.tags("div")
 * late-bound and picks a division either by a matching label or by its position. DivInnerHtml
 * reads that division's innerHTML as GBK text. COM initialisation and the held MSHTML type library
 * last from construction until Release, which the destructor also calls.
 */
#include "web/browser_document.h"

#include <objbase.h>
#include <oleacc.h>

#include "web/text_utils.h"
#include "win/code_page.h"
#include "win/message_pump.h"

namespace radar {

namespace {

std::string g_textBuffer;

constexpr char kServerClass[] = "Internet Explorer_Server";
// SendMessageTimeoutA gives up after this long, or at once with SMTO_ABORTIFHUNG when the
// browser's thread is hung, and the request then counts as unanswered.
constexpr UINT kDocumentRequestTimeoutMs = 1000;
// The MSHTML type library (LIBID_MSHTML, which no import library defines), version 4.0.
constexpr GUID kMshtmlLibrary = {0x3050f1c5, 0x98b5, 0x11cf, {0xbb, 0x82, 0x00, 0xaa, 0x00, 0xbd, 0xce, 0x0b}};

bool HasServerClass(HWND window) {
    // The buffer is zero-filled and GetClassNameA truncates a longer name to fit, so the view
    // always ends inside the buffer. A truncated name never equals the server class.
    char name[50] = {};
    GetClassNameA(window, name, sizeof(name));
    return std::string_view(name) == kServerClass;
}

// A late-bound property read as GBK text; empty when the read fails.
std::string TextProperty(IDispatch* object, const wchar_t* name) {
    Variant value;
    if (FAILED(DispatchGet(object, name, value))) return {};
    return Utf16ToGbk(value.ToText());
}

ComPtr<IDispatch> ObjectProperty(IDispatch* object, const wchar_t* name, std::initializer_list<VARIANT> args = {}) {
    Variant value;
    if (FAILED(DispatchGet(object, name, value, args))) return {};
    return value.ToDispatch();
}

} // namespace

BrowserDocument::BrowserDocument() : comInitialised_(SUCCEEDED(CoInitialize(nullptr))) {
    // Without the library (no browser installed) the hand-over simply costs its time.
    LoadRegTypeLib(kMshtmlLibrary, 4, 0, LOCALE_NEUTRAL, mshtmlLibrary_.GetAddressOf());
}

BrowserDocument::~BrowserDocument() {
    Release();
}

void BrowserDocument::Release() {
    // Both COM references are dropped before CoUninitialize, because releasing them needs COM
    // still initialised.
    document_.Reset();
    mshtmlLibrary_.Reset();
    window_ = nullptr;
    // The flag is cleared so that the destructor's own call to Release does not un-initialise COM
    // a second time.
    if (comInitialised_) {
        CoUninitialize();
        comInitialised_ = false;
    }
}

bool BrowserDocument::Bind(HWND window) {
    if (!IsWindow(window)) return false;
    window_ = window;
    // GetDocument resets document_ only once it finds a server window. With none, document_ and so
    // the result stay as the earlier binding left them.
    GetDocument(window, document_);
    return document_ != nullptr;
}

HWND BrowserDocument::FindServerWindow(HWND parent) {
    HWND child = FindWindowExA(parent, nullptr, nullptr, nullptr);
    while (child) {
        if (HasServerClass(child)) return child;
        if (HWND found = FindServerWindow(child)) return found;
        ProcessPendingMessages();
        // The child may have gone while messages were processed: the walk ends there.
        if (!IsWindow(child)) return nullptr;
        child = FindWindowExA(parent, child, nullptr, nullptr);
    }
    return nullptr;
}

bool BrowserDocument::GetDocument(HWND window, ComPtr<IHTMLDocument>& document) {
    HWND server = HasServerClass(window) ? window : FindServerWindow(window);
    if (!server) return false;
    // The same string yields the same message number in every process, which is how the browser
    // recognises the request.
    const UINT request = RegisterWindowMessageA("WM_HTML_GETOBJECT");
    DWORD_PTR result = 0;
    // A failed or timed-out send is treated as no answer by forcing result to 0.
    if (!SendMessageTimeoutA(server, request, 0, 0, SMTO_ABORTIFHUNG, kDocumentRequestTimeoutMs, &result)) result = 0;
    document.Reset();
    // Without an answer there is nothing to unmarshal: the out-argument stays empty.
    if (result == 0) return false;
    // ObjectFromLresult turns the answer into an IHTMLDocument reference written straight into the
    // out-argument.
    return SUCCEEDED(ObjectFromLresult(static_cast<LRESULT>(result), IID_IHTMLDocument, 0,
                                       reinterpret_cast<void**>(document.GetAddressOf())));
}

ComPtr<IDispatch> BrowserDocument::FindDiv(std::string_view, std::string_view identifier, int skipCount,
                                           int* position) {
    // This is set first so that every early return reports -1.
    if (position) *position = -1;
    if (!document_) return {};
    ComPtr<IDispatch> body = ObjectProperty(document_.Get(), L"body");
    ComPtr<IDispatch> all = ObjectProperty(body.Get(), L"all");
    Variant divTag = Variant::Text(u"div");
    ComPtr<IDispatch> divisions = ObjectProperty(all.Get(), L"tags", {divTag.Ref()});
    if (!divisions) return {};
    Variant length;
    if (FAILED(DispatchGet(divisions.Get(), L"length", length))) return {};
    const long count = length.ToInt();
    // The number is used only for divisions whose labels do not match; e.g. number 3 picks the
    // third division.
    const int number = static_cast<int>(LeadingDecimal(identifier));
    static const wchar_t* const kNames[] = {L"className", L"innerText", L"name", L"id", L"title"};
    for (long i = 0; i < count; ++i) {
        Variant index = Variant::Int(i);
        ComPtr<IDispatch> element = ObjectProperty(divisions.Get(), L"item", {index.Ref()});
        if (!element) continue;
        // This is the 1-based position in document order, while i counts from 0.
        const int counted = static_cast<int>(i) + 1;
        bool labelled = false;
        for (const wchar_t* name : kNames)
            if (TextProperty(element.Get(), name) == identifier) {
                labelled = true;
                break;
            }
        // A labelled division is either skipped, using up one of skipCount, or returned; it is
        // never tested against number. E.g. with identifier "nav" and skipCount 1, the first
        // division labelled nav is skipped and the second is returned.
        if (labelled) {
            if (skipCount > 0) {
                --skipCount;
                continue;
            }
        } else if (counted != number) {
            continue;
        }
        if (position) *position = counted;
        return element;
    }
    return {};
}

std::string BrowserDocument::DivInnerHtml(std::string_view identifier, int skipCount) {
    ComPtr<IDispatch> element = FindDiv("DIV", identifier, skipCount);
    if (!element) return {};
    return TextProperty(element.Get(), L"innerHTML");
}

void FreeBrowserTextBuffer() {
    // Swapping with an empty temporary frees the buffer's capacity, which clear() would keep.
    std::string().swap(g_textBuffer);
}

} // namespace radar
