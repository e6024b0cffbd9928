#include "gdiplus/plus_picture.h"

#include <objidl.h>

#include <cstring>

namespace radar {

namespace {

using GpBitmap = void;
using CreateFromStreamFunction = int(WINAPI*)(IStream* stream, GpBitmap** bitmap);
using CreateHbitmapFunction = int(WINAPI*)(GpBitmap* bitmap, HBITMAP* result, DWORD background);
using DisposeFunction = int(WINAPI*)(GpBitmap* image);

constexpr DWORD kOpaqueWhite = 0xFFFFFFFF;

struct PlusFunctions {
    CreateFromStreamFunction createFromStream = nullptr;
    CreateHbitmapFunction createHbitmap = nullptr;
    DisposeFunction dispose = nullptr;
    bool Complete() const { return createFromStream && createHbitmap && dispose; }
};

template <class F> F Bind(HMODULE module, const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// GDI+ is loaded by the start-up already; nothing here loads it or keeps it.
PlusFunctions Functions() {
    PlusFunctions f;
    HMODULE module = GetModuleHandleW(L"gdiplus.dll");
    if (!module) return f;
    f.createFromStream = Bind<CreateFromStreamFunction>(module, "GdipCreateBitmapFromStream");
    f.createHbitmap = Bind<CreateHbitmapFunction>(module, "GdipCreateHBITMAPFromBitmap");
    f.dispose = Bind<DisposeFunction>(module, "GdipDisposeImage");
    return f;
}

// Movable, zero-filled memory holding the bytes, with a stream over it that leaves the memory
// to this owner: the stream is released first, then the memory freed.
class MemoryStream {
public:
    explicit MemoryStream(std::string_view bytes) {
        memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
        if (!memory_) return;
        void* target = GlobalLock(memory_);
        if (!target) return;
        std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory_);
        if (FAILED(CreateStreamOnHGlobal(memory_, FALSE, &stream_))) stream_ = nullptr;
    }
    ~MemoryStream() {
        if (stream_) stream_->Release();
        if (memory_) GlobalFree(memory_);
    }
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;
    IStream* Stream() const { return stream_; }

private:
    HGLOBAL memory_ = nullptr;
    IStream* stream_ = nullptr;
};

} // namespace

BitmapHandle BitmapFromPictureBytes(std::string_view bytes) {
    const PlusFunctions f = Functions();
    if (!f.Complete() || bytes.empty()) return {};
    MemoryStream stream(bytes);
    if (!stream.Stream()) return {};
    GpBitmap* picture = nullptr;
    if (f.createFromStream(stream.Stream(), &picture) != 0 || !picture) return {};
    HBITMAP bitmap = nullptr;
    const int status = f.createHbitmap(picture, &bitmap, kOpaqueWhite);
    f.dispose(picture);
    if (status != 0) return {};
    return BitmapHandle(bitmap);
}

} // namespace radar
