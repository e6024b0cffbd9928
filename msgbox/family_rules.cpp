/*
 * Window-free rules the families use: button kinds from style bits, whether a list has a border
 * and how wide it is, a bar's filled length, and the blend that lays a keyed system layer over the
 * background. Each is a pure function of its arguments.
 */
#include "msgbox/family_rules.h"

namespace radar {

int CheckButtonKindOf(uint32_t style) {
    // The full 0xB pattern is tested first. A style carrying all of it therefore returns 0, even
    // though it also has 0x2 set.
    if ((style & 0xB) == 0xB) return 0; // owner-drawn
    if ((style & 0x2) && !(style & 0x4)) return 5;
    if ((style & 0x1) && (style & 0x8) && !(style & 0x2) && !(style & 0x4)) return 4;
    return 0;
}

namespace {
constexpr uint32_t kBorder = 0x00800000;     // WS_BORDER
constexpr uint32_t kModalFrame = 0x00000001; // WS_EX_DLGMODALFRAME
constexpr uint32_t kWindowEdge = 0x00000100; // WS_EX_WINDOWEDGE
constexpr uint32_t kClientEdge = 0x00000200; // WS_EX_CLIENTEDGE
} // namespace

bool HasListBorder(uint32_t style, uint32_t exStyle) {
    return (style & kBorder) || (exStyle & (kModalFrame | kWindowEdge | kClientEdge));
}

int ListBorderWidth(uint32_t style, uint32_t exStyle) {
    if (!HasListBorder(style, exStyle)) return 0;
    // For example, WS_BORDER alone gives 1, and WS_BORDER with a client edge gives 2.
    return (exStyle & (kClientEdge | kModalFrame)) ? 2 : 1;
}

int DoneLength(int low, int high, int position, int length) {
    if (high <= low || length <= 0) return 0;
    if (position < low) position = low;
    if (position > high) position = high;
    // The product is 64-bit so a wide range times the length cannot overflow. For example, low 0,
    // high 200, position 50 and length 120 give 50×120/200 = 30.
    const int64_t done = (static_cast<int64_t>(position) - low) * length;
    return static_cast<int>(done / (static_cast<int64_t>(high) - low));
}

uint32_t KeyedPixelOver(uint32_t layer, uint32_t background) {
    layer &= 0xFFFFFF;
    // Only the exact key value leaves the background showing.
    if (layer == 0xFF00FF) return background & 0xFFFFFF;
    const int r = (layer >> 16) & 0xFF, g = (layer >> 8) & 0xFF, b = layer & 0xFF;
    const int low = r < b ? r : b;
    // When green is at least the smaller of red and blue, there is no key share, and the pixel is
    // the system's own.
    if (g >= low) return layer;
    // The key's share: the key brings red and blue but no green.
    const int share = low - g;
    auto channel = [share](int own, int keyPart, int back) {
        // Worked example: layer 0xC040C0 over white. Here low = 192 and share = 128. Red becomes
        // 192−128+128 = 192, green 64+128 = 192 and blue 192, giving 0xC0C0C0. Each channel is
        // clamped to 0–255.
        const int value = own - keyPart + back * share / 255;
        return static_cast<uint32_t>(value < 0 ? 0 : (value > 255 ? 255 : value));
    };
    const int br = (background >> 16) & 0xFF, bg = (background >> 8) & 0xFF, bb = background & 0xFF;
    return channel(r, share, br) << 16 | channel(g, 0, bg) << 8 | channel(b, share, bb);
}

} // namespace radar
