/*
 * Wraps GDI+ brushes through calls that name a flat-API function by string and fix its argument
 * types as explicit template arguments, so each value is converted to exactly that type before the
 * call. Every Create and CloneFrom first releases the handle the object already holds, fills a
 * local handle, and hands it with the call's status to Adopt, whose result becomes the method's
 * result. Setters report success only when the status equals kPlusOk, while getters drop the
 * status and return a preset value on failure. ScaleAt and RotateAt lean on AboutPoint, giving it
 * callbacks built from this object's own Translate, Scale and Rotate.
 */
#include "gdiplus/plus_brush.h"

#include "gdiplus/plus_path.h"
#include "gdiplus/plus_transform.h"

namespace radar {

// Frees the brush with the GDI+ brush delete function through the shared release helper; the
// PlusBrush destructor calls this, so every brush subclass is torn down here.
bool PlusBrush::Release() {
    return ReleaseWith("GdipDeleteBrush");
}

// The old brush is released before the clone is made, so a failed clone still leaves this object
// without its previous brush.
bool PlusBrush::CloneFrom(const PlusBrush& other) {
    Release();
    PlusHandle brush = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCloneBrush", other.NativeHandle(), &brush), brush);
}

// Starts at -1 so that a failed query, such as one on an object holding no brush, returns a value
// below every GDI+ brush type, since those start at 0.
int PlusBrush::Type() const {
    int type = -1;
    PlusCall<PlusHandle, int*>("GdipGetBrushType", handle_, &type);
    return type;
}

bool PlusSolidBrush::Create(PlusArgb colour) {
    Release();
    PlusHandle brush = nullptr;
    return Adopt(PlusCall<PlusArgb, PlusHandle*>("GdipCreateSolidFill", colour, &brush), brush);
}

bool PlusSolidBrush::SetColour(PlusArgb colour) {
    return PlusCall<PlusHandle, PlusArgb>("GdipSetSolidFillColor", handle_, colour) == kPlusOk;
}

PlusArgb PlusSolidBrush::Colour() const {
    PlusArgb colour = 0;
    PlusCall<PlusHandle, PlusArgb*>("GdipGetSolidFillColor", handle_, &colour);
    return colour;
}

// The two points are passed by address because the flat API takes pointers to them; the parameters
// live until the call returns.
bool PlusLinearBrush::Create(PlusPoint from, PlusPoint to, PlusArgb fromColour, PlusArgb toColour, int wrapMode) {
    Release();
    PlusHandle brush = nullptr;
    int status = PlusCall<const PlusPoint*, const PlusPoint*, PlusArgb, PlusArgb, int, PlusHandle*>(
        "GdipCreateLineBrush", &from, &to, fromColour, toColour, wrapMode, &brush);
    return Adopt(status, brush);
}

bool PlusLinearBrush::CreateFromRect(const PlusRect& rect, PlusArgb fromColour, PlusArgb toColour, int mode,
                                     int wrapMode) {
    Release();
    PlusHandle brush = nullptr;
    int status = PlusCall<const PlusRect*, PlusArgb, PlusArgb, int, int, PlusHandle*>(
        "GdipCreateLineBrushFromRect", &rect, fromColour, toColour, mode, wrapMode, &brush);
    return Adopt(status, brush);
}

bool PlusLinearBrush::CreateFromRectWithAngle(const PlusRect& rect, PlusArgb fromColour, PlusArgb toColour, float angle,
                                              bool scalable, int wrapMode) {
    Release();
    PlusHandle brush = nullptr;
    // The template argument BOOL makes the bool scalable arrive as the integer 1 or 0 that the
    // flat API expects.
    int status = PlusCall<const PlusRect*, PlusArgb, PlusArgb, float, BOOL, int, PlusHandle*>(
        "GdipCreateLineBrushFromRectWithAngle", &rect, fromColour, toColour, angle, scalable, wrapMode, &brush);
    return Adopt(status, brush);
}

bool PlusLinearBrush::SetColours(PlusArgb fromColour, PlusArgb toColour) {
    return PlusCall<PlusHandle, PlusArgb, PlusArgb>("GdipSetLineColors", handle_, fromColour, toColour) == kPlusOk;
}

// Reads both colours into a two-element array in one call; on failure the outputs are left as they
// were and false is returned.
bool PlusLinearBrush::Colours(PlusArgb& fromColour, PlusArgb& toColour) const {
    PlusArgb colours[2] = {};
    if (PlusCall<PlusHandle, PlusArgb*>("GdipGetLineColors", handle_, colours) != kPlusOk) return false;
    fromColour = colours[0];
    toColour = colours[1];
    return true;
}

bool PlusLinearBrush::Rect(PlusRect& rect) const {
    return PlusCall<PlusHandle, PlusRect*>("GdipGetLineRect", handle_, &rect) == kPlusOk;
}

// Returns 0 when the query fails, so a failed read looks the same as a wrap mode whose value is 0.
int PlusLinearBrush::WrapMode() const {
    int mode = 0;
    PlusCall<PlusHandle, int*>("GdipGetLineWrapMode", handle_, &mode);
    return mode;
}

bool PlusLinearBrush::SetWrapMode(int wrapMode) {
    return PlusCall<PlusHandle, int>("GdipSetLineWrapMode", handle_, wrapMode) == kPlusOk;
}

bool PlusLinearBrush::SetGammaCorrection(bool on) {
    return PlusCall<PlusHandle, BOOL>("GdipSetLineGammaCorrection", handle_, on) == kPlusOk;
}

bool PlusLinearBrush::SetLinearBlend(float focus, float scale) {
    return PlusCall<PlusHandle, float, float>("GdipSetLineLinearBlend", handle_, focus, scale) == kPlusOk;
}

bool PlusLinearBrush::ResetTransform() {
    return PlusCall<PlusHandle>("GdipResetLineTransform", handle_) == kPlusOk;
}

bool PlusLinearBrush::Translate(float dx, float dy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipTranslateLineTransform", handle_, dx, dy, order) == kPlusOk;
}

bool PlusLinearBrush::Scale(float sx, float sy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipScaleLineTransform", handle_, sx, sy, order) == kPlusOk;
}

bool PlusLinearBrush::Rotate(float angle, int order) {
    return PlusCall<PlusHandle, float, int>("GdipRotateLineTransform", handle_, angle, order) == kPlusOk;
}

// Passes AboutPoint the pivot, the order and two callbacks: one translates this brush's transform
// by an offset that AboutPoint supplies, and the other applies the scale. Both callbacks reuse the
// same order, so every step is applied on the same side of the matrix.
bool PlusLinearBrush::ScaleAt(float sx, float sy, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Scale(sx, sy, order); });
}

