#pragma once
// Checks of the main window's layout that hold on any screen and at any dpi: every control at
// its design place scaled to the window's layout dpi, inside the client area, and its text as
// readable as at 96 dpi.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <string>

#include "tests/app/main_window_design.h"
#include "win/code_page.h"
#include "win/controls.h"
#include "win/dpi.h"
#include "win/font.h"
#include "win/handle.h"

namespace radar::test {

inline RECT PlaceInParent(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline int WidthOf(const RECT& r) {
    return r.right - r.left;
}

// The width of text in font, on one line.
inline int TextWidth(HFONT font, const std::string& text) {
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    std::wstring textW = ToWide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, textW.c_str(), static_cast<int>(textW.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size.cx;
}

// The control's font as it would be at 96 dpi.
inline FontHandle DesignFont(const ExpectedControl& e) {
    if (e.face) return CreateUiFontForDpi(e.face, e.pixels, e.bold, 96);
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, 96, SystemDpi());
    return FontHandle(CreateFontIndirectW(&metrics.lfMessageFont));
}

inline HFONT FontOf(HWND control) {
    return reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
}

// Every control, font and column at its design value scaled to layoutDpi. A font may be smaller
// only where the text would not fit its control at the scaled size, and then only as much as
// needed.
inline void ExpectLaidOutAt(const MainWindow& w, int layoutDpi) {
    for (const ExpectedControl& e : kExpected) {
        SCOPED_TRACE(static_cast<int>(e.id));
        HWND c = w.Control(e.id);
        RECT r = PlaceInParent(c);
        EXPECT_EQ(ScaleForDpi(e.x, layoutDpi), r.left);
        EXPECT_EQ(ScaleForDpi(e.y, layoutDpi), r.top);
        EXPECT_EQ(ScaleForDpi(e.width, layoutDpi), r.right - r.left);
        EXPECT_EQ(ScaleForDpi(e.height, layoutDpi), r.bottom - r.top);
        if (!e.face) continue;
        FontInfo font = WindowFontInfo(c);
        EXPECT_EQ(e.face, font.face);
        const int scaled = ScaleForDpi(e.pixels, layoutDpi);
        if (font.pixels == scaled) continue;
        EXPECT_LT(font.pixels, scaled);
        LOGFONTW larger{};
        GetObjectW(FontOf(c), sizeof(larger), &larger);
        larger.lfHeight = -(font.pixels + 1);
        FontHandle largerFont(CreateFontIndirectW(&larger));
        RECT inner;
        GetClientRect(c, &inner);
        EXPECT_GT(TextWidth(largerFont.Get(), GetText(c)), inner.right) << "made smaller only as far as needed";
    }
    // The columns too; where rounding would make them wider than the table, the widest column
    // ("地点和跟踪状态") is narrower by just that much.
    HWND list = w.Control(MainId::超级列表框1);
    RECT listOuter;
    GetWindowRect(list, &listOuter);
    const int room = WidthOf(listOuter) - 2 * GetSystemMetrics(SM_CXEDGE);
    int total = 0;
    int scaledTotal = 0;
    for (int i = 0; i < static_cast<int>(std::size(kExpectedColumns)); ++i) {
        const int scaled = ScaleForDpi(kExpectedColumns[i].width, layoutDpi);
        const int width = ListView_GetColumnWidth(list, i);
        if (i != 4) {
            EXPECT_EQ(scaled, width) << i;
        }
        total += width;
        scaledTotal += scaled;
    }
    EXPECT_EQ(std::min(scaledTotal, room), total) << "no wider than the table";
    EXPECT_FALSE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL) << "so it shows no horizontal scroll bar";
}

// Every control the user is meant to see lies in the client area. The design starts two of them a
// pixel or three left of or above it, and lets the latest-version label reach past its right
// edge: those reach no further than the design lets them, and what they show lies inside.
inline void ExpectControlsInsideClient(const MainWindow& w) {
    RECT client;
    GetClientRect(w.Hwnd(), &client);
    const int dpi = w.LayoutDpi();
    for (const ExpectedControl& e : kExpected) {
        if (IsOutOfSightByDesign(e.id)) continue;
        SCOPED_TRACE(static_cast<int>(e.id));
        HWND c = w.Control(e.id);
        EXPECT_TRUE(IsWindowVisible(c));
        RECT r = PlaceInParent(c);
        EXPECT_GE(r.left, ScaleForDpi(std::min(0, e.x), dpi));
        EXPECT_GE(r.top, ScaleForDpi(std::min(0, e.y), dpi));
        EXPECT_LE(r.bottom, client.bottom);
        if (r.right > client.right) {
            EXPECT_EQ(MainId::透明标签5, e.id) << "only this one reaches past the right edge";
            EXPECT_LE(r.left + TextWidth(FontOf(c), GetText(c)), client.right) << "its text is inside";
        }
    }
}

// A text that fitted its control's client width at 96 dpi fits it now; so do the column titles.
inline void ExpectTextsNotClipped(const MainWindow& w) {
    int checked = 0;
    for (const ExpectedControl& e : kExpected) {
        HWND c = w.Control(e.id);
        const std::string text = GetText(c);
        if (IsOutOfSightByDesign(e.id) || text.empty() || e.id == MainId::编辑框_单号) continue;
        SCOPED_TRACE(static_cast<int>(e.id));
        RECT outer;
        RECT inner;
        GetWindowRect(c, &outer);
        GetClientRect(c, &inner);
        const int border = WidthOf(outer) - inner.right; // edges of the edit boxes
        FontHandle designFont = DesignFont(e);
        const bool fittedAt96 = TextWidth(designFont.Get(), text) <= e.width - border;
        if (!fittedAt96) continue;
        EXPECT_LE(TextWidth(FontOf(c), text), inner.right) << text;
        ++checked;
    }
    EXPECT_GE(checked, 12) << "the texts that fit at 96 dpi";
    HWND list = w.Control(MainId::超级列表框1);
    HWND header = ListView_GetHeader(list);
    FontHandle designFont = CreateUiFontForDpi("楷体", 14, true, 96);
    for (int i = 0; i < static_cast<int>(std::size(kExpectedColumns)); ++i) {
        const ExpectedColumn& column = kExpectedColumns[i];
        if (TextWidth(designFont.Get(), column.title) > column.width) continue;
        RECT item{};
        Header_GetItemRect(header, i, &item);
        EXPECT_LE(TextWidth(FontOf(list), column.title), WidthOf(item)) << column.title;
    }
}

} // namespace radar::test
