/*
 * Table tests for the pure skin rules: colour and pixel conversion, corner clamping, close-button
 * and caption hit codes, fade-in timing, and how style bits classify statics and push buttons.
 * Where a row has a reason, it is streamed into the failure message.
 */
#include <gtest/gtest.h>

#include "msgbox/skin_rules.h"

namespace radar {
namespace {

TEST(ColorToArgb, MovesTheChannelsAndSetsTheAlpha) {
    // COLORREF 0x00BBGGRR becomes 0xAARRGGBB. 0xDDCA22 has red 0x22, green 0xCA and blue 0xDD,
    // giving 0x22CADD, and alpha 60 is 0x3C.
    EXPECT_EQ(0x3C22CADDu, ColorToArgb(0xDDCA22, 60, true));
    EXPECT_EQ(0xFF22CADDu, ColorToArgb(0xDDCA22, 60, false)); // alpha ignored
    EXPECT_EQ(0xFF22CADDu, ColorToArgb(0xDDCA22, 0, false));
    EXPECT_EQ(0x00000000u, ColorToArgb(0x000000, 0, true));
    EXPECT_EQ(0x78FFFFFFu, ColorToArgb(0xFFFFFF, 120, true));
    EXPECT_EQ(0xFF0000FFu, ColorToArgb(0xFF0000, 255, true));   // blue in 0x00BBGGRR
    EXPECT_EQ(0x96000000u, ColorToArgb(0xFF000000, 150, true)); // the high byte of a colour is not a channel
}

TEST(ClampCorner, KeepsTheCornerWithinOneToHundred) {
    const struct { int in, out; } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {5, 5}, {100, 100}, {150, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(c.out, ClampCorner(c.in)) << c.in;
}

// The expected alphas agree with alpha scaled by (255 - grey) / 255, with the colour replaced by
// the tint: 255 × 175 / 255 = 175, and 128 × 255 / 255 = 128.
TEST(TintPixel, TintsAllButPureWhite) {
    EXPECT_EQ(0xFFFFFFFFu, TintPixel(0xFFFFFFFF, 0xDDCA22)); // pure white stays
    // Black takes the tint itself, fully opaque (grey 0).
    EXPECT_EQ(0xFF22CADDu, TintPixel(0xFF000000, 0xDDCA22));
    // The green tick: grey (0x5A + 0x8F + 0x09) / 3 = 80, so alpha 175.
    EXPECT_EQ(175u, TintPixel(0xFF5A8F09, 0xDDCA22) >> 24);
    // A transparent ground stays transparent.
    EXPECT_EQ(0u, TintPixel(0x00000000, 0xDDCA22) >> 24);
    // Half-transparent edge pixels keep half of their alpha.
    EXPECT_EQ(128u, TintPixel(0x80000000, 0xDDCA22) >> 24);
}

// The dialog at (100, 200) to (400, 320); its title strip starts at 300 - 36 = 264.
TEST(DialogHitCode, CloseClientAndCaption) {
    // The close button spans x strictly between stripX and right - 5 (265..394) and y from top + 4
    // to top + 20 (204..220). Outside it, y up to top + 25 is caption and anything below is
    // client.
    const WindowBox box{100, 200, 400, 320};
    const int stripX = 264;
    const struct {
        int x, y, code;
        const char* why;
    } cases[] = {
        {365, 210, kHitClose, "inside the close button"},
        {364, 210, kHitCaption, "the strip's own column is not in it (strictly right of it)"},
        {394, 210, kHitClose, "the last column left of right - 5"},
        {395, 210, kHitCaption, "right - 5 itself is outside"},
        {380, 203, kHitCaption, "row 3 is outside"},
        {380, 204, kHitClose, "row 4 is the first row"},
        {380, 220, kHitClose, "row 20 is the last row"},
        {380, 221, kHitCaption, "row 21 is caption again"},
        {150, 225, kHitCaption, "the whole top 25 rows drag"},
        {150, 226, kHitClient, "below them is client"},
        {380, 300, kHitClient, "below the band even under the close button"},
        {105, 202, kHitCaption, "the top-left corner"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, DialogHitCode(box, stripX, c.x, c.y)) << c.why;
}

// FadeInAlpha(1) = 24 and 240 at the last step fit 24 per step. The delays summed over all
// kFadeInSteps steps make 225 ms.
TEST(FadeIn, TenStepsToAlpha240In225Ms) {
    int total = 0;
    for (int i = 1; i <= kFadeInSteps; ++i)
        total += FadeInDelayMs(i);
    EXPECT_EQ(225, total);
    EXPECT_EQ(24, FadeInAlpha(1));
    EXPECT_EQ(240, FadeInAlpha(kFadeInSteps));
}

TEST(StaticKind, ByStyleBits) {
    const struct {
        uint32_t style;
        int kind;
        const char* why;
    } cases[] = {
        {0x0, kStaticText, "SS_LEFT"},     {0x80, kStaticText, "SS_LEFT | SS_NOPREFIX, the message text"},
        {0x3, kStaticIcon, "SS_ICON"},     {0x243, kStaticIcon, "SS_ICON with centre and real-size bits"},
        {0xE, kStaticBitmap, "SS_BITMAP"}, {0xF, kStaticIcon, "both icon bits win over the bitmap bits"},
        {0x2, kStaticText, "SS_RIGHT"},
    };
    // The 0x80 and 0x243 rows show that only the low type bits pick the kind, whatever other bits
    // are set.
    for (const auto& c : cases)
        EXPECT_EQ(c.kind, StaticKindOf(c.style)) << c.why;
    // 0x200 together with 0x40 gives 2, so 0x200 wins over 0x40, which alone gives 3. 0x400 gives
    // 1, and none of these bits gives 0.
    EXPECT_EQ(2, StaticImageAlignmentOf(0x200 | 0x40));
    EXPECT_EQ(3, StaticImageAlignmentOf(0x40));
    EXPECT_EQ(1, StaticImageAlignmentOf(0x400));
    EXPECT_EQ(0, StaticImageAlignmentOf(0x3));
}

TEST(PushButtonStyle, TakesPushDefaultAndUserButtonsOnly) {
    const struct {
        uint32_t style;
        bool push;
        const char* why;
    } cases[] = {
        {0x0, true, "BS_PUSHBUTTON"},        {0x1, true, "BS_DEFPUSHBUTTON"},
        {0x8, true, "BS_USERBUTTON"},        {0x50010001, true, "a visible tab-stop default button"},
        {0xB, false, "already owner-drawn"}, {0x2, false, "BS_CHECKBOX"},
        {0x3, false, "BS_AUTOCHECKBOX"},     {0x4, false, "BS_RADIOBUTTON"},
        {0x9, false, "BS_AUTORADIOBUTTON"},  {0x7, false, "BS_GROUPBOX"},
    };
    // Only the low four bits name the button type, so 0x50010001 counts as a default push button
    // despite the window bits above them.
    for (const auto& c : cases)
        EXPECT_EQ(c.push, IsPushButtonStyle(c.style)) << c.why;
}

} // namespace
} // namespace radar
