#include <gtest/gtest.h>

#include <windows.h>

#include "assets/assets.h"
#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_startup.h"
#include "msgbox/skin_paint.h"

namespace radar {
namespace {

class SkinPaint : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0, StartGdiPlus().status); }
};

std::string PathShape(PlusPath& path) {
    PlusRect b{};
    path.WorldBounds(b);
    char text[128];
    snprintf(text, sizeof text, "%d:%.2f,%.2f,%.2f,%.2f", path.PointCount(), b.x, b.y, b.width, b.height);
    return text;
}

std::string RoundShape(int r) {
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, 10, 20, 80, 40, r);
    return PathShape(path);
}

// The corner is clamped to 1..100, and the shape covers exactly (x, y, w, h): the larger
// bottom-right box ends at x + w, y + h.
TEST_F(SkinPaint, RoundRectPathClampsAndCovers) {
    EXPECT_EQ(RoundShape(1), RoundShape(0));
    EXPECT_EQ(RoundShape(1), RoundShape(-3));
    EXPECT_EQ(RoundShape(100), RoundShape(150));
    EXPECT_NE(RoundShape(5), RoundShape(100));
    PlusPath path;
    path.Create();
    AddRoundRectPath(path, 10, 20, 80, 40, 5);
    PlusRect b{};
    ASSERT_TRUE(path.WorldBounds(b));
    EXPECT_NEAR(10, b.x, 0.01);
    EXPECT_NEAR(20, b.y, 0.01);
    EXPECT_NEAR(80, b.width, 0.01);
    EXPECT_NEAR(40, b.height, 0.01);
    EXPECT_FALSE(path.IsVisiblePoint(10.2f, 20.2f)); // a cut corner
    EXPECT_TRUE(path.IsVisiblePoint(50, 21));
}

// Rounded top, flat bottom (open: filling closes it).
TEST_F(SkinPaint, TopRoundPath) {
    PlusPath path;
    path.Create();
    AddTopRoundPath(path, 0, 0, 60, 10, 5);
    PlusRect b{};
    ASSERT_TRUE(path.WorldBounds(b));
    EXPECT_NEAR(60, b.width, 0.01);
    EXPECT_NEAR(10, b.height, 0.01);
    EXPECT_FALSE(path.IsVisiblePoint(0.3f, 0.3f)); // top corner rounded
    EXPECT_TRUE(path.IsVisiblePoint(30, 5));
}

// The registry: unknown and null DCs are refused and left alone; a known one gives its
// displaced object back and loses its bitmap and itself.
TEST_F(SkinPaint, MemoryDcRegistry) {
    EXPECT_FALSE(ReleaseMemoryDc(nullptr));
    HDC stranger = CreateCompatibleDC(nullptr);
    EXPECT_FALSE(ReleaseMemoryDc(stranger));
    EXPECT_NE(0, GetDeviceCaps(stranger, BITSPIXEL)); // still usable
    DeleteDC(stranger);

    const size_t before = MemoryDcCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP first = CreateCompatibleBitmap(dc, 4, 4);
    HBITMAP second = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ displaced = SelectObject(dc, first);
    RememberMemoryDc(dc, first, displaced);
    SelectObject(dc, second);
    RememberMemoryDc(dc, second, displaced); // the same DC: replaced, not added
    EXPECT_EQ(before + 1, MemoryDcCount());
    DeleteObject(first);
    EXPECT_TRUE(ReleaseMemoryDc(dc));
    EXPECT_EQ(before, MemoryDcCount());
    EXPECT_EQ(0u, GetObjectType(second)); // deleted
    EXPECT_FALSE(ReleaseMemoryDc(dc));
}

struct Counts {
    int dark = 0, light = 0;
};
Counts CountOnGrey(void (*draw)(PlusGraphics&, std::string_view, const TextLayout&, const TextStyle&),
                   const std::string& font) {
    PlusBitmap bitmap;
    bitmap.Create(80, 30);
    PlusGraphics g;
    g.CreateFromImage(bitmap);
    g.Clear(0xFF808080);
    TextStyle style;
    style.fontName = font;
    style.size = 12;
    style.lineAlignment = 1;
    draw(g, "提示：", {4, 0, 70, 30}, style);
    g.Release();
    Counts counts;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80; ++x) {
            PlusArgb p = 0;
            bitmap.Pixel(x, y, p);
            const int grey = static_cast<int>(((p >> 16 & 255) + (p >> 8 & 255) + (p & 255)) / 3);
            if (grey < 50) ++counts.dark;
            if (grey > 160) ++counts.light;
        }
    return counts;
}

