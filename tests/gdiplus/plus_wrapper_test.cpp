#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <string>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_font.h"
#include "gdiplus/plus_graphics.h"
#include "gdiplus/plus_image.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "gdiplus/plus_startup.h"
#include "gdiplus/plus_string_format.h"
#include "win/code_page.h"

namespace radar {
namespace {

class PlusWrapper : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(0, StartGdiPlus().status); }
};

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

std::string FileHead(const std::wstring& path, size_t n) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes(n, '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(n), &read, nullptr);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
}

// Destroying a wrapper that was never made, or releasing one twice, calls GDI+ no more.
TEST_F(PlusWrapper, ReleaseAfterReleaseCallsNothing) {
    {
        PlusPen never;
        const uint64_t before = PlusCallCount();
        EXPECT_FALSE(never.Release());
        EXPECT_EQ(before, PlusCallCount());
    }
    PlusPen pen(0xFF000000, 1);
    ASSERT_TRUE(pen.Valid());
    const uint64_t before = PlusCallCount();
    EXPECT_TRUE(pen.Release());
    EXPECT_EQ(before + 1, PlusCallCount());
    EXPECT_FALSE(pen.Release());
    EXPECT_EQ(before + 1, PlusCallCount()); // the destructor adds none either
}

// A call on a wrapper with no native object fails with GDI+'s invalid-parameter status.
TEST_F(PlusWrapper, CallsOnAnEmptyWrapperFailWithInvalidParameter) {
    PlusPen pen;
    EXPECT_FALSE(pen.SetWidth(2));
    EXPECT_EQ(kPlusInvalidParameter, LastPlusStatus());
    PlusPen made(0xFF00FF00, 3);
    EXPECT_TRUE(made.SetWidth(2));
    EXPECT_EQ(kPlusOk, LastPlusStatus());
    EXPECT_FLOAT_EQ(2.0f, made.Width());
    EXPECT_EQ(0xFF00FF00u, made.Colour());
}

// The points of a rounded rectangle path of 100 by 50, and which probes fall inside it.
std::string RoundedShape(int percent) {
    PlusPath path;
    path.Create();
    path.AddRoundedRectangle(0, 0, 100, 50, percent);
    std::string shape = std::to_string(path.PointCount()) + ":";
    const float probes[][2] = {{0.5f, 0.5f}, {3, 3}, {10, 5}, {50, 25}, {99.5f, 49.5f}, {50, 0.5f}};
    for (const auto& p : probes)
        shape += path.IsVisiblePoint(p[0], p[1]) ? '1' : '0';
    return shape;
}

// The corner percentage is clamped to 1..100.
TEST_F(PlusWrapper, RoundedRectangleClampsItsPercentage) {
    EXPECT_EQ(RoundedShape(1), RoundedShape(0));
    EXPECT_EQ(RoundedShape(100), RoundedShape(150));
    EXPECT_NE(RoundedShape(1), RoundedShape(100));
    // At 100 the corner box is the whole rectangle: an ellipse, whose corners are outside.
    EXPECT_EQ("000101", RoundedShape(100).substr(RoundedShape(100).find(':') + 1));
    // At 1 the corners are tiny: only the outermost probe corners might be cut.
    EXPECT_EQ('1', RoundedShape(1).back());
    PlusPath path;
    path.Create();
    path.AddRoundedRectangle(10, 20, 100, 50, 150);
    PlusRect bounds{};
    ASSERT_TRUE(path.WorldBounds(bounds));
    EXPECT_NEAR(10, bounds.x, 0.01);
    EXPECT_NEAR(20, bounds.y, 0.01);
    EXPECT_NEAR(100, bounds.width, 0.01);
    EXPECT_NEAR(50, bounds.height, 0.01);
}

// Scaling about a point keeps that point where it is, in both matrix orders.
TEST_F(PlusWrapper, ScaleAboutAPointKeepsThePoint) {
    for (int order : {kPlusMatrixPrepend, kPlusMatrixAppend}) {
        PlusBitmap bitmap;
        ASSERT_TRUE(bitmap.Create(40, 40));
        PlusGraphics g;
        ASSERT_TRUE(g.CreateFromImage(bitmap));
        ASSERT_TRUE(g.ScaleAt(2, 2, 20, 20, order));
        PlusSolidBrush red(0xFFFF0000);
        // A 4x4 square at (18, 18) grows to 8x8 about (20, 20): it covers (16..24).
        ASSERT_TRUE(g.FillRectangle(red, 18, 18, 4, 4));
        g.Release();
        PlusArgb pixel = 0;
        ASSERT_TRUE(bitmap.Pixel(17, 17, pixel));
        EXPECT_EQ(0xFFFF0000u, pixel) << order;
        ASSERT_TRUE(bitmap.Pixel(25, 25, pixel));
        EXPECT_EQ(0u, pixel >> 24) << order;
    }
}

