/*
 * Wraps a GDI+ graphics object, a drawing surface made from a window, a DC, a DC with a device, or
 * an image, and then used for settings, world transforms, drawing, filling, text, images and
 * clipping. Each call names its flat-API function and fixes the argument types as template
 * arguments. Setters and drawing calls succeed only on a status of kPlusOk, while getters discard
 * the status and return 0, FALSE or an untouched output on failure. Pens, brushes, fonts, paths,
 * images and string formats are passed by their native handles, so they must stay alive for the
 * call.
 */
#include "gdiplus/plus_graphics.h"

#include <string>

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_font.h"
#include "gdiplus/plus_image.h"
#include "gdiplus/plus_path.h"
#include "gdiplus/plus_pen.h"
#include "gdiplus/plus_string_format.h"
#include "gdiplus/plus_transform.h"
#include "win/code_page.h"

namespace radar {

namespace {
// Shared by the mode getters: the value starts at 0, so any failure, including a missing handle,
// reads as mode 0.
int GetInt(const char* function, PlusHandle graphics) {
    int value = 0;
    PlusCall<PlusHandle, int*>(function, graphics, &value);
    return value;
}
// Shared by the mode setters and Flush; returns true only when the status equals kPlusOk.
bool SetInt(const char* function, PlusHandle graphics, int value) {
    return PlusCall<PlusHandle, int>(function, graphics, value) == kPlusOk;
}
// A null format pointer becomes a null handle, which GDI+ treats as its default string format.
PlusHandle FormatHandle(const PlusStringFormat* format) {
    return format ? format->NativeHandle() : nullptr;
}
} // namespace

bool PlusGraphics::Release() {
    return ReleaseWith("GdipDeleteGraphics");
}

bool PlusGraphics::Flush(int intention) {
    return SetInt("GdipFlush", handle_, intention);
}

// The icm flag chooses between the colour-managed creation function and the plain one; both take
// the same arguments.
bool PlusGraphics::CreateFromHwnd(HWND window, bool icm) {
    Release();
    PlusHandle graphics = nullptr;
    return Adopt(PlusCall<HWND, PlusHandle*>(icm ? "GdipCreateFromHWNDICM" : "GdipCreateFromHWND", window, &graphics),
                 graphics);
}

bool PlusGraphics::CreateFromHdc(HDC dc) {
    Release();
    PlusHandle graphics = nullptr;
    return Adopt(PlusCall<HDC, PlusHandle*>("GdipCreateFromHDC", dc, &graphics), graphics);
}

// Uses the two-argument HDC creation, so drawing targets the given device handle together with the
// DC.
bool PlusGraphics::CreateFromHdcAndDevice(HDC dc, HANDLE device) {
    Release();
    PlusHandle graphics = nullptr;
    return Adopt(PlusCall<HDC, HANDLE, PlusHandle*>("GdipCreateFromHDC2", dc, device, &graphics), graphics);
}

// Gives the image's own graphics context, so drawing through this object changes the image's
// pixels.
bool PlusGraphics::CreateFromImage(const PlusImage& image) {
    Release();
    PlusHandle graphics = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipGetImageGraphicsContext", image.NativeHandle(), &graphics),
                 graphics);
}

// Returns null if the call fails; a DC obtained here must be handed back through ReleaseDc before
// this graphics is drawn on again.
HDC PlusGraphics::GetDc() {
    HDC dc = nullptr;
    PlusCall<PlusHandle, HDC*>("GdipGetDC", handle_, &dc);
    return dc;
}

bool PlusGraphics::ReleaseDc(HDC dc) {
    return PlusCall<PlusHandle, HDC>("GdipReleaseDC", handle_, dc) == kPlusOk;
}

