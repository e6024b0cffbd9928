/*
 * Declares a drawing surface over a native GDI+ graphics handle, held through PlusObject and made
 * over a window, a device context or an image. A surface is made by one of the Create calls and
 * set up with the mode setters, transforms and clip calls. The draw and fill calls then use it,
 * and the destructor releases it. Most calls return bool for success, and the int mode arguments
 * take the kPlus constants declared here or in plus_object.h.
 */
#pragma once
// Graphics: a drawing surface over a device context, a window or an image.
#include <windows.h>

#include <string_view>

#include "gdiplus/plus_object.h"

namespace radar {

// These are only declared, since this header uses them solely by reference or pointer.
class PlusBrush;
class PlusFont;
class PlusImage;
class PlusPath;
class PlusPen;
class PlusStringFormat;

// Values for the int arguments of SetSmoothingMode, SetCompositingQuality, SetInterpolationMode,
// SetPixelOffsetMode and SetTextRenderingHint, and for the clip calls' combine argument.
inline constexpr int kPlusSmoothingAntiAlias = 4;
inline constexpr int kPlusCompositingHighQuality = 2;
inline constexpr int kPlusCompositingAssumeLinear = 4;
inline constexpr int kPlusInterpolationHighQualityBicubic = 7;
inline constexpr int kPlusPixelOffsetNone = 3;
inline constexpr int kPlusCombineReplace = 0;
inline constexpr int kPlusCombineIntersect = 1;
inline constexpr int kPlusCombineExclude = 4;
inline constexpr int kPlusTextRenderingAntiAlias = 4;

class PlusGraphics : public PlusObject {
public:
    PlusGraphics() = default;
    ~PlusGraphics() { Release(); }
    bool Release();
    bool Flush(int intention = 0);
    bool CreateFromHwnd(HWND window, bool icm = false);
    bool CreateFromHdc(HDC dc);
    bool CreateFromHdcAndDevice(HDC dc, HANDLE device);
    // PlusBitmap::Rotate draws into a new bitmap this way, and it releases the graphics before it
    // hands that bitmap's handle to its target.
    bool CreateFromImage(const PlusImage& image);
    // A device context taken with GetDc must be handed back through ReleaseDc before further
    // drawing on this surface.
    HDC GetDc();
    bool ReleaseDc(HDC dc);

    int CompositingMode() const;
    bool SetCompositingMode(int mode);
    int CompositingQuality() const;
    bool SetCompositingQuality(int quality);
    bool SetRenderingOrigin(int x, int y);
    int SmoothingMode() const;
    bool SetSmoothingMode(int mode);
    int TextRenderingHint() const;
    bool SetTextRenderingHint(int hint);
    int InterpolationMode() const;
    bool SetInterpolationMode(int mode);
    int PixelOffsetMode() const;
    bool SetPixelOffsetMode(int mode);

    bool ResetTransform();
    // With the default prepend order, a new transform acts on points before the ones already set.
    // A run of calls therefore applies to drawing in the reverse of the order it was made, and
    // PlusBitmap::Rotate relies on this.
    bool TranslateTransform(float dx, float dy, int order = kPlusMatrixPrepend);
    bool ScaleTransform(float sx, float sy, int order = kPlusMatrixPrepend);
    bool RotateTransform(float angle, int order = kPlusMatrixPrepend);
    bool ScaleAt(float sx, float sy, float px, float py, int order = kPlusMatrixPrepend);
    bool RotateAt(float angle, float px, float py, int order = kPlusMatrixPrepend);
    int PageUnit() const;
    bool SetPageUnit(int unit);
    float DpiX() const;
    float DpiY() const;

    bool DrawLine(const PlusPen& pen, float x1, float y1, float x2, float y2);
    bool DrawLineI(const PlusPen& pen, int x1, int y1, int x2, int y2);
    bool DrawArc(const PlusPen& pen, float x, float y, float width, float height, float start, float sweep);
    bool DrawRectangle(const PlusPen& pen, float x, float y, float width, float height);
    bool DrawRectangleI(const PlusPen& pen, int x, int y, int width, int height);
    bool DrawEllipse(const PlusPen& pen, float x, float y, float width, float height);
    bool DrawPath(const PlusPen& pen, const PlusPath& path);
    bool Clear(PlusArgb colour);
    bool FillRectangle(const PlusBrush& brush, float x, float y, float width, float height);
    bool FillRectangle(const PlusBrush& brush, const PlusRect& rect);
    bool FillRectangleI(const PlusBrush& brush, int x, int y, int width, int height);
    bool FillEllipse(const PlusBrush& brush, float x, float y, float width, float height);
    bool FillEllipseI(const PlusBrush& brush, int x, int y, int width, int height);
    bool FillPath(const PlusBrush& brush, const PlusPath& path);
    // Text (GBK) in the layout rectangle.
    bool DrawString(std::string_view text, const PlusFont& font, const PlusRect& layout, const PlusStringFormat* format,
                    const PlusBrush& brush);
    bool DrawStringW(std::wstring_view text, const PlusFont& font, const PlusRect& layout,
                     const PlusStringFormat* format, const PlusBrush& brush);
    bool MeasureString(std::string_view text, const PlusFont& font, const PlusRect& layout,
                       const PlusStringFormat* format, PlusRect& bounds);
    // The image is drawn through the current transform and clip. Rotate draws at 0, 0 and lets the
    // transform place the picture.
    bool DrawImage(const PlusImage& image, float x, float y);
    bool DrawImageI(const PlusImage& image, int x, int y);
    bool DrawImageRect(const PlusImage& image, float x, float y, float width, float height);
    bool DrawImageRectI(const PlusImage& image, int x, int y, int width, int height);
    // Part of the image (source rectangle in pixels) into the target rectangle.
    bool DrawImageRectRect(const PlusImage& image, const PlusRect& target, const PlusRect& source,
                           int sourceUnit = kPlusUnitPixel);

    // Replace, the default, discards the current clip. Intersect narrows it, and Exclude removes
    // the shape from it.
    bool SetClipRect(float x, float y, float width, float height, int combine = kPlusCombineReplace);
    bool SetClipRectI(int x, int y, int width, int height, int combine = kPlusCombineReplace);
    bool SetClipPath(const PlusPath& path, int combine = kPlusCombineReplace);
    bool SetClipHrgn(HRGN region, int combine = kPlusCombineReplace);
    bool ResetClip();
    bool ClipBounds(PlusRect& bounds) const;
    bool IsClipEmpty() const;
    bool IsVisiblePoint(float x, float y) const;
    // Save returns a token to pass to Restore, which brings back the state saved under that token.
    unsigned Save();
    bool Restore(unsigned state);
};

} // namespace radar
