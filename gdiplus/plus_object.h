#pragma once
// The common base of the GDI+ wrappers and the binding of the flat interface by name.
// gdiplus.dll is loaded at the first call (LoadLibrary/GetProcAddress); nothing is linked.
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace radar {

using PlusArgb = uint32_t;
using PlusHandle = void*;

inline constexpr int kPlusOk = 0;
inline constexpr int kPlusInvalidParameter = 2;
inline constexpr int kPlusNotImplemented = 6;  // a flat function that this gdiplus.dll lacks
inline constexpr int kPlusNotInitialized = 18; // gdiplus.dll itself is missing

// Units, styles and modes the program passes.
inline constexpr int kPlusUnitWorld = 0;
inline constexpr int kPlusUnitPixel = 2;
inline constexpr int kPlusUnitPoint = 3;
inline constexpr int kPlusFillAlternate = 0;
inline constexpr int kPlusWrapTile = 0;
inline constexpr int kPlusMatrixPrepend = 0;
inline constexpr int kPlusMatrixAppend = 1;
inline constexpr int kPlusPixelFormat32bppArgb = 0x26200A;

struct PlusPoint {
    float x = 0, y = 0;
};
struct PlusRect {
    float x = 0, y = 0, width = 0, height = 0;
};

// Status of the last flat call made by any wrapper method, on any thread (0 is Ok).
int LastPlusStatus();
// How many flat calls the wrappers have made: lets a test see that a call did not happen.
uint64_t PlusCallCount();

namespace plus_detail {
void* FlatFunction(const char* name);
int Record(int status);
} // namespace plus_detail

// Calls the flat function of that name with the parameter types given, records its status
// and returns it. PlusCall<void*, float>("GdipSetPenWidth", pen, 2.0f).
template <class... P> int PlusCall(const char* name, std::type_identity_t<P>... args) {
    using Function = int(WINAPI*)(P...);
    void* address = plus_detail::FlatFunction(name);
    if (!address) return plus_detail::Record(kPlusNotImplemented);
    return plus_detail::Record(reinterpret_cast<Function>(address)(args...));
}

// The part every wrapper shares: the native handle, and allocation through GDI+.
// Wrappers own their object: they move, never copy (a copy would release it twice).
class PlusObject {
public:
    PlusObject() = default;
    PlusObject(const PlusObject&) = delete;
    PlusObject& operator=(const PlusObject&) = delete;

    PlusHandle NativeHandle() const { return handle_; }
    void SetNativeHandle(PlusHandle handle) { handle_ = handle; }
    bool Valid() const { return handle_ != nullptr; }

    static void* Allocate(size_t size);
    static void Free(void* pointer);

protected:
    ~PlusObject() = default;
    // Calls the flat release function when there is a handle, and forgets it.
    bool ReleaseWith(const char* function);
    // Stores a new handle made by a creation call when the call succeeded.
    // The handle is taken by reference: it is read after the creation call has filled it.
    bool Adopt(int status, const PlusHandle& handle);

    PlusHandle handle_ = nullptr;
};

} // namespace radar