// Each mode getter and setter pairs a GDI+ get or set function with the helpers above, passing the
// mode as a plain int.
int PlusGraphics::CompositingMode() const {
    return GetInt("GdipGetCompositingMode", handle_);
}
bool PlusGraphics::SetCompositingMode(int mode) {
    return SetInt("GdipSetCompositingMode", handle_, mode);
}
int PlusGraphics::CompositingQuality() const {
    return GetInt("GdipGetCompositingQuality", handle_);
}
bool PlusGraphics::SetCompositingQuality(int quality) {
    return SetInt("GdipSetCompositingQuality", handle_, quality);
}
// Sets the origin that GDI+ uses for dithering and hatch brush patterns.
bool PlusGraphics::SetRenderingOrigin(int x, int y) {
    return PlusCall<PlusHandle, int, int>("GdipSetRenderingOrigin", handle_, x, y) == kPlusOk;
}
int PlusGraphics::SmoothingMode() const {
    return GetInt("GdipGetSmoothingMode", handle_);
}
bool PlusGraphics::SetSmoothingMode(int mode) {
    return SetInt("GdipSetSmoothingMode", handle_, mode);
}
int PlusGraphics::TextRenderingHint() const {
    return GetInt("GdipGetTextRenderingHint", handle_);
}
bool PlusGraphics::SetTextRenderingHint(int hint) {
    return SetInt("GdipSetTextRenderingHint", handle_, hint);
}
int PlusGraphics::InterpolationMode() const {
    return GetInt("GdipGetInterpolationMode", handle_);
}
bool PlusGraphics::SetInterpolationMode(int mode) {
    return SetInt("GdipSetInterpolationMode", handle_, mode);
}
int PlusGraphics::PixelOffsetMode() const {
    return GetInt("GdipGetPixelOffsetMode", handle_);
}
bool PlusGraphics::SetPixelOffsetMode(int mode) {
    return SetInt("GdipSetPixelOffsetMode", handle_, mode);
}

// Resets the world transform to identity, undoing any earlier TranslateTransform, ScaleTransform,
// RotateTransform, ScaleAt or RotateAt.
bool PlusGraphics::ResetTransform() {
    return PlusCall<PlusHandle>("GdipResetWorldTransform", handle_) == kPlusOk;
}

// The order argument decides whether the translation is applied before or after the existing world
// transform, that is, prepended or appended.
bool PlusGraphics::TranslateTransform(float dx, float dy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipTranslateWorldTransform", handle_, dx, dy, order) == kPlusOk;
}

bool PlusGraphics::ScaleTransform(float sx, float sy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipScaleWorldTransform", handle_, sx, sy, order) == kPlusOk;
}

bool PlusGraphics::RotateTransform(float angle, int order) {
    return PlusCall<PlusHandle, float, int>("GdipRotateWorldTransform", handle_, angle, order) == kPlusOk;
}

// Gives AboutPoint the pivot, the order and two callbacks on the world transform: one translates
// by an offset that AboutPoint supplies, and one scales. All steps use the same order.
bool PlusGraphics::ScaleAt(float sx, float sy, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return TranslateTransform(dx, dy, order); },
        [&] { return ScaleTransform(sx, sy, order); });
}

// Same as ScaleAt, with a rotation in place of the scale.
bool PlusGraphics::RotateAt(float angle, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return TranslateTransform(dx, dy, order); },
        [&] { return RotateTransform(angle, order); });
}

// The page unit is returned as the integer GDI+ uses, or 0 on failure.
int PlusGraphics::PageUnit() const {
    return GetInt("GdipGetPageUnit", handle_);
}
bool PlusGraphics::SetPageUnit(int unit) {
    return SetInt("GdipSetPageUnit", handle_, unit);
}

// Returns the resolution of the surface, or 0 if the query fails.
float PlusGraphics::DpiX() const {
    float dpi = 0;
    PlusCall<PlusHandle, float*>("GdipGetDpiX", handle_, &dpi);
    return dpi;
}

float PlusGraphics::DpiY() const {
    float dpi = 0;
    PlusCall<PlusHandle, float*>("GdipGetDpiY", handle_, &dpi);
    return dpi;
}

bool PlusGraphics::DrawLine(const PlusPen& pen, float x1, float y1, float x2, float y2) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>("GdipDrawLine", handle_, pen.NativeHandle(), x1,
                                                                        y1, x2, y2) == kPlusOk;
}

bool PlusGraphics::DrawLineI(const PlusPen& pen, int x1, int y1, int x2, int y2) {
    return PlusCall<PlusHandle, PlusHandle, int, int, int, int>("GdipDrawLineI", handle_, pen.NativeHandle(), x1, y1,
                                                                x2, y2) == kPlusOk;
}

// start and sweep are angles in degrees, measured on the ellipse bounded by x, y, width and
// height.
bool PlusGraphics::DrawArc(const PlusPen& pen, float x, float y, float width, float height, float start, float sweep) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float, float, float>(
               "GdipDrawArc", handle_, pen.NativeHandle(), x, y, width, height, start, sweep) == kPlusOk;
}

bool PlusGraphics::DrawRectangle(const PlusPen& pen, float x, float y, float width, float height) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>(
               "GdipDrawRectangle", handle_, pen.NativeHandle(), x, y, width, height) == kPlusOk;
}

