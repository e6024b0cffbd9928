/*
 * Binds the GDI+ flat functions at run time. gdiplus.dll is loaded on first use, and each function
 * address is looked up by name and cached under one mutex. Record counts calls and keeps the last
 * status in atomics, which LastPlusStatus and PlusCallCount read.
 */
#include "gdiplus/plus_object.h"

#include <mutex>
#include <string>
#include <unordered_map>

namespace radar {

namespace {

std::atomic<int> g_lastPlusStatus{kPlusOk};
std::atomic<uint64_t> g_plusCalls{0};

struct FlatBinding {
    std::mutex mutex;
    bool loaded = false;
    HMODULE module = nullptr;
    std::unordered_map<std::string, void*> functions;
};

FlatBinding& Binding() {
    static FlatBinding binding;
    return binding;
}

} // namespace

int LastPlusStatus() {
    return g_lastPlusStatus;
}

uint64_t PlusCallCount() {
    return g_plusCalls;
}

namespace plus_detail {

void* FlatFunction(const char* name) {
    FlatBinding& b = Binding();
    std::lock_guard lock(b.mutex);
    if (!b.loaded) {
        // loaded is set before the load, so a failed load is not retried and every later lookup
        // returns null.
        b.loaded = true;
        // Kept for the whole run, like GDI+ itself.
        b.module = LoadLibraryW(L"gdiplus.dll");
    }
    if (!b.module) return nullptr;
    auto found = b.functions.find(name);
    if (found != b.functions.end()) return found->second;
    void* address = reinterpret_cast<void*>(GetProcAddress(b.module, name));
    // A missing function is cached as null too, so the failed lookup is not repeated.
    b.functions.emplace(name, address);
    return address;
}

int Record(int status) {
    ++g_plusCalls;
    g_lastPlusStatus = status;
    return status;
}

} // namespace plus_detail

void* PlusObject::Allocate(size_t size) {
    void* address = plus_detail::FlatFunction("GdipAlloc");
    if (!address) return nullptr;
    ++g_plusCalls;
    return reinterpret_cast<void*(WINAPI*)(size_t)>(address)(size);
}

void PlusObject::Free(void* pointer) {
    void* address = plus_detail::FlatFunction("GdipFree");
    // A null pointer is ignored and not counted as a call.
    if (!address || !pointer) return;
    ++g_plusCalls;
    reinterpret_cast<void(WINAPI*)(void*)>(address)(pointer);
}

bool PlusObject::ReleaseWith(const char* function) {
    if (!handle_) return false;
    int status = PlusCall<PlusHandle>(function, handle_);
    // The handle is cleared even when disposal fails, so it is never disposed twice.
    handle_ = nullptr;
    return status == kPlusOk;
}

bool PlusObject::Adopt(int status, const PlusHandle& handle) {
    if (status != kPlusOk || !handle) return false;
    SetNativeHandle(handle);
    return true;
}

} // namespace radar
