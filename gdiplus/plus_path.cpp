/*
 * Wraps the GDI+ flat path functions: each method passes the held handle and its arguments to
 * PlusCall by function name and turns the status into a bool, so a missing function or a failed
 * call reads as false and leaves its status in LastPlusStatus. Create and CloneFrom release any
 * path already held before making a new one, and Adopt keeps the new handle only when the call
 * succeeded. The getters return their zero starting value when the call does not fill it.
 * AddRoundedRectangle builds a closed figure from four arcs, and AddString converts GBK text to
 * wide before handing it to AddStringW.
 */
#include "gdiplus/plus_path.h"

#include <string>

#include "gdiplus/plus_font.h"
#include "gdiplus/plus_string_format.h"
#include "win/code_page.h"

namespace radar {

bool PlusPath::Release() {
    return ReleaseWith("GdipDeletePath");
}

// Release runs first, so the old path is gone whatever happens next; when creation fails the
// wrapper is left with no handle and Valid() is false.
bool PlusPath::Create(int fillMode) {
    Release();
    PlusHandle path = nullptr;
    return Adopt(PlusCall<int, PlusHandle*>("GdipCreatePath", fillMode, &path), path);
}

// Clones the other wrapper's path into a new handle owned here; the other wrapper keeps its own
// path.
bool PlusPath::CloneFrom(const PlusPath& other) {
    Release();
    PlusHandle path = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipClonePath", other.NativeHandle(), &path), path);
}

// Keeps the same handle and clears its contents, so the fill mode stays as it was.
bool PlusPath::Reset() {
    return PlusCall<PlusHandle>("GdipResetPath", handle_) == kPlusOk;
}

// A failed call also returns 0, which is kPlusFillAlternate, so a failure looks like the alternate
// mode unless LastPlusStatus is checked.
int PlusPath::FillMode() const {
    int mode = 0;
    PlusCall<PlusHandle, int*>("GdipGetPathFillMode", handle_, &mode);
    return mode;
}

bool PlusPath::SetFillMode(int fillMode) {
    return PlusCall<PlusHandle, int>("GdipSetPathFillMode", handle_, fillMode) == kPlusOk;
}

bool PlusPath::StartFigure() {
    return PlusCall<PlusHandle>("GdipStartPathFigure", handle_) == kPlusOk;
}

bool PlusPath::CloseFigure() {
    return PlusCall<PlusHandle>("GdipClosePathFigure", handle_) == kPlusOk;
}

bool PlusPath::CloseFigures() {
    return PlusCall<PlusHandle>("GdipClosePathFigures", handle_) == kPlusOk;
}

bool PlusPath::AddLine(float x1, float y1, float x2, float y2) {
    return PlusCall<PlusHandle, float, float, float, float>("GdipAddPathLine", handle_, x1, y1, x2, y2) == kPlusOk;
}

bool PlusPath::AddLineI(int x1, int y1, int x2, int y2) {
    return PlusCall<PlusHandle, int, int, int, int>("GdipAddPathLineI", handle_, x1, y1, x2, y2) == kPlusOk;
}

bool PlusPath::AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return PlusCall<PlusHandle, float, float, float, float, float, float>("GdipAddPathArc", handle_, x, y, width,
                                                                          height, startAngle, sweepAngle) == kPlusOk;
}

bool PlusPath::AddArcI(int x, int y, int width, int height, float startAngle, float sweepAngle) {
    return PlusCall<PlusHandle, int, int, int, int, float, float>("GdipAddPathArcI", handle_, x, y, width, height,
                                                                  startAngle, sweepAngle) == kPlusOk;
}

bool PlusPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4) {
    return PlusCall<PlusHandle, float, float, float, float, float, float, float, float>(
               "GdipAddPathBezier", handle_, x1, y1, x2, y2, x3, y3, x4, y4) == kPlusOk;
}

bool PlusPath::AddRectangle(float x, float y, float width, float height) {
    return PlusCall<PlusHandle, float, float, float, float>("GdipAddPathRectangle", handle_, x, y, width, height) ==
           kPlusOk;
}

bool PlusPath::AddRectangleI(int x, int y, int width, int height) {
    return PlusCall<PlusHandle, int, int, int, int>("GdipAddPathRectangleI", handle_, x, y, width, height) == kPlusOk;
}

bool PlusPath::AddEllipse(float x, float y, float width, float height) {
    return PlusCall<PlusHandle, float, float, float, float>("GdipAddPathEllipse", handle_, x, y, width, height) ==
           kPlusOk;
}

bool PlusPath::AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle) {
    return PlusCall<PlusHandle, float, float, float, float, float, float>("GdipAddPathPie", handle_, x, y, width,
                                                                          height, startAngle, sweepAngle) == kPlusOk;
}

