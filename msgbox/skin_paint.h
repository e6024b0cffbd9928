#pragma once
// The drawing routines shared by the skinned dialog and its controls, and the memory-DC
// registry that keeps the device contexts they draw into.
#include <windows.h>

#include <string>
#include <string_view>

#include "gdiplus/plus_graphics.h"
#include "gdiplus/plus_image.h"
#include "gdiplus/plus_path.h"
#include "msgbox/skin_rules.h"

namespace radar {

// A rounded rectangle whose corner box is r by r (r clamped to 1..100; r is the corner's
// diameter). The bottom-right corner's box is one pixel larger and one pixel up and left.
bool AddRoundRectPath(PlusPath& path, float x, float y, float w, float h, int r);
// Rounded top corners and a flat, open bottom.
bool AddTopRoundPath(PlusPath& path, float x, float y, float w, float h, int r);
// Pens 1..count pixels wide of the colour stroke the path once each; with the graphics
// clipped to the same path only the inner half shows.
void StrokeInnerGlow(PlusGraphics& graphics, const PlusPath& path, int count, COLORREF colour, int alpha);

struct TextLayout {
    float x = 0, y = 0, width = 0, height = 0;
};

struct TextStyle {
    COLORREF textColour = 0;
    COLORREF haloColour = 0xFFFFFF;
    int factor = 4;
    std::string fontName; // GBK; empty: the routine's default
    float size = 0;       // 0: the routine's default
    int fontStyle = 0;
    int alignment = 0;     // near, centre, far
    int lineAlignment = 0; // near, centre, far
    bool ellipsis = false; // DrawControlText only: ellipsis trimming, no wrapping
};

// Text drawn as a path with a soft halo (the dialog caption).
void DrawGlowText(PlusGraphics& graphics, std::string_view text, const TextLayout& layout, const TextStyle& style);
// Text drawn as a string with a soft halo (control texts).
void DrawControlText(PlusGraphics& graphics, std::string_view text, const TextLayout& layout, const TextStyle& style);

// The memory-DC registry.
void RememberMemoryDc(HDC dc, HBITMAP bitmap, HGDIOBJ displaced);
// Selects the displaced object back, deletes the bitmap and the DC, forgets the entry.
// False for a null or unknown DC, which is left alone.
bool ReleaseMemoryDc(HDC dc);
size_t MemoryDcCount();

// A memory DC compatible with the screen holding a new 32-bit top-down DIB section of the
// size, registered in the registry. Null on failure.
HDC CreateRegisteredMemoryDc(int width, int height);

// UpdateLayeredWindow with per-pixel alpha. Unset position, size and DC come from the
// window's rectangle and from the surface of the dialog the window's "Hw_lbID" names.
struct LayeredUpdate {
    HDC dc = nullptr;
    bool useDc = false;
    int alpha = 255;
    bool useAlpha = false;
    int x = 0, y = 0, width = 0, height = 0;
    bool useX = false, useY = false, useWidth = false, useHeight = false;
    int sourceX = 0, sourceY = 0;
};
bool UpdateLayered(HWND window, const LayeredUpdate& update);

// The picture with every pixel tinted (TintPixel), kept as PNG bytes; empty on failure.
std::string TintPicture(PlusBitmap& bitmap, COLORREF colour);

} // namespace radar
