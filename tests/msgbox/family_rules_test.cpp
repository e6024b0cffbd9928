#include <gtest/gtest.h>

#include "msgbox/family_rules.h"

namespace radar {
namespace {

TEST(CheckButtonKindOf, TakesCheckBoxesAndAutomaticRadioButtonsOnly) {
    const struct {
        uint32_t style;
        int kind;
    } cases[] = {
        {0x0, 0},        // push button
        {0x1, 0},        // default push button
        {0x2, 5},        // check box
        {0x3, 5},        // automatic check box
        {0x4, 0},        // radio button (not automatic)
        {0x5, 0},        // three-state
        {0x6, 0},        // automatic three-state
        {0x7, 0},        // group box
        {0x8, 0},        // user button
        {0x9, 4},        // automatic radio button
        {0xB, 0},        // owner-drawn
        {0x50010003, 5}, // with window bits
        {0x50020009, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, CheckButtonKindOf(c.style)) << std::hex << c.style;
}

TEST(ListBorder, BorderStyleOrAnEdgeGivesTheFrame) {
    const struct {
        uint32_t style, exStyle;
        int width;
    } cases[] = {
        {0, 0, 0},
        {0x00800000, 0, 1},     // WS_BORDER
        {0, 0x200, 2},          // client edge
        {0, 0x1, 2},            // modal frame
        {0, 0x100, 1},          // window edge
        {0x00800000, 0x200, 2}, // both
        {0x00400000, 0, 0},     // WS_DLGFRAME alone is not a border
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.width != 0, HasListBorder(c.style, c.exStyle)) << c.style << " " << c.exStyle;
        EXPECT_EQ(c.width, ListBorderWidth(c.style, c.exStyle)) << c.style << " " << c.exStyle;
    }
}

TEST(DoneLength, ScalesThePositionWithinTheRange) {
    const struct {
        int low, high, position, length, done;
    } cases[] = {
        {0, 100, 40, 200, 80},                 // the progress bar of the gallery
        {0, 100, 0, 200, 0},                   // empty
        {0, 100, 100, 200, 200},               // full
        {0, 100, 150, 200, 200},               // beyond the end: clamped
        {0, 100, -5, 200, 0},                  // before the start: clamped
        {10, 20, 15, 100, 50},                 // a range that starts above zero
        {5, 5, 5, 100, 0},                     // an empty range draws nothing
        {20, 10, 15, 100, 0},                  // a reversed range draws nothing
        {0, 100, 50, 0, 0},                    // no room
        {0, 2000000000, 1000000000, 300, 150}, // no overflow
        {-2000000000, 2000000000, 0, 300, 150}, // a range wider than an int holds
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.done, DoneLength(c.low, c.high, c.position, c.length))
            << c.low << ".." << c.high << " @" << c.position;
}

TEST(KeyedPixelOver, DropsTheKeyAndTakesItsShareFromTheBackground) {
    const struct {
        uint32_t layer, background, out;
    } cases[] = {
        {0xFF00FF, 0xE0E0E0, 0xE0E0E0}, // the key leaves the background
        {0x000000, 0xE0E0E0, 0x000000}, // solid text covers it
        {0x3399FF, 0xE0E0E0, 0x3399FF}, // a highlight (green not below red and blue) too
        {0xFFFFFF, 0x102030, 0xFFFFFF}, // white is the system's own, not the key
        // Black text half over the key: half key, half black; over a grey background.
        {0x800080, 0xE0E0E0, 0x707070},
        {0x800080, 0x000000, 0x000000},
        // Grey text (0x808080) with a quarter of key: 0.25 * 0xFF + 0.75 * 0x80 = 0xA0.
        {0xA060A0, 0xFFFFFF, 0xA0A0A0},
        {0xFF00FF | 0xFF000000, 0x123456, 0x123456}, // the high byte is ignored
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.out, KeyedPixelOver(c.layer, c.background)) << std::hex << c.layer << " over " << c.background;
}

} // namespace
} // namespace radar
