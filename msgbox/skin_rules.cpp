/*
 * Portable rules the skinned dialog applies to pixels, points and style bits. StaticPass reads a
 * static's kind and picture alignment from StaticKindOf and StaticImageAlignmentOf, and
 * DrawBitmapStatic maps that alignment to a placement.
 */
#include "msgbox/skin_rules.h"

namespace radar {

uint32_t TintPixel(uint32_t argb, uint32_t tintColour) {
    const uint32_t a = argb >> 24, r = (argb >> 16) & 0xFF, g = (argb >> 8) & 0xFF, b = argb & 0xFF;
    if ((argb & 0xFFFFFF) == 0xFFFFFF) return argb;
    const uint32_t grey = (r + g + b) / 3;
    // The tint is 0x00BBGGRR, so red is its low byte. For example, a tint red of 64 gives 64 on a
    // pixel red of 0 and 255 on a pixel red of 255.
    const uint32_t tr = tintColour & 0xFF, tg = (tintColour >> 8) & 0xFF, tb = (tintColour >> 16) & 0xFF;
    // A dark pixel keeps the tint at full strength; a light one fades toward white.
    const uint32_t nr = tr + (255 - tr) * r / 255;
    const uint32_t ng = tg + (255 - tg) * g / 255;
    const uint32_t nb = tb + (255 - tb) * b / 255;
    // Opaque black (grey 0) gets alpha 255, and an opaque pixel of grey 204 gets 51.
    const uint32_t na = (255 - grey) * a / 255;
    return na << 24 | nr << 16 | ng << 8 | nb;
}

int DialogHitCode(const WindowBox& window, int stripX, int x, int y) {
    // The close band's bounds are strict except its bottom, so y runs from top+4 to top+20. Rows
    // top+21 to top+25, and points left of the strip, fall through to the caption.
    if (x > window.left + stripX && x < window.right - 5 && y > window.top + 3 && y <= window.top + 20)
        return kHitClose;
    if (y > window.top + 25) return kHitClient;
    return kHitCaption;
}

int StaticKindOf(uint32_t style) {
    // This test comes first, so a style with 0x1 and 0x2 set is an icon even when all of 0xE is
    // set.
    if ((style & 0x1) && (style & 0x2)) return kStaticIcon;
    if ((style & 0xE) == 0xE) return kStaticBitmap;
    return kStaticText;
}

int StaticImageAlignmentOf(uint32_t style) {
    if (style & 0x200) return 2;
    if (style & 0x40) return 3;
    if (style & 0x400) return 1;
    return 0;
}

bool IsOwnerDrawStyle(uint32_t style) {
    return (style & 0xB) == 0xB;
}

bool IsPushButtonStyle(uint32_t style) {
    if (IsOwnerDrawStyle(style)) return false;
    if (style & (0x2 | 0x4)) return false;
    return !((style & 0x1) && (style & 0x8));
}

} // namespace radar