// Both texts come out black with a light halo around them; the caption's font must be a
// family GDI+ can find, or nothing is drawn.
TEST_F(SkinPaint, GlowAndControlText) {
    for (auto draw : {&DrawGlowText, &DrawControlText}) {
        const Counts counts = CountOnGrey(draw, draw == &DrawGlowText ? "黑体" : "宋体");
        EXPECT_GT(counts.dark, 20);
        EXPECT_GT(counts.light, 20);
    }
    const Counts missing = CountOnGrey(&DrawGlowText, "没有这种字体");
    EXPECT_EQ(0, missing.dark);
}

// The check mark tinted with the accent colour: its tick turns blue-green, its ground
// stays transparent, and it comes back as PNG bytes.
TEST_F(SkinPaint, TintedCheckMark) {
    PlusBitmap mark;
    ASSERT_TRUE(mark.LoadFromBytes(CheckMarkBytes()));
    EXPECT_EQ(13, mark.Width());
    EXPECT_EQ(12, mark.Height());
    const std::string png = TintPicture(mark, 0xDDCA22);
    ASSERT_EQ(std::string("\x89PNG", 4), png.substr(0, 4));
    PlusBitmap tinted;
    ASSERT_TRUE(tinted.LoadFromBytes(png));
    PlusArgb ground = 0, tick = 0;
    tinted.Pixel(0, 0, ground);
    tinted.Pixel(5, 9, tick); // the tick's lowest point
    EXPECT_EQ(0u, ground >> 24);
    EXPECT_GT(tick >> 24, 100u);
    EXPECT_GT(tick & 255, (tick >> 16) & 255); // more blue than red
}

// The close picture: 38x18 with alpha, a white X centred at about (18, 8).
TEST_F(SkinPaint, ClosePicture) {
    PlusBitmap close;
    ASSERT_TRUE(close.LoadFromBytes(ClosePictureBytes()));
    EXPECT_EQ(38, close.Width());
    EXPECT_EQ(18, close.Height());
    PlusArgb centre = 0, corner = 0, edge = 0;
    close.Pixel(18, 8, centre);
    close.Pixel(0, 0, corner);
    close.Pixel(12, 2, edge); // the dark rim beyond the top-left stroke
    EXPECT_EQ(0xFFFFFFFFu, centre);
    EXPECT_EQ(0u, corner >> 24);
    for (const auto& [bytes, w, h] : {std::tuple{ArrowUpBytes(), 7, 4}, std::tuple{ArrowDownBytes(), 7, 4},
                                      std::tuple{ArrowLeftBytes(), 4, 7}, std::tuple{ArrowRightBytes(), 4, 7}}) {
        PlusBitmap arrow;
        ASSERT_TRUE(arrow.LoadFromBytes(bytes));
        EXPECT_EQ(w, arrow.Width());
        EXPECT_EQ(h, arrow.Height());
    }
    (void)edge;
}

// UpdateLayered puts a DC on a layered window at the alpha given.
TEST_F(SkinPaint, UpdateLayeredShowsTheDc) {
    HWND window = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 10, 10, 20,
                                  20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    HDC dc = CreateRegisteredMemoryDc(20, 20);
    LayeredUpdate update;
    update.dc = dc;
    update.useDc = true;
    update.alpha = 128;
    update.useAlpha = true;
    update.x = 30, update.y = 40, update.width = 20, update.height = 20;
    update.useX = update.useY = update.useWidth = update.useHeight = true;
    EXPECT_TRUE(UpdateLayered(window, update));
    RECT r{};
    GetWindowRect(window, &r);
    EXPECT_EQ(30, r.left);
    EXPECT_EQ(40, r.top);
    ReleaseMemoryDc(dc);
    DestroyWindow(window);
}

} // namespace
} // namespace radar
