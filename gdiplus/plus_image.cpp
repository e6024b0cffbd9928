/*
 * Loads, saves and builds images over the GDI+ flat functions, each reached by name through
 * PlusCall. Bytes are loaded through a PlusMemoryStream that the image keeps as a member, so the
 * stream outlives the native image that reads from it. Saving finds an encoder class by matching
 * format GUID text against the installed encoders and packs any parameters into an
 * EncoderParameters block. It then writes to a file, or to an empty growable stream whose bytes
 * are copied out. Rotation draws the bitmap through a transformed graphics into a new bitmap and
 * moves that handle into the target.
 */
#include "gdiplus/plus_image.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "gdiplus/plus_graphics.h"
#include "win/code_page.h"

namespace radar {

namespace {

// The layout of ImageCodecInfo.
struct CodecInfo {
    CLSID clsid;
    GUID formatId;
    const wchar_t* codecName;
    const wchar_t* dllName;
    const wchar_t* formatDescription;
    const wchar_t* filenameExtension;
    const wchar_t* mimeType;
    DWORD flags;
    DWORD version;
    DWORD sigCount;
    DWORD sigSize;
    const BYTE* sigPattern;
    const BYTE* sigMask;
};

// One native encoder parameter record: GUID, value count, value type and a pointer to the value
// bytes. The field order must match the native record.
struct EncoderParameterRecord {
    GUID guid;
    ULONG count;
    ULONG type;
    void* value;
};

// The 64-character buffer holds the 38-character braced form plus its terminator. A failed format
// gives empty text, which matches no format constant.
std::string GuidText(const GUID& guid) {
    wchar_t text[64] = {};
    if (!StringFromGUID2(guid, text, 64)) return {};
    return ToGbk(text);
}

// The class of the first installed encoder whose format identifier is this text.
bool EncoderFor(const std::string& format, CLSID& clsid) {
    UINT count = 0, size = 0;
    // The size query gives both the encoder count and the total bytes. Those bytes hold the count
    // records followed by the strings they point to, and a zero size means no encoders.
    if (PlusCall<UINT*, UINT*>("GdipGetImageEncodersSize", &count, &size) != kPlusOk || size == 0) return false;
    std::vector<unsigned char> buffer(size);
    // The buffer lives until the function returns, so the string pointers inside the records stay
    // valid during the search.
    auto* codecs = reinterpret_cast<CodecInfo*>(buffer.data());
    if (PlusCall<UINT, UINT, CodecInfo*>("GdipGetImageEncoders", count, size, codecs) != kPlusOk) return false;
    for (UINT i = 0; i < count; ++i) {
        // The comparison is textual, so format must have exactly the braced, uppercase form
        // GuidText produces, as the kPlusFormat constants do.
        if (GuidText(codecs[i].formatId) != format) continue;
        // The first matching encoder decides the result, so a later encoder of the same format is
        // never tried. Its class GUID goes to text and back through CLSIDFromString.
        std::wstring clsidText = ToWide(GuidText(codecs[i].clsid));
        return SUCCEEDED(CLSIDFromString(clsidText.c_str(), &clsid));
    }
    return false;
}

// The parameters packed as EncoderParameters: a count, then one record per parameter.
class EncoderParameterBlock {
public:
    // values_ is sized once here and never resized, so the value pointers stored in the records
    // stay on the copied bytes while the block lives. The block must therefore outlive the save
    // call that reads it. An empty list leaves block_ empty, and Get then returns null, meaning no
    // parameters.
    explicit EncoderParameterBlock(const std::vector<PlusEncoderParameter>& parameters) : values_(parameters.size()) {
        if (parameters.empty()) return;
        // The records follow the count, aligned as the structure aligns them.
        block_.resize(offsetof(Layout, first) + parameters.size() * sizeof(EncoderParameterRecord));
        // On a 64-bit build the count is padded to offset 8 and each record takes 32 bytes, so two
        // parameters need 8 + 2 × 32 = 72 bytes.
        UINT count = static_cast<UINT>(parameters.size());
        std::memcpy(block_.data(), &count, sizeof(count));
        auto* records = reinterpret_cast<EncoderParameterRecord*>(block_.data() + offsetof(Layout, first));
        for (size_t i = 0; i < parameters.size(); ++i) {
            values_[i] = parameters[i].value;
            EncoderParameterRecord record{};
            std::wstring guidText = ToWide(parameters[i].guid);
            CLSIDFromString(guidText.c_str(), &record.guid);
            record.count = parameters[i].count;
            record.type = parameters[i].type;
            record.value = values_[i].data();
            // Each record is built locally and copied byte-wise into the raw buffer rather than
            // assigned through the cast pointer.
            std::memcpy(&records[i], &record, sizeof(record));
        }
    }
    const void* Get() const { return block_.empty() ? nullptr : block_.data(); }

private:
    struct Layout {
        UINT count;
        EncoderParameterRecord first;
    };
    std::vector<std::string> values_;
    std::vector<unsigned char> block_;
};

// Returns the raw status, so callers compare it with kPlusOk.
int SaveToStream(PlusHandle image, IStream* stream, const CLSID& clsid, const void* parameters) {
    return PlusCall<PlusHandle, IStream*, const CLSID*, const void*>("GdipSaveImageToStream", image, stream, &clsid,
                                                                     parameters);
}

} // namespace

bool PlusMemoryStream::FromBytes(std::string_view bytes) {
    Release();
    // The block is movable, as the stream over it requires, and sized exactly to the input.
    memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size());
    if (!memory_) return false;
    if (void* target = GlobalLock(memory_)) {
        std::memcpy(target, bytes.data(), bytes.size());
        GlobalUnlock(memory_);
    }
    // FALSE keeps the memory with this object: the stream does not free it on its own release. On
    // failure stream_ is reset before Release, so Release does not call through an unset pointer
    // but still frees memory_.
    if (FAILED(CreateStreamOnHGlobal(memory_, FALSE, &stream_))) {
        stream_ = nullptr;
        Release();
        return false;
    }
    return true;
}

