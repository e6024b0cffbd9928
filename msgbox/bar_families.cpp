/*
 * Skins track bars and progress bars. Each pass does nothing unless skinControls is set; otherwise
 * it hands every direct child of that class to RegisterSimpleControl, together with the family
 * list and a window procedure. That procedure sends each message to DrawnControlMessage along with
 * the family's painter. The painters draw into a ControlCanvas with GDI+ and copy the result to
 * the target with Finish. They ask the control for its range, position, channel and thumb each
 * time they paint, so they keep no state between paints.
 */
#include "msgbox/bar_families.h"

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/control_families.h"
#include "msgbox/family_paint.h"
#include "msgbox/family_rules.h"
#include "msgbox/simple_family.h"
#include "msgbox/skin_paint.h"

namespace radar {

void TrackBarPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    if (!Skin().skinControls) return;
    for (HWND track : DirectChildren(parent, TRACKBAR_CLASSW))
        RegisterSimpleControl(dialogNumber, track, &FamilyLists::trackBars, TrackBarProc);
}

void ProgressBarPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    if (!Skin().skinControls) return;
    for (HWND progress : DirectChildren(parent, PROGRESS_CLASSW))
        RegisterSimpleControl(dialogNumber, progress, &FamilyLists::progressBars, ProgressBarProc);
}

LRESULT CALLBACK TrackBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DrawnControlMessage(window, message, wParam, lParam, kFamilyTrackBar, PaintTrackBar);
}

LRESULT CALLBACK ProgressBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DrawnControlMessage(window, message, wParam, lParam, kFamilyProgress, PaintProgressBar);
}

// The 2-pixel inset on each side is why 4 is taken off the length: a bar 104 pixels wide has a
// track 100 long, into which DoneLength fits the position.
void PaintProgressBar(HWND progress, HDC target, UINT state) {
    ControlCanvas canvas(progress);
    if (!canvas.Valid()) return;
    NotePaint(progress, state);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    StrokeRound(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0, 50));
    FillRoundGradient(g, 1, 1, w - 3, h - 3, 5, ColorToArgb(0xFFFFFF, 160), ColorToArgb(0, 30));
    PBRANGE range{};
    // With wParam FALSE the control fills both iLow and iHigh of the PBRANGE.
    SendMessageW(progress, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    const int position = static_cast<int>(SendMessageW(progress, PBM_GETPOS, 0, 0));
    const bool vertical = (GetWindowLongPtrW(progress, GWL_STYLE) & PBS_VERTICAL) != 0;
    const int length = (vertical ? canvas.Height() : canvas.Width()) - 4;
    const float done = static_cast<float>(DoneLength(range.iLow, range.iHigh, position, length));
    // A done length under 2 would make the bar less than one pixel long (done - 1), so nothing is
    // drawn.
    if (done >= 2) {
        // A vertical bar fills upward from the bottom: with h 104 and done 50, y is 52 and the
        // height bh is 49.
        const float x = 2, y = vertical ? h - 2 - done : 2;
        const float bw = vertical ? w - 5 : done - 1, bh = vertical ? done - 1 : h - 5;
        // A disabled bar ends in grey instead of the accent colour.
        const PlusArgb end = (state & kStateDisabled) ? ColorToArgb(0x808080, 255) : ColorToArgb(accent, 255);
        FillRoundGradient(g, x, y, bw, bh, 3, ColorToArgb(0xFFFFFF, 90), end);
        StrokeRound(g, x, y, bw, bh, 3,
                    (state & kStateDisabled) ? ColorToArgb(0x808080, 150) : ColorToArgb(accent, 150));
    }
    canvas.Finish(target);
}

// Draws an optional framed box, then the channel, then the thumb, using the rectangles the control
// itself reports, so the thumb follows the control's own layout.
void PaintTrackBar(HWND track, HDC target, UINT state) {
    ControlCanvas canvas(track);
    if (!canvas.Valid()) return;
    NotePaint(track, state);
    PlusGraphics& g = canvas.Graphics();
    const COLORREF accent = Skin().accentColour;
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    g.SetSmoothingMode(kPlusSmoothingAntiAlias);
    // The box is drawn only when trackBarBox is set; its outline takes the accent colour while the
    // bar has focus.
    if (Skin().trackBarBox) {
        FillRoundGradient(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0xFFFFFF, 160), ColorToArgb(0, 30));
        StrokeRound(g, 0, 0, w - 1, h - 1, 5, (state & kStateFocus) ? ColorToArgb(accent, 150) : ColorToArgb(0, 30));
    }
    RECT channel{};
    SendMessageW(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    RECT thumb{};
    SendMessageW(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const bool vertical = (GetWindowLongPtrW(track, GWL_STYLE) & TBS_VERT) != 0;
    if (vertical) { // the channel rectangle comes back as if the bar lay flat
        // Swaps the axes: a channel reported as {10, 20, 30, 200} becomes {20, 10, 200, 30}.
        channel = {channel.top, channel.left, channel.bottom, channel.right};
    }
    const float cx = static_cast<float>(channel.left), cy = static_cast<float>(channel.top);
    const float cw = static_cast<float>(channel.right - channel.left),
                ch = static_cast<float>(channel.bottom - channel.top);
    // An empty channel reported by the control is skipped instead of drawn as a zero-size shape.
    if (cw > 0 && ch > 0) {
        FillRoundGradient(g, cx, cy, cw, ch, 1, ColorToArgb(0, 50), ColorToArgb(0, 40));
        PlusPen light(ColorToArgb(0xFFFFFF, 32), 1);
        // A faint light line along the channel's bottom edge.
        g.DrawLine(light, cx, cy + ch, cx + cw, cy + ch);
    }
    const float tx = static_cast<float>(thumb.left), ty = static_cast<float>(thumb.top);
    const float tw = static_cast<float>(thumb.right - thumb.left), th = static_cast<float>(thumb.bottom - thumb.top);
    if (tw > 0 && th > 0) {
        // The thumb is lit while hot or pressed, but never when the control is disabled.
        const bool lit = (state & (kStateHot | kStatePressed)) && !(state & kStateDisabled);
        const PlusArgb bottom =
            (state & kStateDisabled) ? ColorToArgb(0xC0C0C0, 200) : ColorToArgb(accent, lit ? 255 : 200);
        FillRoundGradient(g, tx, ty, tw - 1, th - 1, 3, ColorToArgb(0xFFFFFF, 200), bottom);
        StrokeRound(g, tx, ty, tw - 1, th - 1, 3, ColorToArgb(0, 60));
        // An inner highlight inset by one pixel, brighter while lit.
        StrokeRound(g, tx + 1, ty + 1, tw - 3, th - 3, 2, ColorToArgb(0xFFFFFF, lit ? 120 : 32));
    }
    canvas.Finish(target);
}

} // namespace radar
