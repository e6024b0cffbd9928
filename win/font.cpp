/*
 * Builds fonts with the GB2312 character set from a GBK face name and a 96-dpi character height
 * scaled for a given DPI. It also reads back the face, height and weight of the font a window
 * uses.
 */
#include "win/font.h"

#include <cstdlib>

#include "win/code_page.h"
#include "win/dpi.h"

namespace radar {

FontHandle CreateUiFont(const std::string& face, int pixels96, bool bold) {
    return CreateUiFontForDpi(face, pixels96, bold, SystemDpi());
}

FontHandle CreateUiFontForDpi(const std::string& face, int pixels96, bool bold, int dpi) {
    LOGFONTW lf{};
    lf.lfHeight = -ScaleForDpi(pixels96, dpi); // negative: the character height, not the cell height
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = GB2312_CHARSET;
    lf.lfQuality = CLEARTYPE_QUALITY;
    std::wstring faceW = ToWide(face);
    // lstrcpynW cuts a longer face name to fit LF_FACESIZE units and keeps the terminator.
    lstrcpynW(lf.lfFaceName, faceW.c_str(), LF_FACESIZE);
    return FontHandle(CreateFontIndirectW(&lf));
}

FontInfo WindowFontInfo(HWND window) {
    FontInfo info;
    auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    // A window that answers WM_GETFONT with null leaves the returned info empty: no face, zero
    // pixels, not bold.
    if (!font) return info;
    LOGFONTW lf{};
    if (!GetObjectW(font, sizeof(lf), &lf)) return info;
    info.face = ToGbk(lf.lfFaceName);
    // abs handles both cases: fonts made here have negative heights, and fonts made elsewhere may
    // carry a positive cell height.
    info.pixels = std::abs(lf.lfHeight);
    info.bold = lf.lfWeight >= FW_BOLD;
    return info;
}

} // namespace radar
