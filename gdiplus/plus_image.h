#pragma once
// Images and bitmaps: loaded from files or bytes, made from GDI objects, saved through the
// installed encoders, read and written pixel by pixel.
#include <windows.h>
#include <objidl.h>

#include <string>
#include <string_view>
#include <vector>

#include "gdiplus/plus_object.h"

namespace radar {

// Image format identifiers as text, as the encoders list them.
inline constexpr const char* kPlusFormatBmp = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kPlusFormatPng = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
inline constexpr const char* kPlusFormatJpeg = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";

// Movable, zero-filled global memory with a stream over it that leaves the memory to this
// owner: releasing the stream object releases the stream, then frees the memory.
class PlusMemoryStream {
public:
    PlusMemoryStream() = default;
    ~PlusMemoryStream() { Release(); }
    PlusMemoryStream(const PlusMemoryStream&) = delete;
    PlusMemoryStream& operator=(const PlusMemoryStream&) = delete;

    bool FromBytes(std::string_view bytes);
    // An empty stream that grows as it is written (saving to bytes).
    bool CreateEmpty();
    void Release();
    size_t Size() const;
    IStream* Stream() const { return stream_; }
    HGLOBAL Memory() const { return memory_; }
    // Takes over a stream whose memory is a global block; the memory is then freed here.
    bool Attach(IStream* stream);
    std::string Bytes() const;

private:
    HGLOBAL memory_ = nullptr;
    IStream* stream_ = nullptr;
};

// One optional encoder parameter: its GUID as text, value type, count and value bytes.
struct PlusEncoderParameter {
    std::string guid;
    ULONG type = 0;
    ULONG count = 0;
    std::string value;
};

class PlusImage : public PlusObject {
public:
    PlusImage() = default;
    ~PlusImage() { Release(); }
    bool Release();
    bool LoadFromFile(std::string_view path, bool icm = false);
    bool LoadFromFileW(std::wstring_view path, bool icm = false);
    bool LoadFromBytes(std::string_view bytes, bool icm = false);
    bool CloneFrom(const PlusImage& other);
    // format empty: the image's own format.
    bool SaveToFile(std::string_view path, const std::string& format = {},
                    const std::vector<PlusEncoderParameter>& parameters = {}) const;
    // format empty: BMP.
    bool SaveToFileW(std::wstring_view path, const std::string& format = {},
                     const std::vector<PlusEncoderParameter>& parameters = {}) const;
    // The encoded bytes, empty on failure; format empty: the image's own format.
    std::string SaveToBytes(const std::string& format = {},
                            const std::vector<PlusEncoderParameter>& parameters = {}) const;
    std::string RawFormat() const;
    bool Bounds(PlusRect& bounds) const;
    bool Dimension(float& width, float& height) const;
    int Type() const;
    int Width() const;
    int Height() const;
    float HorizontalResolution() const;
    float VerticalResolution() const;
    int Flags() const;
    int PixelFormat() const;
    bool RotateFlip(int rotateFlipType);

protected:
    PlusMemoryStream stream_;
};

class PlusBitmap : public PlusImage {
public:
    bool LoadFromFile(std::string_view path, bool icm = false);
    bool LoadFromFileW(std::wstring_view path, bool icm = false);
    bool LoadFromBytes(std::string_view bytes, bool icm = false);
    bool Create(int width, int height, int pixelFormat = kPlusPixelFormat32bppArgb);
    bool CreateWithPixels(int width, int height, int stride, int pixelFormat, void* pixels);
    bool CreateFromGraphics(int width, int height, const void* graphics);
    bool CreateFromHbitmap(HBITMAP bitmap, HPALETTE palette = nullptr);
    bool CreateFromHicon(HICON icon);
    // A GDI bitmap of the picture over the background colour; the caller owns it.
    HBITMAP ToHbitmap(PlusArgb background) const;
    HICON ToHicon() const;
    bool CloneArea(const PlusRect& area, int pixelFormat, PlusBitmap& target) const;
    bool Pixel(int x, int y, PlusArgb& colour) const;
    bool SetPixel(int x, int y, PlusArgb colour);
    bool SetResolution(float dpiX, float dpiY);
    // Draws this bitmap rotated by the angle (degrees) into a new 32-bit target of the
    // rotated size (or the given size), over the background colour when one is given.
    bool Rotate(float angle, PlusBitmap& target, const PlusArgb* background = nullptr,
                const int* interpolation = nullptr, const SIZE* size = nullptr) const;
    SIZE RotatedSize(float angle) const;

private:
    PlusMemoryStream secondStream_;
};

// The width and height a w by h picture needs once rotated by the angle (degrees).
SIZE PlusRotatedSize(int width, int height, float angle);

} // namespace radar