// Example with width 100, height 40 and percent 20: cw = int(100*20/100) = 20 and ch =
// int(40*20/100) = 8, so the top-right arc's box is at (x+80, y) with size 20 by 8.
bool PlusPath::AddRoundedRectangle(float x, float y, float width, float height, int percent) {
    // Clamping keeps each corner box inside the rectangle; at 100 every arc's box is the whole
    // rectangle.
    if (percent < 1) percent = 1;
    if (percent > 100) percent = 100;
    const float cw = static_cast<float>(static_cast<int>(width * percent / 100));
    const float ch = static_cast<float>(static_cast<int>(height * percent / 100));
    // The arcs go clockwise from the top-right corner, and each one starts where the last one
    // ended: 270, 0, 90, 180 degrees. Consecutive arcs in one figure are joined by straight
    // segments, and those segments form the sides.
    bool ok = AddArc(x + width - cw, y, cw, ch, 270, 90);
    // The arc is added before the result is combined with && ok, so a failed earlier arc does not
    // stop the later ones from being added.
    ok = AddArc(x + width - cw, y + height - ch, cw, ch, 0, 90) && ok;
    ok = AddArc(x, y + height - ch, cw, ch, 90, 90) && ok;
    ok = AddArc(x, y, cw, ch, 180, 90) && ok;
    // CloseFigure adds the left side and ends the figure, so the next Add call starts a new
    // figure.
    return CloseFigure() && ok;
}

// connect is passed as a Win32 BOOL; when true, GDI+ joins the first figure of the other path to
// the last figure of this one.
bool PlusPath::AddPath(const PlusPath& other, bool connect) {
    return PlusCall<PlusHandle, PlusHandle, BOOL>("GdipAddPathPath", handle_, other.NativeHandle(), connect) == kPlusOk;
}

bool PlusPath::AddString(std::string_view text, const PlusFontFamily& family, int style, float emSize,
                         const PlusRect& layout, const PlusStringFormat& format) {
    // The text is converted from GBK to UTF-16 and passed on; all the layout arguments go through
    // unchanged.
    return AddStringW(ToWide(text), family, style, emSize, layout, format);
}

bool PlusPath::AddStringW(std::wstring_view text, const PlusFontFamily& family, int style, float emSize,
                          const PlusRect& layout, const PlusStringFormat& format) {
    // A string_view need not end in a terminator, so the copy gives c_str() one; the length is
    // passed explicitly as well.
    std::wstring terminated(text);
    return PlusCall<PlusHandle, const wchar_t*, int, PlusHandle, int, float, const PlusRect*, PlusHandle>(
               "GdipAddPathString", handle_, terminated.c_str(), static_cast<int>(terminated.size()),
               family.NativeHandle(), style, emSize, &layout, format.NativeHandle()) == kPlusOk;
}

bool PlusPath::Flatten(float flatness) {
    // The null matrix flattens the curves as they are, with no transform; smaller flatness values
    // give more line segments.
    return PlusCall<PlusHandle, PlusHandle, float>("GdipFlattenPath", handle_, nullptr, flatness) == kPlusOk;
}

// An empty path and a failed call both return 0.
int PlusPath::PointCount() const {
    int count = 0;
    PlusCall<PlusHandle, int*>("GdipGetPointCount", handle_, &count);
    return count;
}

bool PlusPath::WorldBounds(PlusRect& bounds) const {
    // With null matrix and pen arguments the bounds are those of the untransformed path, with no
    // pen width added.
    return PlusCall<PlusHandle, PlusRect*, PlusHandle, PlusHandle>("GdipGetPathWorldBounds", handle_, &bounds, nullptr,
                                                                   nullptr) == kPlusOk;
}

bool PlusPath::IsVisiblePoint(float x, float y) const {
    // visible starts at FALSE, so a failed call reads as outside; the null graphics argument means
    // no graphics transform is applied.
    BOOL visible = FALSE;
    PlusCall<PlusHandle, float, float, PlusHandle, BOOL*>("GdipIsVisiblePathPoint", handle_, x, y, nullptr, &visible);
    return visible != FALSE;
}

// pen is a native GDI+ pen handle passed as is, such as a PlusPen's NativeHandle(), not a wrapper.
bool PlusPath::IsOutlineVisiblePoint(float x, float y, const void* pen) const {
    BOOL visible = FALSE;
    PlusCall<PlusHandle, float, float, const void*, PlusHandle, BOOL*>("GdipIsOutlineVisiblePathPoint", handle_, x, y,
                                                                       pen, nullptr, &visible);
    return visible != FALSE;
}

} // namespace radar
