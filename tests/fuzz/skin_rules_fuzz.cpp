// The skinned boxes' portable rules over any colours, styles and points: colour conversion,
// tint, corner clamping, hit codes and style kinds.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "msgbox/skin_rules.h"
#include "tests/fuzz/fuzz_input.h"

using namespace radar;

using radar::fuzz::Check;

namespace {

template <class T> T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const uint32_t colour = Take<uint32_t>(data, size);
    const uint32_t pixel = Take<uint32_t>(data, size);
    const int alpha = Take<uint8_t>(data, size);
    const int16_t values[7] = {Take<int16_t>(data, size), Take<int16_t>(data, size), Take<int16_t>(data, size),
                               Take<int16_t>(data, size), Take<int16_t>(data, size), Take<int16_t>(data, size),
                               Take<int16_t>(data, size)};

    // The channels move, nothing else changes, and the alpha is the one asked for.
    const uint32_t argb = ColorToArgb(colour, alpha, true);
    Check((argb >> 24) == static_cast<uint32_t>(alpha));
    Check(((argb >> 16) & 255) == (colour & 255) && ((argb >> 8) & 255) == ((colour >> 8) & 255) &&
          (argb & 255) == ((colour >> 16) & 255));
    Check((ColorToArgb(colour, alpha, false) >> 24) == 255);

    // Tint: pure white stays; the alpha never exceeds the pixel's own.
    const uint32_t tinted = TintPixel(pixel, colour);
    if ((pixel & 0xFFFFFF) == 0xFFFFFF) Check(tinted == pixel);
    Check((tinted >> 24) <= (pixel >> 24));

    const int corner = ClampCorner(values[0]);
    Check(corner >= 1 && corner <= 100);

    // Hit codes are one of three, and the close button only inside its band.
    WindowBox box{values[1], values[2], values[1] + (values[3] & 0x7FF), values[2] + (values[4] & 0x7FF)};
    const int code = DialogHitCode(box, values[5] & 0x7FF, values[6], values[0]);
    Check(code == kHitClose || code == kHitClient || code == kHitCaption);
    if (code == kHitClose) Check(values[0] > box.top + 3 && values[0] <= box.top + 20 && values[6] < box.right - 5);
    if (code == kHitClient) Check(values[0] > box.top + 25);

    const int kind = StaticKindOf(colour);
    Check(kind == kStaticText || kind == kStaticBitmap || kind == kStaticIcon);
    const int alignment = StaticImageAlignmentOf(colour);
    Check(alignment >= 0 && alignment <= 3);
    if (IsPushButtonStyle(colour)) Check(!IsOwnerDrawStyle(colour) && !(colour & 0x6));
    return 0;
}
