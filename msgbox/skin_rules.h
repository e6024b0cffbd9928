#pragma once
// The skinned boxes' rules that need no window: colour conversion, the tint of a picture,
// hit testing of the caption band, the fade steps and the control kinds read from styles.
// Portable, so they are tested natively too.
#include <cstdint>

namespace radar {

// A Windows colour 0x00BBGGRR as GDI+ ARGB 0xAARRGGBB; AA is alpha when useAlpha, else 255.
constexpr uint32_t ColorToArgb(uint32_t colour, int alpha, bool useAlpha = true) {
    const uint32_t a = useAlpha ? static_cast<uint32_t>(alpha) & 0xFF : 0xFF;
    const uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return a << 24 | r << 16 | g << 8 | b;
}

// A rounded corner's box (its diameter) kept within 1..100.
constexpr int ClampCorner(int r) {
    return r < 1 ? 1 : (r > 100 ? 100 : r);
}

// One pixel (ARGB) of a picture tinted with a Windows colour: pure white stays as it is;
// any other pixel takes the tint scaled by its own channel intensities, and an alpha of
// 255 minus its grey value, scaled by its own alpha so a transparent ground stays clear.
uint32_t TintPixel(uint32_t argb, uint32_t tintColour);

// Hit codes of the caption band.
inline constexpr int kHitClient = 1;
inline constexpr int kHitCaption = 2;
inline constexpr int kHitClose = 20;

struct WindowBox {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// What a screen point hits on a skinned dialog whose title-button strip starts stripX
// pixels from the window's left edge: the close button, the client area, or the caption.
int DialogHitCode(const WindowBox& window, int stripX, int x, int y);

// The fade-in: step i (1..10) waits FadeInDelayMs(i), then sets alpha FadeInAlpha(i).
inline constexpr int kFadeInSteps = 10;
constexpr int FadeInDelayMs(int i) {
    return 50 - 5 * i;
}
constexpr int FadeInAlpha(int i) {
    return 24 * i;
}

// Static control kinds and how an image static aligns its picture.
inline constexpr int kStaticText = 1;
inline constexpr int kStaticBitmap = 2;
inline constexpr int kStaticIcon = 3;
int StaticKindOf(uint32_t style);
int StaticImageAlignmentOf(uint32_t style);

// Button styles the push-button pass takes: push, default push and user buttons that are
// not owner-drawn yet.
bool IsOwnerDrawStyle(uint32_t style);
bool IsPushButtonStyle(uint32_t style);

// Owner-draw item-state bits of a control paint.
inline constexpr uint32_t kStatePressed = 0x1;
inline constexpr uint32_t kStateDisabled = 0x4;
inline constexpr uint32_t kStateFocus = 0x10;
inline constexpr uint32_t kStateHot = 0x40;

} // namespace radar