bool PlusGraphics::DrawRectangleI(const PlusPen& pen, int x, int y, int width, int height) {
    return PlusCall<PlusHandle, PlusHandle, int, int, int, int>("GdipDrawRectangleI", handle_, pen.NativeHandle(), x, y,
                                                                width, height) == kPlusOk;
}

bool PlusGraphics::DrawEllipse(const PlusPen& pen, float x, float y, float width, float height) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>("GdipDrawEllipse", handle_, pen.NativeHandle(),
                                                                        x, y, width, height) == kPlusOk;
}

// Outlines every figure of the path with the pen.
bool PlusGraphics::DrawPath(const PlusPen& pen, const PlusPath& path) {
    return PlusCall<PlusHandle, PlusHandle, PlusHandle>("GdipDrawPath", handle_, pen.NativeHandle(),
                                                        path.NativeHandle()) == kPlusOk;
}

bool PlusGraphics::Clear(PlusArgb colour) {
    return PlusCall<PlusHandle, PlusArgb>("GdipGraphicsClear", handle_, colour) == kPlusOk;
}

bool PlusGraphics::FillRectangle(const PlusBrush& brush, float x, float y, float width, float height) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>(
               "GdipFillRectangle", handle_, brush.NativeHandle(), x, y, width, height) == kPlusOk;
}

bool PlusGraphics::FillRectangle(const PlusBrush& brush, const PlusRect& rect) {
    return FillRectangle(brush, rect.x, rect.y, rect.width, rect.height);
}

bool PlusGraphics::FillRectangleI(const PlusBrush& brush, int x, int y, int width, int height) {
    return PlusCall<PlusHandle, PlusHandle, int, int, int, int>("GdipFillRectangleI", handle_, brush.NativeHandle(), x,
                                                                y, width, height) == kPlusOk;
}

bool PlusGraphics::FillEllipse(const PlusBrush& brush, float x, float y, float width, float height) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>(
               "GdipFillEllipse", handle_, brush.NativeHandle(), x, y, width, height) == kPlusOk;
}

bool PlusGraphics::FillEllipseI(const PlusBrush& brush, int x, int y, int width, int height) {
    return PlusCall<PlusHandle, PlusHandle, int, int, int, int>("GdipFillEllipseI", handle_, brush.NativeHandle(), x, y,
                                                                width, height) == kPlusOk;
}

// Fills the path's interior according to the path's own fill mode.
bool PlusGraphics::FillPath(const PlusBrush& brush, const PlusPath& path) {
    return PlusCall<PlusHandle, PlusHandle, PlusHandle>("GdipFillPath", handle_, brush.NativeHandle(),
                                                        path.NativeHandle()) == kPlusOk;
}

// Takes GBK text; the format may be null, in which case the default layout is used.
bool PlusGraphics::DrawString(std::string_view text, const PlusFont& font, const PlusRect& layout,
                              const PlusStringFormat* format, const PlusBrush& brush) {
    return DrawStringW(ToWide(text), font, layout, format, brush);
}

bool PlusGraphics::DrawStringW(std::wstring_view text, const PlusFont& font, const PlusRect& layout,
                               const PlusStringFormat* format, const PlusBrush& brush) {
    // The copy gives GDI+ a terminated buffer; the character count is passed explicitly, so the
    // terminator itself is not drawn.
    std::wstring terminated(text);
    return PlusCall<PlusHandle, const wchar_t*, int, PlusHandle, const PlusRect*, PlusHandle, PlusHandle>(
               "GdipDrawString", handle_, terminated.c_str(), static_cast<int>(terminated.size()), font.NativeHandle(),
               &layout, FormatHandle(format), brush.NativeHandle()) == kPlusOk;
}

// The counts of characters fitted and lines filled are received into locals and then dropped; only
// the bounding box reaches the caller, and it is written only by the call.
bool PlusGraphics::MeasureString(std::string_view text, const PlusFont& font, const PlusRect& layout,
                                 const PlusStringFormat* format, PlusRect& bounds) {
    std::wstring wide = ToWide(text);
    int fitted = 0, lines = 0;
    return PlusCall<PlusHandle, const wchar_t*, int, PlusHandle, const PlusRect*, PlusHandle, PlusRect*, int*, int*>(
               "GdipMeasureString", handle_, wide.c_str(), static_cast<int>(wide.size()), font.NativeHandle(), &layout,
               FormatHandle(format), &bounds, &fitted, &lines) == kPlusOk;
}

