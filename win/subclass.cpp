#include "win/subclass.h"

#include <array>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace radar {

namespace {

constexpr size_t kMaxProcedures = 4;

struct Entry {
    SubclassProcedure procedure;
    UINT_PTR id;
    DWORD_PTR data;
};

// A window's list: its own procedure and the subclass procedures, the newest last.
struct Chain {
    WNDPROC original = nullptr;
    std::array<Entry, kMaxProcedures> entries{};
    size_t count = 0;
};

std::mutex g_lock;
std::unordered_map<HWND, Chain> g_chains;

// One message on its way down a window's list on this thread: the list as it was when the
// message came, and how many of its procedures are still to come.
struct Passage {
    HWND window;
    Chain chain;
    size_t left;
};
thread_local std::vector<Passage> t_passages;

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Chain chain;
    {
        std::lock_guard<std::mutex> lock(g_lock);
        const auto found = g_chains.find(window);
        if (found == g_chains.end()) return DefWindowProcW(window, message, wParam, lParam);
        chain = found->second;
    }
    LRESULT result = 0;
    bool passing = false;
    try {
        t_passages.push_back({window, chain, chain.count});
        passing = true;
        result = CallNextSubclass(window, message, wParam, lParam);
    } catch (...) {
        // Nothing thrown leaves a window procedure: without room for the passage the message
        // goes straight to the window's own procedure; a procedure that threw ends it here.
        result = passing ? 0 : CallWindowProcW(chain.original, window, message, wParam, lParam);
    }
    if (passing) t_passages.pop_back();
    if (message == WM_NCDESTROY) {
        std::lock_guard<std::mutex> lock(g_lock);
        g_chains.erase(window);
    }
    return result;
}

} // namespace

bool AddSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id, DWORD_PTR data) {
    if (!IsWindow(window) || !procedure) return false;
    std::lock_guard<std::mutex> lock(g_lock);
    auto found = g_chains.find(window);
    if (found == g_chains.end()) {
        const auto original =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ChainProc)));
        if (!original) return false;
        found = g_chains.emplace(window, Chain{}).first;
        found->second.original = original;
    }
    Chain& chain = found->second;
    for (size_t i = 0; i < chain.count; ++i) {
        if (chain.entries[i].procedure == procedure && chain.entries[i].id == id) {
            chain.entries[i].data = data;
            return true;
        }
    }
    if (chain.count == kMaxProcedures) return false;
    chain.entries[chain.count++] = {procedure, id, data};
    return true;
}

void RemoveSubclass(HWND window, SubclassProcedure procedure, UINT_PTR id) {
    std::lock_guard<std::mutex> lock(g_lock);
    const auto found = g_chains.find(window);
    if (found == g_chains.end()) return;
    Chain& chain = found->second;
    for (size_t i = 0; i < chain.count; ++i) {
        if (chain.entries[i].procedure != procedure || chain.entries[i].id != id) continue;
        for (size_t j = i + 1; j < chain.count; ++j)
            chain.entries[j - 1] = chain.entries[j];
        --chain.count;
        break;
    }
    // A window that went away without its last message passing us (a procedure behind ours
    // was put back as its procedure) leaves its list here until now.
    if (!IsWindow(window)) {
        g_chains.erase(found);
        return;
    }
    // With nothing left the window gets its own procedure back, unless another one was put in
    // front of ours meanwhile: then the empty list stays and passes everything on.
    if (chain.count == 0 &&
        reinterpret_cast<WNDPROC>(GetWindowLongPtrW(window, GWLP_WNDPROC)) == static_cast<WNDPROC>(ChainProc)) {
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain.original));
        g_chains.erase(found);
    }
}

LRESULT CallNextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (t_passages.empty() || t_passages.back().window != window)
        return DefWindowProcW(window, message, wParam, lParam);
    // By index: a nested message on this thread may grow the vector meanwhile.
    const size_t at = t_passages.size() - 1;
    const size_t left = t_passages[at].left;
    if (left == 0) return CallWindowProcW(t_passages[at].chain.original, window, message, wParam, lParam);
    const Entry entry = t_passages[at].chain.entries[left - 1];
    t_passages[at].left = left - 1;
    const LRESULT result = entry.procedure(window, message, wParam, lParam, entry.id, entry.data);
    t_passages[at].left = left;
    return result;
}

} // namespace radar
