#pragma once
// The skin in use: the decoded body and what is made from it once (brushes, the screen's DPI).
#include <windows.h>

#include "desktop/skin_library/skin_format.h"

namespace radar::skin {

struct Theme {
    SkinBody body;
    uint8_t* bodyBytes; // the unpacked body; the pictures point into it
    HBRUSH faceBrush;
    HBRUSH editBrush;
    HBRUSH listBrush;
    int dpi;

    COLORREF Colour(SkinColour which) const { return body.colours[which]; }
    // A length of the skin (given at 96 dpi) at the screen's DPI.
    int Scaled(SkinMetric which) const { return MulDiv(body.metrics[which], dpi, 96); }
    int Scale(int length) const { return MulDiv(length, dpi, 96); }
};

// Decodes a whole skin file (head and LZMA body) into a new theme; nullptr when the file is
// not a skin of ours.
Theme* DecodeTheme(const uint8_t* file, size_t size);
void FreeTheme(Theme* theme);

// The theme that paints the windows now; nullptr before the first skin is attached.
Theme* CurrentTheme();
// Puts `theme` in use and returns the one it replaces (for the caller to free once every
// window has been repainted).
Theme* SwapTheme(Theme* theme);

void* Allocate(size_t size);
void Release(void* block);

} // namespace radar::skin