// Only a top-left point is given, so the drawn size comes from the image itself; DrawImageRect
// stretches the image into a given rectangle instead.
bool PlusGraphics::DrawImage(const PlusImage& image, float x, float y) {
    return PlusCall<PlusHandle, PlusHandle, float, float>("GdipDrawImage", handle_, image.NativeHandle(), x, y) ==
           kPlusOk;
}

bool PlusGraphics::DrawImageI(const PlusImage& image, int x, int y) {
    return PlusCall<PlusHandle, PlusHandle, int, int>("GdipDrawImageI", handle_, image.NativeHandle(), x, y) == kPlusOk;
}

bool PlusGraphics::DrawImageRect(const PlusImage& image, float x, float y, float width, float height) {
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float>(
               "GdipDrawImageRect", handle_, image.NativeHandle(), x, y, width, height) == kPlusOk;
}

bool PlusGraphics::DrawImageRectI(const PlusImage& image, int x, int y, int width, int height) {
    return PlusCall<PlusHandle, PlusHandle, int, int, int, int>("GdipDrawImageRectI", handle_, image.NativeHandle(), x,
                                                                y, width, height) == kPlusOk;
}

bool PlusGraphics::DrawImageRectRect(const PlusImage& image, const PlusRect& target, const PlusRect& source,
                                     int sourceUnit) {
    // The source rectangle is in the unit given by sourceUnit; the image attributes, abort
    // callback and callback data are all passed as null.
    return PlusCall<PlusHandle, PlusHandle, float, float, float, float, float, float, float, float, int, const void*,
                    const void*, void*>("GdipDrawImageRectRect", handle_, image.NativeHandle(), target.x, target.y,
                                        target.width, target.height, source.x, source.y, source.width, source.height,
                                        sourceUnit, nullptr, nullptr, nullptr) == kPlusOk;
}

// The combine argument picks how the rectangle merges with the existing clip, such as replacing or
// intersecting it.
bool PlusGraphics::SetClipRect(float x, float y, float width, float height, int combine) {
    return PlusCall<PlusHandle, float, float, float, float, int>("GdipSetClipRect", handle_, x, y, width, height,
                                                                 combine) == kPlusOk;
}

bool PlusGraphics::SetClipRectI(int x, int y, int width, int height, int combine) {
    return PlusCall<PlusHandle, int, int, int, int, int>("GdipSetClipRectI", handle_, x, y, width, height, combine) ==
           kPlusOk;
}

// Uses the same combine modes as SetClipRect, with the path's outline as the clip shape.
bool PlusGraphics::SetClipPath(const PlusPath& path, int combine) {
    return PlusCall<PlusHandle, PlusHandle, int>("GdipSetClipPath", handle_, path.NativeHandle(), combine) == kPlusOk;
}

// The HRGN is not released here and stays with the caller.
bool PlusGraphics::SetClipHrgn(HRGN region, int combine) {
    return PlusCall<PlusHandle, HRGN, int>("GdipSetClipHrgn", handle_, region, combine) == kPlusOk;
}

// Removes any clip set by the SetClip calls, leaving the clip unbounded.
bool PlusGraphics::ResetClip() {
    return PlusCall<PlusHandle>("GdipResetClip", handle_) == kPlusOk;
}

bool PlusGraphics::ClipBounds(PlusRect& bounds) const {
    return PlusCall<PlusHandle, PlusRect*>("GdipGetClipBounds", handle_, &bounds) == kPlusOk;
}

// Preset to FALSE, so a failed query reports a non-empty clip.
bool PlusGraphics::IsClipEmpty() const {
    BOOL empty = FALSE;
    PlusCall<PlusHandle, BOOL*>("GdipIsClipEmpty", handle_, &empty);
    return empty != FALSE;
}

// A failed query reports the point as not visible.
bool PlusGraphics::IsVisiblePoint(float x, float y) const {
    BOOL visible = FALSE;
    PlusCall<PlusHandle, float, float, BOOL*>("GdipIsVisiblePoint", handle_, x, y, &visible);
    return visible != FALSE;
}

// Returns a state token for Restore, or 0 if saving failed.
unsigned PlusGraphics::Save() {
    unsigned state = 0;
    PlusCall<PlusHandle, unsigned*>("GdipSaveGraphics", handle_, &state);
    return state;
}

// Restores the settings captured by the matching Save, such as the world transform and the clip.
bool PlusGraphics::Restore(unsigned state) {
    return PlusCall<PlusHandle, unsigned>("GdipRestoreGraphics", handle_, state) == kPlusOk;
}

} // namespace radar
