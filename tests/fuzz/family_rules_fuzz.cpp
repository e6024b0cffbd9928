// The control families' portable rules over any style, range and pixel: the check-box
// pass's kinds, the list border, the bars' done length and the colour-key compositing.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "msgbox/family_rules.h"
#include "tests/fuzz/fuzz_input.h"

using namespace radar;
using radar::fuzz::Check;
using radar::fuzz::FuzzInput;

namespace {
uint32_t Word(FuzzInput& input) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(input.Byte()) << (8 * i);
    return value;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const uint32_t style = Word(input), exStyle = Word(input);
    const int low = static_cast<int>(Word(input)), high = static_cast<int>(Word(input));
    const int position = static_cast<int>(Word(input)), length = static_cast<int>(Word(input) & 0xFFFF);
    const uint32_t layer = Word(input), background = Word(input);

    // Only the button's type bits decide its kind, and only the two kinds are kept.
    const int kind = CheckButtonKindOf(style);
    Check(kind == 0 || kind == 4 || kind == 5);
    Check(kind == CheckButtonKindOf(style & 0xF));
    if (kind == 5) Check((style & 0x2) && !(style & 0x4));
    if (kind == 4) Check((style & 0xF) == 0x9);

    const int width = ListBorderWidth(style, exStyle);
    Check(width >= 0 && width <= 2);
    Check(HasListBorder(style, exStyle) == (width > 0));

    // The done part fits in the bar and grows with the position.
    const int done = DoneLength(low, high, position, length);
    Check(done >= 0 && done <= length);
    if (position < INT_MAX) Check(DoneLength(low, high, position + 1, length) >= done);
    if (high > low) Check(DoneLength(low, high, high, length) == length);

    // Compositing: the key shows the background, the system's own colours cover it, and the
    // result is always a plain colour.
    const uint32_t out = KeyedPixelOver(layer, background);
    Check((out >> 24) == 0);
    if ((layer & 0xFFFFFF) == 0xFF00FF) Check(out == (background & 0xFFFFFF));
    const uint32_t r = (layer >> 16) & 0xFF, g = (layer >> 8) & 0xFF, b = layer & 0xFF;
    if (g >= (r < b ? r : b) && (layer & 0xFFFFFF) != 0xFF00FF) Check(out == (layer & 0xFFFFFF));
    return 0;
}
