/*
 * Wraps the GDI+ flat pen functions: each setter sends the held handle to PlusCall by name and
 * reports success as a bool, and each getter returns its zero starting value when the call does
 * not fill it. The creation calls release any pen already held before adopting a new one. ScaleAt
 * and RotateAt hand Translate and the main operation to AboutPoint, which puts the two
 * translations on whichever side suits order, so appended and prepended calls give the same
 * picture.
 */
#include "gdiplus/plus_pen.h"

#include "gdiplus/plus_brush.h"
#include "gdiplus/plus_transform.h"

namespace radar {

bool PlusPen::Release() {
    return ReleaseWith("GdipDeletePen");
}

// unit defaults to kPlusUnitWorld, so width is measured in world units and scales with the pen's
// transform.
bool PlusPen::Create(PlusArgb colour, float width, int unit) {
    Release();
    PlusHandle pen = nullptr;
    return Adopt(PlusCall<PlusArgb, float, int, PlusHandle*>("GdipCreatePen1", colour, width, unit, &pen), pen);
}

// The pen strokes with the brush's fill instead of one colour; the brush's native handle is passed
// straight through.
bool PlusPen::CreateFromBrush(const PlusBrush& brush, float width, int unit) {
    Release();
    PlusHandle pen = nullptr;
    return Adopt(
        PlusCall<PlusHandle, float, int, PlusHandle*>("GdipCreatePen2", brush.NativeHandle(), width, unit, &pen), pen);
}

bool PlusPen::CloneFrom(const PlusPen& other) {
    Release();
    PlusHandle pen = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipClonePen", other.NativeHandle(), &pen), pen);
}

float PlusPen::Width() const {
    float width = 0;
    PlusCall<PlusHandle, float*>("GdipGetPenWidth", handle_, &width);
    return width;
}

bool PlusPen::SetWidth(float width) {
    return PlusCall<PlusHandle, float>("GdipSetPenWidth", handle_, width) == kPlusOk;
}

PlusArgb PlusPen::Colour() const {
    PlusArgb colour = 0;
    PlusCall<PlusHandle, PlusArgb*>("GdipGetPenColor", handle_, &colour);
    return colour;
}

bool PlusPen::SetColour(PlusArgb colour) {
    return PlusCall<PlusHandle, PlusArgb>("GdipSetPenColor", handle_, colour) == kPlusOk;
}

int PlusPen::LineJoin() const {
    int join = 0;
    PlusCall<PlusHandle, int*>("GdipGetPenLineJoin", handle_, &join);
    return join;
}

bool PlusPen::SetLineJoin(int join) {
    return PlusCall<PlusHandle, int>("GdipSetPenLineJoin", handle_, join) == kPlusOk;
}

int PlusPen::DashStyle() const {
    int style = 0;
    PlusCall<PlusHandle, int*>("GdipGetPenDashStyle", handle_, &style);
    return style;
}

bool PlusPen::SetDashStyle(int style) {
    return PlusCall<PlusHandle, int>("GdipSetPenDashStyle", handle_, style) == kPlusOk;
}

// The flat function named for the pen mode is the one that holds the pen alignment.
int PlusPen::Alignment() const {
    int alignment = 0;
    PlusCall<PlusHandle, int*>("GdipGetPenMode", handle_, &alignment);
    return alignment;
}

bool PlusPen::SetAlignment(int alignment) {
    return PlusCall<PlusHandle, int>("GdipSetPenMode", handle_, alignment) == kPlusOk;
}

bool PlusPen::ResetTransform() {
    return PlusCall<PlusHandle>("GdipResetPenTransform", handle_) == kPlusOk;
}

// Like the other transform steps, this changes only the pen's own transform, which is applied on
// top of the graphics transform.
bool PlusPen::Translate(float dx, float dy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipTranslatePenTransform", handle_, dx, dy, order) == kPlusOk;
}

bool PlusPen::Scale(float sx, float sy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipScalePenTransform", handle_, sx, sy, order) == kPlusOk;
}

bool PlusPen::Rotate(float angle, int order) {
    return PlusCall<PlusHandle, float, int>("GdipRotatePenTransform", handle_, angle, order) == kPlusOk;
}

// Example with order prepend and point (10, 20): Translate(10, 20), then Scale(sx, sy), then
// Translate(-10, -20), each step prepended. The result is true only when all three steps succeed,
// and each step is still tried after an earlier one fails.
bool PlusPen::ScaleAt(float sx, float sy, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Scale(sx, sy, order); });
}

// Follows the same three-step order as ScaleAt; angle is in degrees, the unit GDI+ uses.
bool PlusPen::RotateAt(float angle, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Rotate(angle, order); });
}

} // namespace radar
