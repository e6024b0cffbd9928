/*
 * Finds a dialog's check boxes and radio buttons, registers them in its button list under
 * ButtonProc, and paints them in the skin's look. CheckAndRadioPass records each button's kind,
 * check state, root window, text, focus and font. PaintCheckBox and PaintRadioButton each pass a
 * mark-drawing lambda to PaintMarkedButton. That function lays the current enabled and focus state
 * over the given bits, draws either the disabled fill or the mark, and then draws the text. The
 * canvas copies the result to the target DC and back into the dialog's surface. The tinted check
 * mark is cached in function statics behind a mutex and is rebuilt only when the accent colour
 * changes.
 */
#include "msgbox/check_family.h"

#include <mutex>

#include "assets/assets.h"
#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "msgbox/button_family.h"
#include "msgbox/control_families.h"
#include "msgbox/family_paint.h"
#include "msgbox/family_rules.h"
#include "msgbox/skin_paint.h"

namespace radar {

namespace {

// The check mark tinted with the accent colour, made once and kept as PNG bytes.
std::string TintedCheckMark() {
    // The mutex guards both the cached bytes and the accent they were tinted with, because
    // painting may run on more than one thread.
    static std::mutex lock;
    static std::string tinted;
    static COLORREF tintedWith = 0xFFFFFFFF;
    std::lock_guard guard(lock);
    const COLORREF accent = Skin().accentColour;
    // An empty cache forces the first build. A different accent rebuilds the mark so a skin change
    // shows at the next paint.
    if (tinted.empty() || tintedWith != accent) {
        PlusBitmap mark;
        // If decoding or bitmap creation fails, the cache keeps its last good tint (or stays
        // empty), so the next call tries again.
        if (mark.LoadFromBytes(CheckMarkBytes())) {
            // A bitmap of its own, so the tint does not write into the decoded constant.
            PlusBitmap copy;
            if (copy.Create(mark.Width(), mark.Height())) {
                PlusGraphics g;
                g.CreateFromImage(copy);
                g.DrawImageRect(mark, 0, 0, static_cast<float>(mark.Width()), static_cast<float>(mark.Height()));
                g.Release();
                tinted = TintPicture(copy, accent);
                tintedWith = accent;
            }
        }
    }
    // Returned by value while the lock is held, so callers never read the static after the lock is
    // released.
    return tinted;
}

bool IsChecked(HWND button) {
    // The test masks the BST_CHECKED bit, so an indeterminate result (BST_INDETERMINATE, 2) counts
    // as unchecked.
    return (SendMessageW(button, BM_GETCHECK, 0, 0) & BST_CHECKED) != 0;
}

// Disabled: the push button's flat silver look, the text over it.
void DrawDisabled(PlusGraphics& g, float w, float h) {
    PlusSolidBrush silver(ColorToArgb(0xC0C0C0, 255));
    g.FillRectangle(silver, 0, 0, w, h);
    // The outline is stroked to w - 1 and h - 1 so it stays inside the canvas.
    StrokeRound(g, 0, 0, w - 1, h - 1, 5, ColorToArgb(0, 80));
}

void DrawMarkText(PlusGraphics& g, const ButtonRecord& button, float w, float h) {
    // The text starts right of the mark: 2 + 12 + 4 = 18 pixels. A 100-pixel-wide canvas leaves an
    // 82-pixel text box.
    const float left = kMarkLeft + kMarkSize + kMarkTextGap;
    DrawPlainText(g, button.text, {left, 0, w - left, h}, button.font.name, button.font.size, button.font.style,
                  ColorToArgb(ControlTextColour(button.window), 255), 0, 1);
}

} // namespace

// Does nothing unless the skin covers controls. A kind of 0 means the style is not one this pass
// handles, and that window is left to other passes.
void CheckAndRadioPass(int dialogNumber, HWND parent, int /*extraWidth*/) {
    if (!Skin().skinControls) return;
    for (HWND button : DirectChildren(parent, L"BUTTON")) {
        const auto style = static_cast<uint32_t>(GetWindowLongPtrW(button, GWL_STYLE));
        const int kind = CheckButtonKindOf(style);
        if (kind == 0) continue;
        // The lock is taken for each child and held through registration, as RegisterControl
        // requires. The record is looked up again each time because the list may change between
        // children.
        std::lock_guard lock(EngineLock());
        DialogSkinRecord* record = DialogList().At(dialogNumber);
        // A dialog that is gone, or a button that is already registered, is skipped, so running
        // the pass twice never subclasses a button twice.
        if (!record || IsRegistered(record->families.buttons, button)) continue;
        ButtonRecord entry;
        entry.window = button;
        entry.kind = kind;
        // Only an exact BST_CHECKED gives 1. An indeterminate button is stored as 0.
        entry.checked = SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        // This is the top-level window, which differs from 'parent' when the buttons sit in a
        // nested child.
        entry.dialog = GetAncestor(button, GA_ROOT);
        entry.text = WindowTextGbk(button);
        entry.focused = GetFocus() == button;
        entry.font = ControlFontInfo(button);
        RegisterControl(record->families.buttons, std::move(entry), dialogNumber, ButtonProc);
    }
}

// What a check box and a radio button share: the canvas, the state as the control is now, the
// disabled look, and the text; 'drawMark' draws the enabled mark at the top left of the canvas.
template <class DrawMark>
void PaintMarkedButton(const ButtonRecord& button, HDC target, UINT state, DrawMark drawMark) {
    ControlCanvas canvas(button.window);
    // When no memory DC could be made, nothing is drawn and the target is left untouched.
    if (!canvas.Valid()) return;
    PlusGraphics& g = canvas.Graphics();
    const float w = static_cast<float>(canvas.Width()), h = static_cast<float>(canvas.Height());
    // The live window state is added to the caller's bits, so a disabled or focused button shows
    // as such whatever the caller passed in.
    if (!IsWindowEnabled(button.window)) state |= kStateDisabled;
    if (GetFocus() == button.window) state |= kStateFocus;
    NotePaint(button.window, state);
    if (state & kStateDisabled)
        DrawDisabled(g, w, h);
    else
        drawMark(g, static_cast<float>(kMarkLeft), static_cast<float>(MarkTop(canvas.Height())), state);
    // Text is drawn in every state, over the silver fill when the button is disabled.
    DrawMarkText(g, button, w, h);
    canvas.Finish(target);
}

void PaintCheckBox(const ButtonRecord& button, HDC target, UINT state) {
    PaintMarkedButton(button, target, state, [&](PlusGraphics& g, float x, float y, UINT markState) {
        const COLORREF accent = Skin().accentColour;
        // Hot or focused buttons get a glow. Only a hot one gets the white core; both get the
        // accent layer. The 18-pixel square starts 3 pixels before the box, covering the 12-pixel
        // box plus 3 pixels on each side.
        if (markState & (kStateHot | kStateFocus)) {
            // The glow around the box: a white core, then the accent.
            if (markState & kStateHot) FillGlow(g, x - 3, y - 3, 18, 18, 6, ColorToArgb(0xFFFFFF, 255), 0.4f);
            FillGlow(g, x - 3, y - 3, 18, 18, 6, ColorToArgb(accent, 255), 0.3f);
        }
        PlusSolidBrush white(ColorToArgb(0xFFFFFF, 255));
        // Fills 11 by 11 pixels, one pixel inside the outline, which is drawn at size 11 from (x,
        // y).
        g.FillRectangle(white, x + 1, y + 1, 11, 11);
        FillRectGradient(g, x + 1, y + 1, 11, 11, ColorToArgb(0, 70), ColorToArgb(0xFFFFFF, 255));
        // Hover or press lays an accent gradient over the grey shading.
        if (markState & (kStateHot | kStatePressed))
            FillRectGradient(g, x + 1, y + 1, 11, 11, ColorToArgb(accent, 90), ColorToArgb(0xFFFFFF, 30));
        PlusPen edge(ColorToArgb(0, 150), 1);
        g.DrawRectangle(edge, x, y, 11, 11);
        PlusPen inner(ColorToArgb(0xFFFFFF, 255), 1);
        g.DrawRectangle(inner, x + 1, y + 1, 9, 8);
        // The mark is drawn one pixel above the box. Each call copies the cached PNG, which is
        // decoded again only after an accent change.
        if (IsChecked(button.window)) DrawPicture(g, TintedCheckMark(), x, y - 1);
    });
}

void PaintRadioButton(const ButtonRecord& button, HDC target, UINT state) {
    PaintMarkedButton(button, target, state, [&](PlusGraphics& g, float x, float y, UINT markState) {
        // Anti-aliasing is on only for the circle shapes and is set back to 0 at the end of the
        // lambda.
        g.SetSmoothingMode(kPlusSmoothingAntiAlias);
        const COLORREF accent = Skin().accentColour;
        if (markState & (kStateHot | kStateFocus)) {
            if (markState & kStateHot) FillEllipseGlow(g, x - 3, y - 3, 18, 18, ColorToArgb(0xFFFFFF, 255), 0.4f);
            FillEllipseGlow(g, x - 3, y - 3, 18, 18, ColorToArgb(accent, 255), 0.3f);
        }
        PlusSolidBrush white(ColorToArgb(0xFFFFFF, 255));
        g.FillEllipse(white, x, y, 12, 12);
        // The gradient runs from one pixel above to one pixel below the 12-pixel circle.
        PlusLinearBrush shade({x, y - 1}, {x, y + 13}, ColorToArgb(0, 100), ColorToArgb(0, 0));
        g.FillEllipse(shade, x, y, 12, 12);
        if (markState & (kStateHot | kStatePressed)) {
            PlusLinearBrush tint({x, y - 1}, {x, y + 13}, ColorToArgb(accent, 100), ColorToArgb(accent, 0));
            g.FillEllipse(tint, x, y, 12, 12);
        }
        PlusPen edge(ColorToArgb(0, 200), 1);
        g.DrawEllipse(edge, x, y, 11, 11);
        PlusPen ring(ColorToArgb(0xFFFFFF, 255), 1);
        g.DrawEllipse(ring, x + 1.5f, y + 1.5f, 8, 8);
        if (IsChecked(button.window)) {
            PlusPath dot;
            dot.Create();
            dot.AddEllipse(x + 3, y + 3, 6, 6);
            PlusPathBrush fill;
            // If the path brush cannot be made, the checked dot is still outlined by the dark pen
            // and the accent ring below.
            if (fill.CreateFromPath(dot)) {
                fill.SetCentreColour(ColorToArgb(0xFFFFFF, 80));
                // One surround colour is given per path point, with at least one entry so the
                // vector is never empty.
                std::vector<PlusArgb> surround(static_cast<size_t>(std::max(1, fill.PointCount())),
                                               ColorToArgb(accent, 255));
                fill.SetSurroundColours(surround);
                g.FillPath(fill, dot);
            }
            PlusPen dark(ColorToArgb(0, 150), 1);
            g.DrawPath(dark, dot);
            PlusPen tint(ColorToArgb(accent, 150), 1);
            g.DrawEllipse(tint, x + 3.5f, y + 3.5f, 5, 5);
        }
        g.SetSmoothingMode(0);
    });
}

} // namespace radar
