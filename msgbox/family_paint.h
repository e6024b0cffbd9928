#pragma once
// Small drawing steps the control families' painters share: rounded shapes filled with a
// colour or a vertical gradient, stroked outlines, the skin's pictures, and the system's
// own drawing of a control made into a layer whose colour-key pixels drop out.
#include <windows.h>

#include <cstdint>
#include <string_view>

#include "gdiplus/plus_graphics.h"
#include "gdiplus/plus_image.h"
#include "msgbox/family_rules.h"

namespace radar {

// The colour that drops out of a system-drawn layer.
inline constexpr COLORREF kColourKey = 0xFF00FF;

void FillRound(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb colour);
void FillRoundGradient(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb top, PlusArgb bottom);
void StrokeRound(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb colour, float width = 1);
void FillRectGradient(PlusGraphics& g, float x, float y, float w, float h, PlusArgb top, PlusArgb bottom);
void FillHorizontalGradient(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb left, PlusArgb right);
// A glow in a rounded square: a path-gradient fill with that centre colour fading to
// transparent at the edge, the focus scales giving the size of the full-colour middle.
void FillGlow(PlusGraphics& g, float x, float y, float w, float h, int r, PlusArgb centre, float focus);
void FillEllipseGlow(PlusGraphics& g, float x, float y, float w, float h, PlusArgb centre, float focus);

// One of the skin's pictures drawn unscaled at (x, y).
void DrawPicture(PlusGraphics& g, std::string_view pngBytes, float x, float y);

// A control's text laid out in the rectangle with its font (size in pixels), in a colour.
void DrawPlainText(PlusGraphics& g, std::string_view text, const PlusRect& box, const std::string& fontName, float size,
                   int style, PlusArgb colour, int alignment, int lineAlignment);

// The window text of a control (GBK).
std::string WindowTextGbk(HWND window);

// The control's own system drawing, made by its previous procedure into a layer filled with
// the colour key, laid over the DC with the key's pixels left out. While it runs, the
// control (and, for a combo box, its children) paints with the colour-key brush the
// control keeps in "Kj_dxjb" (see KeyedPaintBrush).
void DrawSystemLayer(HWND control, HDC target, int width, int height);

// Lays a layer of system drawing made on the colour key over the target's pixels (both
// 0x00RRGGBB), as KeyedPixelOver does for each.
void LayKeyedPixels(uint32_t* target, const uint32_t* layer, size_t count);

// During DrawSystemLayer: the colour-key brush for a WM_CTLCOLOR* asked by that control or
// by a child of it, with the DC set to draw on it; null at any other time.
HBRUSH KeyedPaintBrush(HWND control, HDC dc);

// A control with children of its own (a list view's header, a container's controls): its
// paint leaves the children's places on the target alone, and once it has written itself
// back into the dialog's surface the children are drawn again over that fresh background.
void ExcludeChildren(HWND control, HDC target);
void RedrawChildren(HWND control);

// Every family painter notes its paints: how many a control had and the state word of the
// last one. Lets a test see a hover repaint, and that none happened.
struct PaintNote {
    int count = 0;
    UINT lastState = 0;
};
void NotePaint(HWND control, UINT state);
PaintNote PaintNoteOf(HWND control);
void ForgetPaintNote(HWND control);

} // namespace radar