// Same pattern as ScaleAt, with the rotation in place of the scale.
bool PlusLinearBrush::RotateAt(float angle, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Rotate(angle, order); });
}

// The point count is narrowed to int for the flat API; an empty vector passes a count of 0 with
// whatever data() returns, and GDI+ decides whether to reject it.
bool PlusPathBrush::Create(const std::vector<PlusPoint>& points, int wrapMode) {
    Release();
    PlusHandle brush = nullptr;
    int status = PlusCall<const PlusPoint*, int, int, PlusHandle*>("GdipCreatePathGradient", points.data(),
                                                                   static_cast<int>(points.size()), wrapMode, &brush);
    return Adopt(status, brush);
}

bool PlusPathBrush::CreateFromPath(const PlusPath& path) {
    Release();
    PlusHandle brush = nullptr;
    return Adopt(PlusCall<PlusHandle, PlusHandle*>("GdipCreatePathGradientFromPath", path.NativeHandle(), &brush),
                 brush);
}

PlusArgb PlusPathBrush::CentreColour() const {
    PlusArgb colour = 0;
    PlusCall<PlusHandle, PlusArgb*>("GdipGetPathGradientCenterColor", handle_, &colour);
    return colour;
}

bool PlusPathBrush::SetCentreColour(PlusArgb colour) {
    return PlusCall<PlusHandle, PlusArgb>("GdipSetPathGradientCenterColor", handle_, colour) == kPlusOk;
}

bool PlusPathBrush::SetCentrePoint(PlusPoint point) {
    return PlusCall<PlusHandle, const PlusPoint*>("GdipSetPathGradientCenterPoint", handle_, &point) == kPlusOk;
}

bool PlusPathBrush::CentrePoint(PlusPoint& point) const {
    return PlusCall<PlusHandle, PlusPoint*>("GdipGetPathGradientCenterPoint", handle_, &point) == kPlusOk;
}

// Returns 0 on a failed query, so an object without a brush reports no points.
int PlusPathBrush::PointCount() const {
    int count = 0;
    PlusCall<PlusHandle, int*>("GdipGetPathGradientPointCount", handle_, &count);
    return count;
}

// The count goes by address because the flat API takes an int pointer; whatever the call leaves
// there is dropped, and only the status decides the result.
bool PlusPathBrush::SetSurroundColours(const std::vector<PlusArgb>& colours) {
    int count = static_cast<int>(colours.size());
    return PlusCall<PlusHandle, const PlusArgb*, int*>("GdipSetPathGradientSurroundColorsWithCount", handle_,
                                                       colours.data(), &count) == kPlusOk;
}

bool PlusPathBrush::FocusScales(float& x, float& y) const {
    return PlusCall<PlusHandle, float*, float*>("GdipGetPathGradientFocusScales", handle_, &x, &y) == kPlusOk;
}

bool PlusPathBrush::SetFocusScales(float x, float y) {
    return PlusCall<PlusHandle, float, float>("GdipSetPathGradientFocusScales", handle_, x, y) == kPlusOk;
}

int PlusPathBrush::WrapMode() const {
    int mode = 0;
    PlusCall<PlusHandle, int*>("GdipGetPathGradientWrapMode", handle_, &mode);
    return mode;
}

bool PlusPathBrush::SetWrapMode(int wrapMode) {
    return PlusCall<PlusHandle, int>("GdipSetPathGradientWrapMode", handle_, wrapMode) == kPlusOk;
}

bool PlusPathBrush::ResetTransform() {
    return PlusCall<PlusHandle>("GdipResetPathGradientTransform", handle_) == kPlusOk;
}

bool PlusPathBrush::Translate(float dx, float dy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipTranslatePathGradientTransform", handle_, dx, dy, order) ==
           kPlusOk;
}

bool PlusPathBrush::Scale(float sx, float sy, int order) {
    return PlusCall<PlusHandle, float, float, int>("GdipScalePathGradientTransform", handle_, sx, sy, order) == kPlusOk;
}

bool PlusPathBrush::Rotate(float angle, int order) {
    return PlusCall<PlusHandle, float, int>("GdipRotatePathGradientTransform", handle_, angle, order) == kPlusOk;
}

// Mirrors PlusLinearBrush::ScaleAt, except that the callbacks act on the path gradient's
// transform.
bool PlusPathBrush::ScaleAt(float sx, float sy, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Scale(sx, sy, order); });
}

bool PlusPathBrush::RotateAt(float angle, float px, float py, int order) {
    return AboutPoint(
        px, py, order, [&](float dx, float dy) { return Translate(dx, dy, order); },
        [&] { return Rotate(angle, order); });
}

} // namespace radar
