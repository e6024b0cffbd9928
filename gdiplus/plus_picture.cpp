/*
 * Decodes encoded picture bytes with a GDI+ bitmap and returns its HBITMAP, which is empty for
 * empty or unreadable input.
 */
#include "gdiplus/plus_picture.h"

#include "gdiplus/plus_image.h"

namespace radar {

namespace {
constexpr PlusArgb kOpaqueWhite = 0xFFFFFFFF;
} // namespace

BitmapHandle BitmapFromPictureBytes(std::string_view bytes) {
    if (bytes.empty()) return {};
    PlusBitmap picture;
    if (!picture.LoadFromBytes(bytes)) return {};
    return BitmapHandle(picture.ToHbitmap(kOpaqueWhite));
}

} // namespace radar