bool PlusMemoryStream::CreateEmpty() {
    Release();
    // The block starts at zero bytes. Writing to the stream reallocates it under the same handle,
    // so memory_ still names the written data when Bytes reads it.
    memory_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
    if (!memory_) return false;
    if (FAILED(CreateStreamOnHGlobal(memory_, FALSE, &stream_))) {
        stream_ = nullptr;
        Release();
        return false;
    }
    return true;
}

void PlusMemoryStream::Release() {
    // The stream is released before the memory under it is freed. Both fields end null, so Release
    // may be called again.
    if (stream_) stream_->Release();
    stream_ = nullptr;
    if (memory_) GlobalFree(memory_);
    memory_ = nullptr;
}

size_t PlusMemoryStream::Size() const {
    return memory_ ? GlobalSize(memory_) : 0;
}

bool PlusMemoryStream::Attach(IStream* stream) {
    HGLOBAL memory = nullptr;
    // A null stream, or one without a global block, fails before anything is released, leaving the
    // current contents in place. On success the caller's stream reference passes to this object
    // with no extra AddRef.
    if (!stream || FAILED(GetHGlobalFromStream(stream, &memory))) return false;
    Release();
    stream_ = stream;
    memory_ = memory;
    return true;
}

std::string PlusMemoryStream::Bytes() const {
    if (!memory_) return {};
    std::string bytes;
    // The stream's own size: global memory may be rounded up beyond what was written.
    STATSTG stat{};
    size_t size = Size();
    // If Stat fails, the whole block size is used.
    if (stream_ && SUCCEEDED(stream_->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart < size)
        size = static_cast<size_t>(stat.cbSize.QuadPart);
    // A block that cannot be locked yields empty bytes.
    if (const void* source = GlobalLock(memory_)) {
        bytes.assign(static_cast<const char*>(source), size);
        GlobalUnlock(memory_);
    }
    return bytes;
}

bool PlusImage::Release() {
    // The image is disposed before the stream it may still read is freed. The result reports only
    // the disposal.
    bool released = ReleaseWith("GdipDisposeImage");
    stream_.Release();
    return released;
}

bool PlusImage::LoadFromFile(std::string_view path, bool icm) {
    return LoadFromFileW(ToWide(path), icm);
}

bool PlusImage::LoadFromFileW(std::wstring_view path, bool icm) {
    Release();
    // Copying the view into a wstring guarantees the terminating null that the flat call needs.
    std::wstring terminated(path);
    PlusHandle image = nullptr;
    int status = PlusCall<const wchar_t*, PlusHandle*>(icm ? "GdipLoadImageFromFileICM" : "GdipLoadImageFromFile",
                                                       terminated.c_str(), &image);
    return Adopt(status, image);
}

bool PlusImage::LoadFromBytes(std::string_view bytes, bool icm) {
    Release();
    // Release at the start already freed any earlier stream. This stream stays as a member for as
    // long as the loaded image lives.
    if (!stream_.FromBytes(bytes)) return false;
    PlusHandle image = nullptr;
    int status = PlusCall<IStream*, PlusHandle*>(icm ? "GdipLoadImageFromStreamICM" : "GdipLoadImageFromStream",
                                                 stream_.Stream(), &image);
    return Adopt(status, image);
}

bool PlusImage::CloneFrom(const PlusImage& other) {
    // Any held image is released first, and the clone is adopted only on success, so a failure
    // leaves this object empty.
    Release();
    PlusHandle image = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneImage", other.NativeHandle(), &image), image);
}

bool PlusImage::SaveToFile(std::string_view path, const std::string& format,
                           const std::vector<PlusEncoderParameter>& parameters) const {
    std::wstring wide = ToWide(path);
    // An empty format becomes the raw format here. If that cannot be read it is empty again, and
    // SaveToFileW then falls back to BMP.
    return SaveToFileW(wide, format.empty() ? RawFormat() : format, parameters);
}

bool PlusImage::SaveToFileW(std::wstring_view path, const std::string& format,
                            const std::vector<PlusEncoderParameter>& parameters) const {
    CLSID clsid{};
    // Without a handle, or with no installed encoder for the format, nothing is written.
    if (!handle_ || !EncoderFor(format.empty() ? kPlusFormatBmp : format, clsid)) return false;
    EncoderParameterBlock block(parameters);
    std::wstring terminated(path);
    return PlusCall<PlusHandle, const wchar_t*, const CLSID*, const void*>(
               "GdipSaveImageToFile", handle_, terminated.c_str(), &clsid, block.Get()) == kPlusOk;
}

std::string PlusImage::SaveToBytes(const std::string& format,
                                   const std::vector<PlusEncoderParameter>& parameters) const {
    CLSID clsid{};
    // Unlike SaveToFileW, there is no BMP fallback. A raw format that cannot be read, or one with
    // no installed encoder, yields empty bytes.
    if (!handle_ || !EncoderFor(format.empty() ? RawFormat() : format, clsid)) return {};
    PlusMemoryStream target;
    if (!target.CreateEmpty()) return {};
    EncoderParameterBlock block(parameters);
    // Bytes are copied out only after a successful save, and target frees its memory when it
    // leaves scope.
    if (SaveToStream(handle_, target.Stream(), clsid, block.Get()) != kPlusOk) return {};
    return target.Bytes();
}

std::string PlusImage::RawFormat() const {
    GUID format{};
    if (PlusCall<PlusHandle, GUID*>("GdipGetImageRawFormat", handle_, &format) != kPlusOk) return {};
    return GuidText(format);
}

bool PlusImage::Bounds(PlusRect& bounds) const {
    int unit = 0;
    // The unit the call reports is read into a local and discarded.
    return PlusCall<PlusHandle, PlusRect*, int*>("GdipGetImageBounds", handle_, &bounds, &unit) == kPlusOk;
}

bool PlusImage::Dimension(float& width, float& height) const {
    return PlusCall<PlusHandle, float*, float*>("GdipGetImageDimension", handle_, &width, &height) == kPlusOk;
}

int PlusImage::Type() const {
    int type = 0;
    // The status is not checked here or in the getters below. Each starts its local at 0, so a
    // call that writes nothing returns 0.
    PlusCall<PlusHandle, int*>("GdipGetImageType", handle_, &type);
    return type;
}

int PlusImage::Width() const {
    UINT width = 0;
    PlusCall<PlusHandle, UINT*>("GdipGetImageWidth", handle_, &width);
    return static_cast<int>(width);
}

int PlusImage::Height() const {
    UINT height = 0;
    PlusCall<PlusHandle, UINT*>("GdipGetImageHeight", handle_, &height);
    return static_cast<int>(height);
}

float PlusImage::HorizontalResolution() const {
    float dpi = 0;
    PlusCall<PlusHandle, float*>("GdipGetImageHorizontalResolution", handle_, &dpi);
    return dpi;
}

float PlusImage::VerticalResolution() const {
    float dpi = 0;
    PlusCall<PlusHandle, float*>("GdipGetImageVerticalResolution", handle_, &dpi);
    return dpi;
}

int PlusImage::Flags() const {
    UINT flags = 0;
    PlusCall<PlusHandle, UINT*>("GdipGetImageFlags", handle_, &flags);
    return static_cast<int>(flags);
}

int PlusImage::PixelFormat() const {
    int format = 0;
    PlusCall<PlusHandle, int*>("GdipGetImagePixelFormat", handle_, &format);
    return format;
}

bool PlusImage::RotateFlip(int rotateFlipType) {
    return PlusCall<PlusHandle, int>("GdipImageRotateFlip", handle_, rotateFlipType) == kPlusOk;
}

bool PlusBitmap::LoadFromFile(std::string_view path, bool icm) {
    return LoadFromFileW(ToWide(path), icm);
}

bool PlusBitmap::LoadFromFileW(std::wstring_view path, bool icm) {
    Release();
    std::wstring terminated(path);
    PlusHandle bitmap = nullptr;
    int status = PlusCall<const wchar_t*, PlusHandle*>(icm ? "GdipCreateBitmapFromFileICM" : "GdipCreateBitmapFromFile",
                                                       terminated.c_str(), &bitmap);
    return Adopt(status, bitmap);
}

bool PlusBitmap::LoadFromBytes(std::string_view bytes, bool icm) {
    Release();
    // GDI+ may read the stream for as long as the bitmap lives: the stream stays with it.
    if (!stream_.FromBytes(bytes)) return false;
    PlusHandle bitmap = nullptr;
    int status = PlusCall<IStream*, PlusHandle*>(icm ? "GdipCreateBitmapFromStreamICM" : "GdipCreateBitmapFromStream",
                                                 stream_.Stream(), &bitmap);
    return Adopt(status, bitmap);
}

bool PlusBitmap::Create(int width, int height, int pixelFormat) {
    // Stride 0 and no pixels let GDI+ allocate the pixel memory itself.
    return CreateWithPixels(width, height, 0, pixelFormat, nullptr);
}

bool PlusBitmap::CreateWithPixels(int width, int height, int stride, int pixelFormat, void* pixels) {
    Release();
    PlusHandle bitmap = nullptr;
    int status = PlusCall<int, int, int, int, void*, PlusHandle*>("GdipCreateBitmapFromScan0", width, height, stride,
                                                                  pixelFormat, pixels, &bitmap);
    return Adopt(status, bitmap);
}

bool PlusBitmap::CreateFromGraphics(int width, int height, const void* graphics) {
    Release();
    PlusHandle bitmap = nullptr;
    int status =
        PlusCall<int, int, const void*, PlusHandle*>("GdipCreateBitmapFromGraphics", width, height, graphics, &bitmap);
    return Adopt(status, bitmap);
}

bool PlusBitmap::CreateFromHbitmap(HBITMAP source, HPALETTE palette) {
    Release();
    PlusHandle bitmap = nullptr;
    int status = PlusCall<HBITMAP, HPALETTE, PlusHandle*>("GdipCreateBitmapFromHBITMAP", source, palette, &bitmap);
    return Adopt(status, bitmap);
}

bool PlusBitmap::CreateFromHicon(HICON icon) {
    Release();
    PlusHandle bitmap = nullptr;
    return Adopt(PlusCall<HICON, PlusHandle*>("GdipCreateBitmapFromHICON", icon, &bitmap), bitmap);
}

HBITMAP PlusBitmap::ToHbitmap(PlusArgb background) const {
    HBITMAP bitmap = nullptr;
    // A null result means the call failed and nothing is owned.
    if (PlusCall<PlusHandle, HBITMAP*, PlusArgb>("GdipCreateHBITMAPFromBitmap", handle_, &bitmap, background) !=
        kPlusOk)
        return nullptr;
    return bitmap;
}

HICON PlusBitmap::ToHicon() const {
    HICON icon = nullptr;
    if (PlusCall<PlusHandle, HICON*>("GdipCreateHICONFromBitmap", handle_, &icon) != kPlusOk) return nullptr;
    return icon;
}

bool PlusBitmap::CloneArea(const PlusRect& area, int pixelFormat, PlusBitmap& target) const {
    // The target is emptied first, so after a failed clone it holds no image. Its handle is then
    // set directly, under the same success test Adopt applies.
    target.Release();
    PlusHandle bitmap = nullptr;
    int status = PlusCall<float, float, float, float, int, PlusHandle, PlusHandle*>(
        "GdipCloneBitmapArea", area.x, area.y, area.width, area.height, pixelFormat, handle_, &bitmap);
    if (status != kPlusOk || !bitmap) return false;
    target.SetNativeHandle(bitmap);
    return true;
}

bool PlusBitmap::Pixel(int x, int y, PlusArgb& colour) const {
    return PlusCall<PlusHandle, int, int, PlusArgb*>("GdipBitmapGetPixel", handle_, x, y, &colour) == kPlusOk;
}

bool PlusBitmap::SetPixel(int x, int y, PlusArgb colour) {
    return PlusCall<PlusHandle, int, int, PlusArgb>("GdipBitmapSetPixel", handle_, x, y, colour) == kPlusOk;
}

bool PlusBitmap::SetResolution(float dpiX, float dpiY) {
    return PlusCall<PlusHandle, float, float>("GdipBitmapSetResolution", handle_, dpiX, dpiY) == kPlusOk;
}

SIZE PlusRotatedSize(int width, int height, float angle) {
    const double radians = angle * 3.1415926535 / 180.0;
    const double c = std::cos(radians), s = std::sin(radians);
    // Half-sizes use width − 1 so spans run between the outer pixel centres, and the +1 at the end
    // adds one pixel back. For 100 by 50 at 90 degrees, hx = 49.5 and hy = 24.5, the x spans come
    // to 49 and the y spans to 99, giving 50 by 100.
    const double hx = (width - 1) / 2.0, hy = (height - 1) / 2.0;
    // Corners (-hx,-hy) (hx,-hy) (hx,hy) (-hx,hy) rotated; opposite corners are 0-2 and 1-3.
    auto rx = [&](double x, double y) { return x * c - y * s; };
    auto ry = [&](double x, double y) { return x * s + y * c; };
    // Each extent is the larger of the two diagonals' projections onto that axis, which spans the
    // rotated rectangle's bounding box.
    double dx = std::max(std::fabs(rx(hx, hy) - rx(-hx, -hy)), std::fabs(rx(-hx, hy) - rx(hx, -hy)));
    double dy = std::max(std::fabs(ry(hx, hy) - ry(-hx, -hy)), std::fabs(ry(-hx, hy) - ry(hx, -hy)));
    return SIZE{static_cast<LONG>(std::lround(dx)) + 1, static_cast<LONG>(std::lround(dy)) + 1};
}

SIZE PlusBitmap::RotatedSize(float angle) const {
    return PlusRotatedSize(Width(), Height(), angle);
}

bool PlusBitmap::Rotate(float angle, PlusBitmap& target, const PlusArgb* background, const int* interpolation,
                        const SIZE* size) const {
    if (!handle_) return false;
    // A given size overrides the computed one. The new bitmap is 32bpp ARGB and takes the source's
    // resolution.
    const SIZE newSize = size ? *size : RotatedSize(angle);
    PlusBitmap rotated;
    if (!rotated.Create(newSize.cx, newSize.cy, kPlusPixelFormat32bppArgb)) return false;
    rotated.SetResolution(HorizontalResolution(), VerticalResolution());
    PlusGraphics graphics;
    if (!graphics.CreateFromImage(rotated)) return false;
    // A failed clear stops before drawing, and rotated's destructor then disposes the unfinished
    // bitmap.
    if (background && !graphics.Clear(*background)) return false;
    if (interpolation) graphics.SetInterpolationMode(*interpolation);
    const float cx = newSize.cx / 2.0f, cy = newSize.cy / 2.0f;
    // In prepend order the last call acts first on the picture. The picture is shifted so its
    // centre sits at (cx, cy), then rotated about that point. For 100 by 50 drawn into 50 by 100,
    // the shift is (−25, 25), which puts the picture's centre at (25, 50).
    bool ok = graphics.TranslateTransform(cx, cy);
    ok = ok && graphics.RotateTransform(angle);
    ok = ok && graphics.TranslateTransform(-cx, -cy);
    ok = ok && graphics.TranslateTransform((newSize.cx - Width()) / 2.0f, (newSize.cy - Height()) / 2.0f);
    ok = ok && graphics.DrawImage(*this, 0, 0);
    // The transform is reset whether or not drawing succeeded.
    graphics.ResetTransform();
    if (!ok) return false;
    // The graphics is released before its bitmap changes hands, and the target's old image is
    // released. rotated's handle is then cleared so its destructor does not dispose the bitmap
    // target now owns. Any earlier failure leaves target untouched.
    graphics.Release();
    target.Release();
    target.SetNativeHandle(rotated.NativeHandle());
    rotated.SetNativeHandle(nullptr);
    return true;
}

} // namespace radar