// Saving by UTF-16 path with no format writes a BMP; by text path it keeps the image's
// own format; loading from bytes reads what saving to bytes wrote.
TEST_F(PlusWrapper, SavesAndLoadsThroughTheEncoders) {
    PlusBitmap bitmap;
    ASSERT_TRUE(bitmap.Create(8, 6));
    ASSERT_TRUE(bitmap.SetPixel(2, 3, 0xFF123456));
    const std::wstring bmpPath = TempPath(L"包裹雷达_图.bmp");
    DeleteFileW(bmpPath.c_str());
    ASSERT_TRUE(bitmap.SaveToFileW(bmpPath));
    EXPECT_EQ("BM", FileHead(bmpPath, 2));

    PlusBitmap fromBmp;
    ASSERT_TRUE(fromBmp.LoadFromFileW(bmpPath));
    EXPECT_EQ(kPlusFormatBmp, fromBmp.RawFormat());
    EXPECT_EQ(8, fromBmp.Width());
    const std::string bmpPathGbk = ToGbk(TempPath(L"包裹雷达_副本.bmp"));
    ASSERT_TRUE(fromBmp.SaveToFile(bmpPathGbk)); // no format: its own, BMP
    EXPECT_EQ("BM", FileHead(ToWide(bmpPathGbk), 2));

    const std::string png = bitmap.SaveToBytes(kPlusFormatPng);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(std::string("\x89PNG", 4), png.substr(0, 4));
    PlusBitmap fromPng;
    ASSERT_TRUE(fromPng.LoadFromBytes(png));
    EXPECT_EQ(kPlusFormatPng, fromPng.RawFormat());
    PlusArgb pixel = 0;
    ASSERT_TRUE(fromPng.Pixel(2, 3, pixel));
    EXPECT_EQ(0xFF123456u, pixel);

    EXPECT_FALSE(bitmap.SaveToFileW(TempPath(L"x.none"), "{00000000-0000-0000-0000-000000000000}"));
    DeleteFileW(bmpPath.c_str());
    DeleteFileW(ToWide(bmpPathGbk).c_str());
}

// A family that is not installed makes creation by name fail and leaves no native font;
// an installed Chinese name (a Wine replacement here) is found and named back in GBK.
TEST_F(PlusWrapper, FontByFamilyName) {
    PlusFont missing;
    EXPECT_FALSE(missing.CreateFromName("没有这种字体", 12));
    EXPECT_FALSE(missing.Valid());
    PlusFont font;
    ASSERT_TRUE(font.CreateFromName("宋体", 12, kPlusFontBold, kPlusUnitPixel));
    EXPECT_FLOAT_EQ(12, font.Size());
    EXPECT_EQ(kPlusFontBold, font.Style());
    EXPECT_EQ(kPlusUnitPixel, font.Unit());
    PlusFontFamily family;
    ASSERT_TRUE(font.GetFamily(family));
    EXPECT_FALSE(family.FamilyName().empty());
    PlusFontFamily heiti;
    EXPECT_TRUE(heiti.CreateFromName("黑体"));
}

// A font from a DC and a GDI font takes that font's size and style.
TEST_F(PlusWrapper, FontFromDcAndFontHandle) {
    HDC screen = GetDC(nullptr);
    HFONT gdiFont = CreateFontW(-16, 0, 0, 0, FW_BOLD, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, L"宋体");
    PlusFont font;
    ASSERT_TRUE(font.CreateFromDcAndFont(screen, gdiFont));
    EXPECT_NEAR(16, font.Size(), 1.5); // Wine rounds through points
    EXPECT_EQ(kPlusFontBold, font.Style() & kPlusFontBold);
    PlusFont fallback;
    EXPECT_TRUE(fallback.CreateFromDcAndFont(screen, nullptr)); // the DC's own font
    PlusFont gui;
    EXPECT_TRUE(gui.CreateFromDefaultGuiFont());
    DeleteObject(gdiFont);
    ReleaseDC(nullptr, screen);
}

// Rotating by 90 degrees swaps the sides and moves the pixels with them.
TEST_F(PlusWrapper, RotatesIntoANewBitmap) {
    EXPECT_EQ(20, PlusRotatedSize(10, 20, 90).cx);
    EXPECT_EQ(10, PlusRotatedSize(10, 20, 90).cy);
    const SIZE diagonal = PlusRotatedSize(10, 10, 45);
    EXPECT_NEAR(1 + 9 * std::sqrt(2.0), diagonal.cx, 1.0);
    PlusBitmap source;
    ASSERT_TRUE(source.Create(10, 4));
    PlusGraphics g;
    ASSERT_TRUE(g.CreateFromImage(source));
    PlusSolidBrush blue(0xFF0000FF);
    g.FillRectangle(blue, 0, 0, 5, 4); // left half blue
    g.Release();
    PlusBitmap rotated;
    const PlusArgb white = 0xFFFFFFFF;
    ASSERT_TRUE(source.Rotate(90, rotated, &white));
    EXPECT_EQ(4, rotated.Width());
    EXPECT_EQ(10, rotated.Height());
    PlusArgb top = 0, bottom = 0;
    rotated.Pixel(2, 1, top);
    rotated.Pixel(2, 8, bottom);
    EXPECT_EQ(0xFF0000FFu, top); // clockwise: the left half goes to the top
    EXPECT_EQ(white, bottom);
}

// Text reaches GDI+ as UTF-16 from GBK: a Chinese string becomes a path with points.
TEST_F(PlusWrapper, ChineseTextBecomesAPath) {
    PlusFontFamily family;
    ASSERT_TRUE(family.CreateFromName("黑体"));
    PlusStringFormat format;
    ASSERT_TRUE(format.Create());
    PlusPath path;
    ASSERT_TRUE(path.Create());
    ASSERT_TRUE(path.AddString("提示：", family, 0, 12, {0, 0, 100, 30}, format));
    EXPECT_GT(path.PointCount(), 10);
}

} // namespace
} // namespace radar
